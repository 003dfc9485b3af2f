// What the tests of the game dialogs share: the text a control shows, the entries of a list,
// and whether a control can be used, read from inside a driven dialog.
#pragma once

#include "dialogs/DialogControls.h"
#include "foundation/NarrowString.h"
#include "records/GamesArray.h"

#include <set>
#include <string>
#include <vector>

#include <wx/ctrlsub.h>
#include <wx/dialog.h>

inline std::string Utf8Of(const WideString& text)
{
    const NarrowString bytes(text, 65001);
    return std::string(bytes.Data(), static_cast<size_t>(bytes.Length()));
}

inline std::string ShownText(wxWindow& dialog, int controlId)
{
    wxWindow* control = FindControl(dialog, controlId);
    return control ? Utf8Of(ControlTextOf(*control)) : "<no control " + std::to_string(controlId) + ">";
}

inline std::vector<std::string> ListEntries(wxWindow& dialog, int controlId)
{
    std::vector<std::string> entries;
    if (auto* list = dynamic_cast<wxItemContainer*>(FindControl(dialog, controlId)))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

inline int ListSelection(wxWindow& dialog, int controlId)
{
    auto* list = dynamic_cast<wxItemContainer*>(FindControl(dialog, controlId));
    return list ? list->GetSelection() : -2;
}

inline bool IsUsable(wxWindow& dialog, int controlId)
{
    wxWindow* control = FindControl(dialog, controlId);
    return control && control->IsEnabled();
}

// Selects the games of an array whose indexes it holds, as the games list does.
class GameSelection : public GamesArrayObserver
{
public:
    GameSelection(GamesArray& games, std::set<int> selected) : GamesArrayObserver(games), m_selected(std::move(selected)) {}

    bool IsSelected(int index) override { return m_selected.count(index) != 0; }
    void OnGameChanged(int) override {}
    void OnGamesChanged(int, int) override {}
    void OnCountChanged(int) override {}
    void OnCurrentChanged(int) override {}
    void OnNodeAdded(Node, int) override {}
    void OnGameInfoChanged(Node, int) override {}
    void OnNodeReset(Node, int) override {}
    void OnNodeDeleting(Node, int) override {}
    void OnNodesDeleted() override {}
    void OnNodeChanged(Node) override {}

private:
    std::set<int> m_selected;
};
