// The "Language" dialog: the translation memories of the user interface (option 123) and of
// game information (option 124), whether game information and Korean names are translated
// (options 127 and 128), and the volunteer translators. OK reloads the translation tables
// in the current language at once, stores the options and has the main window show its
// texts anew.
#pragma once

#include <functional>

#include "dialogs/MivorelDialog.h"

// The translation memory of the user interface: option 123 when it holds more than its
// one-character default and the default is not asked for, else "Language.tmx" in the
// program's folder.
WideString GetLanguageTmxPath(bool useDefault);
// The same with option 124 and "GameInfo.tmx".
WideString GetGameInfoTmxPath(bool useDefault);

class LanguageFileDialog : public MivorelDialogImpl<LanguageFileDialog>
{
public:
    static constexpr int IDD = 279;
    enum : int
    {
        UiPathId = 2450, UiBrowseId = 2452, TranslateInfoId = 2459, InfoPathId = 2453, InfoBrowseId = 2454,
        KoreanId = 2461, DefaultsId = 2455,
    };

    // applyLanguage: shows the main window's texts in the current language again, after OK.
    LanguageFileDialog(UserInterface& owner, std::function<void()> applyLanguage);

    WideString uiPath;
    WideString gameInfoPath;
    int translateGameInfo = 0;
    int koreanNames = 0;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void EnableControls() override { UpdateControls(); }
    bool Apply() override;
    void Exchange(ExchangeList& list) override;

private:
    void UpdateControls();
    void OnBrowse(int editId, WideString& path);
    void OnRestoreDefaults();

    std::function<void()> m_applyLanguage;
};
