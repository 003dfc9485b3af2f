#include "app/PlayerFactories.h"

#include "commands/UserInterface.h"
#include "engine/players/MirrorPlayer.h"
#include "engine/players/MivorelPlayer.h"
#include "net/GTPPlayer.h"
#include "net/ModemPlayer.h"

void AddPlayerFactories(UserInterface& ui, PlayerViewMaker makeView)
{
    ui.AddPlayerFactory(std::make_unique<MivorelPlayerFactory>(std::move(makeView)));
    ui.AddPlayerFactory(std::make_unique<ModemPlayerFactory>());
    ui.AddPlayerFactory(std::make_unique<GTPPlayerFactory>());
    ui.AddPlayerFactory(std::make_unique<MirrorPlayerFactory>());
    GamesTabs* tabs = ui.Tabs();
    ui.AddPlayerFactory(std::make_unique<LibraryPlayerFactory>(LibraryMatcherContinuations([tabs]() -> GamesArray* {
        if (!tabs)
            return nullptr;
        const int tab = tabs->FindTabOfKind(TabKind::Library);
        return tab >= 0 ? tabs->TabGames(tab) : nullptr;
    })));
    ui.AddPlayerFactory(std::make_unique<PlayerFactory>());
}
