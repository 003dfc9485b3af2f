// WindowUserInterface: the user interface of the main window. It owns, through its base, the
// display board (the engine's board with its tactics), the games array and the current game,
// and carries out the window operations of UserInterface on the frame: message boxes, beeps,
// the clipboard, pane focus and layout, refreshes, and the idle work that shows one queued
// failure report per idle phase. GUI thread only.
#pragma once

#include "commands/HeadlessUserInterface.h"
#include "commands/UserInterface.h"

class MainFrame;
class WindowGamesTabs;

class WindowUserInterface : public UserInterface
{
public:
    WindowUserInterface(WindowGamesTabs& tabs, MainFrame& frame);
    ~WindowUserInterface() override;

    WindowGamesTabs& WindowTabs() { return m_tabs; }

    // Opens a file into the games tab its extension chooses (with chooseTab) and shows its
    // first game, then goes to move moveNumber when it is not 0. False when the file gave no
    // games.
    bool OpenFileInGamesTab(const WideString& path, const WideString& fileName, int moveNumber,
                            bool chooseTab, bool insert);

    bool Perform(Command& command) override;
    void SetFileModified(bool modified) override;
    void CopyNodePath() override;
    int ShowMessageParam(int stringId, const WideString& text, int flags) override;
    int ShowMessage(int stringId, int flags) override;
    int ShowMessageText(const WideString& text, int flags) override;
    void Beep(int kind) override;
    void RefreshBoard(bool full) override;
    void RefreshViews() override;
    void LayoutPanes() override;
    void FocusPane(int pane) override;
    bool PaneHasFocus(int pane) override;
    bool PaneExists(int pane) override;
    // Requests to the pane's text control; false for a pane without one.
    bool SendEditRequest(int pane, EditRequest request) override;
    void OnIdle() override;
    void OpenDocument(const WideString& pathOrLink) override;
    bool GetClipboardText(NarrowString& out) override;
    void CopyTextToClipboard(const WideString& text) override;

    // The idle steps of the window: one queued failure report, then the base idle work.
    // Nested calls (a message box pumps messages) return at once.
    void WindowIdle();

private:
    WindowGamesTabs& m_tabs;
    MainFrame& m_frame;
    uint64_t m_laidOutFlags = 0;
    int m_idleDepth = 0;
    // Games read from files opened here; freed with the user interface.
    std::vector<Node> m_openedGames;
    // TODO: the library's file array keeps the open collection files and their modified
    // marks once it is on main; until then the opened files are kept here.
    HeadlessCollectionFiles m_files;
};
