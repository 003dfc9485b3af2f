// The program's message box fits the screen whatever its text: the next start's message about
// recovery copies, with long paths and with a long list of them, shows every character inside
// the box in every language the program ships.

#include "ShippedLanguages.h"
#include "WindowTestSupport.h"

#include "app/RecoveryCopies.h"
#include "app/window/MainFrame.h"
#include "commands/UserInterface.h"
#include "platform/gui/FittedMessageDialog.h"
#include "foundation/NarrowString.h"
#include "platform/gui/WxText.h"

#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include <functional>

namespace {

class MessageBoxWindowTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        // The process's other tests run in English.
        LoadLanguageFiles(9, WideString(u"/nonexistent/Language.tmx"), WideString(u"/nonexistent/GameInfo.tmx"));
        MainWindowTest::TearDown();
    }
};

// The text of the labels in the box, without the line breaks and spaces that wrapping may add
// or take; and whether each label lies whole in the part of the box that shows it (in a part
// that scrolls up and down, within its width and the height it scrolls over).
struct ShownText
{
    std::string text;
    std::vector<std::string> problems;
};

std::string WithoutBlanks(const wxString& text)
{
    std::string kept;
    for (char c : text.utf8_string())
        if (c != ' ' && c != '\n')
            kept += c;
    return kept;
}

// origin: where window's client area lies in the box's; shown: the part of the box's client
// area that shows window's children.
void CollectLabels(wxWindow& window, const wxPoint& origin, const wxRect& shown, ShownText& found)
{
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect rect(origin + child->GetPosition(), child->GetSize());
        if (auto* scroller = dynamic_cast<wxScrolledWindow*>(child)) {
            // It scrolls up and down only: its text must fit its width.
            if (!shown.Contains(rect))
                found.problems.push_back("the scrolled part runs out of the box");
            const wxSize reach(scroller->GetClientSize().x, scroller->GetVirtualSize().y);
            CollectLabels(*child, rect.GetPosition(), wxRect(rect.GetPosition(), reach), found);
            continue;
        }
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            found.text += WithoutBlanks(label->GetLabel());
            if (!shown.Contains(rect))
                found.problems.push_back("a label runs out of the box: " + label->GetLabel().utf8_string().substr(0, 60));
            if (rect.width < label->GetBestSize().x)
                found.problems.push_back("a label is cut: " + label->GetLabel().utf8_string().substr(0, 60));
        }
        CollectLabels(*child, rect.GetPosition(), shown, found);
    }
}

WideString Wide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

TEST_F(MessageBoxWindowTest, TheRecoveryMessageFitsItsBoxInEveryShippedLanguage)
{
    const std::string folder = "/home/someone/Documents/Go/Collections/Professional games/Japanese title matches/"
                               "Honinbo/2024/games-with-names-that-go-on/";
    std::vector<RecoveryCopy> few;
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "honinbo-2024-game-" + std::to_string(n) + "-with-a-long-name";
        few.push_back({Wide(folder + name + ".sgf"),
                       Wide("/home/someone/.local/share/Mivorel/Recovered/" + name + " (recovered 2026-12-17 22-23-40).sgf")});
    }
    std::vector<RecoveryCopy> many;
    for (int n = 0; n < 80; ++n)
        many.push_back({Wide(folder + "game" + std::to_string(n) + ".sgf"), WideString()});
    std::vector<int> languages = ShippedLanguages();
    languages.insert(languages.begin(), 9);
    for (int language : languages) {
        SCOPED_TRACE(ShippedLanguageCode(language));
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        m_frame = new MainFrame(wxRect(0, 0, 900, 700), false);
        for (const auto* copies : {&few, &many}) {
            const WideString message = RecoveryMessage(*copies);
            bool shown = false;
            m_frame->SetModalRunner([&](wxDialog& dialog) {
                auto* box = dynamic_cast<FittedMessageDialog*>(&dialog);
                if (!box)
                    return static_cast<int>(wxID_OK);
                box->LayOut();
                shown = true;
                const wxRect screen = wxDisplay(0u).GetClientArea();
                const wxRect rect = box->GetRect();
                EXPECT_TRUE(screen.Contains(rect)) << "the box " << rect.width << "x" << rect.height << " at "
                                                   << rect.x << "," << rect.y << " leaves the screen";
                ShownText found;
                CollectLabels(*box, wxPoint(0, 0), wxRect(wxPoint(0, 0), box->GetClientSize()), found);
                EXPECT_TRUE(found.problems.empty()) << found.problems.front();
                EXPECT_EQ(found.text, WithoutBlanks(ToWx(std::u16string_view(message.Data(), static_cast<size_t>(message.Length())))))
                    << "every character of the message shows";
                return static_cast<int>(wxID_OK);
            });
            m_frame->Ui().ShowMessageText(message, MsgBox::InformationIcon);
            EXPECT_TRUE(shown);
        }
        m_frame->Destroy();
        m_frame = nullptr;
        Settle();
    }
}

} // namespace
