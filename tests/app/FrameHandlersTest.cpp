// The handlers of the main window that need no window: dialogs run through the user
// interface, canned comments, the list columns, finding a property and filtering by the
// players of a row; and the arithmetic of the printed page.

#include "app/CommandDispatcher.h"
#include "app/CommandTables.h"
#include "app/HandlerDialogs.h"
#include "app/PrintPage.h"
#include "display/ListColumns.h"
#include "foundation/Translation.h"
#include "records/Property.h"
#include "CommandScript.h"

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

struct NodeNameData : DialogData
{
    NodeNameData() : DialogData(402) {}
    WideString name;
};

TEST(DialogSeamTest, ScriptsAnswerTheDialogsInOrderAndADialogWithoutOneIsCancelled)
{
    HeadlessUserInterface ui;
    ui.QueueDialog([](DialogData& data) {
        auto* node = DialogDataAs<NodeNameData>(data);
        EXPECT_NE(node, nullptr);
        EXPECT_EQ(U8(node->name), "start") << "the script sees what the dialog starts with";
        node->name = W("chosen");
        return static_cast<int>(DialogAnswer::Ok);
    });
    NodeNameData first;
    first.name = W("start");
    EXPECT_EQ(ui.RunDialog(first), DialogAnswer::Ok);
    EXPECT_EQ(U8(first.name), "chosen");

    NodeNameData second;
    EXPECT_EQ(ui.RunDialog(second), DialogAnswer::Cancel);
    EXPECT_EQ(ui.DialogsRun(), std::vector<int>({402, 402}));
}

class CannedCommentTest : public TreeCommandTest
{
protected:
    void TearDown() override
    {
        FreeLanguageFiles();
        std::filesystem::remove_all(m_tmx.parent_path());
        TreeCommandTest::TearDown();
    }

    // A translation memory with the English texts of the canned comments 3600 and 3601.
    void LoadCannedTexts()
    {
        m_tmx = std::filesystem::temp_directory_path() / ("canned-" + std::to_string(getpid())) / "Language.tmx";
        std::filesystem::create_directories(m_tmx.parent_path());
        std::ofstream(m_tmx) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n"
                                "<header srclang=\"en\">\n</header>\n<body>\n"
                                "<tu tuid=\"3600\"><tuv xml:lang=\"en\"><seg>^ should play here. Then ^ is "
                                "lost.</seg></tuv></tu>\n"
                                "<tu tuid=\"3601\"><tuv xml:lang=\"en\"><seg>Good for ^W.</seg></tuv></tu>\n"
                                "</body>\n</tmx>\n";
        LoadLanguageFiles(9, WidePath(m_tmx.string()), WideString());
    }

    static WideString WidePath(const std::string& path) { return WideString(NarrowString(path.c_str()), 65001); }

    std::string Comment()
    {
        WideString text;
        Ui().GetCurrentGame().GetTextProp(Prop::C, text);
        return U8(text);
    }

    std::filesystem::path m_tmx;
};

TEST_F(CannedCommentTest, ACannedCommentBecomesTheNodesCommentWithTheColourToPlayAndMarksTheFile)
{
    LoadCannedTexts();
    InstalledFiles files;
    const Node root = Open("(;GM[1]SZ[9];B[cc]C[old])");
    files.AddFile({root});
    GoTo("0+1");
    CommandHandlers plain;
    const int refreshes = Ui().RefreshViewsCount();

    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 3600, false, false));
    EXPECT_EQ(Comment(), "^W should play here. Then ^w is lost.") << "White is to play after B[cc]";
    EXPECT_TRUE(files.IsModified(0)) << "the comment is a change of the file";
    EXPECT_EQ(Ui().RefreshViewsCount(), refreshes + 1);
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 3601, false, false));
    EXPECT_EQ(Comment(), "Good for ^W.") << "a colour given stays";
    // A comment id without a text empties the comment.
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 3700, false, false));
    EXPECT_FALSE(Ui().GetCurrentGame().HasProp(Prop::C));
    EXPECT_TRUE(Ui().Messages().empty());
}

// A list header that keeps its columns in a vector.
class FakeHeader : public ListColumnControl
{
public:
    int InsertColumn(int position, const WideString& header, int) override
    {
        position = std::min(position, static_cast<int>(headers.size()));
        headers.insert(headers.begin() + position, U8(header));
        return position;
    }
    bool DeleteColumn(int index) override
    {
        headers.erase(headers.begin() + index);
        return true;
    }
    void SetColumnHeader(int index, const WideString& header) override { headers.at(index) = U8(header); }
    std::vector<int> ColumnOrder() const override
    {
        std::vector<int> order;
        for (size_t i = 0; i < headers.size(); ++i)
            order.push_back(static_cast<int>(i));
        return order;
    }
    int ColumnWidth(int) const override { return 100; }

    std::vector<std::string> headers;
};

// A window with the games, players and files lists, each with its columns given by
// identifiers, and a games list that shows games.
class ListWindow : public CommandHandlers
{
public:
    ListWindow()
    {
        for (auto* list : {&games, &players, &files})
            list->SetControl(&m_headers.emplace_back());
    }

    ListColumns* ColumnsOfList(int listKind) override
    {
        return listKind == 1 ? &games : listKind == 11 ? &players : listKind == 7 ? &files : nullptr;
    }
    GamesArray* GamesListArray() override { return shownGames; }

    static void Fill(ListColumns& list, const std::vector<const char16_t*>& identifiers)
    {
        for (const char16_t* identifier : identifiers)
            list.Insert(list.Count(), WideString(),
                        ListColumns::PropertyOfIdentifier(WideString(identifier), WideString()), 100);
    }
    static std::string Identifiers(const ListColumns& list)
    {
        std::string out;
        for (int i = 0; i < list.Count(); ++i)
            out += (i ? " " : "") + U8(ListColumns::IdentifierOf(list.ColumnIdAt(i)));
        return out;
    }

    ListColumns games;
    ListColumns players;
    ListColumns files;
    GamesArray* shownGames = nullptr;

private:
    std::deque<FakeHeader> m_headers;
};

using ListHandlersTest = TreeCommandTest;

TEST_F(ListHandlersTest, ColumnCommandsSwitchCloseAndPlaceTheColumnsOfTheirList)
{
    struct Case
    {
        int id;
        int clickedColumn;
        const char* expected;  // games | players | files afterwards
    };
    const std::vector<Case> cases = {
        // Event comes after the shown columns that precede it in the default order.
        {4458, -1, "_# GN PB RE EV KM | _V _R _C | _N _P"},
        // Shown already: switched off.
        {4467, -1, "_# GN PB RE | _V _R _C | _N _P"},
        // A players column chosen on a header lands right after the clicked column.
        {4564, 0, "_# GN PB RE KM | _V _W _R _C | _N _P"},
        {4577, 0, "_# GN PB RE KM | _V _R _C | _N"},
        // Players: the missing White comes before Black, as the default order has it.
        {4478, -1, "_# GN PW PB RE KM | _V _R _C | _N _P"},
        {4479, -1, "_# GN WR PB BR RE KM | _V _R _C | _N _P"},
        // Close Column on a clicked column, on none and past the end.
        {4485, 1, "_# GN PB RE KM | _V _R _C | _N"},
        {4483, -1, "_# GN PB RE KM | _V _R _C | _N _P"},
        {4480, 5, "_# GN PB RE KM | _V _R _C | _N _P"},
        {4480, 0, "GN PB RE KM | _V _R _C | _N _P"},
    };
    for (const Case& c : cases) {
        ListWindow window;
        ListWindow::Fill(window.games, {u"_#", u"GN", u"PB", u"RE", u"KM"});
        ListWindow::Fill(window.players, {u"_V", u"_R", u"_C"});
        ListWindow::Fill(window.files, {u"_N", u"_P"});
        SetCommandContext(c.clickedColumn == -1 ? ContextKind::None : ContextKind::ColumnHeader, c.clickedColumn);
        EXPECT_TRUE(ExecuteCommand(Ui(), window, c.id, false, false));
        EXPECT_EQ(ListWindow::Identifiers(window.games) + " | " + ListWindow::Identifiers(window.players) + " | " +
                      ListWindow::Identifiers(window.files),
                  c.expected)
            << "id " << c.id << " on column " << c.clickedColumn;
    }
    // Players with both shown removes both.
    ListWindow window;
    ListWindow::Fill(window.games, {u"PW", u"GN", u"PB"});
    EXPECT_TRUE(ExecuteCommand(Ui(), window, 4478, false, false));
    EXPECT_EQ(ListWindow::Identifiers(window.games), "GN");
    // Without the lists nothing happens.
    CommandHandlers none;
    EXPECT_TRUE(ExecuteCommand(Ui(), none, 4458, false, false));
    EXPECT_TRUE(Ui().Messages().empty());
}

TEST_F(ListHandlersTest, FindPropertySearchesFromTheMenuAndFilterByPlayersTakesTheRowsPlayers)
{
    Open("(;GM[1]SZ[9]PB[Honinbo Shusaku]PW[Gennan Inseki];B[cc];W[gg]TE[2];B[ee]C[here];W[ff]TE[1])");
    SetOptionForTest(203, 1);  // MatchEmphasis
    CommandHandlers plain;
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4187, false, false));  // Comments
    EXPECT_EQ(Where(), "0+3");
    EXPECT_EQ(Ui().GetFindProperty(), 90);
    EXPECT_EQ(U8(Ui().GetFindText()), " Comments");
    GoTo("0");
    EXPECT_TRUE(ExecuteCommand(Ui(), plain, 4182, false, false));  // Good Moves
    EXPECT_EQ(Where(), "0+2");
    EXPECT_EQ(Ui().GetFindSettings().matchEmphasis, 0) << "found at any strength";

    ListWindow window;
    window.shownGames = Ui().GetCurrentTabGames();
    SetCommandContext(ContextKind::GamesRow, 0);
    EXPECT_TRUE(ExecuteCommand(Ui(), window, 4440, false, false));
    const HeadlessFilter& filter = Ui().HeadlessTabs().Tab(0).filter;
    ASSERT_EQ(filter.players.size(), 2u);
    EXPECT_EQ(U8(filter.players[0]), "Honinbo Shusaku");
    EXPECT_EQ(U8(filter.players[1]), "Gennan Inseki");
    // A row that the list does not show filters nothing.
    SetCommandContext(ContextKind::GamesRow, 7);
    EXPECT_TRUE(ExecuteCommand(Ui(), window, 4440, false, false));
    EXPECT_EQ(Ui().HeadlessTabs().Tab(0).filter.players.size(), 2u);
}

TEST_F(ListHandlersTest, AddColumnAndRenameColumnApplyTheirDialogsOnOkOnly)
{
    struct Case
    {
        int id;
        int clickedColumn;
        int answer;
        int kind;              // Add Column: 0 a property, 1 a tag
        const char* text;      // the chosen property, the typed tag or the new title
        const char* expected;  // the games list's identifiers, or the renamed column's title
    };
    const std::vector<Case> cases = {
        // A column chosen on a header lands after it when the default order puts it last.
        {4481, 1, DialogAnswer::Ok, 0, "Source (SO)", "_# GN SO PB RE"},
        // One the default order places goes there, wherever the click was.
        {4481, 3, DialogAnswer::Ok, 0, "Event (EV)", "_# GN PB RE EV"},
        {4481, 1, DialogAnswer::Ok, 1, "Opening", "_# GN T:Opening PB RE"},
        {4481, 1, DialogAnswer::Cancel, 0, "Event (EV)", "_# GN PB RE"},
        {4481, 1, DialogAnswer::Ok, 0, "no property", "_# GN PB RE"},
        // The user's title loses what would break the layout text.
        {4482, 2, DialogAnswer::Ok, 0, "Black, the first; to move: yes", "Black_ the first_ to move_ yes"},
        {4482, 2, DialogAnswer::Cancel, 0, "Not taken", "Black"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ListWindow window;
        ListWindow::Fill(window.games, {u"_#", u"GN", u"PB", u"RE"});
        std::string shownDefault;
        SetOptionForTest(Opt::AddColumnTag, 0);
        Ui().QueueDialog([&](DialogData& data) {
            if (auto* add = DialogDataAs<AddColumnData>(data)) {
                add->columnKind = c.kind;
                (c.kind ? add->tagText : add->propertyText) = W(c.text);
            } else if (auto* rename = DialogDataAs<RenameColumnData>(data)) {
                shownDefault = U8(rename->defaultTitle);
                rename->title = W(c.text);
            }
            return c.answer;
        });
        SetCommandContext(ContextKind::ColumnHeader, c.clickedColumn);
        EXPECT_TRUE(ExecuteCommand(Ui(), window, c.id, false, false));
        if (c.id == 4481) {
            EXPECT_EQ(ListWindow::Identifiers(window.games), c.expected);
            EXPECT_EQ(GetOption(Opt::AddColumnTag), c.answer == DialogAnswer::Ok ? c.kind : 0)
                << "the tag choice is kept on OK only";
        } else {
            EXPECT_EQ(U8(window.games.TitleAt(c.clickedColumn)), c.expected);
            EXPECT_EQ(shownDefault, "Black (PB)");
        }
    }
    EXPECT_TRUE(Ui().Messages().empty());

    // A tag column's default title names the tag; a column past the list runs no dialog.
    ListWindow window;
    const int tag = FindDynamicProperty(W("Opening:"));
    ASSERT_NE(tag, 0);
    window.games.Insert(0, WideString(), tag, 100);
    std::string tagDefault;
    Ui().QueueDialog([&](DialogData& data) {
        tagDefault = U8(DialogDataAs<RenameColumnData>(data)->defaultTitle);
        return static_cast<int>(DialogAnswer::Cancel);
    });
    SetCommandContext(ContextKind::ColumnHeader, 0);
    EXPECT_TRUE(ExecuteCommand(Ui(), window, 4482, false, false));
    EXPECT_EQ(tagDefault, "Tag = Opening");
    const size_t dialogs = Ui().DialogsRun().size();
    SetCommandContext(ContextKind::ColumnHeader, 5);
    EXPECT_TRUE(ExecuteCommand(Ui(), window, 4486, false, false));
    EXPECT_EQ(Ui().DialogsRun().size(), dialogs);
}

TEST(PrintPageTest, TheBoardIsLaidOutInsideTheMarginsOfThePaper)
{
    struct Case
    {
        PrinterPage page;
        PrintMargins margins;
        PageRect expected;
    };
    const std::vector<Case> cases = {
        // 8.5 x 11 inches at 600 pixels per inch, margins of half an inch.
        {{0, 0, 5100, 6600, 600, 600}, {}, {300, 300, 4800, 6300}},
        // The printable area's offset does not move the rectangle: it is measured on the paper.
        {{75, 90, 5100, 6600, 600, 600}, {}, {300, 300, 4800, 6300}},
        // A4 at 300 x 600 pixels per inch, margins of 1 inch left and 0.25 inch elsewhere.
        {{0, 0, 2480, 7016, 300, 600}, {1000, 250, 250, 250}, {300, 150, 2405, 6866}},
        // Margins that leave no paper, and a printer without a resolution.
        {{0, 0, 5100, 6600, 600, 600}, {5000, 500, 5000, 500}, {}},
        {{0, 0, 5100, 6600, 0, 600}, {}, {}},
    };
    for (const Case& c : cases) {
        const PageRect rect = PrintPageRect(c.page, c.margins);
        EXPECT_EQ(rect, c.expected) << rect.left << "," << rect.top << " - " << rect.right << "," << rect.bottom;
    }
}

TEST(PrintPageTest, ScalingRoundsToTheNearestAndTheDialogsMillimetresKeepUnchangedMargins)
{
    EXPECT_EQ(MulDivRound(5, 3, 2), 8);
    EXPECT_EQ(MulDivRound(-5, 3, 2), -8);
    EXPECT_EQ(MulDivRound(7, 1, 3), 2);
    EXPECT_EQ(MulDivRound(2000000000, 3, 4), 1500000000);
    EXPECT_EQ(MulDivRound(1, 1, 0), 0);

    // 500 thousandths show as 13 mm; OK without a change keeps 500, 20 mm becomes 787.
    EXPECT_EQ(ThousandthsToMillimetres(500), 13);
    const PrintMargins stored;
    EXPECT_EQ(MarginsFromMillimetres(stored, 13, 13, 13, 13), stored);
    EXPECT_EQ(MarginsFromMillimetres(stored, 20, 13, 0, -4), (PrintMargins{787, 500, 0, 0}));
}

} // namespace
