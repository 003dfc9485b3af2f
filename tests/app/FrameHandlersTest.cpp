// The handlers of the main window that need no window: dialogs run through the user
// interface, canned comments and closing a list column; and the arithmetic of the printed page.

#include "app/CommandDispatcher.h"
#include "app/CommandTables.h"
#include "app/PrintPage.h"
#include "display/ListColumns.h"
#include "foundation/Translation.h"
#include "records/Property.h"
#include "CommandScript.h"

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
        headers.insert(headers.begin() + std::min<size_t>(position, headers.size()), U8(header));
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

// A window with a files list only.
class FilesListHandlers : public CommandHandlers
{
public:
    ListColumns* ColumnsOfList(int listKind) override { return listKind == 7 ? &files : nullptr; }
    ListColumns files;
};

using CloseColumnTest = TreeCommandTest;

TEST_F(CloseColumnTest, CloseColumnRemovesTheClickedColumnOfItsListOnly)
{
    struct Case
    {
        int id;
        int column;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {4485, 1, {"A", "C"}},       // Close Files Column on the second column
        {4485, -1, {"A", "B", "C"}}, // from the main menu: no column
        {4485, 3, {"A", "B", "C"}},  // past the last column
        {4480, 0, {"A", "B", "C"}},  // Close Games Column: this window has no games list
    };
    for (const Case& c : cases) {
        FilesListHandlers handlers;
        FakeHeader header;
        handlers.files.SetControl(&header);
        handlers.files.Insert(0, W("A"), Prop::GN, 100);
        handlers.files.Insert(1, W("B"), Prop::PB, 100);
        handlers.files.Insert(2, W("C"), Prop::PW, 100);
        SetCommandContext(ContextKind::ColumnHeader, c.column);
        EXPECT_TRUE(ExecuteCommand(Ui(), handlers, c.id, false, false));
        EXPECT_EQ(header.headers, c.left) << "id " << c.id << " column " << c.column;
        EXPECT_EQ(handlers.files.Count(), static_cast<int>(c.left.size()));
    }
    EXPECT_TRUE(Ui().Messages().empty());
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

    EXPECT_EQ(PrintPicturePpi(600), kPrintPictureMaxPpi);
    EXPECT_EQ(PrintPicturePpi(72), 72);

    // 500 thousandths show as 13 mm; OK without a change keeps 500, 20 mm becomes 787.
    EXPECT_EQ(ThousandthsToMillimetres(500), 13);
    const PrintMargins stored;
    EXPECT_EQ(MarginsFromMillimetres(stored, 13, 13, 13, 13), stored);
    EXPECT_EQ(MarginsFromMillimetres(stored, 20, 13, 0, -4), (PrintMargins{787, 500, 0, 0}));
}

} // namespace
