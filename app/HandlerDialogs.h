// What the main window's dialog handlers hand their dialogs and read back from them, one
// DialogData kind per dialog (the kind is the dialog's template id). The handlers fill the
// fields with what the dialog starts with and run it through UserInterface::RunDialog; the
// window builds the real dialog from them and writes the choices back on OK, and tests answer
// with scripts. Dialogs that only apply their own settings carry no fields. Platform-neutral.
#pragma once

#include "commands/DialogData.h"
#include "foundation/WideString.h"

namespace HandlerDialog {
enum : int
{
    AddToCollection = 202,
    ExportDiagrams = 212,
    ExportGameList = 213,
    BoardGraphics = 214,
    MoreOptions = 236,
    OpenFolder = 254,
    AnalyzeGame = 256,
    Tourney = 262,
    Fonts = 267,
    AddColumn = 268,
    RenameColumn = 269,
    AddTab = 272,
    EditTab = 273,
    EditTranslationTab = 280,
};
}

// A dialog that applies its own settings: nothing goes in or comes out but the answer.
struct PlainDialogData : DialogData
{
    explicit PlainDialogData(int dialog) : DialogData(dialog) {}
};

struct OpenFolderData : DialogData
{
    OpenFolderData() : DialogData(HandlerDialog::OpenFolder) {}
    // The fields from options 132 to 142.
    void Load();
    // Stores the fields in options 132 to 142.
    void Store() const;

    WideString folderPath;
    bool recurse = false;
    bool doFind = false;
    WideString toFind;
    bool doLimit = false;
    int limit = 0;
    bool dateId = false;
    bool addPrefix = false;
    WideString prefix;
    bool doSave = false;
    WideString savePath;
};

// The dialog writes options 245 to 250 itself on OK; the fields are what it wrote.
struct AddToCollectionData : DialogData
{
    AddToCollectionData() : DialogData(HandlerDialog::AddToCollection) {}
    // The name of the file that holds the current game; empty when it is in none.
    WideString gameFileName;
    WideString collectionFile;
    WideString problemName;
    WideString problemSource;
    bool newGame = false;
    bool mark = false;
    bool hotspot = false;
};

struct AddColumnData : DialogData
{
    AddColumnData() : DialogData(HandlerDialog::AddColumn) {}
    // 0: a property chosen from the list; 1: a typed tag.
    int columnKind = 0;
    // The chosen list entry, "Event (EV)".
    WideString propertyText;
    WideString tagText;
};

struct RenameColumnData : DialogData
{
    RenameColumnData() : DialogData(HandlerDialog::RenameColumn) {}
    // The column's current title, edited by the user.
    WideString title;
    // The title the column has without one of the user's, shown for reference.
    WideString defaultTitle;
};

struct AddTabData : DialogData
{
    AddTabData() : DialogData(HandlerDialog::AddTab) {}
    // 0 a games tab, 1 a problems tab.
    int kind = 0;
    WideString name;
};

struct EditTabData : DialogData
{
    EditTabData() : DialogData(HandlerDialog::EditTab) {}
    int kind = 0;
    WideString name;
    // 0 duplicates kept, 1 discarded, 2 marked.
    int duplicateMode = 0;
    bool askSave = false;
    bool askDelete = false;
};

struct EditTranslationTabData : DialogData
{
    EditTranslationTabData() : DialogData(HandlerDialog::EditTranslationTab) {}
    WideString name;
    // The table's English texts and their words, and those without a text in its language.
    int stringCount = 0;
    int wordCount = 0;
    int stringsLeft = 0;
    int wordsLeft = 0;
};

struct AnalyzeGameData : DialogData
{
    AnalyzeGameData() : DialogData(HandlerDialog::AnalyzeGame) {}
    // 0 the main line only, 1 every move.
    int movesKind = 0;
    bool allGames = false;
    float secondsPerMove = 1;
    bool increase = false;
};

struct ExportGameListData : DialogData
{
    ExportGameListData() : DialogData(HandlerDialog::ExportGameList) {}
    // The file to write (option 120) and whether to open it afterwards (option 121).
    WideString file;
    bool showFile = false;
};

struct ExportDiagramsData : DialogData
{
    ExportDiagramsData() : DialogData(HandlerDialog::ExportDiagrams) {}
    // The fields from options 79 to 95 and 234.
    void Load();
    // Stores the fields in those options.
    void Store() const;

    WideString epsFile;
    WideString pdfFile;
    // "3 x 4" or "2000 twips".
    WideString layoutText;
    // 0 EPS, 1 PDF.
    int format = 0;
    // ExportWhat.
    int what = 0;
    bool showFile = false;
    bool caption = false;
    bool gameInfo = false;
    bool allGames = false;
    bool autoCrop = false;
    bool coordinates = false;
    bool appendName = false;
    bool toPlay = false;
    bool comment = false;
};

// The dialog writes options 260 to 266 itself on OK.
struct TourneyData : DialogData
{
    TourneyData() : DialogData(HandlerDialog::Tourney) {}
    WideString program;
    WideString opponent;
    int gameCount = 0;
    // The games of the series played so far; the series can go on when some but not all were.
    int gamesPlayed = 0;
    double timeFactor = 1.0;
    WideString openings;
    WideString comment;
    bool swapColors = false;
    bool canContinue = false;
    // 0 a new series, 1 the series goes on.
    int startKind = 0;
    // A new series starts after this many games.
    int skipGames = 0;
};
