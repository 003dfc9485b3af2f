// FramePrinting: the main frame's printing. It holds the printer's settings (the system's
// default printer at first), the page margins and the pages of the next print job; runs the
// page setup dialog and the print dialog through UserInterface::RunDialog; and draws the page
// when the job asks for it: the board pane's view lays the board out for the page and draws
// it with shapes and text of the printer's device context at the printer's resolution (paths
// and text in a PDF or PostScript file), and the view is laid out for the pane again. The
// system's print dialog runs the job itself, to a printer or to a file; a print to a file
// that the settings name is written as PostScript by wx's own printer. A job that fails says
// so. Nothing of it is saved between runs. GUI thread only.
#pragma once

#include <vector>

#include <wx/cmndata.h>

#include "app/PrintPage.h"
#include "commands/DialogData.h"

class MainFrame;
class WindowUserInterface;
class wxDC;
class wxPrintout;

// The dialog kinds of the page setup and print dialogs (the ids of their commands).
namespace PrintDialogKind {
enum : int
{
    PageSetup = 4913,
    Print = 4915,
};
}

struct PageSetupDialogData : DialogData
{
    PageSetupDialogData() : DialogData(PrintDialogKind::PageSetup) {}
    // Margins in millimetres, as the dialog shows them.
    wxPageSetupDialogData setup;
};

struct PrintDialogData : DialogData
{
    PrintDialogData() : DialogData(PrintDialogKind::Print) {}
    wxPrintDialogData print;
    // The job's pages. The system's dialog runs the job itself on OK: printed then says that
    // it ran, failed that it did not finish.
    wxPrintout* printout = nullptr;
    bool printed = false;
    bool failed = false;
};

// The system's dialogs over the active window (wx shows them itself: the frame's modal runner
// cannot stand in for them; tests answer through the window user interface's dialog script);
// OK writes the choices back. The print dialog also runs the job when it has the printout.
int RunPageSetupDialog(WindowUserInterface& ui, DialogData& data);
int RunPrintDialog(WindowUserInterface& ui, DialogData& data);

class FramePrinting
{
public:
    explicit FramePrinting(MainFrame& frame);

    // Page Setup: the margins and the printer's settings, taken only on OK.
    void OnPageSetup();
    // Print: message 513 when no printer device can be made; otherwise the print dialog
    // (pages 1 to 1, all of them) and, on OK, the print job with the pages chosen; message 513
    // again when the job fails (a file that cannot be written, a printer that went away).
    void OnPrint();
    // False when no device can be made for the printer with its settings; else the page list
    // holds the one page.
    bool PreparePrint();
    // Draws page (counted from 0) on dc; false for a page past the list. page: the printer's
    // figures of dc.
    bool PrintPage(int page, wxDC& dc, const PrinterPage& printer);

    const PrintMargins& Margins() const { return m_margins; }
    wxPrintData& Settings() { return m_settings; }

private:
    // Runs the job of a scripted print dialog's choices, without a dialog (the system's dialog
    // runs its job itself through wxPrinter); false when it failed.
    bool RunJob(const wxPrintDialogData& chosen, wxPrintout& printout);

    MainFrame& m_frame;
    wxPrintData m_settings;
    PrintMargins m_margins;
    std::vector<int> m_pages;
};
