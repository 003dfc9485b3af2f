// Registering the program as the opener of its record files, the desktop way: a desktop entry
// ("mivorel.desktop" in applications/) that opens a file with the program, and a MIME package
// ("mivorel.xml" in mime/packages/) that names the record-file types by their extensions, both
// in the user's data folder ($XDG_DATA_HOME, by default ~/.local/share). Done only on request;
// the program keeps no state about it.
#pragma once

#include <string>

struct FileAssociationTexts
{
    std::string desktopEntry;
    std::string mimePackage;
};

// The two files for the program at programPath: .sgf, .mwc, .mwd, .mgt and .prb always, .go
// with withGo, .ugf and .ugi with withUgf.
FileAssociationTexts MakeFileAssociationTexts(const std::string& programPath, bool withGo, bool withUgf);

// Writes both files below dataHome (each atomically) and brings the user's MIME and desktop
// databases up to date where their tools are installed. False when a file could not be
// written; what was written stays.
bool RegisterFileAssociation(const std::string& dataHome, const std::string& programPath, bool withGo,
                             bool withUgf);
// The same for the running program in the user's data folder.
bool RegisterFileAssociation(bool withGo, bool withUgf);
