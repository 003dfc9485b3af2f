// The property registry: numbers, identifiers, flags and names; lookups, dynamic names, tags
// and property lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RecordsTestSupport.h"
#include "foundation/Failure.h"
#include "records/PropertyValues.h"

namespace {

// One expected registry entry. The values are written out as literals instead of being built from
// the program's constants, so a changed flag or name id shows up as a failing row.
struct RegistryRow
{
    int number;
    // One or two characters, or an empty string for entries that have no identifier, such as
    // number 20.
    const char* identifier;
    uint32_t flags;
    // Zero stands for an entry without a name: number 168 has 0 here, and its PropertyName is
    // expected to be empty further down.
    int nameId;
};

// Every registered number after the nineteen anonymous class entries.
const RegistryRow kExpected[] = {
    {20, "", 0x900, 3301},
    {21, "B", 0x101, 3302},
    {22, "W", 0x102, 3303},
    {23, "RB", 0x101, 3458},
    {24, "RW", 0x102, 3459},
    {25, "KO", 0x0, 3304},
    {26, "E", 0x10e000, 3305},
    {27, "S", 0xe000, 3306},
    {28, "", 0x40800, 3307},
    {29, "AB", 0x50001, 3308},
    {30, "AW", 0x50002, 3309},
    {31, "AE", 0x50000, 3310},
    {32, "PL", 0x10000, 3311},
    {33, "IL", 0x14e000, 3488},
    {34, "V", 0x10, 3346},
    {35, "DS", 0x1001e000, 3460},
    {36, "", 0x10000800, 3312},
    {37, "TB", 0x10110001, 3313},
    {38, "TW", 0x10110002, 3314},
    {39, "TY", 0x1001e000, 3315},
    {40, "TZ", 0x1001e000, 3316},
    {41, "TK", 0x1001e000, 3317},
    {42, "KB", 0x1001e001, 3318},
    {43, "KW", 0x1001e002, 3319},
    {44, "TX", 0x1001e000, 3320},
    {45, "TH", 0x1001e000, 3321},
    {46, "TC", 0x1001e000, 3322},
    {47, "TP", 0x1001e000, 3323},
    {48, "DB", 0x1001e000, 3324},
    {49, "DW", 0x1001e000, 3325},
    {50, "", 0xa00, 3326},
    {51, "SL", 0x800200, 3327},
    {52, "MA", 0x800200, 3328},
    {53, "TR", 0x800200, 3329},
    {54, "SQ", 0xc00200, 3330},
    {55, "RG", 0x802200, 3331},
    {56, "CR", 0x800200, 3332},
    {57, "DD", 0x300200, 3333},
    {58, "LB", 0x200, 3334},
    {59, "M", 0x23200, 3335},
    {60, "L", 0x23200, 3336},
    {61, "", 0x8e000, 0},
    {62, "", 0x8e000, 0},
    {63, "", 0x8e000, 0},
    {64, "", 0xc00, 3431},
    {65, "BL", 0x401, 3337},
    {66, "WL", 0x402, 3338},
    {67, "OB", 0x8401, 3339},
    {68, "OW", 0x8402, 3340},
    {69, "OM", 0xe420, 3341},
    {70, "OP", 0xe420, 3342},
    {71, "OV", 0x100e420, 3343},
    {72, "LT", 0xe420, 3344},
    {73, "", 0x810, 3345},
    {74, "TU", 0xe010, 3347},
    {75, "NN", 0xe010, 3348},
    {76, "NL", 0xe010, 3349},
    {77, "MD", 0xe010, 3350},
    {78, "DE", 0xe010, 3351},
    {79, "PD", 0xe010, 3352},
    {80, "", 0x820, 3353},
    {81, "FF", 0x20, 3354},
    {82, "SZ", 0x20, 3355},
    {83, "GM", 0x20, 3356},
    {84, "AP", 0x8001020, 3357},
    {85, "CA", 0x8001020, 3358},
    {86, "ST", 0x1020, 3359},
    {87, "FI", 0x8f020, 3434},
    {88, "", 0x808, 3361},
    {89, "", 0x60000800, 3362},
    {90, "C", 0x4010008, 3363},
    {91, "N", 0x8010008, 3364},
    {92, "CH", 0x20002008, 3365},
    {93, "SI", 0x2000a008, 3366},
    {94, "HO", 0x20000008, 3367},
    {95, "T", 0x801f008, 3368},
    {96, "", 0x40000888, 3369},
    {97, "GB", 0x20000089, 3370},
    {98, "GW", 0x2000008a, 3371},
    {99, "DM", 0x20000088, 3372},
    {100, "UC", 0x20000088, 3373},
    {101, "", 0x40000848, 3374},
    {102, "TE", 0x20000048, 3375},
    {103, "BM", 0x20000048, 3376},
    {104, "IT", 0x48, 3377},
    {105, "DO", 0x48, 3378},
    {106, "", 0x2000800, 3379},
    {107, "FG", 0x2010000, 3380},
    {108, "PM", 0x2201000, 3381},
    {109, "MN", 0x2001000, 3382},
    {110, "VW", 0x2300000, 3383},
    {111, "", 0x804, 3384},
    {112, "GN", 0x8010004, 3385},
    {113, "GC", 0x4010004, 3386},
    {114, "EV", 0x8010004, 3387},
    {115, "RO", 0x8000004, 3388},
    {116, "DT", 0x8010004, 3389},
    {117, "PC", 0x8010004, 3390},
    {118, "PB", 0x8010005, 3391},
    {119, "PW", 0x8010006, 3392},
    {120, "RE", 0x8010004, 3393},
    {121, "US", 0x8010004, 3394},
    {122, "TM", 0x10004, 3395},
    {123, "OT", 0x8000004, 3396},
    {124, "SO", 0x8010004, 3397},
    {125, "CP", 0x8010004, 3398},
    {126, "AN", 0x8010004, 3399},
    {127, "BR", 0x8000005, 3400},
    {128, "WR", 0x8000006, 3401},
    {129, "BT", 0x8000005, 3402},
    {130, "WT", 0x8000006, 3403},
    {131, "ON", 0x8010004, 3404},
    {132, "RU", 0x8010004, 3405},
    {133, "HA", 0x10004, 3406},
    {134, "KM", 0x10004, 3407},
    {135, "OH", 0x801e004, 3408},
    {136, "GT", 0x8e004, 3433},
    {137, "NO", 0x8e004, 3432},
    {138, "NM", 0x8e004, 3455},
    {139, "KG", 0x8e004, 3437},
    {140, "GE", 0xe004, 3231},
    {141, "DI", 0xe004, 3232},
    {142, "DP", 0xe004, 3497},
    {143, "CO", 0xe004, 3233},
    {144, "WV", 0x803f000, 3411},
    {145, "WX", 0x803f000, 3412},
    {146, "", 0x800, 0},
    {147, "", 0x800, 0},
    {148, "", 0x800, 0},
    {149, "", 0x800, 0},
    {150, "", 0x800, 0},
    {151, "", 0x800, 0},
    {152, "", 0x800, 0},
    {153, "", 0x800, 0},
    {154, "", 0x800, 0},
    {155, "_+", 0x80000800, 3413},
    {156, "_-", 0x80000800, 3414},
    {157, "_#", 0x80000800, 3415},
    {158, "_=", 0x80000800, 3416},
    {159, "_@", 0x80000800, 3417},
    {160, "_^", 0x80000800, 3418},
    {161, "_$", 0x80000800, 3419},
    {162, "_~", 0x80000800, 3420},
    {163, "_N", 0x80000800, 3360},
    {164, "_P", 0x80000800, 3435},
    {165, "_D", 0x80000800, 3436},
    {166, "_M", 0x80000800, 3446},
    {167, "_Q", 0x80000800, 3485},
    {168, "_Z", 0x80000800, 0},
    {169, "_K", 0x80000800, 0},
    {170, "~P", 0x800, 3456},
    {171, "~R", 0x800, 3457},
    {172, "~I", 0x800, 3496},
    {173, "_E", 0x80000800, 3438},
    {174, "_G", 0x80000800, 3439},
    {175, "_W", 0x80000800, 3440},
    {176, "_L", 0x80000800, 3441},
    {177, "_%", 0x80000800, 3442},
    {178, "_B", 0x80000800, 3498},
    {179, "_H", 0x80000800, 3499},
    {180, "_Y", 0x80000800, 3443},
    {181, "_A", 0x80000800, 3444},
    {182, "_S", 0x80000800, 3445},
    {183, "_R", 0x80000800, 3447},
    {184, "_I", 0x80000800, 3448},
    {185, "_F", 0x80000800, 3449},
    {186, "_O", 0x80000800, 3450},
    {187, "_C", 0x80000800, 3451},
    {188, "_U", 0x80000800, 3452},
    {189, "_V", 0x80000800, 3453},
    {190, "_T", 0x80000800, 3454},
    {191, "_X", 0x80000800, 3468},
    {192, "_J", 0x80000800, 3469},
    {193, "~J", 0x80000800, 3500},
    {194, "~K", 0x80000800, 3501},
    {195, "~C", 0x80000800, 3502},
    {196, "~T", 0x80000800, 3503},
    {197, "^T", 0x80000800, 3550},
    {198, "^N", 0x80000800, 3551},
    {199, "^X", 0x80000800, 3552},
    {200, "^Y", 0x80000800, 3553},
    {201, "^Z", 0x80000800, 3554},
    {202, "^1", 0x80000800, 3576},
    {203, "^C", 0x80000800, 3555},
    {204, "^A", 0x80000800, 3556},
    {205, "^D", 0x80000800, 3557},
    {206, "^E", 0x80000800, 3558},
    {207, "^G", 0x80000800, 3559},
    {208, "^S", 0x80000800, 3560},
    {209, "^B", 0x80000800, 3561},
    {210, "^F", 0x80000800, 3562},
    {211, "^W", 0x80000800, 3563},
    {212, "^H", 0x80000800, 3564},
    {213, "^I", 0x80000800, 3565},
    {214, "^J", 0x80000800, 3566},
    {215, "^K", 0x80000800, 3567},
    {216, "^U", 0x80000800, 3568},
    {217, "^O", 0x80000800, 3569},
    {218, "^P", 0x80000800, 3570},
    {219, "^Q", 0x80000800, 3571},
    {220, "^M", 0x80000800, 3572},
    {221, "^R", 0x80000800, 3573},
    {222, "^L", 0x80000800, 3574},
    {223, "^V", 0x80000800, 3575},
    {224, "MO", 0x800e010, 3421},
    {225, "MM", 0x900e010, 3422},
    {226, "QE", 0xe200, 3423},
    {227, "QB", 0xe200, 3424},
    {228, "QW", 0xe200, 3425},
    {229, "", 0xe000, 3426},
    {230, "", 0x8e000, 0},
    {231, "PN", 0xe010, 3427},
    {232, "DN", 0xe010, 3428},
    {233, "", 0x8e200, 0},
    {234, "", 0x8e200, 0},
    {235, "", 0x8e200, 0},
    {236, "", 0x8e000, 0},
    {237, "EG", 0xe020, 3429},
};

// Gives the identifier of a number as a string that can be compared with the table. Characters
// that are zero are left out, so "B" yields one character and an entry without an identifier
// yields an empty string.
std::string Ident(int number)
{
    // There is room for the two characters but not for a terminating zero, so the array must not
    // be read as a C string. It is not initialised either: PropertyIdent has to fill both places
    // before they are tested.
    char id[2];
    PropertyIdent(number, id);
    std::string text;
    if (id[0])
        text += id[0];
    if (id[1])
        text += id[1];
    return text;
}

} // namespace

// Walks the whole registry in number order, first the anonymous entries and then the table, and
// afterwards checks that objects can be made from the prototypes. A property that is added,
// removed or renumbered needs the matching change in the table and in the counts here.
TEST(PropertyRegistry, EveryNumberHasItsIdentifierFlagsAndName)
{
    // The count is made up of the 19 anonymous entries and the 218 rows from 20 to 237. Number 0
    // is not part of it, although it can be asked for its flags.
    EXPECT_EQ(RegisteredPropertyCount(), 237);
    EXPECT_EQ(PropertyFlags(0), PropFlag::Header);
    // These entries have neither identifier nor flags, and number 1 alone has a name id, yet they
    // do have prototypes. A missing identifier therefore does not mean that no object can be made.
    for (int number = 1; number <= 19; ++number)
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(Ident(number), "");
        EXPECT_EQ(PropertyFlags(number), 0u);
        EXPECT_EQ(PropertyNameId(number), number == 1 ? 3300 : 0);
        EXPECT_TRUE(HasPrototype(number));
    }
    int expectedNumber = 20;
    for (const RegistryRow& row : kExpected)
    {
        SCOPED_TRACE(row.number);
        // The rows must follow each other without a gap. An assertion is used because after a
        // missing or doubled row the remaining comparisons would no longer cover the numbers in
        // order.
        ASSERT_EQ(row.number, expectedNumber++);
        EXPECT_EQ(Ident(row.number), row.identifier);
        EXPECT_EQ(PropertyFlags(row.number), row.flags);
        EXPECT_EQ(PropertyNameId(row.number), row.nameId);
        // Headers and column codes are never stored: they have no prototype.
        EXPECT_EQ(HasPrototype(row.number), (row.flags & PropFlag::Header) == 0);
    }
    // The counter stands one past the last row, so 238 proves that the table reaches 237 and was
    // not cut short at its end.
    EXPECT_EQ(expectedNumber, 238);
    // Prototypes make objects of the right number.
    Property* black = Property::Create(Prop::AB);
    // Must hold before the next lines use the pointer.
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->Number(), Prop::AB);
    // The number alone would not show that the prototype was registered with the right class, so
    // the dynamic type is checked as well.
    EXPECT_NE(dynamic_cast<AddStoneProperty*>(black), nullptr);
    // The object handed out by Create belongs to the caller.
    delete black;
    // AllMoves is a header without a prototype, so there is nothing to make an object from and the
    // result is null.
    EXPECT_EQ(Property::Create(Prop::AllMoves), nullptr);
}

TEST(PropertyRegistry, RegistrationStopsBeforeNumber240)
{
    // The registrations change tables shared by the whole process, so they run in a child process
    // that reports through its exit code. Done in the test process itself, they would break the
    // count of 237 expected above. Numbers 238 and 239 are still given out; the third attempt
    // returns 0, its identifier cannot be found, and the count stays at 239.
    EXPECT_EXIT(
        {
            bool ok = Property::Register(nullptr, "Y1", 0, 0) == 238 &&
                      Property::Register(nullptr, "Y2", 0, 0) == 239 &&
                      Property::Register(new SimpleProperty, "Y3", 0, 0) == 0 &&
                      PropertyFromIdent('Y', '3') == 0 && RegisteredPropertyCount() == 239;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PropertyRegistry, IdentifierLookup)
{
    // SC and SQ both lead to 54, whose own identifier is SQ, so the lookup accepts more spellings
    // than the table lists. An identifier nobody registered gives 0, as XX and Q show.
    struct Case
    {
        const char* identifier;
        int number;
    } cases[] = {
        {"B", 21}, {"W", 22}, {"SC", 54}, {"SQ", 54}, {"XX", 0}, {"_+", 155}, {"~P", 170},
        {"^V", 223}, {"TW", 38}, {"EG", 237}, {"C", 90}, {"CR", 56}, {"L", 60}, {"Q", 0},
    };
    // For a one-letter identifier the second argument is the string's terminating zero. This is
    // how "C" is told apart from "CR".
    for (const Case& c : cases)
        EXPECT_EQ(PropertyFromIdent(c.identifier[0], c.identifier[1]), c.number) << c.identifier;
}

TEST(PropertyRegistry, ColourTwinsAndHeaderMembership)
{
    // The twin is the same property for the other colour, and asking twice leads back to the
    // start: 21 to 22 to 21. KO, number 25, has no colour and is its own twin.
    EXPECT_EQ(PropertyTwin(21), 22);
    EXPECT_EQ(PropertyTwin(22), 21);
    EXPECT_EQ(PropertyTwin(25), 25);
    // Colour 2 turns AB (29) into AW (30). A property that already has the wanted colour is
    // returned unchanged, so callers need not test for that first.
    EXPECT_EQ(PropertyForColor(29, 2), 30);
    EXPECT_EQ(PropertyForColor(30, 2), 30);
    EXPECT_EQ(PropertyForColor(118, 1), 118);
    EXPECT_EQ(PropertyColor(Prop::PW), 2);

    // Matches accepts the property's own number and also the header of its group. TE belongs to
    // the move annotations and must not be caught by the header for position annotations, although
    // both are annotation groups.
    MultipleProperty goodMove(Prop::TE);
    EXPECT_TRUE(goodMove.Matches(Prop::TE));
    EXPECT_TRUE(goodMove.Matches(Prop::AllMoveAnnotations));
    EXPECT_FALSE(goodMove.Matches(Prop::AllPositionAnnotations));
    AddStoneProperty black(Prop::AB);
    EXPECT_TRUE(black.Matches(Prop::AllSetup));
    EXPECT_FALSE(black.Matches(Prop::AllMoves));
    TextProperty name(Prop::PB);
    EXPECT_TRUE(name.Matches(Prop::AllGameInfo));
    // Headers without group bits match nothing but themselves.
    EXPECT_FALSE(name.Matches(148));
}

TEST(PropertyRegistry, DisplayNames)
{
    WideString name;
    // The display name is the name followed by the identifier in parentheses. Column names are
    // read back from this form below, so the two must stay in step.
    ASSERT_TRUE(PropertyDisplayName(Prop::B, name));
    EXPECT_EQ(name, W("Black Move (B)"));
    EXPECT_FALSE(PropertyDisplayName(61, name)) << "no name, no identifier";
    // PropertyName leaves out the identifier that the display name adds.
    EXPECT_EQ(PropertyName(Prop::AllMoves), W("All Moves"));
    EXPECT_TRUE(PropertyName(168).IsEmpty());

    // Looking up a name that is not yet known gives it a number, so this call also sets up the tag
    // that the column lookups below rely on.
    int number = FindDynamicProperty(W("Opening::"));
    ASSERT_GE(number, Prop::FirstDynamic);
    ASSERT_TRUE(PropertyDisplayName(number, name));
    // The colons that end the tag are not shown, and T stands in the place of an identifier.
    EXPECT_EQ(name, W("Opening (T)"));

    // Reverses the display name: the text "Black Move (B)" made above leads back to Prop::B.
    EXPECT_EQ(ColumnPropertyName(W("Black Move (B)"), name), Prop::B);
    EXPECT_EQ(ColumnPropertyName(W("Result (RE)"), name), Prop::RE);
    // A column names a tag by the text before its parentheses, or after "T:" inside them.
    int single = FindDynamicProperty(W("Opening:"));
    EXPECT_EQ(ColumnPropertyName(W("Opening : (T)"), name), single);
    EXPECT_EQ(name, W("Opening:"));
    EXPECT_EQ(ColumnPropertyName(W("Anything (T:Opening:)"), name), number);
    // Zero means that the text names no property, the same answer that an unknown identifier gets.
    EXPECT_EQ(ColumnPropertyName(W("no parentheses"), name), 0);
}

TEST(PropertyRegistry, DynamicNumbersNeverChangeTheirName)
{
    // Filling the table of dynamic names cannot be undone for the process, so it happens in a
    // child process. Otherwise other tests that ask for new tag names would get 0.
    EXPECT_EXIT(
        {
            bool ok = true;
            int first = FindDynamicProperty(W("first:"));
            ok = ok && first >= Prop::FirstDynamic && FindDynamicProperty(W("first:")) == first;
            for (int i = 0; i < 40; ++i)
            {
                // More names than the table takes, so the later calls are refused. Their results
                // are not looked at here. The checks that follow show that the first two names
                // kept their consecutive numbers: "first:" and, directly after it, "name0:".
                std::string name = "name" + std::to_string(i) + ":";
                FindDynamicProperty(W(name.c_str()));
            }
            // The table is full: a new name gets no number, and old numbers keep their names.
            WideString name;
            ok = ok && FindDynamicProperty(W("late:")) == 0;
            ok = ok && DynamicPropertyName(first, name) && name == W("first:");
            ok = ok && FindDynamicProperty(W("first:")) == first;
            ok = ok && FindDynamicProperty(W("name0:")) == first + 1;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Tags are kept together in one text, with each name followed by its value. These checks fix where
// a value begins and ends when it is read, and what happens to the surrounding text when it is
// written.
TEST(PropertyRegistry, TagValuesInsideTheTagsText)
{
    int opening = FindDynamicProperty(W("Fuseki:"));
    int level = FindDynamicProperty(W("Level:"));
    ASSERT_NE(opening, 0);
    WideString value;
    // The two blanks after the colon are skipped and the semicolon ends the value, so "Chinese"
    // remains. In the next case the comma ends the value of Level.
    EXPECT_TRUE(DynamicPropertyValue(W("Level: 3, Fuseki:  Chinese;x"), opening, value));
    EXPECT_EQ(value, W("Chinese"));
    EXPECT_TRUE(DynamicPropertyValue(W("Level: 3, Fuseki:x"), level, value));
    EXPECT_EQ(value, W("3"));
    EXPECT_FALSE(DynamicPropertyValue(W("nothing"), opening, value));
    // The text does contain a tag, but C is a registered property and not a dynamic one, so there
    // is no tag name to look for.
    EXPECT_FALSE(DynamicPropertyValue(W("Fuseki: a"), Prop::C, value));

    WideString tags = W("Level: 3, Fuseki: Chinese");
    // The new value takes the place of the old one where it stands. The other tag and the blank
    // after the colon are left as they were.
    EXPECT_TRUE(SetDynamicPropertyValue(opening, W("Sanrensei"), tags));
    EXPECT_EQ(tags, W("Level: 3, Fuseki: Sanrensei"));
    // An empty value removes the name together with its value, but the comma that followed stays
    // in the text. Level is then absent, which the next call depends on.
    EXPECT_TRUE(SetDynamicPropertyValue(level, W(""), tags));
    EXPECT_EQ(tags, W(", Fuseki: Sanrensei"));
    EXPECT_FALSE(SetDynamicPropertyValue(level, W("4"), tags)) << "absent names are not added";
}

TEST(PropertyRegistry, RankValues)
{
    // The expected values fit two steps to a rank, with kyu below zero and dan above: 3k gives -6
    // and 1d gives 2. A plus adds one step, so 2d+ is 5, between 2d at 4 and the next rank.
    EXPECT_EQ(RankTextToValue(W("3k")), -6);
    EXPECT_EQ(RankTextToValue(W("1d")), 2);
    EXPECT_EQ(RankTextToValue(W("9p")), 38);
    EXPECT_EQ(RankTextToValue(W("2d+")), 5);
    // Text that is no rank still gets a number, one far below the 3k above, so it can be ordered
    // with the others.
    EXPECT_EQ(RankTextToValue(W("?")), -60);
    EXPECT_LT(RankTextToValue(W("1k")), RankTextToValue(W("1d")));
}

// AddReplacing keeps one property of a group: the newcomer pushes out the member already there.
// The objects are handed to the list as they are made, and the test does not delete them itself.
TEST(PropertyList, AddingReplacesTheGroup)
{
    PropertyList list;
    // Both are moves, so the White move replaces the Black one even though their numbers differ,
    // and the length stays at 1.
    list.AddReplacing(new MoveProperty(Prop::B, MakeMove(61, 1)));
    list.AddReplacing(new MoveProperty(Prop::W, MakeMove(62, 2)));
    EXPECT_EQ(list.Length(), 1);
    EXPECT_EQ(list.Find(Prop::AllMoves)->Number(), Prop::W);

    list.AddReplacing(new MultipleProperty(Prop::TE));
    list.AddReplacing(new MultipleProperty(Prop::BM));
    EXPECT_EQ(list.Find(Prop::TE), nullptr);
    EXPECT_NE(list.Find(Prop::BM), nullptr);

    // GB and UC annotate the position, so they exclude each other but leave BM, which annotates
    // the move, in place.
    list.AddReplacing(new MultipleProperty(Prop::GB));
    list.AddReplacing(new MultipleProperty(Prop::UC));
    EXPECT_EQ(list.Find(Prop::GB), nullptr);

    list.AddReplacing(new TextProperty(Prop::C, W("one")));
    list.AddReplacing(new TextProperty(Prop::C, W("two")));
    EXPECT_EQ(static_cast<TextProperty*>(list.Find(Prop::C))->Text(), W("two"));

    // Unknown properties are kept side by side.
    list.AddReplacing(new UnknownProperty);
    list.AddReplacing(new UnknownProperty);
    // What remains is W, BM, UC, the second comment and the two unknown properties, which makes
    // six.
    EXPECT_EQ(list.Length(), 6);

    Property* comment = list.Find(Prop::C);
    EXPECT_TRUE(list.Delete(comment));
    // The list no longer holds this pointer, so the second call reports that nothing was removed.
    EXPECT_FALSE(list.Delete(comment));
    // One call removes both unknown properties. With the comment already gone, six becomes three:
    // W, BM and UC.
    EXPECT_TRUE(list.DeleteMatching(Prop::Unknown, nullptr));
    EXPECT_EQ(list.Length(), 3);
}

TEST(PropertyList, RootPropertiesComeFirstInTheirOrder)
{
    PropertyList list;
    list.AppendUnique(new TextProperty(Prop::C, W("c")));
    list.AppendUnique(new TextProperty(Prop::GC, W("gc")));
    list.AppendUnique(new AddStoneProperty(Prop::AB));
    list.AppendUnique(new TextProperty(Prop::N, W("n")));
    list.AppendUnique(new TextProperty(Prop::SO, W("so")));
    // The properties were added in a different order on purpose of the check: C, GC, AB, N, SO.
    // The result does not follow the property numbers either, which would read 124, 29, 113, 90,
    // 91, so the order comes from a rule of its own.
    list.OrderRootProperties();
    std::vector<int> order;
    // The iterator turns false once it has passed the last property, which ends the loop.
    for (PropertyList::Iterator it(list); it; it.Next())
        order.push_back((*it)->Number());
    EXPECT_EQ(order, (std::vector<int>{Prop::SO, Prop::AB, Prop::GC, Prop::C, Prop::N}));
}

TEST(PropertyList, MoveAnnotationMarks)
{
    struct Case
    {
        int number;
        // Counts for TE and BM, where 2 doubles the mark. IT and DO have no strength and carry 0
        // here.
        int strength;
        const char* text;
        const char* expected;
    } cases[] = {
        {Prop::TE, 1, "12", "12!"}, {Prop::TE, 2, "12", "12!!"}, {Prop::BM, 1, "12: D4", "12?: D4"},
        {Prop::BM, 2, "", "??"},    {Prop::IT, 0, "a", "a!?"},   {Prop::DO, 0, "a", "a?!"},
    };
    for (const Case& c : cases)
    {
        PropertyList list;
        // The class must fit the property: IT and DO are made as simple properties, while TE and
        // BM need one that stores a strength.
        if (c.number == Prop::IT || c.number == Prop::DO)
            list.AppendUnique(new SimpleProperty(static_cast<uint32_t>(c.number)));
        else
            list.AppendUnique(new MultipleProperty(static_cast<uint32_t>(c.number), c.strength));
        WideString text = W(c.text);
        // The text is changed in place. The mark goes in front of a colon if there is one, so "12:
        // D4" becomes "12?: D4"; otherwise it goes at the end, and an empty text becomes just the
        // mark.
        EXPECT_TRUE(list.AppendMoveAnnotationText(text));
        EXPECT_EQ(text, W(c.expected)) << c.expected;
    }
    PropertyList empty;
    WideString text;
    // Without a move annotation in the list there is no mark to add, and the result says so.
    EXPECT_FALSE(empty.AppendMoveAnnotationText(text));
}
