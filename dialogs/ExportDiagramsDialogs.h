// The export diagrams dialogs. ExportDiagramsDialog chooses what to export, the captions, the
// page layout or board size, the format and the files; its creator stores the fields in the
// export options and runs the export after OK. "More..." opens ExportMoreDialog, which stores
// the line widths, sizes and caption texts itself on OK.
#pragma once

#include "commands/DiagramCommands.h"
#include "dialogs/MivorelDialog.h"

class ExportDiagramsDialog : public MivorelDialogImpl<ExportDiagramsDialog>
{
public:
    static constexpr int IDD = 212;
    explicit ExportDiagramsDialog(UserInterface& owner);

    WideString epsFile;
    WideString pdfFile;
    WideString layoutText;
    int format;
    int what;
    int showFile;
    int caption;
    int gameInfo;
    int allGames;
    int crop;
    int coordinates;
    int appendName;
    int toPlay;
    int comment;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;

private:
    void Browse(int editId, WideString& field, int labelId, const char16_t* pattern, const char16_t* extension);
};

class ExportMoreDialog : public MivorelDialogImpl<ExportMoreDialog>
{
public:
    static constexpr int IDD = 255;
    explicit ExportMoreDialog(UserInterface& owner);

    int boardLines;
    int edgeLines;
    int triangles;
    int stoneSize;
    int hoshiPoint;
    int boldNumbers;
    WideString separatorText;
    WideString blackText;
    WideString whiteText;
    WideString moveText;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void LoadSliders();
    void OnDefaults();
};
