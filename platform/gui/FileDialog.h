// The system's open and save dialogs (the toolkit's file chooser) behind one call, for the
// window user interface's file dialog.
#pragma once

#include <string>

class wxWindow;

struct FileDialogRequest
{
    // An open dialog takes only a file that exists; otherwise it is a save dialog.
    bool open = false;
    // A save dialog asks before it replaces a file.
    bool overwritePrompt = false;
    // The file-type rows: label, tab, patterns (";" between them), tab, the next label, ...
    std::u16string filter;
    // Added (after a ".") to a chosen file name without an extension, unless the chosen row's
    // first pattern names one ("*.mwc"); empty adds nothing.
    std::u16string defaultExtension;
    // In: the proposed path or file name. Out: the chosen full path.
    std::u16string path;
    // In: the row shown first. Out: the row chosen.
    int filterIndex = 0;
    // The dialog's title; empty leaves the toolkit's own.
    std::u16string title;
};

// Shows the dialog over owner; false when it was cancelled.
bool RunSystemFileDialog(wxWindow* owner, FileDialogRequest& request);

// The filter's tab-separated rows in the toolkit's form ("label|patterns|label|patterns").
std::u16string ToolkitFilter(const std::u16string& filter);

// The extension that the first pattern of the filter's row names ("mwc" for "*.mwc;*.sgf");
// empty when the row is missing or its pattern names none ("*", "*.*", "game.*").
std::u16string RowExtension(const std::u16string& filter, int row);
