// What the tests of the library, tourney and translation dialogs share: the program's modules
// and options in a scratch folder, a dialog user interface with a games tab, and readers of
// the controls' states.
#pragma once

#include "DialogDriver.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/DialogControls.h"
#include "dialogs/MivorelDialog.h"
#include "foundation/Failure.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/WxText.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

// What the focus reads while another program's window on the shared display is the active one:
// no window of ours has it then, and the focus a dialog gives is not seen.
constexpr int kFocusElsewhere = -1;

inline std::string LibUtf8(const WideString& text)
{
    return wxString(ToWx(std::u16string_view(text.Data(), static_cast<size_t>(text.Length())))).utf8_string();
}

inline std::string LibUtf8(const std::u16string& text)
{
    return wxString(ToWx(std::u16string_view(text))).utf8_string();
}

inline WideString LibWide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

// The text an edit, combo box or drop-down list shows; a label's text.
inline std::string LibShown(wxDialog& dialog, int id)
{
    wxWindow* control = FindControl(dialog, id);
    return control ? LibUtf8(ControlTextOf(*control)) : "<missing " + std::to_string(id) + ">";
}

inline bool LibEnabled(wxDialog& dialog, int id)
{
    wxWindow* control = FindControl(dialog, id);
    return control && control->IsEnabled();
}

inline bool LibChecked(wxDialog& dialog, int id)
{
    wxWindow* control = FindControl(dialog, id);
    if (auto* check = dynamic_cast<wxCheckBox*>(control))
        return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue();
    return false;
}

inline std::vector<std::string> LibItems(wxDialog& dialog, int id)
{
    std::vector<std::string> items;
    if (auto* list = dynamic_cast<wxItemContainer*>(FindControl(dialog, id)))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(list->GetString(i).utf8_string());
    return items;
}

// The dialog user interface whose folder chooser the script answers.
class LibraryTestUi : public DialogTestUserInterface
{
public:
    LibraryTestUi()
    {
        SetFileAnswer([this](FileDialogRequest& request) {
            if (m_fileAnswers.empty())
                return false;
            std::optional<WideString> answer = m_fileAnswers.front();
            m_fileAnswers.pop_front();
            if (!answer)
                return false;
            request.path.assign(answer->Data(), static_cast<size_t>(answer->Length()));
            return true;
        });
    }
    // The answers for the next file dialogs, in order: a path chooses it, none cancels; without
    // an answer waiting, the dialog is cancelled.
    void QueueFileAnswer(std::optional<WideString> path) { m_fileAnswers.push_back(std::move(path)); }
    // A path chooses it, none cancels; without an answer waiting the chooser is cancelled.
    void QueueFolderAnswer(std::optional<WideString> folder) { m_folderAnswers.push_back(std::move(folder)); }
    // The folder each chooser started at.
    const std::vector<WideString>& FolderStarts() const { return m_folderStarts; }

    bool ChooseFolder(wxWindow*, const WideString&, bool, WideString& folder) override
    {
        m_folderStarts.push_back(folder);
        if (m_folderAnswers.empty())
            return false;
        std::optional<WideString> answer = m_folderAnswers.front();
        m_folderAnswers.pop_front();
        if (!answer)
            return false;
        folder = *answer;
        return true;
    }

private:
    std::deque<std::optional<WideString>> m_fileAnswers;
    std::deque<std::optional<WideString>> m_folderAnswers;
    std::vector<WideString> m_folderStarts;
};

class LibraryDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(StartProgramModules());
        m_options = std::make_unique<TestOptions>();
        m_ui = std::make_unique<LibraryTestUi>();
    }
    void TearDown() override
    {
        m_ui.reset();
        while (TakePendingError()) {}
        m_options.reset();
        WindowTest::TearDown();
    }

    LibraryTestUi& Ui() { return *m_ui; }

    // Runs the dialog under the driver's steps; the driver's problems fail the test.
    int Run(MivorelDialogBase& dialog, DialogDriver& driver)
    {
        m_ui->SetDriver(&driver);
        const int result = dialog.DoModal();
        m_ui->SetDriver(nullptr);
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        return result;
    }

    std::unique_ptr<TestOptions> m_options;
    std::unique_ptr<LibraryTestUi> m_ui;
};
