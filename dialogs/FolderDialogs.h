// The library's folder and collection dialogs: which folder to open into the current games
// tab and how (options 132 to 142, stored by the command handler), and where and under which
// name the current position joins a problem collection (options 245 to 250, which the dialog
// writes itself).
#pragma once

#include "dialogs/MivorelDialog.h"

class OpenFolderDialog : public MivorelDialogImpl<OpenFolderDialog>
{
public:
    static constexpr int IDD = 254;
    enum : int
    {
        FolderId = 1866, FolderBrowseId = 1867, RecurseId = 1862, DoFindId = 1868, ToFindId = 1870,
        DoLimitId = 1869, LimitId = 1871, DateIdId = 1874, AddPrefixId = 1875, PrefixId = 1876, DoSaveId = 1880,
        SavePathId = 1878, SaveBrowseId = 1879,
    };
    static constexpr int MaxLimit = 999999;

    // The fields from options 132 to 142.
    explicit OpenFolderDialog(UserInterface& owner);

    WideString folderPath;
    int recurse = 0;
    int doFind = 0;
    int dateId = 0;
    int addPrefix = 0;
    int doLimit = 0;
    WideString toFind;
    int limit = 0;
    WideString prefix;
    int doSave = 0;
    WideString savePath;

protected:
    void LayoutDialog() override;
    void EnableControls() override { UpdateControls(); }
    void Exchange(ExchangeList& list) override;

private:
    void UpdateControls();
    void OnBrowseFolder();
    // The collection file the folder's games are saved into: a file that exists is replaced
    // only when the user says so, since the games are merged into it afterwards.
    void OnBrowseSavePath();
};

class AddToCollDialog : public MivorelDialogImpl<AddToCollDialog>
{
public:
    static constexpr int IDD = 202;
    enum : int
    {
        FileId = 1070, BrowseId = 1074, NameId = 1072, SourceId = 1073, NewGameId = 1071, MarkId = 1075,
        HotspotId = 1076, CheckMarkId = 1077,
    };

    // The fields from options 245 to 250 and the current node. gameFileName: the name of the
    // file that holds the current game, empty when it is in none; its part before the last
    // "." names the problem's source when the game gives none.
    AddToCollDialog(UserInterface& owner, const WideString& gameFileName);

    WideString collectionFile;
    WideString problemName;
    WideString problemSource;
    int newGame = 0;
    int markPosition = 0;
    int markKind = 0;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void EnableControls() override { UpdateControls(); }
    bool Apply() override;
    void Exchange(ExchangeList& list) override;

private:
    void UpdateControls();
    void OnBrowse();
};
