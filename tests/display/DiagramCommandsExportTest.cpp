// The diagram export command through the display's writers: a headless user interface whose
// export operations call the EPS and PDF writers, as the window's do. The files are checked by
// qpdf, poppler and ghostscript.
#include "CommandScript.h"
#include "DiagramExportSupport.h"

#include <filesystem>

#include "commands/DiagramCommands.h"
#include "display/DiagramExport.h"
#include "foundation/Options.h"

namespace {

class WriterUserInterface : public HeadlessUserInterface
{
public:
    bool ExportEpsDiagram(const DiagramExportLayout& layout, const WideString& path) override
    {
        return ExportShownDiagramEps(Record(), layout, path);
    }
    bool ExportPdfDiagrams(const DiagramExportLayout& layout, const CellList& nodes, const WideString& path) override
    {
        return ExportDiagramsPdf(Record(), nodes, layout, path);
    }
};

const char* const TwoGames =
    "(;GM[1]FF[4]SZ[19]PB[Honinbo Shusaku]PW[Gennan Inseki]RE[B+2]FG[0:Opening]PM[1]"
    ";B[qd];W[dc];B[pq]FG[0:Middle game];W[oc];B[cp]FG[0:Ending];W[qo])"
    "(;GM[1]FF[4]SZ[19]PB[Cafe]PW[Tea]FG[0:Second game];B[dd];W[pp])";

class DiagramCommandsExportTest : public CommandTest
{
protected:
    ExportDiagramsCmd::Settings AllDiagrams(const std::string& path, int format)
    {
        ExportDiagramsCmd::Settings settings;
        settings.path = W(path);
        settings.format = format;
        settings.what = ExportWhat::AllDiagrams;
        settings.allGames = true;
        settings.caption = true;
        settings.gameInfo = true;
        settings.autoCrop = true;
        settings.columns = 2;
        settings.rows = 2;
        return settings;
    }
};

TEST_F(DiagramCommandsExportTest, EveryDiagramGoesIntoOnePdf)
{
    PEER_OR_SKIP("qpdf");
    PEER_OR_SKIP("pdftotext");
    PEER_OR_SKIP("pdfinfo");
    WriterUserInterface ui;
    ui.OpenSgf(TwoGames);
    const Node shown = ui.GetCurrentGame();
    ExportDiagramsCmd command(&ui, AllDiagrams(m_folder + "/figures", 1));
    ASSERT_TRUE(ui.Perform(command));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ui.GetCurrentGame(), shown);

    const std::string path = m_folder + "/figures.pdf";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string check = RunCommand("qpdf --check '" + path + "'");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    // Each game's information heads its own page.
    EXPECT_TRUE(Contains(Lines(RunCommand("pdfinfo '" + path + "'")), "Pages:           2"));
    const std::string text = RunCommand("pdftotext -layout '" + path + "' -");
    for (const char* expected : {"Honinbo Shusaku", "Gennan Inseki", "Cafe"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(DiagramCommandsExportTest, EachDiagramBecomesAnEpsFile)
{
    PEER_OR_SKIP("gs");
    SetOptionForTest(Opt::ExportAppendName, 0);
    WriterUserInterface ui;
    ui.OpenSgf(TwoGames);
    ExportDiagramsCmd::Settings settings = AllDiagrams(m_folder + "/fig.eps", 0);
    settings.columns = settings.rows = 1;
    ExportDiagramsCmd command(&ui, settings);
    ASSERT_TRUE(ui.Perform(command));
    EXPECT_TRUE(ui.Messages().empty());
    for (const char* name : {"/fig1.eps", "/fig2.eps", "/fig3.eps", "/fig4.eps"})
    {
        const std::string path = m_folder + name;
        ASSERT_TRUE(std::filesystem::exists(path)) << name;
        const std::string bbox =
            RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -f '" + path + "' 2>&1");
        EXPECT_NE(bbox.find("%%HiResBoundingBox"), std::string::npos) << name << "\n" << bbox;
    }

    // Named after their captions.
    SetOptionForTest(Opt::ExportAppendName, 1);
    ExportDiagramsCmd named(&ui, settings);
    ASSERT_TRUE(ui.Perform(named));
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/fig Middle game.eps"));

    // A folder that does not exist: each failure asks whether to go on.
    settings.path = W(m_folder + "/missing/fig.eps");
    ui.QueueAnswer(MsgBox::Yes);
    ui.QueueAnswer(MsgBox::No);
    ExportDiagramsCmd failing(&ui, settings);
    ASSERT_TRUE(ui.Perform(failing));
    EXPECT_EQ(ui.MessageIds(), std::vector<int>({535, 535}));
    EXPECT_NE(U8(ui.Messages()[1].text).find("fig Middle game.eps"), std::string::npos) << U8(ui.Messages()[1].text);
}

TEST_F(DiagramCommandsExportTest, ACropBelowOnePointIsRefusedWithAMessage)
{
    WriterUserInterface ui;
    ui.OpenSgf(TwoGames);
    const struct
    {
        int format;
        int width;
        int height;
        const char* file;
        int message;
    } cases[] = {
        {0, 0, 720, "/narrow.eps", 536},
        {0, 540, 10, "/low.eps", 536},
        {1, 0, 720, "/narrow.pdf", 520},
    };
    for (const auto& c : cases)
    {
        SetOptionForTest(Opt::ExportCropWidth, c.width);
        SetOptionForTest(Opt::ExportCropHeight, c.height);
        ExportDiagramsCmd::Settings settings = AllDiagrams(m_folder + c.file, c.format);
        settings.what = ExportWhat::CurrentNode;
        settings.columns = settings.rows = 1;
        ExportDiagramsCmd command(&ui, settings);
        ui.Perform(command);
        EXPECT_EQ(ui.MessageIds(), std::vector<int>{c.message}) << c.file;
        EXPECT_FALSE(std::filesystem::exists(m_folder + c.file)) << c.file;
        ui.ClearMessages();
    }
}

} // namespace
