// Joseki matching in the real window: a folder of GNU Go games and symmetric copies of them
// opened in the library tab, Ctrl+J at the fourth move of one game, and what the user then
// sees: the board's caption and follow-up letters, the matching tab's rows with their players
// and move numbers, the players pane's counts, and a click on a row opening the game at the
// matched position. The expected figures are counted by the test from the games it wrote.

#include "app/CommandIds.h"
#include "app/HandlerDialogs.h"
#include "app/window/MainFrame.h"
#include "commands/NavigationCommands.h"
#include "board/Point.h"
#include "display/RecordView.h"
#include "display/ViewData.h"
#include "display/window/BoardPane.h"
#include "display/window/FileAndPlayerPanes.h"
#include "display/window/GamesListPane.h"
#include "display/window/PaneText.h"
#include "foundation/Options.h"
#include "library/FusekiAnnotator.h"
#include "library/GamesTab.h"
#include "records/GameRecord.h"
#include "records/Property.h"
#include "PointerWindow.h"
#include "ProgramRun.h"
#include "RealInputLock.h"
#include "WindowTestSupport.h"

#include <gtk/gtk.h>
#include <wx/generic/msgdlgg.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// One game of the fixture: its header and its moves as (column, row) from 0, Black first.
struct FixtureGame
{
    std::string name;
    std::string black;
    std::string white;
    std::string header;
    std::vector<std::pair<int, int>> moves;
};

std::vector<FixtureGame> ReadFixtureGames()
{
    std::ifstream in(std::string(MIVOREL_TEST_DATA) + "/library-games.sgf");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<FixtureGame> games;
    const std::regex gameStart(R"(\(;GM)");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), gameStart); it != std::sregex_iterator(); ++it) {
        const size_t start = static_cast<size_t>(it->position());
        const std::string game = all.substr(start, all.find(')', start) - start);
        FixtureGame g;
        std::smatch m;
        std::regex_search(game, m, std::regex(R"(GN\[([^\]]*)\])"));
        g.name = m[1];
        std::regex_search(game, m, std::regex(R"(PB\[([^\]]*)\])"));
        g.black = m[1];
        std::regex_search(game, m, std::regex(R"(PW\[([^\]]*)\])"));
        g.white = m[1];
        g.header = game.substr(1, game.find(";B[") - 1);
        const std::regex move(R"(;[BW]\[([a-s])([a-s])\])");
        for (auto mv = std::sregex_iterator(game.begin(), game.end(), move); mv != std::sregex_iterator(); ++mv)
            g.moves.push_back({(*mv)[1].str()[0] - 'a', (*mv)[2].str()[0] - 'a'});
        games.push_back(g);
    }
    return games;
}

// The eight symmetries of the 19 x 19 board on (column, row) from 0.
std::pair<int, int> Transform(int symmetry, std::pair<int, int> point)
{
    auto [x, y] = point;
    if (symmetry & 1)
        x = 18 - x;
    if (symmetry & 2)
        y = 18 - y;
    if (symmetry & 4)
        std::swap(x, y);
    return {x, y};
}

std::string SgfText(const std::string& header, const std::vector<std::pair<int, int>>& moves)
{
    std::string sgf = "(" + header;
    for (size_t i = 0; i < moves.size(); ++i)
        sgf += std::string(i % 2 ? ";W[" : ";B[") + char('a' + moves[i].first) + char('a' + moves[i].second) + "]";
    return sgf + ")\n";
}

int BoardPoint(std::pair<int, int> p)
{
    return MakePoint(p.first + 1, p.second + 1);
}

// Each game once as the fixture has it and once turned by a symmetry, under another name.
struct LibraryGame
{
    std::string name;
    std::string black;
    std::string white;
    std::vector<std::pair<int, int>> moves;
};

// One matched position as the test counts it: the game, the moves played before it and the
// continuation in the searched position's frame (0 when the next move lies outside the area).
struct ExpectedMatch
{
    const LibraryGame* game;
    int moves;
    int continuation;
};

// The matches of the searched position in the games: for every symmetry, the first position
// (Black to move, as in the searched one) whose area holds exactly the searched stones; the
// symmetries that first match at the same position make one match.
std::vector<ExpectedMatch> CountMatches(const std::vector<LibraryGame>& games, const PointSet& area,
                                       const std::map<int, int>& searched)
{
    std::vector<ExpectedMatch> matches;
    for (const LibraryGame& game : games) {
        std::map<int, std::vector<int>> firstMatch;  // moves before the match -> symmetries
        for (int symmetry = 0; symmetry < 8; ++symmetry) {
            std::map<int, int> board;  // board point -> colour
            for (size_t n = 0; n < game.moves.size(); n += 1) {
                if (n % 2 == 0) {
                    bool same = true;
                    for (PointSetIterator it(area); it.NotDone() && same; ++it) {
                        const std::pair<int, int> at = Transform(symmetry, {PointColumn(*it) - 1, PointRow(*it) - 1});
                        const auto stone = board.find(BoardPoint(at));
                        const auto wanted = searched.find(*it);
                        same = (stone == board.end() ? 0 : stone->second) == (wanted == searched.end() ? 0 : wanted->second);
                    }
                    if (same) {
                        firstMatch[static_cast<int>(n)].push_back(symmetry);
                        break;
                    }
                }
                board[BoardPoint(game.moves[n])] = n % 2 == 0 ? BLACK : WHITE;
            }
        }
        for (const auto& [moves, symmetries] : firstMatch) {
            int continuation = 0;
            for (int symmetry : symmetries) {
                // The inverse of each of these symmetries is itself, but for the swap of the
                // axes, which comes last: undo it first.
                auto next = game.moves[static_cast<size_t>(moves)];
                if (symmetry & 4)
                    std::swap(next.first, next.second);
                next = Transform(symmetry & 3, next);
                if (area.Contains(BoardPoint(next)))
                    continuation = BoardPoint(next);
            }
            matches.push_back({&game, moves, continuation});
        }
    }
    return matches;
}

std::string Utf8(const WideString& text)
{
    return PaneText(text).utf8_string();
}

class LibraryMatchingInputTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetOption(Opt::LibSwapColorJoseki, 0);
        SetOption(Opt::LibSwapColorFuseki, 0);
        SetOption(Opt::LibMinRank, 0);
        SetOption(Opt::LibFollowUpMoves, 0);
        // The statistics' caption shows below the board, and the context of the matched games
        // as shades around the area.
        SetOption(Opt::ShowCaption, 1);
        SetOption(Opt::LibShowContext, 1);
        WriteLibrary();
        m_frame = new MainFrame(wxRect(0, 0, 1100, 800), false);
        m_frame->SetModalRunner([this](wxDialog& dialog) {
            if (auto* box = dynamic_cast<wxGenericMessageDialog*>(&dialog))
                m_messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            return static_cast<int>(wxID_OK);
        });
        m_frame->Show();
        Settle();
    }

    void WriteLibrary()
    {
        m_folder = m_xdg.Root() + "/library";
        std::filesystem::create_directories(m_folder);
        int index = 0;
        for (const FixtureGame& g : ReadFixtureGames()) {
            ++index;
            m_games.push_back({g.name, g.black, g.white, g.moves});
            std::ofstream(m_folder + "/game" + std::to_string(index) + ".sgf") << SgfText(g.header, g.moves);
            // The copy: one of the seven other symmetries, under another name.
            const int symmetry = 1 + index % 7;
            LibraryGame copy{g.name + " turned", g.black, g.white, {}};
            for (auto move : g.moves)
                copy.moves.push_back(Transform(symmetry, move));
            const std::string header = std::regex_replace(g.header, std::regex(R"(GN\[[^\]]*\])"), "GN[" + copy.name + "]");
            std::ofstream(m_folder + "/copy" + std::to_string(index) + ".sgf") << SgfText(header, copy.moves);
            m_games.push_back(copy);
        }
        ASSERT_GE(m_games.size(), 20u);
    }

    // The library tab opens the folder as the user does it: Open Folder in that tab.
    void OpenLibrary()
    {
        UserInterface& ui = m_frame->Ui();
        const int library = ui.Tabs()->FindTabOfKind(TabKind::Library);
        ASSERT_GE(library, 0);
        ASSERT_TRUE(ui.SwitchGamesTab(library));
        Settle();
        RunOpenFolder(m_folder);
        Settle();
        ASSERT_EQ(ui.GetCurrentTabGames()->Count(), static_cast<int>(m_games.size()));
    }

    // The row of the named game in the games list; -1 when it is not there.
    int RowOf(const std::string& name)
    {
        GamesArray& games = *m_frame->Ui().GetCurrentTabGames();
        for (int row = 0; row < games.ShownCount(); ++row) {
            WideString gn;
            games.At(row).Root().GetRootFieldText(Prop::GN, gn);
            if (Utf8(gn) == name)
                return row;
        }
        return -1;
    }

    // Joseki Matching at the fourth move of the first game, as Ctrl+J does it.
    void MatchAtTheFourthMove()
    {
        UserInterface& ui = m_frame->Ui();
        const int first = RowOf("Game 1");
        ASSERT_GE(first, 0);
        GoToGameCmd open(&ui, ui.GetCurrentTabGames(), first, false, true);
        ASSERT_TRUE(ui.Perform(open));
        Node fourth = ui.GetCurrentGame().Root();
        for (int i = 0; i < 4; ++i)
            fourth = fourth.FirstChild();
        GoToNodeCmd go(&ui, fourth);
        ASSERT_TRUE(ui.Perform(go));
        Settle();
        ASSERT_TRUE(m_frame->RunCommand(CommandId::JosekiMatchingCornerArea, true)) << "Ctrl+J";
        Settle();
    }

    bool Click(wxWindow& window, const wxPoint& client)
    {
        const wxPoint screen = window.ClientToScreen(client);
        for (int attempt = 0; attempt < 50; ++attempt) {
            m_frame->Raise();
            m_input.MouseMove(screen);
            Settle();
            if (FocusTopWindowAtPointer(m_frame->GetTitle().utf8_string())) {
                m_input.MouseClick();
                Settle();
                return true;
            }
            wxMilliSleep(20);
        }
        return false;
    }

    std::string m_folder;
    std::vector<LibraryGame> m_games;
    std::vector<std::string> m_messages;
    wxUIActionSimulator m_input;
};

TEST_F(LibraryMatchingInputTest, JosekiMatchingShowsTheStatisticsListsTheGamesAndOpensAMatch)
{
    OpenLibrary();
    UserInterface& ui = m_frame->Ui();
    GameRecord& record = ui.Record();

    // The fourth move of the first game: White's approach to Black's upper right stone.
    const int first = RowOf("Game 1");
    ASSERT_GE(first, 0);
    GoToGameCmd open(&ui, ui.GetCurrentTabGames(), first, false, true);
    ASSERT_TRUE(ui.Perform(open));
    Node fourth = ui.GetCurrentGame().Root();
    for (int i = 0; i < 4; ++i)
        fourth = fourth.FirstChild();
    GoToNodeCmd go(&ui, fourth);
    ASSERT_TRUE(ui.Perform(go));
    Settle();

    ASSERT_TRUE(m_frame->RunCommand(CommandId::JosekiMatchingCornerArea, true)) << "Ctrl+J";
    Settle();
    auto* overlay = dynamic_cast<FusekiAnnotator*>(record.GetLibraryOverlay());
    ASSERT_NE(overlay, nullptr);
    const PointSet area = overlay->LastPattern().ConstrainedPoints();
    ASSERT_TRUE(area.NotEmpty());
    ASSERT_FALSE(area == PointSet::AllPoints(19)) << "a corner area, not the whole board";

    // The test's own count from the games it wrote.
    std::map<int, int> searched;
    const LibraryGame& game1 = m_games.front();
    for (int n = 0; n < 4; ++n)
        searched[BoardPoint(game1.moves[static_cast<size_t>(n)])] = n % 2 == 0 ? BLACK : WHITE;
    const std::vector<ExpectedMatch> expected = CountMatches(m_games, area, searched);
    ASSERT_GE(expected.size(), 4u) << "the position occurs in several games";
    std::map<int, int> perPoint;
    for (const ExpectedMatch& match : expected)
        if (match.continuation)
            ++perPoint[match.continuation];
    ASSERT_GE(perPoint.size(), 2u);

    // The board: the caption counts the positions, each follow-up point has its letter and text.
    const RecordDisplayData& shown = record.DisplayData();
    const std::string caption = Utf8(shown.caption);
    EXPECT_NE(caption.find("Matches " + std::to_string(expected.size()) + " positions: "), std::string::npos) << caption;
    std::set<char> letters;
    for (const auto& [point, count] : perPoint) {
        const std::string label = Utf8(shown.labels[point]);
        EXPECT_TRUE(letters.insert(label.size() > 1 ? label[1] : ' ').second) << "a letter of its own: " << label;
        ASSERT_GE(label.size(), 4u) << "no label at " << point;
        EXPECT_TRUE(label[0] == '`' || label[0] == '-') << label;
        EXPECT_TRUE(label[1] >= 'A' && label[1] <= 'Z') << label;
        if (count >= 2)
            EXPECT_NE(label.find(": " + std::to_string(count) + " games "), std::string::npos) << label;
        else
            EXPECT_NE(label.find(" vs. "), std::string::npos) << label;
    }

    // The context values: per point the share of matched games with Black's nearest context
    // stone there less White's, shaded on the board.
    const LibraryMatcher& matcher = overlay->Matcher();
    ViewData onBoard(19);
    LoadRecordDisplay(onBoard, shown);
    int contextPoints = 0;
    for (int p = 1; p < POINT_ARRAY_SIZE; ++p) {
        if (!IsOnBoardOfSize(p, 19))
            continue;
        const int value = matcher.contextBlack[static_cast<size_t>(p)] * 100 / matcher.matchCount -
                          matcher.contextWhite[static_cast<size_t>(p)] * 100 / matcher.matchCount;
        EXPECT_EQ(shown.values[p], value) << p;
        EXPECT_EQ(onBoard.GetPointValue(p), value) << p;
        if (value != 0) {
            ++contextPoints;
            EXPECT_FALSE(area.Contains(p)) << "context lies outside the searched area";
        }
    }
    EXPECT_GT(contextPoints, 0);
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "library-matching-statistics.png").string()));

    // The "?" of the pattern band follows a game that went elsewhere to its move back in the
    // area: the board's letters change; a second press shows them as before.
    std::vector<std::string> before;
    for (const WideString& label : shown.labels)
        before.push_back(Utf8(label));
    auto labelsNow = [&] {
        std::vector<std::string> now;
        for (const WideString& label : record.DisplayData().labels)
            now.push_back(Utf8(label));
        return now;
    };
    ASSERT_TRUE(m_frame->RunCommand(CommandId::TenukiPercentage, false));
    Settle();
    EXPECT_EQ(GetOption(Opt::LibFollowUpMoves), 1);
    EXPECT_NE(labelsNow(), before) << "the follow-ups are counted again";
    ASSERT_TRUE(m_frame->RunCommand(CommandId::TenukiPercentage, false));
    Settle();
    EXPECT_EQ(labelsNow(), before);

    // The matching tab: one row per match, players and move filled; the players pane counts
    // each player's rows.
    const int matching = ui.Tabs()->FindTabOfKind(TabKind::Matching);
    ASSERT_TRUE(ui.SwitchGamesTab(matching));
    Settle();
    GamesListPane& list = *m_frame->GamesList();
    list.Columns().FromText(PaneWide(",GN,120;,_$,80;,_~,80;,_@,50;,_^,50;"));
    Settle();
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(expected.size()));
    // Rows and matches as (game, moves before the match), in any order.
    std::multiset<std::pair<std::string, int>> listed, counted;
    std::map<std::string, const LibraryGame*> byName;
    for (const LibraryGame& game : m_games)
        byName[game.name] = &game;
    std::map<std::string, int> rowsOfPlayer;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const std::string name = list.CellText(row, 0).utf8_string();
        ASSERT_TRUE(byName.count(name)) << name;
        const LibraryGame& game = *byName[name];
        EXPECT_EQ(list.CellText(row, 1).utf8_string(), game.black) << name;
        EXPECT_EQ(list.CellText(row, 2).utf8_string(), game.white) << name;
        listed.insert({name, std::stoi(list.CellText(row, 3).utf8_string())});
        ++rowsOfPlayer[game.black];
        ++rowsOfPlayer[game.white];
    }
    for (const ExpectedMatch& match : expected)
        counted.insert({match.game->name, match.moves});
    EXPECT_TRUE(listed == counted) << "the rows are the matches, each once";
    PlayersListPane& players = *m_frame->PlayersList();
    const PlayerArray& playerArray = *players.Model().Observed();
    ASSERT_EQ(playerArray.Shown(), static_cast<int>(rowsOfPlayer.size()));
    for (int row = 0; row < playerArray.Shown(); ++row)
        EXPECT_EQ(playerArray.Record(row).games, rowsOfPlayer[Utf8(playerArray.NameAt(row))])
            << Utf8(playerArray.NameAt(row));

    // A click on a row opens that game at the matched position.
    RealInputLock input;
    const int target = std::min(2, list.GetItemCount() - 1);
    list.EnsureVisible(target);
    Settle();
    const std::string targetName = list.CellText(target, 0).utf8_string();
    const int targetMoves = std::stoi(list.CellText(target, 3).utf8_string());
    wxRect rect;
    list.GetItemRect(target, rect);
    ASSERT_TRUE(Click(list, wxPoint(rect.x + 20, rect.y + rect.height / 2)));
    ASSERT_TRUE(WaitFor([&] {
        Node current = ui.GetCurrentGame();
        WideString gn;
        return current && current.Root().GetRootFieldText(Prop::GN, gn) && Utf8(gn) == targetName;
    })) << targetName;
    Node current = ui.GetCurrentGame();
    int depth = 0;
    for (Node n = current; n.Parent(); n = n.Parent())
        ++depth;
    EXPECT_EQ(depth, targetMoves) << "the game opens at the matched position";

    // Back in the library tab at the searched position, the board shows the statistics.
    ASSERT_TRUE(ui.SwitchGamesTab(ui.Tabs()->FindTabOfKind(TabKind::Library)));
    ASSERT_TRUE(ui.Perform(go));
    Settle();
    EXPECT_NE(Utf8(record.DisplayData().caption).find("Matches "), std::string::npos);
    EXPECT_TRUE(Screenshot(*m_frame, (std::filesystem::path(MIVOREL_BINARY_DIR) / "library-matching.png").string()));
    EXPECT_TRUE(m_messages.empty());
}

} // namespace

namespace {

// The toolkit's tooltip window is of a type its headers do not declare.
bool IsTooltipWindow(GtkWidget* widget)
{
    return std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkTooltipWindow";
}

// The text of the toolkit's tooltip window while one is on screen, empty while none is. The
// window is GTK's own and wx does not hand it out: it is found among the toolkit's top-level
// windows.
std::string ShownTooltipText()
{
    // The tooltip window holds its label inside a box or two.
    std::function<std::string(GtkWidget*)> labelIn = [&](GtkWidget* widget) -> std::string {
        if (GTK_IS_LABEL(widget))
            return gtk_label_get_text(GTK_LABEL(widget));
        if (!GTK_IS_BOX(widget) && !IsTooltipWindow(widget))
            return {};
        std::string text;
        GList* inside = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* at = inside; at && text.empty(); at = at->next)
            text = labelIn(GTK_WIDGET(at->data));
        g_list_free(inside);
        return text;
    };
    std::string text;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* at = toplevels; at && text.empty(); at = at->next) {
        GtkWidget* window = GTK_WIDGET(at->data);
        if (IsTooltipWindow(window) && gtk_widget_get_mapped(window))
            text = labelIn(window);
    }
    g_list_free(toplevels);
    return text;
}

// The letters on the board carry the statistics of their follow-up move after the ':': a
// pointer resting on a letter shows them as the letter's tooltip, and moving off the board
// takes it away.
TEST_F(LibraryMatchingInputTest, RestingThePointerOnAFollowUpLetterShowsItsStatistics)
{
    OpenLibrary();
    MatchAtTheFourthMove();
    BoardPane& board = *m_frame->Board();
    int point = NO_MOVE;
    std::string label;
    for (int p = 1; p < POINT_ARRAY_SIZE && point == NO_MOVE; ++p) {
        label = Utf8(board.GetCachedLabel(p));
        if (label.find(" games ") != std::string::npos)
            point = p;
    }
    ASSERT_NE(point, NO_MOVE) << "a letter with its counts";
    const std::string expected = label.substr(1);
    ASSERT_EQ(expected.find(':'), 1u) << "the letter, then its statistics: " << label;

    PixelRect cell;
    ASSERT_TRUE(board.GetPointRect(point, cell));
    const wxPoint centre(cell.left + cell.Width() / 2, cell.top + cell.Height() / 2);
    RealInputLock input;
    bool atPointer = false;
    for (int attempt = 0; attempt < 50 && !atPointer; ++attempt) {
        m_frame->Raise();
        m_input.MouseMove(board.ClientToScreen(centre));
        Settle();
        atPointer = FocusTopWindowAtPointer(m_frame->GetTitle().utf8_string());
    }
    ASSERT_TRUE(atPointer);
    // A small move within the cell, as a resting hand makes, lets the toolkit see the pointer.
    m_input.MouseMove(board.ClientToScreen(centre + wxPoint(1, 1)));
    ASSERT_TRUE(WaitFor([&] { return Utf8(board.LabelToolTip()) == expected; })) << Utf8(board.LabelToolTip());
    ASSERT_NE(board.GetToolTip(), nullptr);
    EXPECT_EQ(board.GetToolTipText().utf8_string(), expected);
    // The toolkit shows its tooltip window after a pause, with the statistics in it; the
    // picture is of the screen around it.
    ASSERT_TRUE(WaitFor([&] { return ShownTooltipText() == expected; })) << ShownTooltipText();
    const wxPoint at = board.ClientToScreen(wxPoint(0, 0));
    const wxSize size = board.GetClientSize();
    const std::string shot = (std::filesystem::path(MIVOREL_BINARY_DIR) / "library-matching-tooltip.png").string();
    Output("import -silent -window root -crop " + std::to_string(size.x + 200) + "x" + std::to_string(size.y + 100) +
           "+" + std::to_string(at.x) + "+" + std::to_string(at.y) + " " + shot);
    EXPECT_TRUE(std::filesystem::exists(shot));

    // Off the board, no tooltip.
    m_input.MouseMove(m_frame->ClientToScreen(wxPoint(2, 2)));
    ASSERT_TRUE(WaitFor([&] { return board.LabelToolTip().IsEmpty(); }));
    EXPECT_EQ(board.GetToolTip(), nullptr);
    EXPECT_TRUE(TakeWxAssertions().empty());
}

}  // namespace
