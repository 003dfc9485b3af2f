// The diagram dialogs. DiagramDialog edits the diagram at the current node and applies each
// change at once (through DiagramCmd), so the board shows it while the dialog is open; Cancel
// puts back what the node and the diagram options held when it opened. NewDiagramDialog
// chooses where new diagrams go; its creator applies the fields after OK.
#pragma once

#include "dialogs/MivorelDialog.h"

class DiagramDialog : public MivorelDialogImpl<DiagramDialog>
{
public:
    static constexpr int IDD = 229;
    // Requires: the owner's current node carries a diagram (FG).
    explicit DiagramDialog(UserInterface& owner);

    // The flags word (FG), print mode (PM) and start number (MN) the controls stand for.
    void Encode(int& flags, int& printMode, int& start) const;
    // Sets the fields from a flags word, print mode and start number; bit 15 stands for the
    // registered default flags.
    void Decode(int flags, int printMode, int start);

    WideString name;
    int useDefaults = 0;
    int repeatLastMove = 0;
    int showName = 0;
    int listMoves = 0;
    int smallStones = 0;
    int moveRange = 0;
    int hoshi = 0;
    int numbering = 0;
    int startNumber = 0;

protected:
    bool IsCentered() const override { return false; }
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;
    void OnCloseCmd(int controlId) override;

private:
    // Saves the controls and performs a DiagramCmd when they differ from the node; false when
    // the start number does not read.
    bool SaveAndApply();
    void LoadStartNumber();
    void OnDefaults();
    void Restore();

    WideString m_openName;
    int m_openFlags = 0;
    int m_openPrintMode = 0;
    int m_openStart = 0;
    bool m_openHadPrintMode = false;
    int m_openFlagsOption = 0;
    int m_openPrintOption = 0;
    bool m_applied = false;
};

class NewDiagramDialog : public MivorelDialogImpl<NewDiagramDialog>
{
public:
    static constexpr int IDD = 249;
    explicit NewDiagramDialog(UserInterface& owner);

    WideString name;
    int choice;
    int moves;
    int diagrams;
    int allGames;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override
    {
        list.Text(1808, name);
        list.Radio(1800, choice);
        list.Int(1815, moves, 1, 300);
        list.Int(1813, diagrams, 1, 300);
        list.Check(1807, allGames);
    }
};
