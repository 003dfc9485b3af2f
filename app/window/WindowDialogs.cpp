// The table of the dialogs that handlers run, by dialog kind.

#include "app/window/WindowDialogs.h"

#include <map>

WindowDialogRunner FindWindowDialog(int dialog)
{
    static const std::map<int, WindowDialogRunner> runners = {};
    auto found = runners.find(dialog);
    return found == runners.end() ? nullptr : found->second;
}
