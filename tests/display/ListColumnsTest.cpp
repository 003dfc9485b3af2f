// The column set of the lists: layout and sort texts read and written back, the column
// operations on the list's header, and the sort order a column click makes.
#include "DisplayTestSupport.h"
#include "RecordModules.h"

#include <algorithm>

#include "display/ListColumns.h"
#include "records/Property.h"

namespace {

// A list header in memory: columns in creation order with their header texts and widths,
// and the order the user sees them in.
class FakeColumnControl : public ListColumnControl
{
public:
    // A column's index is its place in this storage; where the user sees it is kept apart, in
    // order.
    struct Column
    {
        std::string header;
        int width;
    };

    int InsertColumn(int position, const WideString& header, int width) override
    {
        position = std::clamp(position, 0, static_cast<int>(columns.size()));
        columns.insert(columns.begin() + position, {U8String(header.Data()), width < 0 ? 80 : width});
        // Indexes from the insertion point on move up by one before the new one is appended, so
        // order stays a permutation of all columns. With order {0, 1}, inserting at 1 gives {0, 2,
        // 1}: the new column is displayed last wherever it is stored.
        for (int& index : order)
            if (index >= position)
                ++index;
        order.push_back(position);
        return position;
    }
    bool DeleteColumn(int index) override
    {
        if (index < 0 || index >= static_cast<int>(columns.size()))
            return false;
        columns.erase(columns.begin() + index);
        // The index must leave order before the higher ones move down. Deleting 0 from {2, 0, 1}
        // gives {2, 1}, then {1, 0}; moving down first would turn 1 into a second 0 and erase
        // both.
        std::erase(order, index);
        for (int& k : order)
            if (k > index)
                --k;
        return true;
    }
    void SetColumnHeader(int index, const WideString& header) override
    {
        columns.at(index).header = U8String(header.Data());
    }
    std::vector<int> ColumnOrder() const override { return order; }
    int ColumnWidth(int index) const override { return columns.at(index).width; }

    std::vector<Column> columns;
    std::vector<int> order;
};

class ListColumnsTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        StartRecordModules();
        // Without a control FromText inserts nothing, so each test needs this before its first
        // layout.
        columns.SetControl(&control);
    }

    std::string Layout()
    {
        WideString text;
        columns.ToText(text);
        return U8String(text.Data());
    }
    std::string Sort()
    {
        WideString text;
        columns.SortToText(text);
        return U8String(text.Data());
    }

    // Declared before columns, which is given its address, so that it is destroyed after them.
    FakeColumnControl control;
    ListColumns columns;
};

TEST_F(ListColumnsTest, LayoutTextsReadAndWriteBack)
{
    // An entry reads title, identifier, width and a semicolon. The widths run from 10 to 60, all
    // different, so the written text shows that it is the last entry that was refused. The
    // repeated GN also shows that one property may have several columns.
    const std::string fiftyOne = [] {
        std::string text;
        for (int i = 0; i < 51; ++i)
            text += ",GN," + std::to_string(10 + i) + ";";
        return text;
    }();
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += ",GN," + std::to_string(10 + i) + ";";

    struct
    {
        const char* name;
        std::string layout;
        int count;
        // What ToText gives back is the normal form, not always the input: a one-character
        // identifier such as $ becomes _$, and a tag column without a tag takes its title as the
        // tag. One with neither, as in ",T:,50;", is dropped.
        std::string written;
    } cases[] = {
        {"the games list", ",_#,60;,GN,90;,$,90;,~,90;,^,50;,DT,90;,RE,66;,+,90;Mv#,@,40;", 9,
         ",_#,60;,GN,90;,_$,90;,_~,90;,_^,50;,DT,90;,RE,66;,_+,90;Mv#,_@,40;"},
        {"an entry without a title field ends the reading", ",_Z,45;_K,45;", 1, ",_Z,45;"},
        {"width 0 or none is 100", ",GN,0;,DT,;", 2, ",GN,100;,DT,100;"},
        {"an unregistered identifier is skipped", ",QQ,45;,GN,90;", 1, ",GN,90;"},
        {"no closing semicolon keeps what was read", ",GN,90;,DT,80", 2, ",GN,90;,DT,80;"},
        {"a tag column", "Event,T:EV2,70;,T:,50;Opening,T:,60;", 2, "Event,T:EV2,70;Opening,T:Opening,60;"},
        {"the 51st column is not inserted", fiftyOne, 50, fifty},
        {"empty", "", 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one column set, so each FromText must also clear the columns of the case
        // before, in the control too. 65001 is the code page number of UTF-8.
        columns.FromText(WideString(NarrowString(c.layout.c_str()), 65001));
        EXPECT_EQ(columns.Count(), c.count);
        EXPECT_EQ(static_cast<int>(control.columns.size()), c.count);
        EXPECT_EQ(Layout(), c.written);
    }
}

TEST_F(ListColumnsTest, TheTextFollowsTheDisplayedOrderAndLeavesHiddenColumnsOut)
{
    columns.FromText(WideString(u",GN,90;,DT,80;,RE,70;"));
    ASSERT_EQ(columns.Count(), 3);
    // Stands for the user dragging and hiding columns: the third is shown first, and DT has width
    // 0. ToText asks the control for both, so RE comes first and DT is missing.
    control.order = {2, 0, 1};
    control.columns[1].width = 0;
    EXPECT_EQ(Layout(), ",RE,70;,GN,90;");

    // Headers show the title, else the property's name.
    EXPECT_EQ(U8String(columns.TitleAt(0).Data()), U8String(PropertyName(Prop::GN).Data()));
    EXPECT_EQ(control.columns[0].header, U8String(PropertyName(Prop::GN).Data()));
}

TEST_F(ListColumnsTest, TitlesLoseTheCharactersOfTheLayoutSyntax)
{
    columns.FromText(WideString(u",GN,90;,DT,80;"));
    // Comma, semicolon and colon each become an underscore. A comma kept in the title would end it
    // early, and the rest would be read as the identifier.
    columns.SetTitle(1, WideString(u"When, where; at: last"));
    EXPECT_EQ(control.columns[1].header, "When_ where_ at_ last");
    EXPECT_EQ(Layout(), ",GN,90;When_ where_ at_ last,DT,80;");
    // The text reads back to the same columns.
    const std::string saved = Layout();
    columns.FromText(WideString(NarrowString(saved.c_str()), 65001));
    EXPECT_EQ(Layout(), saved);
}

TEST_F(ListColumnsTest, SortTextsAndColumnClicks)
{
    struct
    {
        const char* text;
        // The order of the keys is the priority, and a negative key sorts descending.
        std::vector<int> keys;
        const char* written;
    } cases[] = {
        {"-DT+PB", {-Prop::DT, Prop::PB}, "-DT+PB"},
        // The codes holding a sign of their own, and the one-character forms.
        {"+_+-_-", {155, -156}, "+_+-_-"},
        {"++-#", {155, -157}, "+_+-_#"},
        {"+QQ-RE", {-Prop::RE}, "-RE"},
        {"DT", {}, ""},
        {"+DT*RE", {Prop::DT}, "+DT"},
    };
    for (const auto& c : cases)
    {
        // An unknown identifier is skipped and reading goes on, as with QQ. A missing or foreign
        // sign ends it: DT alone gives nothing, and +DT*RE keeps only DT.
        columns.SortFromText(WideString(NarrowString(c.text), 65001));
        EXPECT_EQ(columns.SortKeys(), c.keys) << c.text;
        EXPECT_EQ(Sort(), c.written) << c.text;
    }

    columns.SortFromText(WideString());
    // A click on the leading key turns its direction round. Any other property goes to the front,
    // ascending, and its old entry is taken out: the last click on DT turns +PB+RE-DT into
    // +DT+PB+RE.
    columns.SortBy(Prop::DT);
    EXPECT_EQ(Sort(), "+DT");
    columns.SortBy(Prop::DT);
    EXPECT_EQ(Sort(), "-DT");
    columns.SortBy(Prop::RE);
    columns.SortBy(Prop::PB);
    EXPECT_EQ(Sort(), "+PB+RE-DT");
    columns.SortBy(Prop::DT);
    EXPECT_EQ(Sort(), "+DT+PB+RE");

    // Removing any column empties the sort order; removing none keeps it.
    columns.FromText(WideString(u",GN,90;,DT,80;"));
    // RE is a sort key but has no column here, so nothing is removed. GN is a column but no sort
    // key, and its removal still empties the order.
    columns.Remove(Prop::RE);
    EXPECT_EQ(Sort(), "+DT+PB+RE");
    columns.Remove(Prop::GN);
    EXPECT_EQ(Sort(), "");
    EXPECT_EQ(Layout(), ",DT,80;");
    EXPECT_EQ(columns.IndexOf(Prop::DT), 0);
    EXPECT_EQ(columns.ColumnIdAt(0), Prop::DT);
    // An index past the last column gives 0 rather than failing.
    EXPECT_EQ(columns.ColumnIdAt(1), 0);
}

TEST_F(ListColumnsTest, WithoutAControlNothingChanges)
{
    ListColumns detached;
    detached.FromText(WideString(u",GN,90;"));
    EXPECT_EQ(detached.Count(), 0);
    // Starts filled, so that the check proves ToText empties its output even when there is no
    // control.
    WideString text(u"x");
    detached.ToText(text);
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
