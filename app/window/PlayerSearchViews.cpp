// PlayerSearchViews: the players' views, their hand-overs and the GUI thread's side.
#include "app/window/PlayerSearchViews.h"

#include <algorithm>

#include <wx/app.h>

#include "display/GoBoardView.h"
#include "display/ViewSearchDisplay.h"

namespace {

// A player's view: its search draws into the hand-over, which the GUI thread shares.
class HandOverPlayerView : public PlayerView
{
public:
    explicit HandOverPlayerView(std::shared_ptr<SearchViewHandOver> handOver) : m_handOver(std::move(handOver)) {}
    // By then the player's thread has ended: the board view is asked to take its own content back.
    ~HandOverPlayerView() override { m_handOver->Show(false); }

    SearchDisplay& Display() override { return *m_handOver; }
    void Show(bool on) override { m_handOver->Show(on); }
    void Reset(int boardSize) override { m_handOver->Reset(boardSize); }

private:
    std::shared_ptr<SearchViewHandOver> m_handOver;
};

} // namespace

PlayerSearchViews::PlayerSearchViews() : m_shared(std::make_shared<Shared>()) {}

PlayerSearchViews::~PlayerSearchViews()
{
    for (Entry& entry : m_shared->entries)
        entry.handOver->Withdraw(*entry.view);
    m_shared->entries.clear();
}

PlayerViewMaker PlayerSearchViews::Maker()
{
    return [weakShared = std::weak_ptr<Shared>(m_shared)](GoBoardView* view) -> std::unique_ptr<PlayerView> {
        std::shared_ptr<Shared> shared = weakShared.lock();
        if (!shared || view == nullptr)
            return nullptr;
        // Called on the player's thread, once per run of hand-overs: one wx event, which the
        // GUI thread's event loop runs; once the views are gone it finds nothing to do.
        auto wake = [weakShared] {
            if (wxTheApp)
                wxTheApp->CallAfter([weakShared] {
                    if (std::shared_ptr<Shared> live = weakShared.lock())
                        ApplyAll(*live);
                });
        };
        auto handOver = std::make_shared<SearchViewHandOver>(wake);
        DropGone(*shared);
        shared->entries.push_back({handOver, view});
        return std::make_unique<HandOverPlayerView>(handOver);
    };
}

void PlayerSearchViews::ApplyAll()
{
    ApplyAll(*m_shared);
}

void PlayerSearchViews::ApplyAll(Shared& shared)
{
    for (Entry& entry : shared.entries)
        entry.handOver->ApplyTo(*entry.view);
    DropGone(shared);
}

void PlayerSearchViews::DropGone(Shared& shared)
{
    // A hand-over that only this list still holds belonged to a player that is gone.
    auto gone = [](Entry& entry) {
        if (entry.handOver.use_count() > 1)
            return false;
        entry.handOver->Withdraw(*entry.view);
        return true;
    };
    auto& entries = shared.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), gone), entries.end());
}
