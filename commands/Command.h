// Command: every user action (menu item, tool button, accelerator, board click, idle step)
// reaches the game layer as a short-lived Command performed through UserInterface::Perform.
// Callers never call Perform, IsEnabled or IsChecked of a command directly: they go through
// UserInterface::Perform, UserInterface::IsEnabled and UserInterface::IsChecked, which add the
// flag tests, the after-perform refresh and the catch-all.
//
// GameChangeGuard brackets a change of a game so that the observers of its collection file
// hear one "changing" and one "changed" notice per run of nested changes of one game, whichever
// of its nodes the guards name.
//
// GUI thread only; nothing here locks.
#pragma once

#include <cstdint>

#include "foundation/NarrowString.h"
#include "records/Node.h"

class UserInterface;

// Bits of the command flags word; a class fixes its value in its constructor.
namespace CmdFlag {
enum : uint32_t
{
    None = 0,
    // Refused while the display board holds a block without liberties.
    NeedsLegalPosition = 1,
    // The current games tab filters and sorts its list again after the command.
    RefreshGamesList = 4,
    // Allowed while no game is shown.
    NoGameNeeded = 8,
    // Needs a connected Go server.
    NeedsServer = 16,
    // Changes the current game: when the command answers true, UserInterface::Perform marks
    // the game's file modified.
    ChangesGame = 32,
};
}

class Command
{
public:
    Command(UserInterface* owner, uint32_t flags) : m_owner(owner), m_flags(flags) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // The shared refresh after a performed (or failed) command: passes the collection files'
    // pending change notice on, refreshes the record's display data and the game-tree pane.
    // Overridden only by commands that refresh by themselves.
    virtual void AfterPerform();
    // Does the work; true when it did what was asked.
    virtual bool Perform() = 0;
    virtual bool IsEnabled() { return true; }
    virtual bool IsChecked() { return false; }
    // False: performing the command ends an automatic replay.
    virtual bool KeepsAutoMode() { return false; }
    // Called only while problems are being solved; navigation commands write 1.
    virtual void SetNavigationFlag(uint8_t* flag) { *flag = 0; }
    // The class name ("GoToNodeCmd") for failure reports; false in the base.
    virtual bool GetName(NarrowString& out) { (void)out; return false; }

    UserInterface* Owner() const { return m_owner; }
    uint32_t Flags() const { return m_flags; }
    bool HasFlag(uint32_t bit) const { return (m_flags & bit) != 0; }

protected:
    // GetName's body for a class: out = name; true.
    static bool WriteName(NarrowString& out, const char* name)
    {
        out = name;
        return true;
    }

    UserInterface* m_owner;

private:
    const uint32_t m_flags;
};

// The open collection files (the game library's file array), as far as the command layer
// tells them about changes. Installed process-wide by the library while files are open;
// absent (null) otherwise, and then nothing is told.
class CollectionFiles
{
public:
    enum class Notice
    {
        None,
        OneGame,
        AllGames,
    };

    virtual ~CollectionFiles() = default;

    // Takes and clears the pending change notice; for OneGame, root receives that game's root.
    virtual Notice TakePendingNotice(Node& root) = 0;
    // The observers of the file that holds root hear that a command changed the game from node.
    virtual void NotifyCommandDone(Node root, Node from) = 0;
    // The observers of every file hear once (no observer twice) that all games changed.
    virtual void NotifyAllGamesChanged() = 0;
    // The file entry of node's game hears that the node is about to change, has changed, or
    // is about to be deleted.
    virtual void NotifyNodeChanging(Node node) = 0;
    virtual void NotifyNodeChanged(Node node) = 0;
    virtual void NotifyNodeDeleting(Node node) = 0;
    // The index of the file that holds node's game; -1 when it lies in none.
    virtual int IndexOfGame(Node node) = 0;
    virtual bool IsModified(int file) = 0;
    // Sets the file's modified flag (its observers hear of a change).
    virtual void SetModified(int file, bool modified) = 0;
};

void SetCollectionFiles(CollectionFiles* files);
CollectionFiles* GetCollectionFiles();

// A scope guard over a change of node's game. Guards of the GUI thread nest strictly and
// never deeper than MaxDepth; a guard past that depth tells nothing (and is reported).
class GameChangeGuard
{
public:
    static constexpr int MaxDepth = 9;

    explicit GameChangeGuard(Node node);
    ~GameChangeGuard();
    GameChangeGuard(const GameChangeGuard&) = delete;
    GameChangeGuard& operator=(const GameChangeGuard&) = delete;

    // Open guards; 0 between commands.
    static int Depth();

private:
    bool m_pushed = false;
};
