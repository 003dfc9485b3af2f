// The translation tab in the real main window: Translate opens a memory in a new tab whose list
// shows its elements; an element edited in the element dialog and a pending change accepted
// are in the file that Save Translation writes; closing the tab with a change asks to save it.
// A screenshot of the list is kept.

#include "WindowTestSupport.h"

#include "TranslationFixture.h"
#include "app/CommandIds.h"
#include "app/window/MainFrame.h"
#include "dialogs/DialogControls.h"
#include "dialogs/TranslationDialogs.h"
#include "display/window/TranslationListPane.h"
#include "foundation/Translation.h"
#include "library/GamesTab.h"
#include "platform/gui/WxText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/textctrl.h>

namespace {

class TranslationWindowTest : public MainWindowTest
{
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(TranslationWindowTest, EditAcceptAndSaveInTheTranslationTab)
{
    m_frame = new MainFrame(wxRect(0, 0, 1000, 700), false);
    m_frame->Show();
    Settle();
    const std::string path = WriteScratchFile("Language.tmx", TranslationFixture::Text());
    m_frame->SetFileDialogRunner([&](FileDialogRequest& request) {
        EXPECT_TRUE(request.open);
        request.path = FromWx(wxString::FromUTF8(path));
        return true;
    });
    const int tabs = m_frame->Tabs().TabCount();
    ASSERT_TRUE(m_frame->RunCommand(CommandId::Translate, false));
    ASSERT_EQ(m_frame->Tabs().TabCount(), tabs + 1);
    auto* tab = dynamic_cast<TranslationTab*>(m_frame->Tabs().Tab(m_frame->Ui().GetCurrentTab()));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(m_frame->RunCommand(CommandId::FirstTranslationLanguage + int(Lang::German), false));
    Settle();

    TranslationListPane* list = m_frame->TranslationList();
    ASSERT_NE(list, nullptr);
    TranslationTable& table = tab->Table();
    EXPECT_TRUE(list->IsShown());
    EXPECT_EQ(list->GetItemCount(), table.GetIdCount());
    const int column = list->Columns().IndexOf(199);
    ASSERT_GE(column, 0);
    EXPECT_EQ(list->CellText(list->Model().RowOfId(5990), column).utf8_string(), "Datei \xC3\xB6" "ffnen");

    // Enter on 5992 opens the element dialog; its German text is typed over and OK pressed.
    list->Model().SelectOnly(list->Model().RowOfId(5992));
    std::string shownEnglish;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        shownEnglish = static_cast<wxTextCtrl*>(FindControl(dialog, EditTransDialog::EnglishId))->GetValue().utf8_string();
        static_cast<wxTextCtrl*>(FindControl(dialog, EditTransDialog::TranslatedId))->SetValue("Sichern");
        wxCommandEvent ok(wxEVT_BUTTON, FindControl(dialog, 1)->GetId());
        ok.SetEventObject(FindControl(dialog, 1));
        FindControl(dialog, 1)->HandleWindowEvent(ok);
        return FromWxId(dialog.GetReturnCode()) == 1 ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    });
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    list->HandleWindowEvent(enter);
    EXPECT_EQ(shownEnglish, "Save");
    EXPECT_EQ(list->CellText(list->Model().RowOfId(5992), column).utf8_string(), "Sichern");

    // A merged text waits beside 5993's; Accept Change takes it.
    TranslationFixture::AddPendingChange(table);
    list->Model().SelectOnly(list->Model().RowOfId(5993));
    EXPECT_EQ(list->CellText(list->Model().RowOfId(5993), column).utf8_string(), "Drucken --> Ausdrucken");
    ASSERT_TRUE(m_frame->RunCommand(CommandId::AcceptChange, false));
    EXPECT_EQ(list->CellText(list->Model().RowOfId(5993), column).utf8_string(), "Ausdrucken");
    list->EnsureVisible(list->Model().RowOfId(5990));
    Settle();
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "translation-list.png").string()));

    ASSERT_TRUE(m_frame->RunCommand(CommandId::SaveTranslation, false));
    EXPECT_FALSE(table.IsModified());
    const std::string saved = FileText(path);
    EXPECT_NE(saved.find("<seg>Sichern</seg>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<seg>Ausdrucken</seg>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<seg>Speichern</seg>"), std::string::npos) << saved;

    // Closing the tab with a change asks to save it: Cancel keeps the tab, Yes saves.
    table.SetText(5995, TranslationFixture::Wide("Verlassen"), Lang::German);
    int answer = wxID_CANCEL;
    std::vector<std::string> questions;
    m_frame->SetModalRunner([&](wxDialog& dialog) {
        questions.push_back(dialog.GetTitle().utf8_string());
        return answer;
    });
    const int current = m_frame->Ui().GetCurrentTab();
    EXPECT_FALSE(m_frame->Ui().CanCloseTab(current, true));
    answer = wxID_YES;
    EXPECT_TRUE(m_frame->Ui().CanCloseTab(current, true));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(table.IsModified());
    EXPECT_NE(FileText(path).find("<seg>Verlassen</seg>"), std::string::npos);
    EXPECT_TRUE(m_frame->Ui().CanCloseTab(current, true)) << "nothing left to save: no question";
    EXPECT_EQ(questions.size(), 2u);
}

} // namespace
