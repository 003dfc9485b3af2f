// File groups, game groups, player lists and folder scanning on small fixture collections.
#include "LibraryTestSupport.h"

#include "commands/Command.h"
#include "foundation/Options.h"
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"
#include "GeneratedGames.h"
#include "library/DateCounter.h"
#include "foundation/TranslationGameInfo.h"
#include "library/PlayerArray.h"
#include "records/SgfWriter.h"

namespace {

// Tests file groups, game groups and player lists, mostly on small game files that the tests write
// themselves. A test usually writes a file and opens it in a group; the result is an index into
// m_files, which the groups share, while a row is the file's place in one group. FileAt and RowOf
// lead from one to the other, and mixing them up addresses the wrong file. The two player list
// tests need no files and fill a PlayerArray directly.
class CollectionTest : public LibraryTest
{
protected:
    // An unnamed game gives an empty string instead of being left out, so the length of the result
    // also checks how many games were read.
    std::vector<std::string> Names(const FileInfo& file)
    {
        std::vector<std::string> names;
        for (Node root : file.games)
            names.push_back(GameName(root));
        return names;
    }
    std::vector<std::string> Rows(FileGroup& group)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < group.Count(); ++row)
            rows.push_back(U8(group.FileAt(row)->GetFileName()));
        return rows;
    }
};

// Writes the notices of a file list down as text in the order they arrive, so that a test can
// compare their order as well as their contents.
class RowRecorder : public FileArrayObserver
{
public:
    std::vector<std::string> log;
    void OnFileChanged(int row) override { log.push_back("row " + std::to_string(row)); }
    void OnFilesChanged(int first, int last) override
    {
        log.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
    }
    void OnCountChanged(int count) override { log.push_back("count " + std::to_string(count)); }
    bool IsSelected(int) override { return false; }
};

} // namespace

TEST_F(CollectionTest, OpeningAFileNamesASingleUnnamedGameFromTheFileName)
{
    struct Case
    {
        const char* file;
        const char* text;
        bool prefix;
        std::vector<std::string> names;
    };
    // The file name goes to a lone game without a name: named.sgf keeps its GN, and the two games
    // of two.sgf stay unnamed.
    const Case cases[] = {
        {"A-B.sgf", "(;SZ[9];B[aa])", false, {"A-B"}},
        {"C-D.sgf", "(;SZ[9];B[aa])", true, {"pre_C-D"}},
        {"named.sgf", "(;SZ[9]GN[kept];B[aa])", false, {"kept"}},
        {"two.sgf", "(;SZ[9];B[aa])(;SZ[9];B[bb])", false, {"", ""}},
    };
    // The prefix text stays set for all the cases and only the switch changes, so the plain A-B
    // shows that the text alone adds nothing.
    SetStringOption(Opt::OpenFolderPrefix, W("pre_"));
    for (const Case& c : cases)
    {
        SetOptionForTest(Opt::OpenFolderAddPrefix, c.prefix ? 1 : 0);
        FileGroup& group = NewGroup();
        int index = group.OpenFile(WriteFile(c.file, c.text), true, nullptr, true);
        ASSERT_GE(index, 0) << c.file;
        EXPECT_EQ(Names(*m_files->At(index)), c.names) << c.file;
    }
}

TEST_F(CollectionTest, AllGamesNamingUsesDatesWithLettersAndTheFileNameOtherwise)
{
    FileGroup& group = NewGroup();
    int undated = group.OpenFile(WriteFile("A.B.sgf", "(;SZ[9])(;SZ[9])(;SZ[9])"), true, nullptr, true);
    group.NameGames(undated, W("A.B.sgf"), true);
    // Only the last extension is cut off, so A.B.sgf gives A.B, and undated games share that name
    // without letters.
    EXPECT_EQ(Names(*m_files->At(undated)), (std::vector<std::string>{"A.B", "A.B", "A.B"}));

    int dated = group.OpenFile(
        WriteFile("d.sgf", "(;SZ[9]DT[2005-03-12])(;SZ[9]DT[2005-03-12]GN[x])(;SZ[9]DT[2005-03-12])(;SZ[9]DT[2005-03-12])"),
        true, nullptr, true);
    group.NameGames(dated, W("d.sgf"), true);
    // The game already named x keeps its name and uses up no letter: the other three get a, b and
    // c.
    EXPECT_EQ(Names(*m_files->At(dated)), (std::vector<std::string>{"2005-03-12a", "x", "2005-03-12b", "2005-03-12c"}));
    // Unique ids: named dated games count first, so new names take the next letters.
    m_files->At(dated)->games[2].ClearRootField(Prop::GN);
    group.AssignUniqueGameIDs();
    // The freed letter b is not handed out again: with a, x and c still named, the cleared game
    // becomes d.
    EXPECT_EQ(GameName(m_files->At(dated)->games[2]), "2005-03-12d");
}

TEST(DateCounterTest, AFullCounterHandsOutNoCountTwice)
{
    DateCounter counter;
    EXPECT_EQ(counter.Increment(W("2005-03-12")), 1);
    EXPECT_EQ(counter.Increment(W("2005-03-12")), 2);
    // The date above already holds one slot, so these Slots - 1 keys fill the rest of the counter.
    for (uint32_t key = 1; key < DateCounter::Slots; ++key)
        counter.IncrementKey(key);
    EXPECT_EQ(counter.Increment(W("1999-01-01")), 0) << "no room: no count";
    EXPECT_EQ(counter.Increment(W("2005-03-12")), 3) << "dates held go on counting";
    // The key leaves 16 values for the month and 32 for the day, so the parts cannot overlap;
    // 2005-03-12 gives 1026668.
    EXPECT_EQ(DateCounter::Key(W("2005-03-12")), (2005u * 16 + 3) * 32 + 12);
}

TEST_F(CollectionTest, LocatorsRoundTripAndRejectEveryBadPart)
{
    FileGroup& group = NewGroup();
    group.OpenFile(WriteFile("first.sgf", "(;SZ[9];B[aa])"), true, nullptr, true);
    group.OpenFile(WriteFile("second.sgf", "(;SZ[9];B[aa])(;SZ[9];B[aa];W[bb](;B[cc];W[dd])(;B[ee])(;B[ff]))"), true,
                   nullptr, true);
    Node game = group.FileAt(1)->games[1];
    Node target = Node::FromPathText(game, W("0+2#3"));
    ASSERT_TRUE(target);
    WideString locator;
    group.GetLocator(target, locator);
    // Locators count files and games from 1, while FileAt and games count from 0: FileAt(1) and
    // games[1] are written as file:2 and game:2.
    EXPECT_EQ(U8(locator), "file:2 game:2 node:0+2#3");
    EXPECT_EQ(ParseGameLocator(group, locator), target);
    // The entries spoil one part at a time: file number 0, game number 0, a file past the two
    // rows, no node part, a wrong keyword, and a node path that the first game does not accept.
    for (const char* bad : {"file:0 game:1 node:0", "file:2 game:0 node:0", "file:3 game:1 node:0",
                            "file:1 game:1", "files:1 game:1 node:0", "file:1 game:1 node:1"})
        EXPECT_FALSE(ParseGameLocator(group, W(bad))) << bad;

    // The row in this group, not the entry's index: another tab gives another locator.
    FileGroup& other = NewGroup();
    other.OpenFile(WriteFile("third.sgf", "(;SZ[9])"), true, nullptr, true);
    other.AddFile(group.FileAt(1)->index, nullptr, true);
    other.GetLocator(target, locator);
    // second.sgf follows third.sgf in this group, so it is the second row here too and the text
    // equals the first group's.
    EXPECT_EQ(U8(locator), "file:2 game:2 node:0+2#3");
    EXPECT_EQ(ParseGameLocator(other, locator), target);
}

TEST_F(CollectionTest, FileRowsMoveTheLastIntoAClosedRowAndTellTheirViews)
{
    FileGroup& group = NewGroup();
    RowRecorder view;
    view.Attach(&group.List());
    // Attaching reports the present state at once. For an empty list the last row is -1, hence the
    // range written as 0--1.
    EXPECT_EQ(view.log, (std::vector<std::string>{"count 0", "rows 0--1"}));
    for (const char* name : {"1.sgf", "2.sgf", "3.sgf"})
        group.OpenFile(WriteFile(name, "(;SZ[9])"), true, nullptr, true);
    view.log.clear();
    EXPECT_TRUE(group.CloseFile(group.FileAt(0)->index));
    // The last row fills the gap and the others stay put, so a row number kept across a close may
    // stand for another file afterwards.
    EXPECT_EQ(Rows(group), (std::vector<std::string>{"3.sgf", "2.sgf"}));
    // The view hears the new count before the changed rows, so it knows how many rows there are
    // when told to refresh them.
    EXPECT_EQ(view.log, (std::vector<std::string>{"count 2", "rows 0-1"}));
    // The view already watches this list. Attaching it again must not register it a second time,
    // or it would get its notices more than once.
    view.Attach(&group.List());
    view.Attach(&group.List());
    EXPECT_EQ(group.List().Observers().size(), 1u);
}

TEST_F(CollectionTest, LoadingAGroupReadsOnceAndDropsUnreadableFiles)
{
    SetOptionForTest(Opt::WarnTempFiles, 1);
    FileGroup& group = NewGroup();
    std::string ok = "(;SZ[9];B[aa])";
    // The paths are added before any of these files is written, which leaves the reading to
    // LoadFiles. gone.sgf is never written at all.
    for (const char* name : {"good.sgf", "empty.sgf", "gone.sgf", "fine.sgf"})
    {
        int index = m_files->AddFile(W(m_dir + "/" + name), true);
        group.AddFile(index, nullptr, false);
    }
    WriteFile("good.sgf", ok);
    WriteFile("empty.sgf", "no game here");
    WriteFile("fine.sgf", ok + ok);
    RecordingProgress progress;
    std::vector<int> failed;
    EXPECT_TRUE(group.LoadFiles(&progress, failed));
    EXPECT_FALSE(group.LoadFiles(&progress, failed)) << "loaded once";
    EXPECT_EQ(Rows(group), (std::vector<std::string>{"good.sgf", "fine.sgf"}));
    // Two files are dropped but only one message comes, and it names empty.sgf, the file that
    // exists and holds no game.
    ASSERT_EQ(progress.messages.size(), 1u);
    EXPECT_NE(U8(progress.messages[0]).find("empty.sgf"), std::string::npos);
    // One game comes from good.sgf and two from fine.sgf.
    EXPECT_EQ(group.GetGameGroup()->Games().Count(), 3);
}

TEST_F(CollectionTest, SavingAndMergingFilesRoundTrips)
{
    FileGroup& group = NewGroup();
    int a = group.OpenFile(WriteFile("a.sgf", "(;SZ[9]GN[a1];B[aa])(;SZ[9]GN[a2];B[bb])"), true, nullptr, true);
    int b = group.OpenFile(WriteFile("b.sgf", "(;SZ[9]GN[b1];B[cc])"), true, nullptr, true);
    RecordingProgress progress;
    EXPECT_TRUE(group.SaveAll(&progress));
    // Progress counts games and not files: two from a.sgf and one from b.sgf.
    EXPECT_EQ(progress.gamesTotal, 3);
    EXPECT_FALSE(group.SaveFileAs(W(m_dir + "/b.sgf"), a, 4, false, &progress)) << "b.sgf is open";

    WideString merged = W(m_dir + "/all.mwc");
    EXPECT_TRUE(group.MergeFiles(merged, {a, b}, true, nullptr));
    // The merged file replaces both sources in the group, which still lists their three games.
    ASSERT_EQ(group.Count(), 1);
    EXPECT_EQ(group.GetGameGroup()->Games().Count(), 3);
    FileGroup& reread = NewGroup();
    int index = reread.OpenFile(merged, false, nullptr, true);
    ASSERT_GE(index, 0);
    // The games follow the order of the indices given to MergeFiles, and within one source the
    // order of its file.
    EXPECT_EQ(Names(*m_files->At(index)), (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_TRUE(m_files->At(index)->isCollection);
}

// A file saved as a compressed collection is one zlib stream, stays compressed when saved
// again in place, and reads back; a copy of the whole tab holds every file's games and leaves
// the files as they were.
TEST_F(CollectionTest, CompressedCollectionsAndCopiesOfTheTabSaveAndReadBack)
{
    FileGroup& group = NewGroup();
    int a = group.OpenFile(WriteFile("a.sgf", "(;SZ[9]GN[a1];B[aa])(;SZ[9]GN[a2];B[bb])"), true, nullptr, true);
    int b = group.OpenFile(WriteFile("b.sgf", "(;SZ[9]GN[b1];B[cc])"), true, nullptr, true);
    // 0x78 is the usual first byte of a zlib stream (deflate with a 32 KB window), while plain SGF
    // text begins with a parenthesis, 0x28. The size is tested first so that an empty file is not
    // indexed.
    const auto isZlib = [this](const WideString& path) {
        const std::string bytes = ReadFile(path);
        return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0x78;
    };

    WideString packed = W(m_dir + "/packed.mwc");
    ASSERT_TRUE(group.SaveFileAs(packed, a, 4, true, nullptr));
    EXPECT_TRUE(isZlib(packed));
    // No game has changed since the last save, so the flag is set by hand before saving in place.
    m_files->At(a)->SetModified(true);
    ASSERT_TRUE(m_files->SaveFile(a, nullptr));
    EXPECT_TRUE(isZlib(packed)) << "saved again in place, still compressed";
    FileGroup& reread = NewGroup();
    int back = reread.OpenFile(packed, false, nullptr, true);
    ASSERT_GE(back, 0);
    EXPECT_EQ(Names(*m_files->At(back)), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(m_files->At(back)->compressed);

    // Marked as changed so that the last check can tell whether saving the copy cleared the flag.
    m_files->At(b)->SetModified(true);
    WideString copy = W(m_dir + "/copy.sgf");
    RecordingProgress progress;
    EXPECT_FALSE(group.SaveTabAs(W(m_dir + "/b.sgf"), 4, false, &progress)) << "b.sgf is open";
    ASSERT_EQ(progress.messages.size(), 1u);
    // The 3 comes out as FF[3] in the text, and the false asks for an uncompressed file.
    ASSERT_TRUE(group.SaveTabAs(copy, 3, false, &progress));
    EXPECT_FALSE(isZlib(copy));
    EXPECT_NE(ReadFile(copy).find("FF[3]"), std::string::npos);
    FileGroup& copied = NewGroup();
    int whole = copied.OpenFile(copy, false, nullptr, true);
    ASSERT_GE(whole, 0);
    EXPECT_EQ(Names(*m_files->At(whole)), (std::vector<std::string>{"a1", "a2", "b1"}));
    // SaveFileAs moved this file to packed.mwc earlier; saving the tab must not move it on to
    // copy.sgf.
    EXPECT_EQ(m_files->At(a)->path, packed);
    EXPECT_TRUE(m_files->At(b)->modified) << "a copy does not save the file itself";
}

// Save As that cannot write the new file leaves the file with its name and format.
TEST_F(CollectionTest, AFailedSaveAsKeepsTheFilesNameAndFormat)
{
    FileGroup& group = NewGroup();
    WideString path = WriteFile("kept.sgf", "(;FF[4]SZ[9]GN[kept];B[aa])");
    int index = group.OpenFile(path, true, nullptr, true);
    ASSERT_GE(index, 0);
    FileInfo& file = *m_files->At(index);
    file.SetModified(true);
    RecordingProgress progress;
    // The folder does not exist, so the write fails after a new path, format 3 and compression
    // were asked for. The checks below make sure none of these stayed behind in the entry.
    EXPECT_FALSE(group.SaveFileAs(W(m_dir + "/no/such/folder/new.mwc"), index, 3, true, &progress));
    EXPECT_EQ(progress.messages.size(), 1u);
    EXPECT_EQ(file.path, path);
    // The value is still 0 and not the 3 asked for, even though the file's own text says FF[4].
    EXPECT_EQ(file.fileFormat, 0);
    EXPECT_FALSE(file.isCollection);
    EXPECT_FALSE(file.compressed);
    // The flag must outlive the failure, or the unsaved change would pass for saved.
    EXPECT_TRUE(file.modified);
}

TEST_F(CollectionTest, FileElementsOfTheSettingsReadBackIntoTheSameFiles)
{
    FileGroup& group = NewGroup();
    group.OpenFile(WriteFile("x.sgf", "(;SZ[9])"), true, nullptr, true);
    group.OpenFile(WriteFile("y.sgf", "(;SZ[9])"), true, nullptr, true);
    group.SetFileEnabled(1, false, nullptr);
    FileGroup& second = NewGroup();
    // x.sgf now sits in two groups, which is what makes it come out with multiple="1"; y.sgf sits
    // in one and is disabled.
    second.AddFile(group.FileAt(0)->index, nullptr, true);
    WideString settings = W(m_folder + "/files.xml");
    {
        // The block destroys the element and then the writer before the file is read back.
        // Declaring them in the other order, or reading inside the block, would break that.
        XMLWriter writer(settings);
        XMLElement tab("tab", writer);
        group.WriteXML(writer);
        EXPECT_TRUE(true);
    }
    std::string text = ReadFile(settings);
    EXPECT_NE(text.find("<file multiple=\"1\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<file enabled=\"0\">"), std::string::npos) << text;

    FileGroup& restored = NewGroup();
    XMLReader reader(settings);
    // The first call enters the outer tab element; the loop then takes the elements inside it
    // until tab ends.
    ASSERT_TRUE(reader.NextElement(""));
    while (reader.NextElement("tab"))
        restored.ReadFileXML(reader);
    ASSERT_EQ(restored.Count(), 2);
    EXPECT_EQ(restored.FileAt(0), group.FileAt(0)) << "a file open in several tabs is shared";
    EXPECT_NE(restored.FileAt(1), group.FileAt(1)) << "any other gets an entry of its own";
    EXPECT_FALSE(restored.FileAt(1)->enabled);
    // Two entries can hold the same path, so a path alone does not tell which entry is meant.
    EXPECT_EQ(restored.FileAt(1)->path, group.FileAt(1)->path);
}

TEST_F(CollectionTest, DuplicatesAreDiscardedOrMarkedAndLargeBoardsStayListed)
{
    // two.sgf mirrors this game from left to right: column p is 15, counted from 0, and 18 - 15 =
    // 3 is d. B[pd] becomes B[dd] and W[dp] becomes W[pp], so only the mirroring and the name
    // differ.
    const char* game = "(;SZ[19]GN[same];B[pd];W[dp];B[pp];W[dd])";
    FileGroup& group = NewGroup();
    int first = group.OpenFile(WriteFile("one.sgf", game), true, nullptr, true);
    // The same game turned over and with another name.
    group.OpenFile(WriteFile("two.sgf", "(;SZ[19]GN[turned over];B[dd];W[pp];B[dp];W[pd])"), true, nullptr, true);
    Node large = Node::NewRoot();
    large.SetRootIntField(Prop::SZ, 21);
    int third = group.NewFile({large}, -1, nullptr);
    GameGroup& games = *group.GetGameGroup();
    EXPECT_EQ(games.Games().Count(), 3);

    RecordingProgress progress;
    games.SetDuplicateMode(GameGroup::DiscardDuplicates, &progress);
    EXPECT_EQ(games.Games().Count(), 2) << "one copy, and the 21 x 21 game is still listed";
    EXPECT_EQ(progress.duplicates, 1);
    // SetFileEnabled takes a row, so the index goes through RowOf. With one.sgf off, its game
    // leaves and the twin that was discarded takes its place, which keeps the count at 2.
    group.SetFileEnabled(group.List().RowOf(first), false, nullptr);
    ASSERT_EQ(games.Games().Count(), 2);
    // The 21 x 21 game has no name, so joining both names gives the same text whichever game is
    // listed first.
    EXPECT_EQ(GameName(games.Games().At(0).Root()) + GameName(games.Games().At(1).Root()), "turned over");
    group.SetFileEnabled(group.List().RowOf(first), true, nullptr);

    games.SetDuplicateMode(GameGroup::MarkDuplicates, nullptr);
    EXPECT_EQ(games.Games().Count(), 3);
    int dup = FindDynamicProperty(W("Dup:"));
    WideString mark;
    m_files->At(first)->games[0].GetPropText(dup, mark);
    // The mark on a game is the name of its twin, with the space written as an underscore.
    EXPECT_EQ(U8(mark), "turned_over");
    (void)third;
}

TEST_F(CollectionTest, PlayerStatisticsFollowTheGames)
{
    FileGroup& group = NewGroup();
    int index = group.OpenFile(
        WriteFile("players.sgf", "(;SZ[9]PB[A]PW[B]RE[B+5.5]DT[2001])(;SZ[9]PB[A]PW[C]RE[B+10]DT[2003])"
                                 "(;SZ[9]PB[C]PW[A]RE[B+R])(;SZ[9]PB[A]PW[B]RE[W+10])(;SZ[9]PB[E]PW[F]DT[])"),
        true, nullptr, true);
    PlayerArray& players = group.GetGameGroup()->Players();
    int a = players.FindPlayer(W("A"));
    ASSERT_GE(a, 0);
    // A wins the first two games as Black, loses the third as White by resignation and the fourth
    // as Black by 10.
    const PlayerRecord& record = players.Record(a);
    EXPECT_EQ(record.games, 4);
    EXPECT_EQ(record.wins, 2);
    EXPECT_EQ(record.losses, 2);
    WideString text;
    // The resignation adds 0 points but still counts in the divisor: 5.5 / 4 = 1.375, shown as
    // 1.4.
    record.GetColumnText(181, text);
    EXPECT_EQ(U8(text), "1.4") << "(5.5 + 10 - 0 - 10) / 4";
    EXPECT_EQ(record.ColumnValue(177), 50);
    EXPECT_EQ(record.ColumnValue(179), 50);
    // Only two of the four games carry a date, so the mean is (2001 + 2003) / 2 and the undated
    // ones do not pull it down.
    EXPECT_EQ(record.ColumnValue(180), 2002);
    // The year column: the mean year of the dated games; games without a date count under no
    // year, so a player with none dated shows none.
    const auto year = [&players](const char* name) {
        WideString shown;
        EXPECT_TRUE(players.Record(players.FindPlayer(W(name))).GetColumnText(180, shown));
        return U8(shown);
    };
    EXPECT_EQ(year("A"), "2002");
    EXPECT_EQ(year("B"), "2001");
    EXPECT_EQ(year("E"), "");

    // A changed root is uncounted before the change and counted again after it, once.
    Node root = m_files->At(index)->games[0];
    {
        // The new count is made when the guard is destroyed, so the checks must come after this
        // block.
        GameChangeGuard guard(root);
        root.SetRootTextField(Prop::PW, W("D"));
    }
    // B played the first and fourth games and keeps only the fourth. A is taken out and put back
    // with the changed game and so stays at 4.
    EXPECT_EQ(players.Record(players.FindPlayer(W("B"))).games, 1);
    EXPECT_EQ(players.Record(players.FindPlayer(W("D"))).games, 1);
    EXPECT_EQ(players.Record(players.FindPlayer(W("A"))).games, 4);

    // Removing every game removes every player.
    for (Node game : m_files->At(index)->games)
        players.UpdateGame(game, true, false);
    EXPECT_EQ(players.Count(), 0);
}

TEST(PlayerListTest, RanksSortHighestFirstAndListsMatchWholeNames)
{
    GameInfoTranslations pool;
    PlayerArray players(pool);
    const char* ranks[] = {"1k", "", "1p", "2d", "3k", "1d"};
    for (int i = 0; i < 6; ++i)
        players.SetServerPlayer(W(std::string("p") + char('0' + i)), "", "", ranks[i], WideString(), "", "", 0, 0, -1,
                                -1, false);
    // The sort key is a column number, the same 183 that GetColumnText takes below for the rank.
    CellList keys(183);
    players.SetSortKeys(keys);
    players.Sort();
    std::string order;
    for (int row = 0; row < players.Shown(); ++row)
    {
        WideString rank;
        players.Record(row).GetColumnText(183, rank);
        order += U8(rank) + ",";
    }
    // The professional rank leads, then dan with the higher number first, then kyu with the lower
    // number first. The player without a rank comes last and leaves the empty field between the
    // final commas.
    EXPECT_EQ(order, "1p,2d,1d,1k,3k,,");

    // The list is one string in which a tab ends a name. AB is added first because a plain search
    // for B and its tab would also hit the end of AB.
    players.AddFriend(W("AB"));
    EXPECT_FALSE(players.IsFriend(W("B"))) << "a name that ends another is not on the list";
    EXPECT_FALSE(players.IsFriend(W("A")));
    players.AddFriend(W("B"));
    EXPECT_TRUE(players.IsFriend(W("B")));
    players.AddIgnored(W("AB"));
    // Ignoring AB also took it off the friends, so a name is not on both lists at once.
    EXPECT_EQ(U8(players.Friends()), "B\t");
    EXPECT_TRUE(players.IsIgnored(W("AB")));
    players.RemoveFromLists(W("AB"));
    EXPECT_EQ(U8(players.Ignored()), "");
}

// Players equal under every sort key come by name (ignoring case first), whatever order they
// came in: sorted after another sort, or each put in its place as it came, the rows are the
// same as those of a list built in another order.
TEST(PlayerListTest, PlayersEqualUnderTheSortKeysComeByName)
{
    struct Player
    {
        const char* name;
        int wins;
    };
    const std::vector<Player> players = {{"ko", 2}, {"Abe", 1}, {"cho", 2}, {"abe", 1}, {"Zed", 2}, {"mia", 1}};
    // The cells are unsigned, so the negative key has to be cast. The minus sign turns the order
    // round: players with more wins come first.
    const CellList byGames(static_cast<uint32_t>(-174));
    const auto rows = [](const PlayerArray& list) {
        std::string shown;
        for (int row = 0; row < list.Shown(); ++row)
            shown += U8(list.NameAt(row)) + " ";
        return shown;
    };
    GameInfoTranslations pool;
    PlayerArray sorted(pool);
    PlayerArray inserted(pool);
    // The keys must be in place before the first player arrives, since this list puts players in
    // their rows as they come.
    inserted.SetSortKeys(byGames);
    // Both lists take the players from last to first. The final argument is the difference: false
    // leaves the player for a later Sort, true inserts it in its place.
    for (auto player = players.rbegin(); player != players.rend(); ++player) {
        sorted.SetServerPlayer(W(player->name), "", "", "", WideString(), "", "", player->wins, 0, -1, -1, false);
        inserted.SetServerPlayer(W(player->name), "", "", "", WideString(), "", "", player->wins, 0, -1, -1, true);
    }
    // Sorting by another column first leaves the rows in a different order, so a tie settled by
    // the previous order would show up in the result.
    sorted.SetSortKeys(CellList(static_cast<uint32_t>(-173)));
    sorted.Sort();
    sorted.SetSortKeys(byGames);
    sorted.Sort();
    // With 2 wins, cho and ko come before Zed because case is ignored at first; by character code
    // Zed would lead. Abe and abe differ only in case, and there the capital goes first.
    EXPECT_EQ(rows(sorted), "cho ko Zed Abe abe mia ");
    EXPECT_EQ(rows(inserted), rows(sorted));
}

