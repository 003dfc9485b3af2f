// Export Diagrams from the File menu of the real main window, through its real dialog filled as
// a user does: the PDF is written and passes qpdf's check; Cancel stores and writes nothing; a
// folder that takes no file gives the export's message and leaves no file there.

#include "DialogDriver.h"
#include "WindowTestSupport.h"

#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "foundation/Options.h"
#include "tests/support/Utf8Text.h"

#include <wx/dialog.h>
#include <wx/generic/msgdlgg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The export dialog's controls.
constexpr int kPdfRadio = 1308;
constexpr int kPdfFileEdit = 1317;
constexpr int kLayoutEdit = 1313;
constexpr int kCurrentPositionRadio = 1303;

int RunExportCheckTool(const std::string& command, std::string* out = nullptr)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    if (out)
        *out = text;
    return pclose(pipe);
}

class ExportDiagramsWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (RunExportCheckTool("command -v qpdf") != 0) {
            if (std::getenv("CI"))
                FAIL() << "qpdf is not installed";
            GTEST_SKIP() << "qpdf is not installed";
        }
        // The exported file is not handed to a viewer.
        SetOption(Opt::ExportShowFile, 0);
        m_frame = new MainFrame(wxRect(0, 0, 1000, 760), false);
        m_frame->Show();
        Settle();
        ASSERT_TRUE(m_frame->OpenCommandLineFile(WriteScratchFile("game.sgf", "(;GM[1]SZ[9];B[cc];W[gg];B[ee])"), 0));
        Settle();
    }

    // Export Diagrams... as the File menu sends it, the dialog answered by driver; the other
    // windows that open (message boxes) are kept and closed.
    void ExportFromMenu(DialogDriver& driver)
    {
        m_frame->SetModalRunner([&](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog)) {
                m_messages.push_back(box->GetMessage().utf8_string());
                return static_cast<int>(wxID_OK);
            }
            return driver.Run(dialog);
        });
        wxCommandEvent menu(wxEVT_MENU, CommandId::ExportDiagrams);
        menu.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(menu);
        Settle();
        EXPECT_TRUE(driver.Problems().empty()) << driver.Problems().front();
        EXPECT_FALSE(driver.LeftOpen());
    }

    std::string Folder(const std::string& name)
    {
        const std::string folder = m_xdg.Root() + "/" + name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::vector<std::string> m_messages;
};

TEST_F(ExportDiagramsWindowTest, ExportDiagramsWritesACheckedPdfAndCancelWritesNothing)
{
    const std::string pdf = Folder("out") + "/board.pdf";
    DialogDriver cancel;
    cancel.Click(kPdfRadio).Type(kPdfFileEdit, pdf).Type(kLayoutEdit, "3 x 60").Click(2);
    ExportFromMenu(cancel);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_NE(U8(GetStringOption(Opt::ExportPDFFile)), pdf) << "Cancel stores nothing";

    DialogDriver ok;
    ok.Click(kCurrentPositionRadio).Click(kPdfRadio).Type(kPdfFileEdit, pdf).Type(kLayoutEdit, "2 x 2").Click(1);
    ExportFromMenu(ok);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string out;
    EXPECT_EQ(RunExportCheckTool("qpdf --check '" + pdf + "'", &out), 0) << out;
    EXPECT_EQ(U8(GetStringOption(Opt::ExportPDFFile)), pdf);
    EXPECT_EQ(U8(GetStringOption(Opt::ExportLayout)), "2 x 2");
    EXPECT_EQ(GetOption(Opt::ExportFormat), 1);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

TEST_F(ExportDiagramsWindowTest, AFolderThatTakesNoFileGivesTheExportsMessageAndNoFile)
{
    // A "folder" that is a file takes no file, whoever runs the test.
    const std::string notAFolder = WriteScratchFile("plain.txt", "text");
    DialogDriver ok;
    ok.Click(kCurrentPositionRadio).Click(kPdfRadio).Type(kPdfFileEdit, notAFolder + "/board.pdf").Click(1);
    ExportFromMenu(ok);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(notAFolder + "/board.pdf"), std::string::npos) << m_messages[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(notAFolder)) << "left as it was";
    EXPECT_TRUE(TakeWxAssertions().empty());
}

} // namespace
