// The language dialog and the paths of the translation memories.

#include "dialogs/LanguageFileDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/DialogOptions.h"
#include "dialogs/DialogText.h"
#include "dialogs/TourneyDialogs.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/Translation.h"
#include "platform/Folders.h"

#include <wx/checkbox.h>

namespace {

// Edits where the two translation memories lie and how game information is translated. The
// constructor copies the options into the fields, falling back to a file in the program folder
// where a path option holds at most one character. Exchange ties the fields to the controls, and
// browsing and restoring the defaults change only fields and controls. Apply alone loads the
// tables, stores the options and then calls the function given to the constructor, in that order.
WideString TmxPath(int option, const char* fileName, bool useDefault)
{
    const WideString& value = GetStringOption(option);
    if (!useDefault && value.Length() > 1)
        return value;
    const std::string path = ProgramFolder() + "/" + fileName;
    return WideString(NarrowString(path.c_str()), 65001);
}

// The translators' languages: label id and the string of the language's name.
constexpr int kTranslatorLabels[][2] = {{2462, 3573}, {2465, 3557}, {2467, 3570}, {2448, 3562}};
// Entry i here belongs to entry i of kTranslatorLabels, and LayoutDialog walks both with one
// index, so a translator has to be added to both tables at the same position.
constexpr int kTranslatorNames[] = {2463, 2466, 2468, 2449};

} // namespace

WideString GetLanguageTmxPath(bool useDefault)
{
    return TmxPath(Opt::LanguageFile, "Language.tmx", useDefault);
}

WideString GetGameInfoTmxPath(bool useDefault)
{
    return TmxPath(Opt::GameInfoFile, "GameInfo.tmx", useDefault);
}

LanguageFileDialog::LanguageFileDialog(UserInterface& owner, std::function<void()> applyLanguage)
    : MivorelDialogImpl(owner), m_applyLanguage(std::move(applyLanguage))
{
    // With false a stored path wins, and the default path shows in the field when none is stored.
    uiPath = GetLanguageTmxPath(false);
    gameInfoPath = GetGameInfoTmxPath(false);
    translateGameInfo = GetOption(Opt::TranslateGameInfo) != 0 ? 1 : 0;
    koreanNames = GetOption(Opt::KoreanNamesInKanji) != 0 ? 1 : 0;
}

bool LanguageFileDialog::OnInitDialog()
{
    PrepareDialog(Owner(), *this, IDD, true);
    // The captions are put together before LayoutDialog, so that the boxes measure the final
    // texts.
    for (const auto& [labelId, nameId] : kTranslatorLabels)
        if (wxWindow* label = Control(labelId)) {
            WideString text = GetUIText(nameId);
            text += u": ";
            label->SetLabel(ToWxText(text));
        }
    LayoutDialog();
    DoDataExchange(false);
    // Needs the exchange above, because it reads the check box and not the field.
    UpdateControls();
    if (wxWindow* first = Control(UiPathId))
        first->SetFocus();
    return true;
}

void LanguageFileDialog::LayoutDialog()
{
    using namespace BoxLayout;
    // The long texts are wrapped to the same 212 units their boxes get below, before the layout
    // measures them.
    WrapLabel(*this, 2456, 212);
    WrapLabel(*this, 2457, 212);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup rightEdge(RightEdge), names(LeftEdge);
    RowsBox rows(&top);
    GroupBox files(&rows, 2460, false, &rightEdge);
    StaticBox uiLabel(&files, 2451);
    SequenceBox uiRow(&files);
    EditBox uiEdit(&uiRow, UiPathId, 212);
    BrowseButtonBox uiBrowse(&uiRow, UiBrowseId);
    CheckBox translate(&files, TranslateInfoId);
    SequenceBox infoRow(&files);
    EditBox infoEdit(&infoRow, InfoPathId, 212);
    BrowseButtonBox infoBrowse(&infoRow, InfoBrowseId);
    SequenceBox koreanRow(&files);
    SpaceBox koreanIndent(&koreanRow, 0);
    CheckBox korean(&koreanRow, KoreanId);
    ButtonBox defaults(&files, DefaultsId);
    GroupBox thanks(&rows, 2464, false, &rightEdge);
    // Owns the boxes made in the loop, which have to exist until DoLayout has run.
    std::vector<std::unique_ptr<Box>> translatorBoxes;
    for (size_t i = 0; i < std::size(kTranslatorNames); ++i) {
        auto* row = new SequenceBox(&thanks);
        translatorBoxes.emplace_back(row);
        translatorBoxes.push_back(std::make_unique<StaticBox>(row, kTranslatorLabels[i][0]));
        // All names join one group of left edges, so they form a column whatever the length of the
        // language labels.
        translatorBoxes.push_back(std::make_unique<StaticBox>(row, kTranslatorNames[i], false, &names));
    }
    MultiLineBox feedback(&rows, 2456, 212, &rightEdge);
    MultiLineBox eastAsian(&rows, 2457, 212, &rightEdge);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);

    // Each handler passes the edit control together with the field that Exchange ties to it;
    // OnBrowse relies on the two belonging together.
    OnCommand(UiBrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(UiPathId, uiPath); });
    OnCommand(InfoBrowseId, wxEVT_BUTTON, "OnBrowse", [this] { OnBrowse(InfoPathId, gameInfoPath); });
    OnCommand(DefaultsId, wxEVT_BUTTON, "OnRestoreDefaults", [this] { OnRestoreDefaults(); });
    OnCommand(TranslateInfoId, wxEVT_CHECKBOX, "UpdateControls", [this] { UpdateControls(); });
}

void LanguageFileDialog::Exchange(ExchangeList& list)
{
    list.Text(UiPathId, uiPath);
    list.Text(InfoPathId, gameInfoPath);
    list.Check(KoreanId, koreanNames);
    list.Check(TranslateInfoId, translateGameInfo);
}

void LanguageFileDialog::UpdateControls()
{
    auto* translate = dynamic_cast<wxCheckBox*>(Control(TranslateInfoId));
    // The check box is asked directly, since translateGameInfo still has its old value when the
    // box is clicked.
    const bool on = translate && translate->GetValue();
    for (int id : {int(InfoPathId), int(InfoBrowseId), int(KoreanId)})
        EnableDlgItem(*this, id, on);
}

void LanguageFileDialog::OnBrowse(int editId, WideString& path)
{
    // Takes over what was typed first, so that the file choice starts from it. The control is
    // written again only when a file was chosen.
    DoDataExchange(true, editId);
    if (ChooseDialogFile(*this, u"tmx", FileFilterRow(3260, u"*.tmx", u"*.tmx;"), path, false, true))
        DoDataExchange(false, editId);
}

void LanguageFileDialog::OnRestoreDefaults()
{
    uiPath = GetLanguageTmxPath(true);
    gameInfoPath = GetGameInfoTmxPath(true);
    koreanNames = GetOptionDefault(Opt::KoreanNamesInKanji) != 0 ? 1 : 0;
    // Only these three controls are written, so the check box for translating game information
    // keeps its state.
    DoDataExchange(false, UiPathId);
    DoDataExchange(false, InfoPathId);
    DoDataExchange(false, KoreanId);
}

bool LanguageFileDialog::Apply()
{
    // Loading comes first, because the option below takes the file name from the loaded table and
    // not from the field. Without a table the option keeps its old value, while the game
    // information path is stored as entered.
    LoadLanguageFiles(GetLanguage(), uiPath, gameInfoPath);
    if (const TranslationTable* table = GetTranslationTable())
        SetStringOption(Opt::LanguageFile, table->GetFileName());
    SetStringOption(Opt::GameInfoFile, gameInfoPath);
    SetOption(Opt::Language, GetLanguage());
    SetOption(Opt::TranslateGameInfo, translateGameInfo != 0 ? 1 : 0);
    SetOption(Opt::KoreanNamesInKanji, koreanNames != 0 ? 1 : 0);
    SaveChangedOptions();
    // Runs last, when the new tables and options are in place. The test is needed because calling
    // an empty std::function throws.
    if (m_applyLanguage)
        m_applyLanguage();
    return true;
}
