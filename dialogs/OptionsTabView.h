// The Options sheet's View, General and Edit pages: pane layout, colour-blind stones, line
// breaks in SGF comments and star points; the settings file, computer-move habits, the
// operator overhead and the serial port; markup, copying, the game-information dialog, the
// moyo value and numeric text labels.
#pragma once

#include "dialogs/OptionsPropertySheet.h"

class OptionsTabView : public MivorelTabImpl<OptionsTabView>
{
public:
    static constexpr int IDD = 220;
    explicit OptionsTabView(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void Fill(int (*value)(int));

    int m_colorblind = 0;
    int m_boardOnLeft = 0;
    int m_portrait = 0;
    // Not offered (its check box is hidden); written back as read unless Defaults changed it.
    int m_wideScreen = 0;
    int m_lineBreaks = 0;
    WideString m_hoshi9;
    WideString m_hoshi13;
};

class OptionsTabGeneral : public MivorelTabImpl<OptionsTabGeneral>
{
public:
    static constexpr int IDD = 221;
    explicit OptionsTabGeneral(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void Fill(int (*value)(int));
    void OnBrowse();
    void OnOpenFolder();

    int m_computeOppTime = 0;
    int m_beep = 0;
    int m_saveEachMove = 0;
    int m_stayOnMainLine = 0;
    int m_showEndOfGame = 0;
    int m_port = 1;
    float m_overheadSeconds = 0;
    WideString m_settingsFile;
    std::unique_ptr<OptionsSheetServices> m_plainServices;
};

class OptionsTabEdit : public MivorelTabImpl<OptionsTabEdit>
{
public:
    static constexpr int IDD = 226;
    explicit OptionsTabEdit(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void Fill(int (*value)(int));

    int m_uniqueMarkups = 0;
    int m_zeroLibBlocks = 0;
    int m_expandGameInfo = 0;
    int m_convertLabels = 0;
    int m_ghostStones = 0;
    int m_wikiCopy = 0;
    float m_moyoValue = 0;
};

// The folder that holds the file at path (split at "/" or "\"): empty for a bare name or a
// path that ends in a separator.
WideString ContainingFolder(const WideString& path);
// What a star-point box says: the number at its start after blanks and a sign; false when it
// starts with no number.
bool ReadStarPointCount(const WideString& text, int& value);
// Seconds (or another value shown with 3 decimals) stored as thousandths, truncated toward
// zero: 2.25 gives 2250, 0.0004 gives 0.
int ThousandthsOf(float value);
