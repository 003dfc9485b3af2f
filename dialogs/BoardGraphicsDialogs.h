// How the board and the window look. BoardGraphicsDialog changes the stone rendering, the
// board and stone colours and the board font, writing each change to the options and redrawing
// the board at once; Cancel writes back what it found. MarkupStyleDialog chooses how moves are
// marked with letters (its creator performs MarkupStyleCmd after OK). FontsDialog sets the text
// sizes of the toolbar, the comment and the player names and applies them itself.
#pragma once

#include "dialogs/MivorelDialog.h"

class BoardGraphicsDialog : public MivorelDialogImpl<BoardGraphicsDialog>
{
public:
    static constexpr int IDD = 214;
    explicit BoardGraphicsDialog(UserInterface& owner);

    struct Settings
    {
        int quality = 0;
        int hue = 0;
        int saturation = 0;
        int brightness = 0;
        int blackStone = 0;  // 255 minus option BlackStoneColor
        int whiteStone = 0;
        int flatness = 0;
        int shadow = 0;
        WideString face;
        int fontSize = 0;
        int fontWeight = 0;
        int charSet = 0;

        bool operator==(const Settings& other) const = default;
        static Settings FromOptions();
        static Settings Defaults();
        void Write() const;
    };

    Settings current;

protected:
    bool IsCentered() const override { return false; }
    void LayoutDialog() override;
    void FillControls() override;
    void Exchange(ExchangeList& list) override;
    void OnCloseCmd(int controlId) override;

private:
    void LoadControls();
    void ReadControls(Settings& settings);
    void LiveApply();
    // Writes the current settings and shows them with fonts and layout made again.
    void ApplyAll(const Settings& settings);
    void OnDefaults();
    void OnFont();

    Settings m_opened;
    bool m_updating = false;
};

class MarkupStyleDialog : public MivorelDialogImpl<MarkupStyleDialog>
{
public:
    static constexpr int IDD = 227;
    // markupStyle: bit 0 alternates, bit 1 no automatic marking, bit 2 uppercase.
    MarkupStyleDialog(UserInterface& owner, int markupStyle);

    int autoMarkup;
    int alternate;
    int uppercase;
    int readMarkup;
    int saveMarkup;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override;

private:
    void OnDefaults();
};

// A size of 0 (an empty field) stands for the toolkit's own text size; others run from 8 to 48.
class FontsDialog : public MivorelDialogImpl<FontsDialog>
{
public:
    static constexpr int IDD = 267;
    explicit FontsDialog(UserInterface& owner);

    int toolbarSize;
    int commentSize;
    int playerSize;

protected:
    void LayoutDialog() override;
    void FillControls() override;
    bool Apply() override;

private:
    bool ReadSizes();
};
