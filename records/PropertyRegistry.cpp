// The fixed registration order of the property numbers: one anonymous entry per value class
// (1 to 19), then the SGF properties, header rows and game-list column codes (20 to 237).
#include "records/Property.h"
#include "records/PropertyValues.h"

#include "foundation/Failure.h"

namespace {

// The value classes, by the number of their anonymous entry.
enum PrototypeKind
{
    // Zero is also the index of the prototypes slot that RegisterProperties never fills, so a row
    // of this kind hands a null prototype to Property::Register without a branch of its own.
    kNone = 0,
    // The order is the numbering: kUnknownProperty is 1 and kCouponProperty is 19, and
    // RegisterProperties checks each value against the number that Property::Register returns.
    // Moving a name therefore moves the property number of its anonymous entry as well.
    kUnknownProperty, kSimpleProperty, kIntProperty, kMultipleProperty, kValueProperty,
    kTimeProperty, kMvNumberProperty, kMSecProperty, kTimeTextProperty, kMoveProperty,
    kListProperty, kTextProperty, kResultProperty, kTextListProperty, kIntTextProperty,
    kPlayerProperty, kAddStoneProperty, kIllegalProperty, kCouponProperty,
    // Comes out as 20: the size of the prototypes array with its unused slot 0, the end of the
    // first loop, and the number that the first row of kRows must get. A kind added before it
    // pushes every row up by one, so the numbers in kRows would have to follow.
    kPrototypeKinds
};

// Gives a new object on every call. RegisterProperties calls it once for each kind from 1 to 19
// and shares the result among the rows of that kind; nothing in this file deletes the objects, so
// they have to stay alive as long as the registry uses them.
Property* MakePrototype(int kind)
{
    switch (kind)
    {
    case kUnknownProperty: return new UnknownProperty;
    case kSimpleProperty: return new SimpleProperty;
    case kIntProperty: return new IntProperty;
    case kMultipleProperty: return new MultipleProperty;
    case kValueProperty: return new ValueProperty;
    case kTimeProperty: return new TimeProperty;
    case kMvNumberProperty: return new MvNumberProperty;
    case kMSecProperty: return new MSecProperty;
    case kTimeTextProperty: return new TimeTextProperty;
    case kMoveProperty: return new MoveProperty;
    case kListProperty: return new ListProperty;
    case kTextProperty: return new TextProperty;
    case kResultProperty: return new ResultProperty;
    case kTextListProperty: return new TextListProperty;
    case kIntTextProperty: return new IntTextProperty;
    case kPlayerProperty: return new PlayerProperty;
    case kAddStoneProperty: return new AddStoneProperty;
    case kIllegalProperty: return new IllegalProperty;
    case kCouponProperty: return new CouponProperty;
    // Reached for kNone and for a number past the last kind. A kind added to the enum but not to
    // this switch would also end here, and its rows would be registered with no prototype at all.
    default: return nullptr;
    }
}

// One registration after the anonymous ones. The position in kRows decides which number a row
// gets; the number written in the row is only compared with it afterwards. A row can thus be
// neither moved nor left out without shifting all rows behind it.
struct Row
{
    // The number expected back from Property::Register. The row of "B" says 21 because 19
    // anonymous entries and one header row are registered before it.
    int number;
    // A PrototypeKind, used directly as an index into prototypes. Rows of one kind share one
    // object: "B", "W", "RB" and "RW" all pass the same MoveProperty pointer, so what tells them
    // apart must come from the other columns.
    int kind;
    // Null for headers such as row 20, but also for some rows that do have a prototype, such as 61
    // to 63 and 229. A null identifier therefore does not mean that a row has no value class.
    const char* identifier;
    // The two lowest bits carry a colour that MoveProperty::ValueFromText puts into the move:
    // 0x101 & 3 is 1 for "B", 0x102 & 3 is 2 for "W". The bit 0x800 is set in every row of kind
    // kNone and in no other row, which a new row should keep to.
    uint32_t flags;
    // Zero where a row has no name number, as in rows 61 to 63. It stands after the flags here,
    // while Property::Register takes it before them.
    int nameId;
};

// Headers and column codes have no prototype (kind kNone).
const Row kRows[] = {
    {20, kNone, nullptr, 0x900, 3301},
    {21, kMoveProperty, "B", 0x101, 3302},
    {22, kMoveProperty, "W", 0x102, 3303},
    {23, kMoveProperty, "RB", 0x101, 3458},
    {24, kMoveProperty, "RW", 0x102, 3459},
    {25, kSimpleProperty, "KO", 0x0, 3304},
    {26, kListProperty, "E", 0x10e000, 3305},
    {27, kListProperty, "S", 0xe000, 3306},
    {28, kNone, nullptr, 0x40800, 3307},
    {29, kAddStoneProperty, "AB", 0x50001, 3308},
    {30, kAddStoneProperty, "AW", 0x50002, 3309},
    {31, kAddStoneProperty, "AE", 0x50000, 3310},
    {32, kPlayerProperty, "PL", 0x10000, 3311},
    {33, kIllegalProperty, "IL", 0x14e000, 3488},
    {34, kValueProperty, "V", 0x10, 3346},
    {35, kListProperty, "DS", 0x1001e000, 3460},
    {36, kNone, nullptr, 0x10000800, 3312},
    {37, kListProperty, "TB", 0x10110001, 3313},
    {38, kListProperty, "TW", 0x10110002, 3314},
    {39, kListProperty, "TY", 0x1001e000, 3315},
    {40, kListProperty, "TZ", 0x1001e000, 3316},
    {41, kListProperty, "TK", 0x1001e000, 3317},
    {42, kListProperty, "KB", 0x1001e001, 3318},
    {43, kListProperty, "KW", 0x1001e002, 3319},
    {44, kListProperty, "TX", 0x1001e000, 3320},
    {45, kListProperty, "TH", 0x1001e000, 3321},
    {46, kListProperty, "TC", 0x1001e000, 3322},
    {47, kListProperty, "TP", 0x1001e000, 3323},
    {48, kListProperty, "DB", 0x1001e000, 3324},
    {49, kListProperty, "DW", 0x1001e000, 3325},
    {50, kNone, nullptr, 0xa00, 3326},
    {51, kListProperty, "SL", 0x800200, 3327},
    {52, kListProperty, "MA", 0x800200, 3328},
    {53, kListProperty, "TR", 0x800200, 3329},
    {54, kListProperty, "SQ", 0xc00200, 3330},
    {55, kListProperty, "RG", 0x802200, 3331},
    {56, kListProperty, "CR", 0x800200, 3332},
    {57, kListProperty, "DD", 0x300200, 3333},
    {58, kTextListProperty, "LB", 0x200, 3334},
    {59, kListProperty, "M", 0x23200, 3335},
    {60, kListProperty, "L", 0x23200, 3336},
    {61, kListProperty, nullptr, 0x8e000, 0},
    {62, kListProperty, nullptr, 0x8e000, 0},
    {63, kListProperty, nullptr, 0x8e000, 0},
    {64, kNone, nullptr, 0xc00, 3431},
    {65, kTimeProperty, "BL", 0x401, 3337},
    {66, kTimeProperty, "WL", 0x402, 3338},
    {67, kIntProperty, "OB", 0x8401, 3339},
    {68, kIntProperty, "OW", 0x8402, 3340},
    {69, kIntProperty, "OM", 0xe420, 3341},
    {70, kTimeProperty, "OP", 0xe420, 3342},
    {71, kTimeProperty, "OV", 0x100e420, 3343},
    {72, kSimpleProperty, "LT", 0xe420, 3344},
    {73, kNone, nullptr, 0x810, 3345},
    {74, kMSecProperty, "TU", 0xe010, 3347},
    {75, kIntProperty, "NN", 0xe010, 3348},
    {76, kIntProperty, "NL", 0xe010, 3349},
    {77, kIntProperty, "MD", 0xe010, 3350},
    {78, kIntProperty, "DE", 0xe010, 3351},
    {79, kIntProperty, "PD", 0xe010, 3352},
    {80, kNone, nullptr, 0x820, 3353},
    {81, kIntProperty, "FF", 0x20, 3354},
    {82, kIntProperty, "SZ", 0x20, 3355},
    {83, kIntProperty, "GM", 0x20, 3356},
    {84, kTextProperty, "AP", 0x8001020, 3357},
    {85, kTextProperty, "CA", 0x8001020, 3358},
    {86, kIntProperty, "ST", 0x1020, 3359},
    {87, kIntProperty, "FI", 0x8f020, 3434},
    {88, kNone, nullptr, 0x808, 3361},
    {89, kNone, nullptr, 0x60000800, 3362},
    {90, kTextProperty, "C", 0x4010008, 3363},
    {91, kTextProperty, "N", 0x8010008, 3364},
    {92, kMultipleProperty, "CH", 0x20002008, 3365},
    {93, kMultipleProperty, "SI", 0x2000a008, 3366},
    {94, kMultipleProperty, "HO", 0x20000008, 3367},
    {95, kTextProperty, "T", 0x801f008, 3368},
    {96, kNone, nullptr, 0x40000888, 3369},
    {97, kMultipleProperty, "GB", 0x20000089, 3370},
    {98, kMultipleProperty, "GW", 0x2000008a, 3371},
    {99, kMultipleProperty, "DM", 0x20000088, 3372},
    {100, kMultipleProperty, "UC", 0x20000088, 3373},
    {101, kNone, nullptr, 0x40000848, 3374},
    {102, kMultipleProperty, "TE", 0x20000048, 3375},
    {103, kMultipleProperty, "BM", 0x20000048, 3376},
    {104, kSimpleProperty, "IT", 0x48, 3377},
    {105, kSimpleProperty, "DO", 0x48, 3378},
    {106, kNone, nullptr, 0x2000800, 3379},
    {107, kIntTextProperty, "FG", 0x2010000, 3380},
    {108, kIntProperty, "PM", 0x2201000, 3381},
    {109, kMvNumberProperty, "MN", 0x2001000, 3382},
    {110, kListProperty, "VW", 0x2300000, 3383},
    {111, kNone, nullptr, 0x804, 3384},
    {112, kTextProperty, "GN", 0x8010004, 3385},
    {113, kTextProperty, "GC", 0x4010004, 3386},
    {114, kTextProperty, "EV", 0x8010004, 3387},
    {115, kTextProperty, "RO", 0x8000004, 3388},
    {116, kTextProperty, "DT", 0x8010004, 3389},
    {117, kTextProperty, "PC", 0x8010004, 3390},
    {118, kTextProperty, "PB", 0x8010005, 3391},
    {119, kTextProperty, "PW", 0x8010006, 3392},
    {120, kResultProperty, "RE", 0x8010004, 3393},
    {121, kTextProperty, "US", 0x8010004, 3394},
    {122, kTimeTextProperty, "TM", 0x10004, 3395},
    {123, kTextProperty, "OT", 0x8000004, 3396},
    {124, kTextProperty, "SO", 0x8010004, 3397},
    {125, kTextProperty, "CP", 0x8010004, 3398},
    {126, kTextProperty, "AN", 0x8010004, 3399},
    {127, kTextProperty, "BR", 0x8000005, 3400},
    {128, kTextProperty, "WR", 0x8000006, 3401},
    {129, kTextProperty, "BT", 0x8000005, 3402},
    {130, kTextProperty, "WT", 0x8000006, 3403},
    {131, kTextProperty, "ON", 0x8010004, 3404},
    {132, kTextProperty, "RU", 0x8010004, 3405},
    {133, kIntProperty, "HA", 0x10004, 3406},
    {134, kValueProperty, "KM", 0x10004, 3407},
    {135, kTextProperty, "OH", 0x801e004, 3408},
    {136, kTextProperty, "GT", 0x8e004, 3433},
    {137, kIntProperty, "NO", 0x8e004, 3432},
    {138, kIntProperty, "NM", 0x8e004, 3455},
    {139, kIntProperty, "KG", 0x8e004, 3437},
    {140, kTextProperty, "GE", 0xe004, 3231},
    {141, kTextProperty, "DI", 0xe004, 3232},
    {142, kIntProperty, "DP", 0xe004, 3497},
    {143, kIntProperty, "CO", 0xe004, 3233},
    {144, kTextProperty, "WV", 0x803f000, 3411},
    {145, kTextProperty, "WX", 0x803f000, 3412},
    {146, kNone, nullptr, 0x800, 0},
    {147, kNone, nullptr, 0x800, 0},
    {148, kNone, nullptr, 0x800, 0},
    {149, kNone, nullptr, 0x800, 0},
    {150, kNone, nullptr, 0x800, 0},
    {151, kNone, nullptr, 0x800, 0},
    {152, kNone, nullptr, 0x800, 0},
    {153, kNone, nullptr, 0x800, 0},
    {154, kNone, nullptr, 0x800, 0},
    {155, kNone, "_+", 0x80000800, 3413},
    {156, kNone, "_-", 0x80000800, 3414},
    {157, kNone, "_#", 0x80000800, 3415},
    {158, kNone, "_=", 0x80000800, 3416},
    {159, kNone, "_@", 0x80000800, 3417},
    {160, kNone, "_^", 0x80000800, 3418},
    {161, kNone, "_$", 0x80000800, 3419},
    {162, kNone, "_~", 0x80000800, 3420},
    {163, kNone, "_N", 0x80000800, 3360},
    {164, kNone, "_P", 0x80000800, 3435},
    {165, kNone, "_D", 0x80000800, 3436},
    {166, kNone, "_M", 0x80000800, 3446},
    {167, kNone, "_Q", 0x80000800, 3485},
    {168, kNone, "_Z", 0x80000800, 0},
    {169, kNone, "_K", 0x80000800, 0},
    {170, kNone, "~P", 0x800, 3456},
    {171, kNone, "~R", 0x800, 3457},
    {172, kNone, "~I", 0x800, 3496},
    {173, kNone, "_E", 0x80000800, 3438},
    {174, kNone, "_G", 0x80000800, 3439},
    {175, kNone, "_W", 0x80000800, 3440},
    {176, kNone, "_L", 0x80000800, 3441},
    {177, kNone, "_%", 0x80000800, 3442},
    {178, kNone, "_B", 0x80000800, 3498},
    {179, kNone, "_H", 0x80000800, 3499},
    {180, kNone, "_Y", 0x80000800, 3443},
    {181, kNone, "_A", 0x80000800, 3444},
    {182, kNone, "_S", 0x80000800, 3445},
    {183, kNone, "_R", 0x80000800, 3447},
    {184, kNone, "_I", 0x80000800, 3448},
    {185, kNone, "_F", 0x80000800, 3449},
    {186, kNone, "_O", 0x80000800, 3450},
    {187, kNone, "_C", 0x80000800, 3451},
    {188, kNone, "_U", 0x80000800, 3452},
    {189, kNone, "_V", 0x80000800, 3453},
    {190, kNone, "_T", 0x80000800, 3454},
    {191, kNone, "_X", 0x80000800, 3468},
    {192, kNone, "_J", 0x80000800, 3469},
    {193, kNone, "~J", 0x80000800, 3500},
    {194, kNone, "~K", 0x80000800, 3501},
    {195, kNone, "~C", 0x80000800, 3502},
    {196, kNone, "~T", 0x80000800, 3503},
    {197, kNone, "^T", 0x80000800, 3550},
    {198, kNone, "^N", 0x80000800, 3551},
    {199, kNone, "^X", 0x80000800, 3552},
    {200, kNone, "^Y", 0x80000800, 3553},
    {201, kNone, "^Z", 0x80000800, 3554},
    {202, kNone, "^1", 0x80000800, 3576},
    {203, kNone, "^C", 0x80000800, 3555},
    {204, kNone, "^A", 0x80000800, 3556},
    {205, kNone, "^D", 0x80000800, 3557},
    {206, kNone, "^E", 0x80000800, 3558},
    {207, kNone, "^G", 0x80000800, 3559},
    {208, kNone, "^S", 0x80000800, 3560},
    {209, kNone, "^B", 0x80000800, 3561},
    {210, kNone, "^F", 0x80000800, 3562},
    {211, kNone, "^W", 0x80000800, 3563},
    {212, kNone, "^H", 0x80000800, 3564},
    {213, kNone, "^I", 0x80000800, 3565},
    {214, kNone, "^J", 0x80000800, 3566},
    {215, kNone, "^K", 0x80000800, 3567},
    {216, kNone, "^U", 0x80000800, 3568},
    {217, kNone, "^O", 0x80000800, 3569},
    {218, kNone, "^P", 0x80000800, 3570},
    {219, kNone, "^Q", 0x80000800, 3571},
    {220, kNone, "^M", 0x80000800, 3572},
    {221, kNone, "^R", 0x80000800, 3573},
    {222, kNone, "^L", 0x80000800, 3574},
    {223, kNone, "^V", 0x80000800, 3575},
    {224, kTextProperty, "MO", 0x800e010, 3421},
    {225, kTextListProperty, "MM", 0x900e010, 3422},
    {226, kListProperty, "QE", 0xe200, 3423},
    {227, kListProperty, "QB", 0xe200, 3424},
    {228, kListProperty, "QW", 0xe200, 3425},
    {229, kSimpleProperty, nullptr, 0xe000, 3426},
    {230, kIntProperty, nullptr, 0x8e000, 0},
    {231, kIntProperty, "PN", 0xe010, 3427},
    {232, kIntProperty, "DN", 0xe010, 3428},
    {233, kListProperty, nullptr, 0x8e200, 0},
    {234, kListProperty, nullptr, 0x8e200, 0},
    {235, kListProperty, nullptr, 0x8e200, 0},
    {236, kSimpleProperty, nullptr, 0x8e000, 0},
    {237, kCouponProperty, "EG", 0xe020, 3429},
};

} // namespace

// Registers in two passes, first the value classes and then the rows, because a row's expected
// number counts the anonymous entries before it. It must run before anything relies on a property
// number. Both ways out return true; a number that does not match shows only through
// ReportFailure.
bool RegisterProperties()
{
    // A second call would give every row the wrong number.
    if (RegisteredPropertyCount() != 0)
        return true;
    // The empty braces set all slots to null. Slot 0 stays that way, and the kNone rows depend on
    // it.
    Property* prototypes[kPrototypeKinds] = {};
    // Starts at 1, since number 0 has no value class; this also keeps the loop in step with the
    // numbers handed out, the first of which has to be 1.
    for (int kind = 1; kind < kPrototypeKinds; ++kind)
    {
        // Kept in the array as well as registered, because the second pass registers the same
        // object again under the numbers of its rows.
        prototypes[kind] = MakePrototype(kind);
        // Anonymous entries have no identifier and no flags. Only the class for unknown properties
        // gets a name number, 3300, which lies just before the 3301 of the first header row.
        int number = Property::Register(prototypes[kind], nullptr, kind == kUnknownProperty ? 3300 : 0, 0);
        // The comparison holds when all is well. It fails at the first kind whose number is out of
        // step, before any row has been registered.
        ReportFailure(number == kind, "Property::Register", "mwprop", 336);
    }
    // Walks the table from top to bottom; the order matters because the numbers are given out by
    // order of registration and not taken from the row.
    for (const Row& row : kRows)
    {
        // Mind the order of the last two arguments: name number first, then flags, the reverse of
        // the columns in Row. Both are integers, so a swap would compile without an error.
        int number = Property::Register(prototypes[row.kind], row.identifier, row.nameId, row.flags);
        // Catches a row that was added, dropped or moved without renumbering. If row 30 were
        // deleted, "AE" would come back as 30 while its row says 31, and the rows after it would
        // be one off too.
        ReportFailure(number == row.number, "Property::Register", "mwprop", 336);
    }
    return true;
}
