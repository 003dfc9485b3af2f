// The system's file dialog.

#include "platform/gui/FileDialog.h"

#include "platform/gui/WxText.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/app.h>
#include <wx/intl.h>

#include <algorithm>

std::u16string ToolkitFilter(const std::u16string& filter)
{
    std::u16string rows = filter;
    // A trailing tab ends the last row; the toolkit wants no empty row after it.
    while (!rows.empty() && rows.back() == u'\t')
        rows.pop_back();
    std::replace(rows.begin(), rows.end(), u'\t', u'|');
    return rows;
}

std::u16string RowExtension(const std::u16string& filter, int row)
{
    // Rows are label, tab, patterns, tab: the patterns of row r follow the (2r + 1)th tab.
    size_t start = 0;
    for (int tabs = 0; tabs < 2 * row + 1; ++tabs) {
        start = filter.find(u'\t', start);
        if (row < 0 || start == std::u16string::npos)
            return {};
        ++start;
    }
    const size_t end = filter.find_first_of(u"\t;", start);
    const std::u16string pattern = filter.substr(start, end == std::u16string::npos ? end : end - start);
    if (pattern.size() < 3 || pattern.compare(0, 2, u"*.") != 0 ||
        pattern.find_first_of(u"*?", 2) != std::u16string::npos)
        return {};
    return pattern.substr(2);
}

bool RunSystemFileDialog(wxWindow* owner, FileDialogRequest& request)
{
    const wxFileName proposed(ToWx(request.path));
    long style = request.open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE;
    if (!request.open && request.overwritePrompt)
        style |= wxFD_OVERWRITE_PROMPT;
    // Without a title of the caller's, an open dialog carries the toolkit's usual one.
    wxString title = ToWx(request.title);
    if (title.empty() && request.open)
        title = wxGetTranslation(wxASCII_STR(wxFileSelectorPromptStr));
    wxFileDialog dialog(owner, title, proposed.GetPath(), proposed.GetFullName(),
                        ToWx(ToolkitFilter(request.filter)), style);
    dialog.SetFilterIndex(std::max(0, request.filterIndex));
    for (;;)
    {
        if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
            return false;
        wxFileName chosen(dialog.GetPath());
        std::u16string extension = RowExtension(request.filter, dialog.GetFilterIndex());
        if (extension.empty())
            extension = request.defaultExtension;
        if (!request.open && !chosen.HasExt() && !extension.empty())
        {
            chosen.SetExt(ToWx(extension));
            // The toolkit asked about the name as typed: the name with the extension added
            // may be another file that exists.
            if (request.overwritePrompt && chosen.FileExists())
            {
                wxMessageDialog ask(owner,
                                    wxString::Format(_("A file named \"%s\" already exists. Do you want to replace it?"),
                                                     chosen.GetFullName()),
                                    wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
                if (ask.ShowModal() != wxID_YES)
                    continue;
            }
        }
        request.path = FromWx(chosen.GetFullPath());
        request.filterIndex = dialog.GetFilterIndex();
        return true;
    }
}
