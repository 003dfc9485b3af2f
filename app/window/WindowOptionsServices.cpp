// What the Options sheet asks of the window user interface beyond UserInterface.

#include "app/window/WindowUserInterface.h"

#include "app/FileAssociation.h"
#include "dialogs/AutoUpdateDialog.h"
#include "net/HttpRequest.h"

bool WindowUserInterface::AssociateFileTypes(bool withGo, bool withUgf)
{
    return RegisterFileAssociation(withGo, withUgf);
}

void WindowUserInterface::CheckForUpdates(bool automatic, bool report, bool showSettings)
{
    ::CheckForUpdates(*this, automatic, report, showSettings, BuiltInVersionFetch());
}
