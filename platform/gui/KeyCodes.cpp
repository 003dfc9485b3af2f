// Virtual keys to wx keys.

#include "platform/gui/KeyCodes.h"

#include <wx/defs.h>

// Letters and digits pass through unchanged, since wx uses their character codes as key codes.
// Function keys are computed from an offset, the others are looked up one by one, and an unlisted
// key gives 0.
int WxKeyOfVirtualKey(int key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    // Relies on wx numbering its function keys consecutively: 115 gives WXK_F1 + 3, which is
    // WXK_F4.
    if (key >= 112 && key <= 123)
        return WXK_F1 + (key - 112);
    switch (key) {
    case 3: return WXK_CANCEL;
    case 9: return WXK_TAB;
    case 13: return WXK_RETURN;
    case 19: return WXK_PAUSE;
    case 27: return WXK_ESCAPE;
    case 33: return WXK_PAGEUP;
    case 34: return WXK_PAGEDOWN;
    case 35: return WXK_END;
    case 36: return WXK_HOME;
    case 37: return WXK_LEFT;
    case 38: return WXK_UP;
    case 39: return WXK_RIGHT;
    case 40: return WXK_DOWN;
    case 45: return WXK_INSERT;
    case 46: return WXK_DELETE;
    case 47: return WXK_HELP;
    case 166: return WXK_BROWSER_BACK;
    case 167: return WXK_BROWSER_FORWARD;
    default: return 0;
    }
}
