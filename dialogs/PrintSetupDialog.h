// Print Setup: a white or gray board, printed as large as the page allows or at a fixed size
// per board point (one of four presets or any number of twips), with what that size makes of
// the whole current board in inches and centimetres. OK stores options 71 to 73 itself.
#pragma once

#include "dialogs/MivorelDialog.h"

class OptionsTabPrint : public MivorelDialogImpl<OptionsTabPrint>
{
public:
    static constexpr int IDD = 230;
    explicit OptionsTabPrint(UserInterface& owner);

    // The size choice follows fixed and size (a preset's number chooses that preset), the
    // board measures follow size, and the controls show them.
    void SetSize(bool fixed, int size);

    int boardColor;
    int sizeChoice = 0;
    int pointSize = 0;
    float inches = 0;
    float centimeters = 0;

protected:
    void FillControls() override;
    void LayoutDialog() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;

private:
    void SetSizeFields(bool fixed, int size);
    void OnSizeChoice();
    void OnSizeTyped();
    void OnDefaults();
};

// Runs the print setup over the owner's active window; true when it ended with OK.
bool RunPrintSetup(UserInterface& owner);
