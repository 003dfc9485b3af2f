// Command's shared after-perform refresh, the process-wide collection-files link and the
// game-change guard stack.
#include "commands/Command.h"

#include "commands/UserInterface.h"
#include "foundation/Failure.h"

namespace {

CollectionFiles* g_files = nullptr;

// The nodes whose games are under change, innermost last, each with its game's root as it
// was when the guard opened (the node itself may be gone by the time the guard closes).
// Commands and guards belong to the GUI thread alone.
struct GuardEntry
{
    Node node;
    Node root;
};
GuardEntry g_guardStack[GameChangeGuard::MaxDepth];
int g_guardDepth = 0;

} // namespace

void SetCollectionFiles(CollectionFiles* files)
{
    g_files = files;
}

CollectionFiles* GetCollectionFiles()
{
    return g_files;
}

void Command::AfterPerform()
{
    if (CollectionFiles* files = GetCollectionFiles())
    {
        Node root;
        switch (files->TakePendingNotice(root))
        {
        case CollectionFiles::Notice::OneGame:
            if (root)
            {
                Node from = root.ChangedFromNode();
                if (from)
                {
                    files->NotifyCommandDone(root, from);
                    root.ClearChangedFrom();
                }
            }
            break;
        case CollectionFiles::Notice::AllGames:
        {
            files->NotifyAllGamesChanged();
            if (m_owner)
            {
                GamesArray& games = m_owner->Record().Games();
                for (int i = 0; i < games.Count(); ++i)
                    if (Node game = games.At(i))
                        game.ClearChangedFrom();
            }
            break;
        }
        case CollectionFiles::Notice::None:
            break;
        }
    }
    if (m_owner)
    {
        m_owner->Record().Refresh();
        m_owner->UpdateInfoTree(false);
    }
}

GameChangeGuard::GameChangeGuard(Node node)
{
    if (g_guardDepth >= MaxDepth)
    {
        MIVOREL_REPORT_FAILURE(false, "GameChangeGuard::GameChangeGuard");
        return;
    }
    // A nested change of the game already under change, through any of its nodes, tells
    // nothing more.
    Node root = node.Root();
    bool sameGame = g_guardDepth > 0 && g_guardStack[g_guardDepth - 1].root == root;
    if (!sameGame)
        if (CollectionFiles* files = GetCollectionFiles())
            files->NotifyNodeChanging(node);
    g_guardStack[g_guardDepth++] = GuardEntry{node, root};
    m_pushed = true;
}

GameChangeGuard::~GameChangeGuard()
{
    if (!m_pushed)
        return;
    GuardEntry entry = g_guardStack[--g_guardDepth];
    g_guardStack[g_guardDepth] = GuardEntry{};
    bool outerIsSame = g_guardDepth > 0 && g_guardStack[g_guardDepth - 1].root == entry.root;
    if (!outerIsSame)
        if (CollectionFiles* files = GetCollectionFiles())
            files->NotifyNodeChanged(entry.node);
}

int GameChangeGuard::Depth()
{
    return g_guardDepth;
}
