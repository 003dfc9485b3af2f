// The option fields of the handlers' dialog data.

#include "app/HandlerDialogs.h"

#include "foundation/Options.h"

namespace {

// Copies the settings of two dialogs between the program's options and the dialogs' data: Load
// fills the fields a dialog starts with, and Store writes the choices back. On turns a numeric
// option into a bool, so 0 gives false while 1 or 5 gives true, and Store puts such a field back
// as 0 or 1. Texts and plain numbers pass through unchecked. A field added to Load needs its line
// in Store as well, or the user's choice is forgotten the next time the options are loaded.
bool On(int option)
{
    return GetOption(option) != 0;
}

} // namespace

void OpenFolderData::Load()
{
    folderPath = GetStringOption(Opt::OpenFolderPath);
    recurse = On(Opt::OpenFolderRecurse);
    doFind = On(Opt::OpenFolderDoFind);
    toFind = GetStringOption(Opt::OpenFolderToFind);
    doLimit = On(Opt::OpenFolderDoLimit);
    // Loaded whether or not doLimit is set, so a limit that is switched off keeps its last number.
    limit = GetOption(Opt::OpenFolderLimit);
    dateId = On(Opt::OpenFolderDateID);
    addPrefix = On(Opt::OpenFolderAddPrefix);
    prefix = GetStringOption(Opt::OpenFolderPrefix);
    doSave = On(Opt::OpenFolderDoSave);
    savePath = GetStringOption(Opt::OpenFolderSavePath);
}

void OpenFolderData::Store() const
{
    SetStringOption(Opt::OpenFolderPath, folderPath);
    SetStringOption(Opt::OpenFolderToFind, toFind);
    SetOption(Opt::OpenFolderRecurse, recurse);
    SetOption(Opt::OpenFolderDoFind, doFind);
    SetOption(Opt::OpenFolderDoLimit, doLimit);
    SetOption(Opt::OpenFolderLimit, limit);
    SetOption(Opt::OpenFolderDateID, dateId);
    SetOption(Opt::OpenFolderAddPrefix, addPrefix);
    SetStringOption(Opt::OpenFolderPrefix, prefix);
    SetOption(Opt::OpenFolderDoSave, doSave);
    SetStringOption(Opt::OpenFolderSavePath, savePath);
}

void ExportDiagramsData::Load()
{
    epsFile = GetStringOption(Opt::ExportEPSFile);
    pdfFile = GetStringOption(Opt::ExportPDFFile);
    layoutText = GetStringOption(Opt::ExportLayout);
    // Anything but 0 counts as 1, PDF: an option holding 3 loads as 1, and Store would then write
    // 1.
    format = On(Opt::ExportFormat) ? 1 : 0;
    what = GetOption(Opt::ExportWhat);
    showFile = On(Opt::ExportShowFile);
    caption = On(Opt::ExportCaption);
    gameInfo = On(Opt::ExportGameInfo);
    allGames = On(Opt::DiagramAllGames);
    autoCrop = On(Opt::ExportAutoCrop);
    coordinates = On(Opt::ExportCoords);
    appendName = On(Opt::ExportAppendName);
    toPlay = On(Opt::ExportToPlay);
    comment = On(Opt::ExportComment);
}

void ExportDiagramsData::Store() const
{
    SetStringOption(Opt::ExportEPSFile, epsFile);
    SetStringOption(Opt::ExportPDFFile, pdfFile);
    SetStringOption(Opt::ExportLayout, layoutText);
    SetOption(Opt::ExportFormat, format);
    SetOption(Opt::ExportWhat, what);
    SetOption(Opt::ExportShowFile, showFile);
    SetOption(Opt::ExportCaption, caption);
    SetOption(Opt::ExportGameInfo, gameInfo);
    SetOption(Opt::ExportAutoCrop, autoCrop);
    SetOption(Opt::ExportCoords, coordinates);
    SetOption(Opt::ExportAppendName, appendName);
    SetOption(Opt::ExportToPlay, toPlay);
    SetOption(Opt::ExportComment, comment);
    SetOption(Opt::DiagramAllGames, allGames);
}
