// The Go server connections: GoServersDialog lists the ten stored entries (GoServer0-9) and
// adds, edits and removes them, each change stored at once; GoServerDialog edits one entry.
// Passwords are typed into a masked field, kept in the secret store by SetServerEntry and never
// shown in the list.
#pragma once

#include "dialogs/MivorelDialog.h"

class GoServersDialog : public MivorelDialogImpl<GoServersDialog>
{
public:
    static constexpr int IDD = 270;
    explicit GoServersDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override { UpdateButtons(); }

private:
    void FillList();
    void UpdateButtons();
    // The selected row; -1 without one.
    int SelectedRow();
    void EditEntry(int index);
    void OnAdd();
    void OnRemove();
};

class GoServerDialog : public MivorelDialogImpl<GoServerDialog>
{
public:
    static constexpr int IDD = 271;
    // Reads entry index (0-9); a missing entry leaves every field empty.
    GoServerDialog(UserInterface& owner, int index);

    int index;
    WideString name;
    WideString host;
    WideString port;
    WideString user;
    WideString password;
    WideString encoding;
    // The entry's computer player and its flag for accepting match requests; no control
    // shows them, and OK stores them as they were read.
    WideString computer;
    int accept = 0;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;
};

// The encoding a combo text stands for: the text after its last ":" without leading blanks
// ("Japanese (Shift-JIS): shift_jis" gives shift_jis), or the text as typed without a ":".
WideString EncodingOfComboText(const WideString& text);
