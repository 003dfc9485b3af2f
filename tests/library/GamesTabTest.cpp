// The games tabs: the tab collection's limits, the settings file written and read back byte
// for byte (and accepted by xmllint), the tourney settings, and command scripts run through
// the real tabs.
#include "LibraryTestSupport.h"
#include "RecordModules.h"

#include <cstdlib>

#include "commands/NavigationCommands.h"
#include "commands/TreeEditCommands.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "commands/ServerCommands.h"
#include "library/GamesTab.h"

namespace {

class GamesTabTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
    }
    void TearDown() override
    {
        m_tabUi.reset();
        m_tabs.reset();
        LibraryTest::TearDown();
    }
    int Add(int kind, const char* name = "", bool temporary = false)
    {
        return m_tabs->AddTab(m_tabs->CreateTab(kind, m_tabUi.get(), W(name), temporary));
    }
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
};

// The tab strip's click: shows another tab through the user interface.
class SwitchTabCmd : public Command
{
public:
    SwitchTabCmd(UserInterface* ui, int tab) : Command(ui, 8), m_tab(tab) {}
    bool Perform() override { return m_owner->SwitchGamesTab(m_tab); }

private:
    int m_tab;
};

class TabObserver : public GameTabsObserver
{
public:
    std::vector<std::string> log;
    void OnTabSelected(int i) override { log.push_back("selected " + std::to_string(i)); }
    void OnTabAdded(int i) override { log.push_back("added " + std::to_string(i)); }
    void OnTabRemoving(int i) override { log.push_back("removing " + std::to_string(i)); }
    void OnTabChanged(int i) override { log.push_back("changed " + std::to_string(i)); }
};

} // namespace

TEST_F(GamesTabTest, TheCollectionHoldsThirtyTwoTabsAndKeepsTheFirstOfEachKind)
{
    TabObserver observer;
    m_tabs->Observers().push_back(&observer);
    for (int kind : {0, 2, 3, 4, 1, 2})
        Add(kind);
    while (m_tabs->TabCount() < GameTabCollection::MaxTabs)
        Add(0);
    observer.log.clear();
    EXPECT_EQ(Add(5), -1);
    EXPECT_TRUE(observer.log.empty());
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_FALSE(m_tabs->CanCloseTab(i)) << i;
    EXPECT_TRUE(m_tabs->CanCloseTab(5)) << "a second library tab";
    EXPECT_FALSE(m_tabs->CanCloseTab(40));
    EXPECT_TRUE(m_tabs->RemoveTab(5));
    EXPECT_EQ(observer.log, (std::vector<std::string>{"removing 5"}));
    m_tabs->Observers().clear();
}

TEST_F(GamesTabTest, TheMatchingTabLetsGoOfItsLibraryBeforeTheLibraryGoes)
{
    Add(TabKind::Library);
    int second = Add(TabKind::Library);
    auto& list = static_cast<MatchingGamesTab&>(*m_tabs->Tab(Add(TabKind::Matching)));
    GamesArray& library = m_tabs->Tab(second)->Games().Games();
    const size_t observers = library.GetObservers().size();
    list.ObserveLibrary(&library);
    list.ObserveLibrary(&library);
    EXPECT_EQ(library.GetObservers().size(), observers + 1) << "one hold, however often it is asked";
    library.NotifyGamesChanged();
    EXPECT_TRUE(m_tabs->RemoveTab(0)) << "another library tab";
    EXPECT_EQ(list.LibraryGames(), &library);
    EXPECT_TRUE(m_tabs->RemoveTab(0)) << "its own library tab";
    EXPECT_EQ(list.LibraryGames(), nullptr);

    // A matching tab after its library tab: the collection lets go of the library first.
    auto tabs = std::make_unique<GameTabCollection>(*m_files);
    tabs->AddTab(tabs->CreateTab(TabKind::Library, nullptr, WideString(), false));
    tabs->AddTab(tabs->CreateTab(TabKind::Matching, nullptr, WideString(), false));
    static_cast<MatchingGamesTab*>(tabs->Tab(1))->ObserveLibrary(tabs->TabGames(0));
    tabs.reset();
}

TEST_F(GamesTabTest, AMissingTabIsANoOpForTheCommands)
{
    Add(0);
    m_tabs->AddMatch(3, 0, Node());
    m_tabs->AddMatch(-1, 0, Node::NewRoot());
    EXPECT_EQ(m_tabs->TabGames(3), nullptr);
    EXPECT_EQ(m_tabs->FindTabOfKind(TabKind::Matching), -1);
    EXPECT_FALSE(m_tabs->GetTabByte(7, TabByte::MatchingShown));
    m_tabs->SetMatchArea(9, 3);
    EXPECT_EQ(m_tabs->GetMatchArea(9), 0);
    EXPECT_FALSE(m_tabs->AddGames(4, {Node()}, false));
}

TEST_F(GamesTabTest, SettingsFileReadsBackByteForByte)
{
    SetOptionForTest(Opt::OpenFolderAddPrefix, 0);
    WideString first = WriteFile("first.sgf", "(;SZ[9]GN[a];B[aa];W[bb](;B[cc])(;B[dd]))");
    WideString second = WriteFile("second.sgf", "(;SZ[9]GN[b])");
    WideString openings = WriteFile("openings.sgf", "(;SZ[13])(;SZ[9])");
    int games = Add(TabKind::Games, "Mine & <yours>");
    int library = Add(TabKind::Library);
    Add(TabKind::Matching);
    int server = Add(TabKind::Server);
    int tourney = Add(TabKind::Tourney);
    int translate = Add(TabKind::Translation);
    Add(TabKind::Games, "", true);
    GamesTab& g = *m_tabs->Tab(games);
    g.Files().OpenFile(first, true, nullptr, true);
    g.Files().OpenFile(second, true, nullptr, true);
    g.Files().SetFileEnabled(1, false, nullptr);
    g.SetColor(0x123456);
    g.Games().SetDuplicateMode(GameGroup::MarkDuplicates, nullptr);
    g.SetDisplayFlags((g.OwnDisplayFlags() & ~(uint64_t(1) << Pane::Games) & ~(uint64_t(1) << Pane::View)) |
                      (uint64_t(1) << Pane::Tree) | (uint64_t(1) << Pane::Score));
    g.paneHeights[Pane::Tree] = 0;
    g.markup = 3;
    g.matchArea = 5;
    g.CurrentFilter().SetQuickText(W("Cho !Lee"));
    g.Games().SetRememberedNode(Node::FromPathText(g.Files().FileAt(0)->games[0], W("0+2#2")));
    GamesTab& l = *m_tabs->Tab(library);
    l.AddDefaultFilters();
    l.Files().AddFile(g.Files().FileAt(0)->index, nullptr, true);
    m_tabs->Tab(server)->AddFriend(W("alice"));
    m_tabs->Tab(server)->AddIgnored(W("bob"));
    // The tab names its server entry; the entry's password stays in the secret store.
    static_cast<ServerGamesTab&>(*m_tabs->Tab(server)).serverEntry = 4;
    SetServerEntry(4, W("Home"), W("go.example.org"), W("6969"), W("guest"), W("s3cret"), W("UTF-8"), WideString(),
                   false);
    auto& t = static_cast<TourneyGamesTab&>(*m_tabs->Tab(tourney));
    t.settings = TourneySettings(12, 1.25, W("Mivorel"), W("GNU Go"), openings, W("a \"test\""), true, 3);
    t.settings.colorLetter = true;
    auto& x = static_cast<TranslationTab&>(*m_tabs->Tab(translate));
    x.language = 17;
    x.SetFileName(W("Language.tmx"));
    m_tabs->SwitchTab(*m_tabUi, games, m_tabUi->Record());
    m_tabUi->Record().GoToNode(g.Games().RememberedNode(), false, 0);

    WideString path = W(m_folder + "/Settings.xml");
    ASSERT_TRUE(WriteSettingsFile(path, *m_tabs, *m_tabUi));
    std::string written = ReadFile(path);
    EXPECT_NE(written.find("pos=\"file:1 game:1 node:0+2#2\""), std::string::npos) << written;
    EXPECT_NE(written.find("<pane type=\"games\" visible=\"0\""), std::string::npos) << written;
    EXPECT_NE(written.find("<pane type=\"tree\" height=\"0\">"), std::string::npos) << written;
    EXPECT_NE(written.find("<pane type=\"view\" visible=\"0\">"), std::string::npos) << written;
    EXPECT_NE(written.find("<pane type=\"score\">"), std::string::npos) << written;
    EXPECT_EQ(written.find("temporary"), std::string::npos);
    const size_t serverAt = written.find("<server active=\"4\"");
    EXPECT_NE(serverAt, std::string::npos) << written;
    EXPECT_LT(serverAt, written.find("<friend>alice</friend>")) << "the server entry comes before the lists";
    EXPECT_EQ(written.find("s3cret"), std::string::npos);

    GameTabCollection reread(*m_files);
    HeadlessUserInterface ui(reread);
    ASSERT_TRUE(ReadSettingsFile(path, reread, ui));
    ASSERT_EQ(reread.TabCount(), 6) << "the temporary tab is not kept";
    EXPECT_EQ(reread.ActiveRead(), games);
    const TourneySettings& rereadTourney = static_cast<TourneyGamesTab*>(reread.Tab(tourney))->settings;
    EXPECT_EQ(rereadTourney.OpeningGames().size(), 2u);
    EXPECT_TRUE(rereadTourney.colorLetter) << "a restarted tourney keeps its colour letters";
    EXPECT_EQ(rereadTourney.timeFactor, 1.25);
    EXPECT_TRUE(reread.Tab(server)->IsFriend(W("alice")));
    EXPECT_EQ(static_cast<ServerGamesTab*>(reread.Tab(server))->serverEntry, 4);
    WideString again = W(m_folder + "/Settings2.xml");
    ASSERT_TRUE(WriteSettingsFile(again, reread, ui));
    EXPECT_EQ(ReadFile(again), written);

    if (std::system("command -v xmllint > /dev/null 2>&1") == 0)
        EXPECT_EQ(std::system(("xmllint --noout '" + U8(path) + "'").c_str()), 0);
    else if (std::getenv("CI"))
        ADD_FAILURE() << "xmllint is missing";
}

// A damaged file of a games tab is told when it is opened, and not again when the tab comes
// back at the next starts while the file is unchanged; changed and still damaged, it is told
// once more. Its game and the games of a scanned file keep the Game IDs they were given.
TEST_F(GamesTabTest, RestartsTellADamagedFileOnceAndKeepTheGameIds)
{
    SetOptionForTest(Opt::OpenFolderAddPrefix, 0);
    SetOptionForTest(Opt::OpenFolderDateID, 1);
    WideString damaged = WriteFile("damaged.sgf", "(;SZ[9];B[aa];W[bb]");
    WriteFile("scan/a.sgf", "(;SZ[9]DT[2024-05-01];B[aa])(;SZ[9]DT[2024-05-01];B[bb])");
    const int games = Add(TabKind::Games, "Mine");
    GamesTab& tab = *m_tabs->Tab(games);
    RecordingProgress opening;
    ASSERT_GE(tab.Files().OpenFile(damaged, true, &opening, true), 0);
    EXPECT_EQ(opening.messages.size(), 1u) << "the damage is told when the file is opened";
    std::vector<int> added;
    tab.Files().OpenFolder(W(m_dir + "/scan"), false, false, WideString(), 100, nullptr, added);
    // Game IDs as the games list shows them, file by file.
    const auto gameIds = [](GamesTab& shown) {
        std::string ids;
        for (int row = 0; row < shown.Files().Count(); ++row)
            for (Node root : shown.Files().FileAt(row)->games) {
                WideString id;
                root.GetRootFieldText(Prop::GN, id);
                ids += U8(id) + ";";
            }
        return ids;
    };
    const std::string before = gameIds(tab);
    EXPECT_EQ(before, "damaged;2024-05-01a;2024-05-01b;");

    WideString path = W(m_folder + "/Settings.xml");
    ASSERT_TRUE(WriteSettingsFile(path, *m_tabs, *m_tabUi));
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        if (start == 3)
            WriteFile("damaged.sgf", "(;SZ[9];B[cc];W[bb]");
        // A new run counts the dates from the start again.
        m_files->GetDateCounter().Clear();
        GameTabCollection restored(*m_files);
        HeadlessUserInterface ui(restored);
        ASSERT_TRUE(ReadSettingsFile(path, restored, ui));
        GamesTab& again = *restored.Tab(games);
        RecordingProgress reading;
        again.LoadFiles(&reading);
        EXPECT_EQ(reading.messages.size(), start == 3 ? 1u : 0u);
        EXPECT_EQ(gameIds(again), before);
        ASSERT_TRUE(WriteSettingsFile(path, restored, ui));
    }
}

// Games equal under the sort keys come in the games' order in their files. A list that a
// session sorted several times shows the same rows as the list after a restart, which reads
// the files in order and sorts once; also when a file moved to another row of the files list.
TEST_F(GamesTabTest, ARestartShowsGamesEqualUnderTheSortKeysInTheSameRows)
{
    const char* dates[] = {"2001", "2002", "2003"};
    const char* players[] = {"Kato", "Abe", "Cho", "Ito"};
    auto collection = [&](char file, int offset) {
        std::string games;
        for (int i = 0; i < 12; ++i)
            games += std::string("(;SZ[9]GN[") + file + std::to_string(i) + "]PB[" + players[(i + offset) % 4] +
                     "]DT[" + dates[(i + offset) % 3] + "])";
        return games;
    };
    const WideString first = WriteFile("first.sgf", collection('a', 0));
    const WideString second = WriteFile("second.sgf", collection('b', 1));
    GamesTab& session = *m_tabs->Tab(Add(TabKind::Games, "Sorted"));
    ASSERT_GE(session.Files().OpenFile(first, true, nullptr, true), 0);
    const int secondIndex = session.Files().OpenFile(second, true, nullptr, true);
    ASSERT_GE(secondIndex, 0);
    const auto rows = [](GamesTab& tab) {
        GamesArray& games = tab.Games().Games();
        std::string shown;
        for (int row = 0; row < games.ShownCount(); ++row) {
            WideString name;
            games.At(row).Root().GetRootFieldText(Prop::GN, name);
            shown += U8(name) + " ";
        }
        return shown;
    };
    const CellList byDate(static_cast<uint32_t>(Prop::DT));
    const auto sortBy = [](GamesTab& tab, const CellList& keys) {
        tab.Games().Games().SetSortKeys(keys);
        tab.Games().Games().Sort();
    };
    for (int key : {int(Prop::PB), -Prop::GN, -Prop::PB})
        sortBy(session, CellList(static_cast<uint32_t>(key)));
    sortBy(session, byDate);
    EXPECT_EQ(rows(session), "a0 a3 a6 a9 b2 b5 b8 b11 a1 a4 a7 a10 b0 b3 b6 b9 a2 a5 a8 a11 b1 b4 b7 b10 ");
    const auto restart = [&](const std::string& name) {
        const WideString path = W(m_folder + "/" + name);
        EXPECT_TRUE(WriteSettingsFile(path, *m_tabs, *m_tabUi));
        auto tabs = std::make_unique<GameTabCollection>(*m_files);
        HeadlessUserInterface ui(*tabs);
        EXPECT_TRUE(ReadSettingsFile(path, *tabs, ui));
        GamesTab& restored = *tabs->Tab(tabs->TabCount() - 1);
        restored.LoadFiles(nullptr);
        sortBy(restored, byDate);
        return rows(restored);
    };
    EXPECT_EQ(restart("Settings.xml"), rows(session));

    ASSERT_TRUE(session.Files().MoveFile(secondIndex, 0));
    for (int key : {int(Prop::GN), int(Prop::PB)})
        sortBy(session, CellList(static_cast<uint32_t>(key)));
    sortBy(session, byDate);
    EXPECT_EQ(rows(session), "b2 b5 b8 b11 a0 a3 a6 a9 b0 b3 b6 b9 a1 a4 a7 a10 b1 b4 b7 b10 a2 a5 a8 a11 ");
    EXPECT_EQ(restart("Settings2.xml"), rows(session));
}

TEST_F(GamesTabTest, TabAttributesOutOfRangeGetTheirDefaults)
{
    WideString path = W(m_folder + "/odd.xml");
    std::ofstream(U8(path)) << "<?xml version=\"1.0\"?>\n<mivorel><tabs active=\"1\">"
                              "<tab type=\"games\" match=\"9\" markup=\"12\"/><tab type=\"nonsense\"><x/></tab>"
                              "<tab type=\"library\" color=\"bad\"/>"
                              "<tab type=\"tourney\"><tourney games=\"2\" time=\"5000\"/></tab>"
                              "<tab type=\"tourney\"><tourney games=\"2\" time=\"-2\"/></tab></tabs></mivorel>\n";
    ASSERT_TRUE(ReadSettingsFile(path, *m_tabs, *m_tabUi));
    ASSERT_EQ(m_tabs->TabCount(), 4);
    // A time factor outside the tourney dialog's range is brought into it.
    EXPECT_EQ(static_cast<TourneyGamesTab*>(m_tabs->Tab(2))->settings.timeFactor, 100.0);
    EXPECT_EQ(static_cast<TourneyGamesTab*>(m_tabs->Tab(3))->settings.timeFactor, 0.01);
    EXPECT_EQ(m_tabs->Tab(0)->matchArea, 2);
    EXPECT_EQ(m_tabs->Tab(0)->markup, 4);
    EXPECT_EQ(m_tabs->Tab(1)->GetColor(), 0xCDF4E4u);
    EXPECT_EQ(m_tabs->Tab(1)->NamedFilterCount(), 6);
}

namespace {

// Three tabs, the second holding two files; damage goes in on line 4 or 5.
std::string SettingsWithThreeTabs(const std::string& secondTab)
{
    return "<?xml version=\"1.0\"?>\n<mivorel><tabs active=\"0\">\n"
           "<tab type=\"games\" name=\"first\"><file>one.sgf</file></tab>\n" +
           secondTab +
           "\n<tab type=\"games\" name=\"third\"><file>three.sgf</file></tab>\n"
           "</tabs></mivorel>\n";
}

std::vector<std::string> TabNames(GameTabCollection& tabs)
{
    std::vector<std::string> names;
    for (int i = 0; i < tabs.TabCount(); ++i)
        names.push_back(U8(tabs.Tab(i)->GetName()));
    return names;
}

// The messages waiting for the user, as "level: text".
std::vector<std::string> TakeMessages()
{
    std::vector<std::string> messages;
    while (auto record = TakePendingError())
        messages.push_back(std::to_string(record->level) + ": " + U8(record->text));
    return messages;
}

} // namespace

// One stray ampersand costs the tab it stands in from there on, never the tabs after it: the
// damaged file is set aside, the user hears once where it is damaged, in words, and the tabs
// saved at exit go into a new file while the copy keeps what did not read.
TEST_F(GamesTabTest, ADamagedSettingsFileKeepsEveryTabThatReadsAndIsSetAside)
{
    struct Case
    {
        const char* name;
        std::string secondTab;
        std::vector<std::string> tabs;
        std::vector<int> files; // read of each tab
        const char* line;
    } cases[] = {
        {"in a tab's name", "<tab type=\"games\" name=\"fish & chips\">\n<file>a.sgf</file></tab>", {"first", "third"}, {1, 1},
         "line 4"},
        {"in a file name", "<tab type=\"games\" name=\"second\"><file>a.sgf</file>\n<file>b & c.sgf</file></tab>",
         {"first", "second", "third"}, {1, 1, 1}, "line 5"},
        {"in a pane", "<tab type=\"games\" name=\"second\"><file>a.sgf</file><pane type=\"games\" sort=\"&\">\n"
                      "<filter/></pane><file>b.sgf</file></tab>",
         {"first", "second", "third"}, {1, 1, 1}, "line 4"},
        {"in the tab's own text", "<tab type=\"games\" name=\"second\">\nR&D</tab>", {"first", "second", "third"},
         {1, 0, 1}, "line 5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TakeMessages();
        const std::string folder = m_folder + "/" + std::to_string(&c - cases);
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/Settings.xml";
        const std::string damaged = SettingsWithThreeTabs(c.secondTab);
        std::ofstream(file, std::ios::binary) << damaged;

        GameTabCollection tabs(*m_files);
        HeadlessUserInterface ui(tabs);
        EXPECT_FALSE(ReadSettingsFile(W(file), tabs, ui));
        ASSERT_EQ(TabNames(tabs), c.tabs);
        std::vector<int> files;
        for (int i = 0; i < tabs.TabCount(); ++i)
            files.push_back(tabs.Tab(i)->Files().Count());
        EXPECT_EQ(files, c.files);

        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(messages.size(), 1u) << "told once, as an error and not as a failure of the program";
        const std::string& message = messages[0];
        EXPECT_EQ(message.rfind(std::to_string(PendingError::Error) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(std::string("damaged at ") + c.line + ":\n" + file + "\n"), std::string::npos) << message;
        EXPECT_NE(message.find("set aside as:\n" + file + ".damaged"), std::string::npos) << message;
        EXPECT_EQ(message.find(".cpp"), std::string::npos) << message;

        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadFile(W(file + ".damaged")), damaged);
        ASSERT_TRUE(WriteSettingsFile(W(file), tabs, ui));
        EXPECT_NE(ReadFile(W(file)).find("three.sgf"), std::string::npos);
        EXPECT_EQ(ReadFile(W(file + ".damaged")), damaged) << "the copy stays";
    }
}

// Where the damaged file cannot be set aside it stays as it is: the tabs that read are shown,
// the user hears why, and the exit does not save the tabs over it.
TEST_F(GamesTabTest, ADamagedSettingsFileThatCannotBeSetAsideIsNotWrittenOver)
{
    const std::string file = m_folder + "/Settings.xml";
    const std::string damaged = SettingsWithThreeTabs("<tab type=\"games\" name=\"fish & chips\"></tab>");
    std::ofstream(file, std::ios::binary) << damaged;
    // Every name a copy could take is a folder already.
    for (const char* suffix : {".damaged", ".damaged-2", ".damaged-3", ".damaged-4", ".damaged-5"})
        std::filesystem::create_directories(file + suffix + "/inside");
    TakeMessages();

    EXPECT_FALSE(ReadSettingsFile(W(file), *m_tabs, *m_tabUi));
    EXPECT_EQ(TabNames(*m_tabs), (std::vector<std::string>{"first", "third"}));
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("damaged at line 4:\n" + file + "\n"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("could not be set aside ("), std::string::npos) << messages[0];

    EXPECT_TRUE(WriteSettingsFile(W(file), *m_tabs, *m_tabUi));
    EXPECT_EQ(ReadFile(W(file)), damaged);
}

TEST_F(GamesTabTest, SwitchingRemembersNodesAndTemporaryTabsStayUnremembered)
{
    int a = Add(TabKind::Games);
    int b = Add(TabKind::Games, "", true);
    m_tabs->Tab(a)->Files().OpenFile(WriteFile("a.sgf", "(;SZ[9];B[aa];W[bb])"), true, nullptr, true);
    m_tabs->Tab(b)->Files().OpenFile(WriteFile("b.sgf", "(;SZ[9];B[cc])"), true, nullptr, true);
    ASSERT_TRUE(m_tabUi->SwitchGamesTab(a));
    Node second = Node::FromPathText(m_tabs->Tab(a)->Files().FileAt(0)->games[0], W("0+2"));
    m_tabUi->Record().GoToNode(second, false, 0);
    ASSERT_TRUE(m_tabUi->SwitchGamesTab(b));
    EXPECT_EQ(m_tabs->ActiveTab(), a) << "a temporary tab is never the remembered one";
    EXPECT_EQ(m_tabs->CurrentTab(), b);
    ASSERT_TRUE(m_tabUi->SwitchGamesTab(a));
    EXPECT_EQ(m_tabUi->Record().GetCurrentNode(), second);
}

// A server that answers as told and records how it was opened.
class FakeServer : public ServerLink
{
public:
    bool connected = false;
    bool opens = true;
    int availability = 0;
    std::vector<std::string> log;
    bool IsConnected() const override { return connected; }
    int GetAvailability() const override { return availability; }
    bool SendAvailability(int kind) override
    {
        availability = kind;
        return true;
    }
    void Disconnect() override { connected = false; }
    bool Connect(const WideString& host, const WideString& port, const WideString& user,
                 const WideString&, const WideString& encoding) override
    {
        log.push_back(U8(host) + ":" + U8(port) + " " + U8(user) + " " + U8(encoding));
        connected = opens;
        return opens;
    }
};

// Makes a FakeServer per request, or none when told so.
class ServerUserInterface : public HeadlessUserInterface
{
public:
    explicit ServerUserInterface(GamesTabs& tabs) : HeadlessUserInterface(tabs) {}
    ServerLink* CreateServerConnection(int serverEntry) override
    {
        entries.push_back(serverEntry);
        if (!makes)
            return nullptr;
        last = new FakeServer;
        return last;
    }
    std::vector<int> entries;
    bool makes = true;
    FakeServer* last = nullptr;
};

class ServerTabTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_ui = std::make_unique<ServerUserInterface>(*m_tabs);
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_ui.get(), WideString(), false));
        m_tabs->AddTab(m_tabs->CreateTab(TabKind::Server, m_ui.get(), WideString(), false));
    }
    void TearDown() override
    {
        Server().Games().Games().Clear();
        for (Node root : m_roots)
            root.DeleteTree();
        m_ui.reset();
        m_tabs.reset();
        LibraryTest::TearDown();
    }
    ServerGamesTab& Server() { return static_cast<ServerGamesTab&>(*m_tabs->Tab(1)); }
    // Lists a game named name (no GN when null) in the server tab; returns its index.
    int List(const char* name)
    {
        Node root = Node::NewRoot();
        if (name)
            root.SetTextProp(Prop::GN, W(name));
        m_roots.push_back(root);
        Server().Games().Games().AddGame(root);
        return Server().Games().Games().Count() - 1;
    }
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<ServerUserInterface> m_ui;
    std::vector<Node> m_roots;
};

TEST_F(ServerTabTest, ConnectOpensTheTabsEntryThroughOneConnection)
{
    // No entry: nothing is made.
    Server().serverEntry = 3;
    EXPECT_FALSE(Server().Connect());
    EXPECT_TRUE(m_ui->entries.empty());
    EXPECT_EQ(m_tabs->GetServerLink(), nullptr);

    SetServerEntry(3, W("Home"), W("go.example.org"), W("6969"), W("guest"), WideString(), W("UTF-8"),
                   W("GNU Go"), true);
    m_ui->makes = false;
    EXPECT_FALSE(Server().Connect());
    EXPECT_EQ(m_ui->entries, std::vector<int>{3});

    m_ui->makes = true;
    m_ui->last = nullptr;
    EXPECT_TRUE(Server().Connect());
    FakeServer* server = m_ui->last;
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->log, std::vector<std::string>{"go.example.org:6969 guest UTF-8"});
    EXPECT_EQ(U8(Server().computerPlayer), "GNU Go");
    EXPECT_TRUE(Server().acceptsMatches);
    EXPECT_EQ(m_tabs->GetServerLink(), server);
    EXPECT_TRUE(m_ui->IsConnected());

    // Connecting again, through the user interface, reuses the connection.
    server->Disconnect();
    EXPECT_TRUE(m_ui->SetConnected(true));
    EXPECT_EQ(m_ui->entries.size(), 2u);
    EXPECT_EQ(server->log.size(), 2u);
    EXPECT_TRUE(server->connected);
}

TEST_F(ServerTabTest, WhileConnectedTheServersOwnGamesDoNotOpenFromTheList)
{
    struct Case
    {
        const char* name;
        int number;
    };
    const Case cases[] = {{"123", 123}, {" 45 Final", 45}, {"0", -1}, {"Kisei", -1}, {nullptr, -1}};
    std::vector<int> indexes;
    for (const Case& c : cases)
    {
        indexes.push_back(List(c.name));
        EXPECT_EQ(GetServerGameNumber(m_roots.back()), c.number) << (c.name ? c.name : "no GN");
    }
    EXPECT_EQ(GetServerGameNumber(Node()), -1);

    // Not connected: every game opens.
    for (int index : indexes)
        EXPECT_TRUE(Server().CanOpenGame(index));

    SetServerEntry(0, W("Home"), W("go.example.org"), W("6969"), W("guest"), WideString(), W("UTF-8"),
                   WideString(), false);
    ASSERT_TRUE(Server().Connect());
    for (size_t i = 0; i < indexes.size(); ++i)
        EXPECT_EQ(Server().CanOpenGame(indexes[i]), cases[i].number < 0) << i;
    EXPECT_TRUE(Server().CanOpenGame(-1));
    // A plain games tab opens a game whatever its name.
    EXPECT_TRUE(m_tabs->Tab(0)->CanOpenGame(0));
}

TEST(TourneySettingsTest, OpeningsAndTimesFollowTheGamesStarted)
{
    StartRecordModules();
    std::string folder = std::filesystem::temp_directory_path() / ("mivorel-tourney-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string file = folder + "/openings.sgf";
    std::ofstream(file) << "(;SZ[19]GN[1])(;SZ[13]GN[2])(;SZ[9]GN[3]TM[2700])";
    TourneySettings settings(8, 0.5, W("Mivorel"), W("GNU Go"), W(file), WideString(), true, 0);
    std::string order;
    std::vector<int> seconds;
    for (int started = 0; started < 8; ++started)
    {
        settings.started = started;
        order += GameName(settings.CurrentOpening());
        seconds.push_back(settings.SecondsPerGame());
    }
    EXPECT_EQ(order, "11223311");
    EXPECT_EQ(seconds[2], 900) << "13 x 13 without TM, factor 0.5";
    settings.swapColors = false;
    settings.started = 4;
    EXPECT_EQ(GameName(settings.CurrentOpening()), "2");
    settings.started = 2;
    settings.timeFactor = 2;
    EXPECT_EQ(settings.SecondsPerGame(), 5400) << "TM of 45 minutes, factor 2";
    EXPECT_EQ(settings.GetGameSettings().size, 9);
    TourneySettings copy = settings;
    EXPECT_EQ(copy.OpeningGames().size(), 3u);
    EXPECT_NE(copy.OpeningGames()[0], settings.OpeningGames()[0]);
    TourneySettings none(8, 0.5, W("a"), W("b"), WideString(), WideString(), false, 0);
    EXPECT_EQ(none.SecondsPerGame(), 1800);
    std::filesystem::remove_all(folder);
}

TEST_F(GamesTabTest, ScriptsGiveTheSameGamesWithTheRealTabs)
{
    const std::string sgf = "(;SZ[9];B[cc];W[gg](;B[cg];W[gc];B[ee])(;B[gc];W[cg]))";
    std::vector<CommandMaker> steps = {
        Step<GoInDirectionCmd>(Direction::EndOfLine),
        Step<DeleteMoveCmd>(),
        Step<GoInDirectionCmd>(Direction::Start),
        Step<GoInDirectionCmd>(Direction::NextPreorder),
        Step<SwitchTabCmd>(1),
        Step<SwitchTabCmd>(0),
        Step<GoInDirectionCmd>(Direction::EndOfMainLine),
    };
    HeadlessGamesTabs headlessTabs;
    headlessTabs.AddTab(TabKind::Library, WideString());
    HeadlessUserInterface headless(&headlessTabs);
    ScriptResult expected = RunScriptOn(headless, sgf, steps);

    Add(TabKind::Games);
    Add(TabKind::Library);
    ScriptResult result = RunScriptOn(*m_tabUi, sgf, steps);
    EXPECT_EQ(result.performed, expected.performed);
    EXPECT_EQ(result.sgf, expected.sgf);
    EXPECT_FALSE(result.sgf.empty());
}

// The server commands on the server tab: connecting and disconnecting, the availability, the
// input line's mode and chat partner, who can be asked for a game, and the server entry.
TEST_F(ServerTabTest, ServerCommandsConnectSetTheInputModeAndChangeTheEntry)
{
    SetServerEntry(2, W("Home"), W("go.example.org"), W("6969"), W("me"), WideString(), W("UTF-8"), WideString(),
                   false);
    SetServerEntry(5, W("Other"), W("other.example.org"), W("7777"), W("me"), WideString(), W("UTF-8"),
                   WideString(), false);
    Server().serverEntry = 2;
    ASSERT_TRUE(m_tabs->SwitchTab(*m_ui, 1, m_ui->Record()));

    ConnectIGSCmd connect(m_ui.get());
    EXPECT_FALSE(m_ui->IsChecked(connect));
    ASSERT_TRUE(m_ui->Perform(connect));
    FakeServer* first = m_ui->last;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(m_ui->IsChecked(connect));

    IGSAvailabilityCmd looking(m_ui.get(), 2);
    IGSAvailabilityCmd open(m_ui.get(), 3);
    EXPECT_TRUE(m_ui->Perform(looking));
    EXPECT_TRUE(m_ui->IsChecked(looking));
    EXPECT_FALSE(m_ui->IsChecked(open));

    // Guest accounts, spelled in lower case by the server, cannot be asked for a game.
    for (const auto& [name, enabled] : std::vector<std::pair<const char*, bool>>{
             {"guest12", false}, {"Guest12", true}, {"", false}, {"honinbo", true}}) {
        MatchPlayerCmd match(m_ui.get(), W(name));
        EXPECT_EQ(m_ui->IsEnabled(match), enabled) << name;
    }

    // Chat sets the mode and partner without moving the focus; the mode command moves it.
    ChatPlayerCmd chat(m_ui.get(), W("honinbo"));
    ASSERT_TRUE(m_ui->Perform(chat));
    EXPECT_EQ(Server().inputMode, 1);
    EXPECT_EQ(U8(Server().chatPartner), "honinbo");
    EXPECT_TRUE(m_ui->IsChecked(chat));
    EXPECT_TRUE(m_ui->FocusedPanes().empty());
    IGSInputModeCmd command(m_ui.get(), 3);
    ASSERT_TRUE(m_ui->Perform(command));
    EXPECT_EQ(Server().inputMode, 3);
    EXPECT_EQ(m_ui->FocusedPanes(), std::vector<int>{PaneId::Input});
    EXPECT_TRUE(m_ui->IsChecked(command));
    IGSInputModeCmd kibitz(m_ui.get(), 2);
    EXPECT_FALSE(m_ui->IsEnabled(kibitz)) << "no game to kibitz in";

    // Another entry while connected: No keeps entry and connection; Yes moves and reconnects.
    GoServerDefaultCmd other(m_ui.get(), 5, true);
    m_ui->QueueAnswer(MsgBox::No);
    EXPECT_FALSE(m_ui->Perform(other));
    EXPECT_EQ(Server().serverEntry, 2);
    EXPECT_TRUE(first->connected);
    m_ui->QueueAnswer(MsgBox::Yes);
    EXPECT_TRUE(m_ui->Perform(other));
    EXPECT_EQ(Server().serverEntry, 5);
    EXPECT_TRUE(m_ui->IsChecked(other));
    EXPECT_TRUE(m_ui->IsConnected());
    ASSERT_EQ(m_ui->Messages().size(), 2u);
    EXPECT_EQ(m_ui->Messages()[0].id, 568);
    // The checked entry while connected: Yes disconnects, and nothing connects again.
    m_ui->QueueAnswer(MsgBox::Yes);
    EXPECT_TRUE(m_ui->Perform(other));
    EXPECT_FALSE(m_ui->IsConnected());
    EXPECT_EQ(Server().serverEntry, 5);

    // Off the server tab the tab's commands do nothing.
    ASSERT_TRUE(m_tabs->SwitchTab(*m_ui, 0, m_ui->Record()));
    EXPECT_FALSE(m_ui->Perform(chat));
    EXPECT_FALSE(m_ui->IsEnabled(other));
}
