// SGF value text of every property class: reading, writing, comparing, swapping colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "board/Symmetry.h"
#include "foundation/Options.h"
#include "records/PropertyValues.h"

namespace {

// Reads the values into a new object of the number; null when a value is rejected.
std::unique_ptr<Property> Read(int number, const std::vector<std::string>& values, int version = 4,
                               int codePage = 65001)
{
    // One object takes the values in turn, so a list property gathers all its points, and an empty
    // list of values gives a fresh object. One rejected value discards the whole object, including
    // what was read before it.
    std::unique_ptr<Property> object(Property::Create(number));
    for (const std::string& value : values)
        if (!object->ValueFromText(NarrowString(value.c_str()), version, 19, codePage))
            return nullptr;
    return object;
}

// The written value, or "<none>" when nothing is written.
std::string Write(const Property& object, int version = 4, int codePage = 65001)
{
    NarrowString out;
    if (!object.ValueToText(out, version, 19, codePage))
        return "<none>";
    return std::string(out.Data(), static_cast<size_t>(out.Length()));
}

// The cast is unchecked, so pass only properties whose class derives from ListProperty. The points
// come back in stored order, which the rectangle tests rely on.
std::vector<int> PointsOf(const Property& object)
{
    std::vector<int> points;
    for (uint32_t p : static_cast<const ListProperty&>(object).Points())
        points.push_back(static_cast<int>(p));
    return points;
}

// Columns and rows count from 1, starting at the top left: "dp" is column 4, row 16. Only the
// first two characters are read, and they must be lower-case letters.
int Pt(const char* sgf) { return MakePoint(sgf[0] - 'a' + 1, sgf[1] - 'a' + 1); }

// Sets an option for the lifetime of the object and puts the old value back at the end, also when
// a failed ASSERT leaves the test early. Without this a changed option would leak into the tests
// that run later.
class OptionScope
{
public:
    // The old value is fetched in the initialiser list, which runs before the body overwrites the
    // option.
    OptionScope(int option, int value) : m_option(option), m_old(GetOption(option)) { SetOption(option, value); }
    ~OptionScope() { SetOption(m_option, m_old); }

private:
    int m_option;
    int m_old;
};

} // namespace

TEST(PropertyValues, ReadAndWriteEachForm)
{
    // With compression on, the stones of "aa:cb" could be written as a rectangle again; the table
    // expects every point on its own.
    OptionScope compressed(Opt::WriteCompressed, 0);
    struct Case
    {
        int number;
        std::vector<std::string> values;
        int version;
        // Several values are joined by "][" because the outermost brackets are not part of the
        // value text.
        const char* written; // "<reject>" when reading must fail
    } cases[] = {
        {Prop::KO, {"anything"}, 4, ""},
        {Prop::MN, {" -12"}, 4, "-12"},
        {Prop::MN, {""}, 4, "0"},
        {Prop::SZ, {"19:19"}, 4, "<reject>"},
        {Prop::SZ, {"19:19"}, 3, "19"},
        {Prop::KM, {"6.5"}, 4, "6.5"},
        {Prop::KM, {"0.75"}, 4, "0.75"},
        {Prop::KM, {"-2.5"}, 4, "-2.5"},
        {Prop::KM, {""}, 4, "0.0"},
        {Prop::BL, {"299.9"}, 4, "299.9"},
        {Prop::BL, {"later"}, 4, "0.0"},
        {Prop::TU, {"1.234"}, 4, "1.234"},
        {Prop::TM, {"300"}, 4, "300.0"},
        {Prop::TM, {"30"}, 4, "30"},
        {Prop::TM, {"1h30m"}, 4, "1h30m"},
        {Prop::PL, {"W"}, 4, "W"},
        {Prop::PL, {"w"}, 4, "W"},
        {Prop::PL, {"2"}, 4, "W"},
        {Prop::PL, {"x"}, 4, "B"},
        {Prop::B, {"dd"}, 4, "dd"},
        {Prop::W, {""}, 4, ""},
        {Prop::W, {"tt"}, 3, "tt"},
        {Prop::B, {"zz"}, 4, "<reject>"},
        {Prop::AB, {"aa", "cc"}, 4, "aa][cc"},
        {Prop::AB, {"aa:cb"}, 4, "aa][ba][ca][ab][bb][cb"},
        {Prop::AB, {"aa:zz"}, 4, "<reject>"},
        {Prop::AB, {"  "}, 4, "<none>"},
        {Prop::AB, {"tt"}, 4, "<reject>"},
        {Prop::VW, {"aa", "bb"}, 3, "aa][bb"},
        {Prop::DD, {""}, 4, ""},
        {Prop::MA, {""}, 4, "<none>"},
        {Prop::C, {"a]b\\c:d"}, 4, "a\\]b\\\\c:d"},
        {Prop::C, {"line\r\nnext"}, 4, "line\nnext"},
        {Prop::N, {"plain"}, 4, "plain"},
        {Prop::LB, {"dd:A", "dd:B"}, 4, "dd:B"},
        {Prop::LB, {"dd:a:b", "ee:]"}, 4, "dd:a\\:b][ee:\\]"},
        {Prop::LB, {"ddA"}, 4, "<reject>"},
        {Prop::LB, {"zz:A"}, 4, "<reject>"},
        {Prop::FG, {"257:Title"}, 4, "257:Title"},
        {Prop::FG, {""}, 4, ""},
        {Prop::FG, {"x"}, 4, ""},
        {Prop::EG, {"10:1:0"}, 4, "10.0:1.0:0.0"},
        {Prop::EG, {"10:1"}, 4, "<reject>"},
        {Prop::EG, {"10:0:0"}, 4, "<reject>"},
        {Prop::RE, {"W+12.5"}, 4, "W+12.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.number) + " [" + (c.values.empty() ? "" : c.values[0]) + "]");
        // The same format version is used for reading and for writing, since it decides what is
        // legal: "19:19" is a size in format 3 but rejected in format 4, and "tt" is a move value
        // only in format 3.
        auto object = Read(c.number, c.values, c.version);
        if (std::string(c.written) == "<reject>")
        {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Write(*object, c.version), c.written);
    }
}

TEST(PropertyValues, StoredValues)
{
    auto komi = Read(Prop::KM, {"6.5"});
    // Komi is held in sixteenths of a point: 6.5 * 16 = 104 and 0.75 * 16 = 12. Time left is held
    // in milliseconds: 299.9 s = 299900.
    EXPECT_EQ(static_cast<IntProperty&>(*komi).Value(), 104);
    EXPECT_EQ(static_cast<IntProperty&>(*Read(Prop::KM, {"0.75"})).Value(), 12);
    EXPECT_EQ(static_cast<IntProperty&>(*Read(Prop::BL, {"299.9"})).Value(), 299900);

    // A bare number counts as seconds only within a plausible range, so "300" is a time while "30"
    // and "40000" stay text. The limits follow from the largest 32-bit value, 2147483647: 596 h is
    // 2145600000 ms and fits, 597 h would be 2149200000; 35791 min fits, 35792 min would be
    // 2147520000.
    struct TimeCase
    {
        const char* text;
        int value;
        // Empty when the number alone tells everything; otherwise the original wording, even where
        // a time was understood, so that "5 min" is not lost.
        const char* kept;
    } times[] = {
        {"300", 300000, ""}, {"30", 0, "30"}, {"1h30m", 5400000, "1h30m"},
        {"5 min", 300000, "5 min"}, {"2 H", 7200000, "2 H"}, {"", 0, ""}, {"abc", 0, "abc"},
        {"40000", 0, "40000"},
        // Past the range of the millisecond value: no time, the text kept.
        {"596h", 2145600000, "596h"}, {"597h", 0, "597h"}, {"99999h99999m", 0, "99999h99999m"},
        {"35791m", 2147460000, "35791m"}, {"35792m", 0, "35792m"},
    };
    for (const TimeCase& t : times)
    {
        auto limit = Read(Prop::TM, {t.text});
        // A reference into the object that limit owns, so limit has to stay alive through both
        // checks.
        auto& time = static_cast<TimeTextProperty&>(*limit);
        EXPECT_EQ(time.Value(), t.value) << t.text;
        EXPECT_EQ(time.Text(), W(t.kept)) << t.text;
    }

    auto move = Read(Prop::W, {"dd"});
    EXPECT_EQ(static_cast<MoveProperty&>(*move).Move(), MakeMove(Pt("dd"), 2));
    // An empty move value is a pass. The temporary property lives until the end of the full
    // expression, so reading from it here is valid.
    EXPECT_EQ(MovePoint(static_cast<MoveProperty&>(*Read(Prop::B, {""})).Move()), PASS_MOVE);

    auto label = Read(Prop::MM, {"cd:x"});
    EXPECT_EQ(label->Number(), Prop::LB) << "MM reads as LB";

    auto coupon = Read(Prop::EG, {"10:1.5:-2"});
    auto& c = static_cast<CouponProperty&>(*coupon);
    // All three parts use sixteenths like komi: 10 * 16 = 160, 1.5 * 16 = 24, -2 * 16 = -32.
    EXPECT_EQ(c.First(), 160);
    EXPECT_EQ(c.Decrease(), 24);
    EXPECT_EQ(c.Lowest(), -32);
}

// Real values are kept in whole steps (sixteenths of a point, milliseconds), read to the
// nearest step and written with the fewest decimals that read back as the same step.
TEST(PropertyValues, RealValuesKeepTheirStepThroughWritingAndReading)
{
    // For komi 6.3, 6.3 * 16 = 100.8 rounds to 101, and "6.3" reads back as 101, so one decimal is
    // enough. For 6.25 the step is 100; "6.3" would give 101 and "6.2" 99, so two decimals are
    // needed. Likewise -0.0625 is step -1, but "-0.1" would read as -1.6, rounded to -2, hence
    // "-0.06".
    const struct
    {
        int number;
        const char* text;
        int32_t stored;
        const char* written;
    } cases[] = {
        {Prop::KM, "3.75", 60, "3.75"},
        {Prop::KM, "6.3", 101, "6.3"},
        {Prop::KM, "6.25", 100, "6.25"},
        {Prop::KM, "-6.3", -101, "-6.3"},
        {Prop::KM, "-0.0625", -1, "-0.06"},
        {Prop::KM, "0.03", 0, "0.0"},
        {Prop::V, ".36", 6, "0.4"},
        {Prop::V, "-11.8125", -189, "-11.8"},
        {Prop::V, "-31.5625", -505, "-31.56"},
        {Prop::BL, "12.345", 12345, "12.345"},
        {Prop::BL, "0.3", 300, "0.3"},
        {Prop::WL, "-2.5", -2500, "-2.5"},
        {Prop::OP, "59.9996", 60000, "60.0"},
        {Prop::TM, "90.25", 90250, "90.25"},
        {Prop::TU, "0.3", 300, "0.300"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.number) + " [" + c.text + "]");
        auto read = Read(c.number, {c.text});
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<IntProperty&>(*read).Value(), c.stored);
        const std::string written = Write(*read);
        EXPECT_EQ(written, c.written);
        // The rule that matters is that the step survives, not the text: ".36" becomes "0.4", yet
        // both round to step 6.
        EXPECT_EQ(static_cast<IntProperty&>(*Read(c.number, {written})).Value(), c.stored);
    }

    // The steps are 117, 6 and -1, from 116.8, 5.76 and -1. Each part is shortened by itself, so
    // the decimals may differ within one value.
    auto coupon = Read(Prop::EG, {"7.3:0.36:-0.0625"});
    EXPECT_EQ(Write(*coupon), "7.3:0.4:-0.06");
    auto again = Read(Prop::EG, {Write(*coupon)});
    auto& settings = static_cast<CouponProperty&>(*again);
    EXPECT_EQ(settings.First(), 117);
    EXPECT_EQ(settings.Decrease(), 6);
    EXPECT_EQ(settings.Lowest(), -1);
}

TEST(PropertyValues, PointListsAndRectangles)
{
    auto block = Read(Prop::AB, {"aa:cc"});
    EXPECT_EQ(PointsOf(*block).size(), 9u);
    // The rectangle is read row by row, left to right.
    EXPECT_EQ(PointsOf(*Read(Prop::AB, {"bb:aa"})),
              (std::vector<int>{Pt("aa"), Pt("ba"), Pt("ab"), Pt("bb")}));
    // A format-3 view of two corners is the whole rectangle.
    EXPECT_EQ(PointsOf(*Read(Prop::VW, {"aa", "bc"}, 3)).size(), 6u);
    // In format 4 the same two values are just two points; only a colon makes a rectangle there.
    EXPECT_EQ(PointsOf(*Read(Prop::VW, {"aa", "bc"}, 4)).size(), 2u);

    // Stays in force to the end of the test, so every Write below may form rectangles, except the
    // one for format 3.
    OptionScope compressed(Opt::WriteCompressed, 1);
    EXPECT_EQ(Write(*block), "aa:cc");
    // The three points form a corner with "bb" missing, so no 2 x 2 block is possible: one column
    // pair becomes a rectangle and the remaining point is written alone.
    EXPECT_EQ(Write(*Read(Prop::AB, {"aa", "ab", "ba"})), "aa:ab][ba");
    EXPECT_EQ(Write(*Read(Prop::AW, {"ss", "rs", "sr"})), "sr:ss][rs");
    EXPECT_EQ(Write(*Read(Prop::AB, {"dd"})), "dd") << "one point is never a rectangle";
    EXPECT_EQ(Write(*Read(Prop::AB, {"aa", "cc"})), "aa][cc");
    EXPECT_EQ(Write(*Read(Prop::AB, {"aa:cc"}), 3), "aa][ba][ca][ab][bb][cb][ac][bc][cc")
        << "format 3 has no rectangles";
    // Every compressed text reads back to the same points.
    auto scattered = Read(Prop::TB, {"aa:ca", "ab:ad", "ee:gg", "pp", "qq:ss"});
    auto again = Read(Prop::TB, {});
    std::string text = Write(*scattered);
    size_t start = 0;
    // ValueFromText takes one value at a time, so the joined text is cut at each "][" and the
    // search goes on two characters later. The last value has no separator after it and is read
    // below the loop.
    for (size_t end; (end = text.find("][", start)) != std::string::npos; start = end + 2)
        ASSERT_TRUE(again->ValueFromText(NarrowString(text.substr(start, end - start).c_str()), 4, 19, 0));
    ASSERT_TRUE(again->ValueFromText(NarrowString(text.substr(start).c_str()), 4, 19, 0));
    // Sets are compared rather than lists because compression may change the order: "ss", "rs",
    // "sr" above came out as "sr:ss][rs".
    PointSet a, b;
    static_cast<ListProperty&>(*scattered).GetPointSet(a);
    static_cast<ListProperty&>(*again).GetPointSet(b);
    EXPECT_EQ(a, b) << text;
}

TEST(PropertyValues, GoCoordinatesInFiles)
{
    OptionScope coordinates(Opt::GoCoordsInFile, 1);
    // Rows are counted from the bottom in Go coordinates: "dp" is row 16 from the top, 19 - 16 + 1
    // = 4, hence D4. SGF letters are still understood with the option on.
    auto move = Read(Prop::B, {"dp"});
    EXPECT_EQ(Write(*move, 4), "D4");
    EXPECT_EQ(Write(*move, 3), "dp") << "only format 4 writes Go coordinates";
    EXPECT_EQ(static_cast<MoveProperty&>(*Read(Prop::B, {"D4"})).Move(), MakeMove(Pt("dp"), 1));
    EXPECT_EQ(Write(*Read(Prop::LB, {"aa:x"})), "A19:x");
    EXPECT_EQ(static_cast<TextListProperty&>(*Read(Prop::LB, {"A19:x"})).PointAt(0), Pt("aa"));
}

TEST(PropertyValues, UnknownPropertiesWriteBackTheirValues)
{
    UnknownProperty unknown;
    unknown.SetId('X', 'Z');
    // The reader is given text whose escapes are already removed; writing puts them back. Each
    // call adds a further value instead of replacing the one before.
    ASSERT_TRUE(unknown.ValueFromText(NarrowString("a]b"), 4, 19, 0));
    ASSERT_TRUE(unknown.ValueFromText(NarrowString("c\\"), 4, 19, 0));
    EXPECT_EQ(Write(unknown), "a\\]b][c\\\\");
    // Exactly two characters without a terminating zero, so it must not be used as a C string.
    char id[2];
    unknown.GetId(id);
    EXPECT_EQ(id[0], 'X');
    EXPECT_EQ(id[1], 'Z');
    std::unique_ptr<Property> copy(unknown.Clone());
    EXPECT_EQ(Write(*copy), "a\\]b][c\\\\");
}

TEST(PropertyValues, TextInTheFileCodePage)
{
    // The text is kept as UTF-16, so the code page for writing is independent of the one for
    // reading: byte E9 comes in as Latin-1 and goes out as the UTF-8 pair C3 A9.
    auto latin = Read(Prop::PB, {"G\xe9rard"}, 4, 28591);
    EXPECT_EQ(static_cast<TextProperty&>(*latin).Text(), WideString(u"G\u00e9rard"));
    EXPECT_EQ(Write(*latin, 4, 65001), "G\xc3\xa9rard");
    // Asks whether the text holds characters the given code page cannot express: the accented e
    // exists in 28591, the Chinese character below does not.
    EXPECT_FALSE(latin->HasWideChars(28591));
    auto chinese = Read(Prop::PB, {"\xe6\x9d\x8e"}, 4, 65001);
    EXPECT_TRUE(chinese->HasWideChars(28591));
    EXPECT_TRUE(chinese->ContainsText(WideString(u"\u674e"), true));
}

TEST(PropertyValues, Results)
{
    // Winner is 1 for Black, 2 for White and 0 for neither. A draw is a Score of 0 with no winner,
    // which sets it apart from "B+Jigo", where Black is still named, and from "B+", a win without
    // any detail.
    struct Case
    {
        const char* text;
        int winner;
        int kind;
        double score;
    } cases[] = {
        {"B+R", 1, ResultInfo::Resignation, 0}, {"W+12.5", 2, ResultInfo::Score, 12.5},
        {"w+t", 2, ResultInfo::Time, 0},        {"B+F", 1, ResultInfo::Forfeit, 0},
        {"Jigo", 0, ResultInfo::Score, 0},      {"draw", 0, ResultInfo::Score, 0},
        {"0", 0, ResultInfo::Score, 0},         {"Void", 0, ResultInfo::Void, 0},
        {"?", 0, ResultInfo::Unknown, 0},       {"", 0, ResultInfo::Empty, 0},
        {"B+", 1, ResultInfo::Win, 0},          {"White", 2, ResultInfo::Win, 0},
        {"B+Jigo", 1, ResultInfo::Score, 0},    {"unfinished", 0, ResultInfo::Other, 0},
    };
    for (const Case& c : cases)
    {
        ResultInfo info = ParseResult(W(c.text));
        EXPECT_EQ(info.winner, c.winner) << c.text;
        EXPECT_EQ(info.kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(info.score, c.score) << c.text;
    }
    EXPECT_EQ(ResultDetail(W("W+12.5")), W("12.5"));
    // Without a winner in front there is nothing to cut off, so the whole text is the detail.
    EXPECT_EQ(ResultDetail(W("Jigo")), W("Jigo"));
}

TEST(PropertyValues, ResultsSortFromWhiteWinsToNoResults)
{
    // Ascending: white wins (largest first), draws, black wins by score, other classified
    // results, and last the texts that are no results.
    const char* sorted[] = {"W+R", "W+12.5", "W+0.5", "W+0", "Jigo", "B+0", "B+3.5", "B+",
                            "B+R", "Void", "?", "", "unfinished"};
    // The position in the array is the expected rank, so every pair is tested in both directions,
    // and each text against itself must compare equal.
    const int n = static_cast<int>(std::size(sorted));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            ResultProperty a(Prop::RE, W(sorted[i]));
            ResultProperty b(Prop::RE, W(sorted[j]));
            int expected = i < j ? -1 : i > j ? 1 : 0;
            // Only the sign of the result is checked against the rank, so Compare may return any
            // magnitude.
            EXPECT_EQ(a.Compare(b, true, Prop::RE) < 0 ? -1 : a.Compare(b, true, Prop::RE) > 0 ? 1 : 0, expected)
                << sorted[i] << " vs " << sorted[j];
            // Descending order must be the exact negation; a mismatch for equal values would show
            // up here too.
            EXPECT_EQ(a.Compare(b, false, Prop::RE), -a.Compare(b, true, Prop::RE));
        }
    // The score column compares margins whoever won.
    ResultProperty white(Prop::RE, W("W+12.5"));
    // By result, W+12.5 sorts before B+3.5; by score, 12.5 is greater than 3.5, so the order is
    // reversed.
    ResultProperty black(Prop::RE, W("B+3.5"));
    EXPECT_GT(white.Compare(black, true, Prop::Score), 0);
}

TEST(PropertyValues, ComparingValues)
{
    // Plain text order would put "3k" after "1d" and "9" after "10"; ranks and rounds compare by
    // meaning. Equal round numbers fall back to the text, so "final" comes before "semi", and
    // player names ignore case.
    struct Case
    {
        int number;
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {Prop::BR, "3k", "1d", -1}, {Prop::BR, "9p", "7d", 1},  {Prop::PB, "abe", "ABE", 0},
        {Prop::PB, "abe", "Bob", -1}, {Prop::RO, "9", "10", -1}, {Prop::RO, "2 (final)", "2 (semi)", -1},
        {Prop::EV, "b", "a", 1},
    };
    for (const Case& c : cases)
    {
        TextProperty a(static_cast<uint32_t>(c.number), W(c.a));
        TextProperty b(static_cast<uint32_t>(c.number), W(c.b));
        int result = a.Compare(b, true, c.number);
        EXPECT_EQ(result < 0 ? -1 : result > 0 ? 1 : 0, c.expected) << c.a << " vs " << c.b;
    }
    IntProperty small(Prop::NN, 3), large(Prop::NN, 40);
    EXPECT_LT(small.Compare(large, true, Prop::NN), 0);
    EXPECT_GT(small.Compare(large, false, Prop::NN), 0);
}

TEST(PropertyValues, SwappingColours)
{
    auto stones = Read(Prop::AB, {"dd"});
    stones->SwapColors();
    EXPECT_EQ(stones->Number(), Prop::AW);
    auto komi = Read(Prop::KM, {"6.5"});
    komi->SwapColors();
    // Komi has no counterpart for the other colour, so the sign turns instead of the property
    // number: 104 becomes -104.
    EXPECT_EQ(static_cast<IntProperty&>(*komi).Value(), -104);
    EXPECT_EQ(komi->Number(), Prop::KM);
    auto move = Read(Prop::B, {"dd"});
    move->SwapColors();
    EXPECT_EQ(move->Number(), Prop::W);
    // The colour is held twice, in the property number and inside the move, and both have to
    // change together.
    EXPECT_EQ(static_cast<MoveProperty&>(*move).Move(), MakeMove(Pt("dd"), 2));
    MoveProperty pass(Prop::B, MakeMove(PASS_MOVE, 1));
    pass.SwapColors();
    EXPECT_EQ(pass.Number(), Prop::B) << "special moves stay";
    // Only the codes ^B and ^w are exchanged, each keeping its case; ^x is no colour and stays as
    // it is.
    TextProperty comment(Prop::C, W("^B to play, ^w wins, ^x"));
    comment.SwapColors();
    EXPECT_EQ(comment.Text(), W("^W to play, ^b wins, ^x"));
    PlayerProperty player(Prop::PL, 1);
    player.SwapColors();
    EXPECT_EQ(player.Colour(), 2);
    auto time = Read(Prop::BL, {"10"});
    time->SwapColors();
    EXPECT_EQ(time->Number(), Prop::WL);
}

TEST(PropertyValues, TransformingPoints)
{
    PointTransform halfTurn(6, 19);
    auto stones = Read(Prop::AB, {"aa", "sb"});
    stones->TransformPoints(halfTurn);
    EXPECT_EQ(PointsOf(*stones), (std::vector<int>{halfTurn.Apply(Pt("aa")), halfTurn.Apply(Pt("sb"))}));
    // The check above uses the same Apply on both sides; this fixed corner shows that the
    // transform itself really maps "aa" to "ss".
    EXPECT_EQ(PointsOf(*stones)[0], Pt("ss"));
    auto move = Read(Prop::B, {"aa"});
    move->TransformPoints(halfTurn);
    EXPECT_EQ(MovePoint(static_cast<MoveProperty&>(*move).Move()), Pt("ss"));
    // A pass has no place on the board, so transforming must leave its special point value
    // untouched.
    MoveProperty pass(Prop::B, MakeMove(PASS_MOVE, 1));
    pass.TransformPoints(halfTurn);
    EXPECT_EQ(MovePoint(pass.Move()), PASS_MOVE);
    auto labels = Read(Prop::LB, {"aa:x"});
    labels->TransformPoints(halfTurn);
    WideString text;
    EXPECT_TRUE(static_cast<TextListProperty&>(*labels).GetLabel(Pt("ss"), text));
}

TEST(PropertyValues, LabelOperations)
{
    TextListProperty labels(Prop::LB);
    labels.SetLabel(Pt("aa"), W("A"));
    labels.SetLabel(Pt("bb"), W("B"));
    labels.SetLabel(Pt("aa"), W("C"));
    EXPECT_EQ(labels.Count(), 2);
    EXPECT_EQ(labels.PointAt(1), Pt("aa")) << "a replaced label moves to the end";
    EXPECT_TRUE(labels.HasLabel(W("C")));
    EXPECT_FALSE(labels.HasLabel(W("A")));
    labels.RemoveLabel(Pt("bb"));
    WideString text;
    EXPECT_FALSE(labels.GetLabel(Pt("bb"), text));
    std::unique_ptr<Property> copy(labels.Clone());
    // The original is changed after cloning, so a copy sharing its label storage would lose the
    // label as well.
    labels.RemoveLabel(Pt("aa"));
    EXPECT_TRUE(static_cast<TextListProperty&>(*copy).GetLabel(Pt("aa"), text)) << "clones are deep";
    EXPECT_EQ(Write(labels), "<none>");
}
