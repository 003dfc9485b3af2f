// The Options sheet's Analyze, Engine and Reset pages: what the engine saves into the game
// and the thinking times of the analysis commands; outside GTP engines, the built-in
// engine's switches and search widths; the file-type association and the reset of every
// setting.
#pragma once

#include "dialogs/OptionsPropertySheet.h"

class OptionsTabComputer : public MivorelTabImpl<OptionsTabComputer>
{
public:
    static constexpr int IDD = 234;
    explicit OptionsTabComputer(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void Fill(int (*value)(int));

    float m_hintSeconds = 0;
    float m_analysisSeconds = 0;
    float m_oneMoveSeconds = 0;
    float m_tacticsSeconds = 0;
    int m_saveScore = 0;
    int m_saveTerritory = 0;
};

class OptionsTabMivorel : public MivorelTabImpl<OptionsTabMivorel>
{
public:
    static constexpr int IDD = 223;
    explicit OptionsTabMivorel(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void Fill(int (*value)(int));

    int m_topLevel = 0;
    int m_followUp = 0;
    int m_local = 0;
    int m_tacticalNodes = 0;
    int m_resign = 0;
    int m_useLibrary = 0;
    // Not offered (its check box is hidden); written back as read unless Defaults changed it.
    int m_useVeRadiz = 0;
    int m_multiThreading = 0;
};

class OptionsTabReset : public MivorelTabImpl<OptionsTabReset>
{
public:
    static constexpr int IDD = 250;
    explicit OptionsTabReset(UserInterface& owner) : MivorelTabImpl(owner) {}
    // The page edits no option.
    bool ReadPage() override { return true; }
    void WritePage() override {}

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;

private:
    void OnAssociate();
    void OnRestoreDefaults();

    int m_associateGo = 1;
    int m_associateUgf = 1;
    std::unique_ptr<OptionsSheetServices> m_plainServices;
};

// The outside engines' dialog over parent, from the Engine page.
void RunGtpEnginesDialog(UserInterface& owner, wxWindow* parent);
