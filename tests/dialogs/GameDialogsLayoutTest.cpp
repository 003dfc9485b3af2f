// The game dialogs on the real toolkit, one row each: the shared layout check holds in English
// and under a pseudo-translation that makes every text of the dialog half as long again, and
// each is pictured in English (dialog-<name>.png in the build folder, checked by eye).

#include "AccessKeyCheck.h"
#include "DialogDriver.h"
#include "DialogLayoutCheck.h"
#include "DialogScreenshot.h"
#include "RealInputLock.h"
#include "ShippedLanguages.h"
#include "TestOptions.h"
#include "WindowTestSupport.h"

#include "dialogs/FindDialog.h"
#include "dialogs/GTPDialog.h"
#include "dialogs/GameInfoDialog.h"
#include "dialogs/MatchRequestDialog.h"
#include "dialogs/NewGameDialog.h"
#include "dialogs/TimeDialog.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// The narrowest screen the dialogs are laid out for.
constexpr int kSmallScreenWidth = 1024;

// Opens every game dialog from one table of rows and checks it on the real toolkit: layout in
// English, under lengthened texts and in the shipped languages, then access letters by key
// presses. A row holds a factory, not a dialog, because each opening builds a new user interface
// and a new dialog over it. The layout tests go through OpenAndCheck, which queues steps on a
// driver and lets DoModal run them. Texts come from whatever language is loaded when a dialog is
// opened, so loading and freeing language files around the openings decides what is tested.
struct GameDialogRow
{
    // Names the row in failure traces and in the English picture. The shipped-language test
    // compares it with "new-game" and "game-info", so renaming those rows also ends their pictures
    // there.
    const char* name;
    // The user interface is taken by reference and has to outlive the dialog made over it.
    std::function<std::unique_ptr<MivorelDialogBase>(UserInterface&)> make;
    // Control ids handed to CheckDialogLayout group by group; an empty list, as for "find", names
    // no group.
    std::vector<std::vector<int>> leftEdgeGroups;
};

const std::vector<GameDialogRow>& GameDialogRows()
{
    // Built on the first call and kept until the program ends, so the reference stays good for
    // every loop. The factories run only when a test calls make.
    static const std::vector<GameDialogRow> rows = {
        {"new-game", [](UserInterface& ui) { return std::make_unique<NewGameDialog>(ui); }, {{1058, 1040}}},
        {"game-info", [](UserInterface& ui) { return std::make_unique<GameInfoDialog>(ui, 0); },
         {{1175, 1170, 1189, 1208, 1164, 1194, 1184, 1186, 1222, 1218, 1202, 1168, 1225, 1160},
          {1191, 1210, 1166}, {1204, 1211, 1167}, {1162, 1192, 1227}}},
        {"game-info-long",
         [](UserInterface& ui) {
             // The option is 1 only while the constructor runs and is 0 again before the dialog is
             // shown, so the rows that follow start from 0. A dialog reading it as late as its
             // opening would see 0.
             SetOption(Opt::ShowMoreGameInfo, 1);
             auto dialog = std::make_unique<GameInfoDialog>(ui, 0);
             SetOption(Opt::ShowMoreGameInfo, 0);
             return dialog;
         },
         {{1175, 1170, 1189, 1208, 1164, 1194, 1184, 1186, 1222, 1218, 1202, 1168, 1225, 1160}, {1162, 1192, 1227}}},
        {"find",
         [](UserInterface& ui) {
             auto dialog = std::make_unique<FindDialog>(ui);
             // The fields are filled between construction and opening; the list has an empty entry
             // between two named ones.
             dialog->propertyItems = {WideString(u"Comment (C)"), WideString(), WideString(u"Black Moves (B)")};
             dialog->limitRange = 1;
             return dialog;
         },
         {}},
        {"gtp-engines", [](UserInterface& ui) { return std::make_unique<GTPDialog>(ui); }, {}},
        {"edit-gtp-engine", [](UserInterface& ui) { return std::make_unique<EditGTPDialog>(ui, 0); }, {}},
        {"match-request",
         [](UserInterface& ui) {
             return std::make_unique<MatchRequestDialog>(ui, false, 1, WideString(u"me"), WideString(u"rival"),
                                                         WideString(u"3k*"), WideString(u"Norway"), 19, 10, 10, 25, true);
         },
         {{2334, 2338}, {2332, 2333, 2337}}},
        {"match-request-incoming",
         [](UserInterface& ui) {
             return std::make_unique<MatchRequestDialog>(ui, true, 2, WideString(u"me"), WideString(u"rival"),
                                                         WideString(u"3k*"), WideString(u"Norway"), 13, 5, 5, 25, false);
         },
         {{2334, 2338}}},
        {"player-info",
         [](UserInterface& ui) {
             auto dialog = std::make_unique<PlayerInfoDialog>(ui, true);
             dialog->name = u"rival";
             dialog->rating = u"3k*";
             dialog->rank = u"3k";
             dialog->info = u"Plays slowly";
             return dialog;
         },
         {{2420, 2425, 2423}, {2419, 2424, 2422}, {2416, 2417, 2418}}},
        {"chat-player", [](UserInterface& ui) { return std::make_unique<ChatPlayerDialog>(ui, WideString(u"rival")); }, {}},
        {"time-limit", [](UserInterface& ui) { return std::make_unique<TimeDialog>(ui, 19, 2); },
         {{1697, 1696}, {1699, 1698}}},
        {"time-left", [](UserInterface& ui) { return std::make_unique<TimeLeftDialog>(ui); },
         {{1730, 1731, 1729}, {1733, 1734, 1732}, {1736, 1737, 1735}}},
        {"add-time", [](UserInterface& ui) { return std::make_unique<AddTimeDialog>(ui, 2); }, {}},
    };
    return rows;
}

// Every text of the dialog's template half as long again, as a German translation tends to be.
std::string WriteLongerTexts(int dialogId)
{
    // The dialog id is part of the file name, so rows with the same id write to the same file;
    // opening the stream empties it first.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mivorel-game-dialog-" + std::to_string(dialogId) + ".tmx")).string();
    std::ofstream tmx(path);
    tmx << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n";
    // Writes one translation unit, keyed by the id of the dialog or control whose text it
    // replaces.
    auto unit = [&](int id, const std::string& text) {
        // These keep their own text: empty ones, a bare "...", and ids up to 2, which take in the
        // 1 and 2 that other tests click to close a dialog.
        if (text.empty() || text == "..." || id <= 2)
            return;
        // "Board size" has 10 characters and becomes "Board size wwwww". The half is rounded down,
        // and the added run has no space at which it could wrap.
        std::string longer = text + " " + std::string(text.size() / 2, 'w');
        // The ampersand has to go first: done last, it would turn the "&lt;" made from "<" into
        // "&amp;lt;". The search goes on at at + 1, past the ampersand just put in, or it would
        // find that one again forever.
        for (const auto& [from, to] : {std::pair<char, const char*>{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}})
            for (size_t at = longer.find(from); at != std::string::npos; at = longer.find(from, at + 1))
                longer.replace(at, 1, to);
        tmx << "<tu tuid=\"" << id << "\"><tuv xml:lang=\"de\"><seg>" << longer << "</seg></tuv></tu>\n";
    };
    // The id has to name an existing template, since the title is read straight from the result.
    const DialogTemplate* dialogTemplate = FindDialogTemplate(dialogId);
    unit(dialogId, dialogTemplate->title);
    for (int i = 0; i < dialogTemplate->controlCount; ++i)
        unit(dialogTemplate->controls[i].id, dialogTemplate->controls[i].text);
    tmx << "</body>\n</tmx>\n";
    // The stream is closed as the function returns, so the caller can load a complete file.
    return path;
}

class GameDialogsLayoutScreenTest : public WindowTest
{
protected:
    // Frees the language even when an ASSERT has left a test early, so that the next test starts
    // with the built-in texts.
    void TearDown() override
    {
        FreeLanguageFiles();
        WindowTest::TearDown();
    }

    // Opens the dialog, checks its layout, pictures it when asked and answers its client size
    // (and its outer size in outer).
    wxSize OpenAndCheck(const GameDialogRow& row, const std::string& picture, wxSize* outer = nullptr)
    {
        // Declared before the dialog and therefore destroyed after it.
        DialogTestUserInterface ui;
        std::unique_ptr<MivorelDialogBase> dialog = row.make(ui);
        DialogDriver driver;
        wxSize size;
        // Only queued here; it runs inside DoModal, which is why size is read after that call.
        driver.Inspect([&](wxDialog& d) {
            size = d.GetClientSize();
            if (outer)
                *outer = d.GetSize();
            // ADD_FAILURE lets the loop go on, so one run reports every problem of the dialog.
            for (const std::string& problem : CheckDialogLayout(d, row.leftEdgeGroups))
                ADD_FAILURE() << problem;
        });
        // An empty name skips the picture, as in the pass with longer texts.
        if (!picture.empty())
            driver.Shoot(picture);
        ui.SetDriver(&driver);
        dialog->DoModal();
        for (const std::string& problem : driver.Problems())
            ADD_FAILURE() << problem;
        return size;
    }

    // No test here names it; it is held for what its construction and destruction do around each
    // test.
    TestOptions m_options;
};

TEST_F(GameDialogsLayoutScreenTest, EveryDialogLaysOutSoundlyInEnglishAndWithLongerTexts)
{
    for (const GameDialogRow& row : GameDialogRows()) {
        SCOPED_TRACE(row.name);
        const wxSize english = OpenAndCheck(row, row.name);
        // The template id is asked of a dialog that is never opened, because the file of longer
        // texts must exist before the second opening.
        const int dialogId = [&] {
            DialogTestUserInterface ui;
            return row.make(ui)->ResourceId();
        }();
        LoadLanguageFiles(7, WideString(NarrowString(WriteLongerTexts(dialogId).c_str()), 65001), WideString());
        const wxSize longer = OpenAndCheck(row, "");
        // Freed inside the loop, or the next row would measure its "English" size with German
        // texts.
        FreeLanguageFiles();
        // Equal sizes pass, since a dialog with room to spare need not grow.
        EXPECT_GE(longer.x, english.x);
        EXPECT_GE(longer.y, english.y);
    }
}

// The languages the program ships: every text fits its control, every dialog fits a screen
// 1,024 pixels wide, New Game and Game Info are pictured in each.
TEST_F(GameDialogsLayoutScreenTest, EveryDialogLaysOutSoundlyInEachShippedLanguage)
{
    for (int language : ShippedLanguages()) {
        LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        // Had the load failed, the loop would check another language's texts under this one's
        // name, so the test stops here.
        ASSERT_EQ(GetLanguage(), language);
        for (const GameDialogRow& row : GameDialogRows()) {
            const std::string name = row.name;
            SCOPED_TRACE(name + " in " + ShippedLanguageCode(language));
            // The match is exact, so "game-info-long" is not pictured.
            const bool pictured = name == "new-game" || name == "game-info";
            wxSize outer;
            OpenAndCheck(row, pictured ? name + "-" + ShippedLanguageCode(language) : "", &outer);
            // The outer size counts here, because the frame takes up screen width as well.
            EXPECT_LE(outer.x, kSmallScreenWidth);
        }
    }
}

} // namespace

namespace {

// The tests that type through the X server run alone on the display (scripts/run-tests).
class GameDialogsAccessKeysInputTest : public WindowTest
{
protected:
    void TearDown() override
    {
        FreeLanguageFiles();
        WindowTest::TearDown();
    }

    TestOptions m_options;
};

// In English and each shipped language, every access letter a label of a game dialog shows
// moves the keyboard to the control the label names, and no group title shows one.
TEST_F(GameDialogsAccessKeysInputTest, EveryShownAccessLetterMovesTheKeyboardInEachLanguage)
{
    // Held for the whole test: the keys are typed through the display, where another test's window
    // could receive them.
    RealInputLock input;
    const std::vector<int> languages = ShippedLanguagesAfter(0);
    for (int language : languages) {
        // Language 0 is English, whose texts need no file.
        if (language != 0)
            LoadLanguageFiles(language, ShippedLanguageFile(), WideString());
        for (const GameDialogRow& row : GameDialogRows()) {
            SCOPED_TRACE(std::string(row.name) + " in " + (language ? ShippedLanguageCode(language) : "en"));
            DialogTestUserInterface ui;
            std::unique_ptr<MivorelDialogBase> dialog = row.make(ui);
            DialogDriver driver;
            driver.Inspect([&](wxDialog& d) {
                for (const std::string& problem : PressEveryAccessKey(d))
                    ADD_FAILURE() << problem;
            });
            ui.SetDriver(&driver);
            dialog->DoModal();
        }
        FreeLanguageFiles();
    }
}

} // namespace
