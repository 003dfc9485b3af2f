// The shortcut a menu entry shows at its right, in the program's own words ("Ctrl+Shift+C",
// "Esc", "Strg+Entf"), where the toolkit would show a key it binds. The toolkit neither reads
// nor binds it: the window's accelerator tables act on the keys, each where it belongs (the
// board's keys only on the board). GUI thread only.
#pragma once

class wxMenuItem;
class wxString;

// Shows shortcut at the right of item's label, dimmed as the toolkit dims its own; an empty
// text shows none. The entry keeps the room for both when its label changes later. False when
// the entry has no label of the toolkit's: it then shows its label alone.
bool SetMenuShortcut(wxMenuItem& item, const wxString& shortcut);

// The shortcut item shows; empty when none.
wxString MenuShortcut(const wxMenuItem& item);
