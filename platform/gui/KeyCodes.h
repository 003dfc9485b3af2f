// The classic virtual-key numbers of the shortcut table as wx key codes.
#pragma once

// The wx key code of a virtual key; 0 when wx has none.
int WxKeyOfVirtualKey(int virtualKey);
