// The main window's user interface.

#include "app/window/WindowUserInterface.h"

#include "app/window/MainFrame.h"
#include "app/window/WindowGamesTabs.h"
#include "commands/NavigationCommands.h"
#include "engine/tactics/MivoBoard.h"
#include "foundation/Failure.h"
#include "foundation/Options.h"
#include "platform/gui/WxText.h"
#include "records/SgfReader.h"

#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/generic/msgdlgg.h>
#include <wx/utils.h>

namespace {

std::u16string_view View(const WideString& text)
{
    return {text.Data(), static_cast<size_t>(text.Length())};
}

long MessageStyle(int flags)
{
    long style = (flags & 0x0F) == 4 ? wxYES_NO : (flags & 0x0F) == 1 ? wxOK | wxCANCEL
                                                : (flags & 0x0F) == 3 ? wxYES_NO | wxCANCEL : wxOK;
    switch (flags & 0xF0) {
    case 0x10: style |= wxICON_ERROR; break;
    case 0x20: style |= wxICON_QUESTION; break;
    case 0x30: style |= wxICON_WARNING; break;
    case 0x40: style |= wxICON_INFORMATION; break;
    default: break;
    }
    return style;
}

int MessageAnswer(int answer)
{
    switch (answer) {
    case wxYES: return MsgBox::Yes;
    case wxNO: return MsgBox::No;
    case wxCANCEL: return MsgBox::Cancel;
    default: return MsgBox::Ok;
    }
}

} // namespace

WindowUserInterface::WindowUserInterface(WindowGamesTabs& tabs, MainFrame& frame)
    : UserInterface(&tabs, std::make_unique<MivoBoard>(GameSettings(19, 0, 0.0, RULES_SIMPLE), true)),
      m_tabs(tabs), m_frame(frame)
{
    SetCollectionFiles(&m_files);
}

WindowUserInterface::~WindowUserInterface()
{
    if (GetCollectionFiles() == &m_files)
        SetCollectionFiles(nullptr);
    // The record lets go of the games before their trees are freed.
    Record().DeletePlayers();
    Record().SetGamesArray(Games());
    Record().GoToNode(Node(), false, -1);
    for (int i = 0; i < m_tabs.TabCount(); ++i)
        m_tabs.Tab(i).games.Clear();
    for (Node root : m_openedGames)
        root.DeleteTree();
}

bool WindowUserInterface::OpenFileInGamesTab(const WideString& path, const WideString& fileName,
                                             int moveNumber, bool chooseTab, bool insert)
{
    (void)insert;
    int tab = GetCurrentTab();
    if (tab < 0 || !m_tabs.AcceptsGames(tab))
        tab = m_tabs.FindTabOfKind(TabKind::Games);
    if (chooseTab) {
        const int dot = fileName.ReverseFind(u'.');
        WideString extension;
        if (dot >= 0)
            fileName.SubString(dot + 1, fileName.Length() - 1, extension);
        int chosen = -1;
        if (extension.EqualsNoCase(WideString(u"prb")))
            chosen = m_tabs.FindTabOfKind(TabKind::Problems);
        else if (extension.EqualsNoCase(WideString(u"mwd")))
            chosen = m_tabs.FindTabOfKind(TabKind::Library);
        else if (extension.EqualsNoCase(WideString(u"tmx")))
            chosen = m_tabs.EnsureTab(TabKind::Translation, WideString(u"Translation"));
        if (chosen >= 0)
            tab = chosen;
    }
    if (tab < 0)
        return false;
    if (tab != GetCurrentTab())
        SwitchGamesTab(tab);

    // TODO: the library's file group opens the file into the tab (with its progress window and
    // file list); until it is on main the games are read here and added to the tab's array.
    GameFileReader reader(path, GameFileStream::Read, true);
    CellList read;
    bool legacy = false;
    ReadReport report;
    if (reader.IsOpen())
        ReadGameFile(reader, read, legacy, nullptr, false, nullptr, &report);
    if (read.Length() == 0) {
        if (!report.IsEmpty())
            ShowMessageText(report.Summary(fileName), MsgBox::ErrorIcon);
        else
            ShowMessageParam(529, path, MsgBox::ErrorIcon);
        return false;
    }
    std::vector<Node> roots;
    for (uint32_t handle : read)
        roots.push_back(Node(handle));
    m_openedGames.insert(m_openedGames.end(), roots.begin(), roots.end());
    m_files.AddFile(roots);
    GamesArray* games = m_tabs.TabGames(tab);
    Record().SetGamesArray(*games);
    Record().AddGames(roots, false, false);
    for (size_t i = 0; i < roots.size() && i < 30; ++i) {
        const int index = games->FindGame(roots[i], false, -1);
        if (index < 0)
            continue;
        GoToGameCmd show(this, games, index, GetOption(Opt::ShowEndOfGame) != 0, false);
        Perform(show);
        if (moveNumber != 0) {
            GoToMoveNumberCmd move(this, moveNumber);
            Perform(move);
        }
        break;
    }
    return true;
}

bool WindowUserInterface::Perform(Command& command)
{
    const bool performed = UserInterface::Perform(command);
    if (performed)
        RefreshViews();
    return performed;
}

void WindowUserInterface::SetFileModified(bool modified)
{
    const bool was = IsFileModified();
    UserInterface::SetFileModified(modified);
    if (was != modified)
        m_frame.UpdateWindowTitle();
}

void WindowUserInterface::CopyNodePath()
{
    Node current = GetCurrentGame();
    if (!current)
        return;
    WideString path;
    current.GetPathText(path);
    CopyTextToClipboard(path);
}

int WindowUserInterface::ShowMessageParam(int stringId, const WideString& text, int flags)
{
    WideString message(stringId);
    message.FillPlaceholder(u'^', text);
    return ShowMessageText(message, flags);
}

int WindowUserInterface::ShowMessage(int stringId, int flags)
{
    return ShowMessageText(WideString(stringId), flags);
}

int WindowUserInterface::ShowMessageText(const WideString& text, int flags)
{
    // The program's own dialog rather than the toolkit's, so that an ending run can close it.
    wxGenericMessageDialog box(m_frame.Window(), ToWx(View(text)), "Mivorel", MessageStyle(flags));
    return MessageAnswer(m_frame.ShowModal(box));
}

void WindowUserInterface::Beep(int kind)
{
    (void)kind;
    wxBell();
}

void WindowUserInterface::RefreshBoard(bool full)
{
    m_frame.RefreshBoard(full);
}

void WindowUserInterface::RefreshViews()
{
    if (!m_frame.IsReady())
        return;
    const int tab = GetCurrentTab();
    const uint64_t flags = tab >= 0 ? m_tabs.GetDisplayFlags(tab) : 0;
    if (flags != m_laidOutFlags) {
        m_laidOutFlags = flags;
        LayoutPanes();
    }
    m_frame.UpdateComment();
    RefreshBoard(false);
    m_frame.RefreshScores();
}

void WindowUserInterface::LayoutPanes()
{
    m_frame.LayoutWindows();
}

void WindowUserInterface::FocusPane(int pane)
{
    m_frame.FocusPane(pane);
}

bool WindowUserInterface::PaneHasFocus(int pane)
{
    return m_frame.PaneHasFocus(pane);
}

bool WindowUserInterface::PaneExists(int pane)
{
    return m_frame.PaneWindow(pane) != nullptr;
}

bool WindowUserInterface::SendEditRequest(int pane, EditRequest request)
{
    auto* text = dynamic_cast<wxTextCtrl*>(m_frame.PaneWindow(pane));
    if (!text)
        return false;
    long from = 0, to = 0;
    switch (request) {
    case EditRequest::Undo: text->Undo(); return true;
    case EditRequest::CanUndo: return text->CanUndo();
    case EditRequest::Cut: text->Cut(); return true;
    case EditRequest::Copy: text->Copy(); return true;
    case EditRequest::Paste: text->Paste(); return true;
    case EditRequest::Clear: text->RemoveSelection(); return true;
    case EditRequest::CanPaste: return text->CanPaste();
    case EditRequest::HasSelection:
        text->GetSelection(&from, &to);
        return from != to;
    case EditRequest::SelectAll:
        text->SelectAll();
        text->ShowPosition(text->GetLastPosition());
        return true;
    case EditRequest::CopyAll:
        CopyTextToClipboard(WideString(FromWx(text->GetValue()).c_str()));
        return true;
    }
    return false;
}

void WindowUserInterface::OnIdle()
{
    WindowIdle();
}

void WindowUserInterface::WindowIdle()
{
    if (m_idleDepth > 0)
        return;
    ++m_idleDepth;
    try {
        if (auto record = TakePendingError()) {
            const int level = record->level;
            const int flags = level == PendingError::Error      ? MsgBox::ErrorIcon
                            : level == PendingError::Question ? MsgBox::YesNoQuestion : 0x40;
            // TODO: a failure report (level 3) opens the bug-report dialog once the dialogs exist;
            // until then it is shown as an error message.
            if (level == PendingError::Failure || record->id == 0)
                ShowMessageText(record->text, level == PendingError::Failure ? MsgBox::ErrorIcon : flags);
            else if (record->text.Length() > 0)
                ShowMessageParam(record->id, record->text, flags);
            else
                ShowMessage(record->id, flags);
        }
    } catch (...) {
        ReportFailure(false, "WindowUserInterface::OnIdle", __FILE__, __LINE__);
    }
    --m_idleDepth;
    UserInterface::OnIdle();
}

void WindowUserInterface::OpenDocument(const WideString& pathOrLink)
{
    const wxString target = ToWx(View(pathOrLink));
    if (target.StartsWith("http://") || target.StartsWith("https://"))
        wxLaunchDefaultBrowser(target);
    else
        wxLaunchDefaultApplication(target);
}

bool WindowUserInterface::GetClipboardText(NarrowString& out)
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data) || data.GetText().empty())
        return false;
    out = NarrowString(data.GetText().utf8_str().data());
    return true;
}

void WindowUserInterface::CopyTextToClipboard(const WideString& text)
{
    wxClipboardLocker lock;
    if (!!lock)
        wxTheClipboard->SetData(new wxTextDataObject(ToWx(View(text))));
}
