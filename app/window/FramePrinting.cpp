// The main frame's printing: the page setup and print dialogs, the print job and its page.

#include "app/window/FramePrinting.h"

#include "app/window/DcDrawer.h"
#include "app/window/MainFrame.h"
#include "display/window/BoardPane.h"

#include <wx/dc.h>
#include <wx/generic/printps.h>
#include <wx/log.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The job's page source: the pages of the frame's printing, numbered from 1 as the job counts.
class BoardPrintout : public wxPrintout
{
public:
    BoardPrintout(FramePrinting& printing, int pages) : wxPrintout("Mivorel"), m_printing(printing), m_pages(pages) {}

    bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = *fromPage = 1;
        *maxPage = *toPage = m_pages;
    }
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (!dc)
            return false;
        PrinterPage printer;
        GetPPIPrinter(&printer.ppiX, &printer.ppiY);
        // The paper's rectangle is given from the printable area's corner.
        const wxRect paper = GetPaperRectPixels();
        printer.offsetX = -paper.x;
        printer.offsetY = -paper.y;
        printer.paperWidth = paper.width;
        printer.paperHeight = paper.height;
        // The page's drawing leaves the device context's state as it found it.
        const wxPoint origin = dc->GetDeviceOrigin();
        double scaleX = 1, scaleY = 1;
        dc->GetUserScale(&scaleX, &scaleY);
        const bool drawn = m_printing.PrintPage(page - 1, *dc, printer);
        dc->SetUserScale(scaleX, scaleY);
        dc->SetDeviceOrigin(origin.x, origin.y);
        return drawn;
    }

private:
    FramePrinting& m_printing;
    int m_pages;
};

// A print to a file that the settings name: written by wx's PostScript printer.
bool IsFileJob(const wxPrintData& settings)
{
    return settings.GetPrintMode() == wxPRINT_MODE_FILE && !settings.GetFilename().empty();
}

} // namespace

int RunPageSetupDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* setup = DialogDataAs<PageSetupDialogData>(data);
    if (!setup)
        return DialogAnswer::Missing;
    wxPageSetupDialog dialog(ui.ActiveWindow(), &setup->setup);
    if (dialog.ShowModal() != wxID_OK)
        return DialogAnswer::Cancel;
    setup->setup = dialog.GetPageSetupDialogData();
    return DialogAnswer::Ok;
}

int RunPrintDialog(WindowUserInterface& ui, DialogData& data)
{
    auto* print = DialogDataAs<PrintDialogData>(data);
    if (!print || !print->printout)
        return DialogAnswer::Missing;
    // The system's dialog and its job are one: the platform's printers, the file printer
    // among them, are reached only from the dialog that chose them.
    wxPrinter printer(&print->print);
    bool done = false;
    {
        // The failure is the frame's to tell.
        wxLogNull quiet;
        done = printer.Print(ui.ActiveWindow(), print->printout, true);
    }
    if (!done && wxPrinter::GetLastError() == wxPRINTER_CANCELLED)
        return DialogAnswer::Cancel;
    print->print = printer.GetPrintDialogData();
    print->printed = true;
    print->failed = !done;
    return DialogAnswer::Ok;
}

FramePrinting::FramePrinting(MainFrame& frame) : m_frame(frame)
{
}

void FramePrinting::OnPageSetup()
{
    PageSetupDialogData data;
    data.setup.SetPrintData(m_settings);
    data.setup.SetMarginTopLeft(wxPoint(ThousandthsToMillimetres(m_margins.left), ThousandthsToMillimetres(m_margins.top)));
    data.setup.SetMarginBottomRight(
        wxPoint(ThousandthsToMillimetres(m_margins.right), ThousandthsToMillimetres(m_margins.bottom)));
    if (m_frame.Ui().RunDialog(data) != DialogAnswer::Ok)
        return;
    m_settings = data.setup.GetPrintData();
    const wxPoint topLeft = data.setup.GetMarginTopLeft();
    const wxPoint bottomRight = data.setup.GetMarginBottomRight();
    m_margins = MarginsFromMillimetres(m_margins, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

bool FramePrinting::PreparePrint()
{
    if (!m_settings.IsOk())
        return false;
    if (IsFileJob(m_settings)) {
        // The file's folder must take the file.
        std::error_code error;
        std::filesystem::path folder = std::filesystem::path(m_settings.GetFilename().utf8_string()).parent_path();
        if (folder.empty())
            folder = ".";
        if (!std::filesystem::is_directory(folder, error) || access(folder.c_str(), W_OK) != 0)
            return false;
    }
    m_pages.assign(1, 0);
    return true;
}

void FramePrinting::OnPrint()
{
    WindowUserInterface& ui = m_frame.Ui();
    if (!PreparePrint()) {
        ui.ShowMessage(513, MsgBox::ErrorIcon);
        return;
    }
    const int pages = static_cast<int>(m_pages.size());
    PrintDialogData data;
    data.print = wxPrintDialogData(m_settings);
    data.print.EnableSelection(false);
    data.print.EnablePageNumbers(true);
    data.print.SetMinPage(1);
    data.print.SetMaxPage(pages);
    data.print.SetFromPage(1);
    data.print.SetToPage(pages);
    data.print.SetAllPages(true);
    BoardPrintout printout(*this, pages);
    data.printout = &printout;
    if (ui.RunDialog(data) == DialogAnswer::Ok) {
        m_settings = data.print.GetPrintData();
        const bool failed = data.printed ? data.failed : !RunJob(data.print, printout);
        if (failed)
            ui.ShowMessage(513, MsgBox::ErrorIcon);
    }
    ui.RefreshViews();
}

bool FramePrinting::RunJob(const wxPrintDialogData& chosen, wxPrintout& printout)
{
    const int pages = static_cast<int>(m_pages.size());
    // The pages chosen, within those there are; all of them when the dialog names none.
    wxPrintDialogData job(chosen);
    int first = job.GetFromPage(), last = job.GetToPage();
    if (job.GetAllPages() || first < 1 || last < first) {
        first = 1;
        last = pages;
    }
    job.SetFromPage(std::min(first, pages));
    job.SetToPage(std::min(last, pages));
    job.SetAllPages(false);
    // The failure is told by the frame's own message.
    wxLogNull quiet;
    if (IsFileJob(job.GetPrintData())) {
        // wx's PostScript printer says nothing of a file it could not write. Its folder was
        // checked before the dialog; the settings now hold the dialog's choice, which may name
        // another file.
        if (!PreparePrint())
            return false;
        wxPostScriptPrinter printer(&job);
        const std::string path = job.GetPrintData().GetFilename().utf8_string();
        std::error_code error;
        return printer.Print(&m_frame, &printout, false) && std::filesystem::file_size(path, error) > 0 && !error;
    }
    wxPrinter printer(&job);
    return printer.Print(&m_frame, &printout, false);
}

bool FramePrinting::PrintPage(int page, wxDC& dc, const PrinterPage& printer)
{
    if (page < 0 || page >= static_cast<int>(m_pages.size()))
        return false;
    BoardPane* board = m_frame.Board();
    const PageRect rect = PrintPageRect(printer, m_margins);
    if (!board || rect.IsEmpty())
        return true;
    // 0,0 is the paper's corner.
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(origin.x - printer.offsetX, origin.y - printer.offsetY);
    // The board is drawn at the device's resolution. One resolution for both directions keeps
    // the cells square; the other direction is scaled to its own.
    const int ppi = std::max(std::min(printer.ppiX, printer.ppiY), 1);
    dc.SetUserScale(static_cast<double>(printer.ppiX) / ppi, static_cast<double>(printer.ppiY) / ppi);
    const PixelRect area{MulDivRound(rect.left, ppi, printer.ppiX), MulDivRound(rect.top, ppi, printer.ppiY),
                         MulDivRound(rect.right, ppi, printer.ppiX), MulDivRound(rect.bottom, ppi, printer.ppiY)};
    GoBoardView& view = *board;
    PixelRect screenRect;
    {
        DcDrawer drawer(dc, ppi);
        screenRect = view.Layout(area, drawer);
        view.Paint(drawer);
    }
    // The pane is laid out again for the rectangle it had, and shows the same board as before.
    {
        std::unique_ptr<Drawer> screen(board->NewBufferDrawer());
        view.Layout(screenRect, *screen);
    }
    board->RedrawAll();
    return true;
}
