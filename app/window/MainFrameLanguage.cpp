// The main frame's language handlers: the interface language, the language dialog and the
// merge of a translation memory into a translation tab.

#include "app/window/MainFrame.h"

#include "app/MenuModel.h"
#include "app/TranslationMerge.h"
#include "display/window/FileAndPlayerPanes.h"
#include "display/window/GameTreePane.h"
#include "display/window/GamesListPane.h"
#include "display/window/TabStripPane.h"
#include "dialogs/LanguageFileDialog.h"
#include "dialogs/TourneyDialogs.h"
#include "display/window/TranslationListPane.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "library/GamesTab.h"
#include "platform/gui/WxText.h"

#include <wx/menu.h>

void MainFrame::SetLanguage(int language)
{
    TranslationTable* table = GetTranslationTable();
    if (!table)
        return;
    const int previous = table->GetLanguage();
    table->SwitchLanguage(language, table->GetFileName());
    if (table->GetLanguage() == previous)
        return;
    SetOption(Opt::Language, table->GetLanguage());
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    // The command may come from the menu bar that is rebuilt: that waits until its event is over.
    CallAfter([this, previous] { ApplyLanguage(previous); });
}

void MainFrame::OnLanguage()
{
    const int previous = GetLanguage();
    LanguageFileDialog dialog(m_ui, [this, previous] { ApplyLanguage(previous); });
    dialog.DoModal();
}

void MainFrame::ApplyLanguage(int previousLanguage)
{
    m_ui.RetranslateGamesTabs(previousLanguage);
    // The bar stays; each of its menus is made anew in the language.
    wxMenuBar* bar = GetMenuBar();
    const MenuNode model = BuildMenuBarModel();
    const std::vector<WideString> titles = PopupLabels(model);
    m_recentMenu = nullptr;
    for (size_t i = 0; i < model.children.size(); ++i) {
        wxMenu* menu = MakeMenu(model.children[i]);
        const wxString title = ToWx(std::u16string_view(titles[i].Data(), static_cast<size_t>(titles[i].Length())));
        if (bar && i < bar->GetMenuCount())
            delete bar->Replace(i, menu, title);
        else if (bar)
            bar->Append(menu, title);
        else
            delete menu;
    }
    RebuildRecentMenu();
    ForgetMenuTexts();
    UpdateMenuTexts();
    UpdateUIState();
    RetranslateLists();
    RetranslateBands();
    // The move tree's texts (results, property names) are made in the language.
    if (m_gameTree)
        m_gameTree->UpdateInfo(false);
    RefreshPanes();
}

void MainFrame::RetranslateLists()
{
    if (m_strip)
        m_strip->RefreshNames();
    if (m_games)
        m_games->OnLanguageChanged();
    if (m_playersPane)
        m_playersPane->OnLanguageChanged();
    if (m_filesPane)
        m_filesPane->OnLanguageChanged();
    // The translation list's titles are property names in the interface language.
    if (m_translationPane)
        m_translationPane->OnLanguageChanged();
}

void MainFrame::OnMergeTranslations()
{
    auto* tab = dynamic_cast<TranslationTab*>(m_tabs.Tab(m_ui.GetCurrentTab()));
    if (!tab)
        return;
    WideString path;
    int filterIndex = 0;
    if (!m_ui.RunFileDialog(nullptr, WideString(u"tmx"), FileFilterRow(3260, u"*.tmx", u"*.tmx;"), path, filterIndex,
                            false, true))
        return;
    MergeTranslationFile(m_ui, tab->Table(), path);
    // The list shows the new texts and the pending changes, also when nothing was merged.
    if (m_translationList)
        m_translationList->Refresh();
}
