// The Options sheet's SGF, Library and Updates pages: the SGF format written, its properties
// and text encoding; how library position matching works and is shown; the automatic check
// for a newer version.
#pragma once

#include "dialogs/OptionsPropertySheet.h"

class OptionsTabFiles : public MivorelTabImpl<OptionsTabFiles>
{
public:
    static constexpr int IDD = 222;
    explicit OptionsTabFiles(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void Fill(int (*value)(int));

    int m_formatIndex = 2;
    int m_compressed = 0;
    int m_ignoreUnknown = 0;
    int m_goCoordinates = 0;
    int m_utf8 = 0;
    WideString m_encoding;
};

class OptionsTabLibrary : public MivorelTabImpl<OptionsTabLibrary>
{
public:
    static constexpr int IDD = 263;
    explicit OptionsTabLibrary(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;

private:
    void EnableControls() override;
    void Fill(int (*value)(int), double maxTime);

    int m_showTime = 0;
    int m_swapFuseki = 0;
    int m_swapJoseki = 0;
    int m_showColorSwap = 0;
    int m_goodBad = 0;
    int m_useFilter = 0;
    int m_highConfidence = 0;
    int m_minRank = 0;
    double m_maxTime = 0;
};

class OptionsTabUpdates : public MivorelTabImpl<OptionsTabUpdates>
{
public:
    static constexpr int IDD = 235;
    explicit OptionsTabUpdates(UserInterface& owner) : MivorelTabImpl(owner) {}
    void WritePage() override;

protected:
    void OnInitDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnDefaults() override;
    void EnableControls() override;

private:
    void Fill(int (*value)(int));

    int m_automatic = 0;
    int m_days = 7;
    std::unique_ptr<OptionsSheetServices> m_plainServices;
};

// Option 47 as the format page's radio index, and back: 3 is the first button, 4 and above
// the second, anything below 3 the third ("keep the original format"), stored as 0.
int FileFormatToIndex(int format);
int IndexToFileFormat(int index);
// The code page an encoding text names: the charset after its last colon, blanks before it
// ignored; 0 for a name no code page has.
int EncodingTextToCodePage(const WideString& text);
