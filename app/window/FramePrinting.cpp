// The main frame's printing: the page setup and print dialogs, the print job and its page.

#include "app/window/FramePrinting.h"

#include "app/window/MainFrame.h"
#include "display/PixelImage.h"
#include "display/SoftwareDrawer.h"
#include "display/window/BoardPane.h"

#include <wx/dc.h>
#include <wx/generic/printps.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The window's drawer in print style on a picture of ppi pixels per inch, so that the print
// options given in twips (PrintSize) measure on paper.
class PrintPictureDrawer : public SoftwareDrawer
{
public:
    PrintPictureDrawer(PixelImage& picture, int ppi) : SoftwareDrawer(picture, false, true), m_ppi(ppi) {}
    int TwipsToPixels(int twips) override { return MulDivRound(twips, m_ppi, 1440); }

private:
    int m_ppi;
};

wxBitmap PictureBitmap(const PixelImage& picture)
{
    wxImage image(picture.Width(), picture.Height(), false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < picture.Height(); ++y) {
        const uint32_t* row = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            *rgb++ = static_cast<unsigned char>(row[x] >> 16);
            *rgb++ = static_cast<unsigned char>(row[x] >> 8);
            *rgb++ = static_cast<unsigned char>(row[x]);
        }
    }
    return wxBitmap(image);
}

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
    if (!print)
        return DialogAnswer::Missing;
    wxPrintDialog dialog(ui.ActiveWindow(), &print->print);
    if (dialog.ShowModal() != wxID_OK)
        return DialogAnswer::Cancel;
    print->print = dialog.GetPrintDialogData();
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
    if (ui.RunDialog(data) == DialogAnswer::Ok) {
        m_settings = data.print.GetPrintData();
        // The pages chosen, within those there are; all of them when the dialog names none.
        wxPrintDialogData job(data.print);
        int first = job.GetFromPage(), last = job.GetToPage();
        if (job.GetAllPages() || first < 1 || last < first) {
            first = 1;
            last = pages;
        }
        job.SetFromPage(std::min(first, pages));
        job.SetToPage(std::min(last, pages));
        job.SetAllPages(false);
        BoardPrintout printout(*this, pages);
        if (IsFileJob(m_settings)) {
            wxPostScriptPrinter printer(&job);
            printer.Print(&m_frame, &printout, false);
        } else {
            wxPrinter printer(&job);
            printer.Print(&m_frame, &printout, false);
        }
    }
    ui.RefreshViews();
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
    // One resolution for both directions keeps the cells square in the picture; the printer
    // scales each direction to its own.
    const int ppi = PrintPicturePpi(std::min(printer.ppiX, printer.ppiY));
    PixelImage picture(std::max(MulDivRound(rect.Width(), ppi, printer.ppiX), 1),
                       std::max(MulDivRound(rect.Height(), ppi, printer.ppiY), 1), MakePixel(255, 255, 255));
    GoBoardView& view = *board;
    PixelRect screenRect;
    {
        PrintPictureDrawer drawer(picture, ppi);
        screenRect = view.Layout(PixelRect{0, 0, picture.Width(), picture.Height()}, drawer);
        view.Paint(drawer);
    }
    dc.SetUserScale(static_cast<double>(printer.ppiX) / ppi, static_cast<double>(printer.ppiY) / ppi);
    dc.DrawBitmap(PictureBitmap(picture), MulDivRound(rect.left, ppi, printer.ppiX),
                  MulDivRound(rect.top, ppi, printer.ppiY));
    // The pane is laid out again for the rectangle it had, and shows the same board as before.
    {
        std::unique_ptr<Drawer> screen(board->NewBufferDrawer());
        view.Layout(screenRect, *screen);
    }
    board->RedrawAll();
    return true;
}
