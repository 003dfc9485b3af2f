// The Go Text Protocol engines: GTPDialog lists the ten engine slots and tries every engine
// configured (start, "name", "version", "quit", each within the GTP time-out), and
// EditGTPDialog edits one slot. Both store their changes in the engine options at once.
#pragma once

#include <string>

#include "dialogs/MivorelDialog.h"

class GTPDialog : public MivorelDialogImpl<GTPDialog>
{
public:
    static constexpr int IDD = 260;
    static constexpr int SlotCount = 10;
    // The page the link under the list opens: a list of GTP engines.
    static constexpr const char* MoreEnginesAddress = "https://senseis.xmp.net/?GoTextProtocol";

    explicit GTPDialog(UserInterface& owner) : MivorelDialogImpl(owner) {}

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;

private:
    void FillList();
    void UpdateButtons();
    int SelectedSlot();
};

class EditGTPDialog : public MivorelDialogImpl<EditGTPDialog>
{
public:
    static constexpr int IDD = 261;
    // Requires: 0 <= index < GTPDialog::SlotCount.
    EditGTPDialog(UserInterface& owner, int index) : MivorelDialogImpl(owner), index(index) {}

    WideString name;
    WideString executable;
    WideString commandLine;
    int index;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void FillControls() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void OnBrowse();
};

// What the list shows as the status of an engine entry: "Can't find engine" when it does not
// start, "GTP not working" when it gives no name, else "OK:" with its name and version.
WideString ProbeGTPEngine(const WideString& executable, const WideString& commandLine);
// An engine's answer as the list shows it: control characters as blanks, at most a short
// line.
WideString PrintableEngineText(const std::string& response);
