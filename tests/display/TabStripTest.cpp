// The games tab strip without a window: tab rectangles from measured captions, the hit test
// in the overlap, and the strip over a real tab collection (activation, saved layouts,
// hidden tabs, removal).
#include "CommandScript.h"

#include <string>
#include <vector>

#include "display/TabStrip.h"
#include "library/FileArray.h"

namespace {

// Seven pixels per character.
struct FixedMeasure : TabTextMeasure
{
    int TextWidth(const WideString& text) override { return 7 * text.Length(); }
};

std::string Rects(const TabStripControl& strip)
{
    std::string out;
    for (int i = 0; i < strip.Count(); ++i)
    {
        const PixelRect& r = strip.Item(i).rect;
        out += std::to_string(r.left) + "-" + std::to_string(r.right) + " ";
    }
    return out;
}

TEST(TabStripControlTest, TabsOverlapByEightPixelsAndTheLeftOneTakesTheClick)
{
    FixedMeasure measure;
    TabStripControl strip(measure, nullptr);
    strip.SetClientSize(300, 25);
    for (const char16_t* text : {u"Games", u" ", u"Library"})
    {
        TabStripItem item;
        item.text = text;
        strip.InsertTab(-1, item, false);
    }
    EXPECT_EQ(Rects(strip), "0-35 35-42 42-91 ") << "no margins before the fonts are made";
    strip.SetFontsMade();
    EXPECT_EQ(Rects(strip), "0-57 49-78 70-141 ");

    struct Case { int x, y, tab; };
    const Case cases[] = {
        {0, 0, 0}, {48, 10, 0}, {52, 10, 0}, {56, 24, 0}, {57, 10, 1}, {72, 10, 1}, {78, 10, 2},
        {140, 10, 2}, {141, 10, -1}, {52, 25, -1}, {-1, 10, -1}, {299, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip.TabAtPoint(c.x, c.y), c.tab) << c.x << "," << c.y;

    strip.PressAt(52, 10);
    EXPECT_EQ(strip.Selection(), 0);
    strip.KeyRight();
    strip.KeyRight();
    strip.KeyRight();
    EXPECT_EQ(strip.Selection(), 2);
    strip.KeyLeft();
    EXPECT_EQ(strip.Selection(), 1);
}

class RecordingHost : public GamesTabStripHost
{
public:
    bool GetListLayouts(ListLayouts& out) override
    {
        log += "read ";
        out.gamesColumns = W("layout" + std::to_string(++reads));
        out.gamesSort = W("+DT");
        return true;
    }
    void ApplyListLayouts(int tab, const ListLayouts& layouts) override
    {
        log += "apply " + std::to_string(tab) + ":" + U8(layouts.gamesColumns) + " ";
    }
    void AfterActivate(int tab) override { log += "panes " + std::to_string(tab) + " "; }
    void FocusGames() override { log += "focus "; }
    bool LibraryGamesEmpty() override { return true; }
    std::string Take()
    {
        std::string out = log;
        log.clear();
        return out;
    }

    std::string log;
    int reads = 0;
};

class GamesTabStripTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        m_files = std::make_unique<FileArray>();
        m_tabs = std::make_unique<GameTabCollection>(*m_files);
        m_tabUi = std::make_unique<HeadlessUserInterface>(*m_tabs);
    }
    void TearDown() override
    {
        m_strip.reset();
        m_tabUi.reset();
        m_tabs.reset();
        m_files.reset();
        CommandTest::TearDown();
    }
    int Add(const char* name, bool hidden = false)
    {
        int tab = m_tabs->AddTab(m_tabs->CreateTab(TabKind::Games, m_tabUi.get(), W(name), hidden));
        m_tabs->Tab(tab)->gamesColumns = W(std::string("own") + name);
        return tab;
    }
    void MakeStrip()
    {
        m_strip = std::make_unique<GamesTabStrip>(*m_tabUi, *m_tabs, m_host, m_measure);
        m_strip->Control().SetClientSize(400, 25);
        m_strip->Control().SetFontsMade();
        m_strip->AddAllTabs();
    }
    // Captions of the strip's items with their collection tabs, the selected one marked.
    std::string Items()
    {
        std::string out;
        TabStripControl& control = m_strip->Control();
        for (int i = 0; i < control.Count(); ++i)
            out += (i == control.Selection() ? "*" : "") + U8(control.Item(i).text) + "=" +
                   std::to_string(control.Item(i).tab) + " ";
        return out;
    }
    // Clicks the middle of a strip item.
    void Click(int item)
    {
        const PixelRect& r = m_strip->Control().Item(item).rect;
        m_strip->Control().PressAt((r.left + r.right) / 2, 10);
    }

    FixedMeasure m_measure;
    RecordingHost m_host;
    std::unique_ptr<FileArray> m_files;
    std::unique_ptr<GameTabCollection> m_tabs;
    std::unique_ptr<HeadlessUserInterface> m_tabUi;
    std::unique_ptr<GamesTabStrip> m_strip;
};

TEST_F(GamesTabStripTest, ActivationSavesTheLayoutsOnceWhenTheStripLeavesATab)
{
    Add("One");
    Add("Two");
    Add("Three");
    MakeStrip();
    EXPECT_EQ(Items(), "One=0 Two=1 Three=2 ");

    // The first selection always activates; nothing is read back yet.
    m_tabUi->SwitchGamesTab(0);
    EXPECT_EQ(m_host.Take(), "apply 0:ownOne panes 0 ");
    EXPECT_EQ(Items(), "*One=0 Two=1 Three=2 ");

    // A click: the old tab's layouts are saved once, the switch comes back through the
    // collection without a second activation.
    Click(2);
    EXPECT_EQ(m_host.Take(), "read apply 2:ownThree panes 2 focus ");
    EXPECT_EQ(m_tabs->CurrentTab(), 2);
    EXPECT_EQ(U8(m_tabs->Tab(0)->gamesColumns), "layout1");
    EXPECT_EQ(U8(m_tabs->Tab(0)->gamesSort), "+DT");

    // A switch made elsewhere restores the new tab's layouts without saving the old ones.
    m_tabUi->SwitchGamesTab(0);
    EXPECT_EQ(m_host.Take(), "apply 0:layout1 panes 0 ");
    EXPECT_EQ(Items(), "*One=0 Two=1 Three=2 ");

    // A click on the current tab changes nothing; a rename shows at once.
    Click(0);
    EXPECT_EQ(m_host.Take(), "");
    m_tabs->RenameTab(1, W("Second"));
    EXPECT_EQ(Items(), "*One=0 Second=1 Three=2 ");
}

TEST_F(GamesTabStripTest, HiddenTabsNeitherShowNorShiftTheOthers)
{
    Add("One");
    Add("Hidden", true);
    Add("Three");
    MakeStrip();
    m_tabUi->SwitchGamesTab(0);
    m_host.Take();
    EXPECT_EQ(Items(), "*One=0 Three=2 ");

    // A tab added after the hidden one gets its own item, and a click activates it.
    int four = Add("Four");
    EXPECT_EQ(Items(), "*One=0 Three=2 Four=3 ");
    Click(2);
    EXPECT_EQ(m_tabs->CurrentTab(), four);
    m_host.Take();

    // The hidden tab made current elsewhere: the strip stays, and leaving it stores nothing.
    m_tabUi->SwitchGamesTab(1);
    EXPECT_EQ(Items(), "One=0 Three=2 *Four=3 ");
    EXPECT_EQ(m_host.Take(), "");
    Click(0);
    EXPECT_EQ(m_tabs->CurrentTab(), 0);
    EXPECT_EQ(m_host.Take(), "read apply 0:layout1 panes 0 focus ");
    EXPECT_EQ(U8(m_tabs->Tab(1)->gamesColumns), "ownHidden") << "a hidden tab keeps its own layouts";

    // Removing the hidden tab moves the indexes of the items after it.
    m_tabs->RemoveTab(1);
    EXPECT_EQ(Items(), "*One=0 Three=1 Four=2 ");
}

TEST_F(GamesTabStripTest, RemovingTheCurrentTabSelectsItsNeighbour)
{
    for (const char* name : {"A", "B", "C", "D"})
        Add(name);
    MakeStrip();
    m_tabUi->SwitchGamesTab(1);

    // In the middle: the tab that moves into the place becomes current.
    m_tabs->RemoveTab(1);
    EXPECT_EQ(Items(), "A=0 *C=1 D=2 ");
    EXPECT_EQ(m_tabs->CurrentTab(), 1);

    // Left of the current one: the selection follows its tab.
    m_tabs->RemoveTab(0);
    EXPECT_EQ(Items(), "*C=0 D=1 ");

    // The last one: the tab before it is selected at once.
    m_tabUi->SwitchGamesTab(1);
    m_tabs->RemoveTab(1);
    EXPECT_EQ(Items(), "*C=0 ");
    m_tabs->RemoveTab(0);
    EXPECT_EQ(Items(), "");
    EXPECT_EQ(m_strip->Control().Selection(), -1);
}

}  // namespace
