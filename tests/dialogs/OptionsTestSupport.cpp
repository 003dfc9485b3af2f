/*
 * Connects the dialog tests to working services instead of stubs. The user interface passes file
 * association and update checks on to the program's own functions, while the file dialog is
 * answered from a field the test sets. A test can give versionUrl the address of
 * VersionFileServer, whose thread then answers the fetch over loopback HTTP. The fixture starts
 * the program modules before each test and offers readers for the settings file and the sheet.
 */
#include "OptionsTestSupport.h"

#include "app/FileAssociation.h"
#include "dialogs/AutoUpdateDialog.h"
#include "foundation/NarrowString.h"
#include "net/HttpRequest.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include <wx/bookctrl.h>
#include <wx/propdlg.h>

bool OptionsTestUi::AssociateFileTypes(bool withGo, bool withUgf)
{
    return RegisterFileAssociation(withGo, withUgf);
}

bool OptionsTestUi::RunFileDialog(wxWindow*, const WideString&, const WideString& filter, WideString& path, int&,
                                  bool, bool)
{
    // The filter is recorded even when the empty answer stands for Cancel, which leaves path
    // untouched. 65001 is the UTF-8 code page.
    fileDialogFilter = filter;
    if (fileDialogAnswer.empty())
        return false;
    path = WideString(NarrowString(fileDialogAnswer.c_str()), 65001);
    return true;
}

void OptionsTestUi::CheckForUpdates(bool automatic, bool report, bool showSettings)
{
    ++updateChecks;
    const std::string url = versionUrl;
    VersionFetch fetch;
    if (!url.empty())
        fetch = [url](WideString& text, ProgressDialog* progress) {
            return SendHttpRequest(WideString(NarrowString(url.c_str()), 65001), text, progress);
        };
    ::CheckForUpdates(*this, automatic, report, showSettings, fetch);
}

void OptionsDialogTest::TearDown()
{
    // The drivers are locals of the tests, so the pointer is dropped before the base teardown.
    m_ui.SetDriver(nullptr);
    WindowTest::TearDown();
}

void OptionsDialogTest::SetUp()
{
    WindowTest::SetUp();
    // The code-page names of the encoding box come with the program's modules.
    ASSERT_TRUE(StartProgramModules());
}

std::string OptionsDialogTest::StoreBytes()
{
    std::ifstream file(m_options.Folder() + "/Registry", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

wxPropertySheetDialog& OptionsDialogTest::SheetOf(wxDialog& dialog)
{
    return dynamic_cast<wxPropertySheetDialog&>(dialog);
}

int OptionsDialogTest::CurrentPageOf(wxDialog& dialog)
{
    return SheetOf(dialog).GetBookCtrl()->GetSelection();
}

void OptionsDialogTest::ShowPageOf(wxDialog& dialog, int index)
{
    SheetOf(dialog).GetBookCtrl()->SetSelection(static_cast<size_t>(index));
}

VersionFileServer::VersionFileServer(std::string body) : m_body(std::move(body))
{
    m_thread = std::thread([this] { Serve(); });
}

VersionFileServer::~VersionFileServer()
{
    // Serve ends only when Accept returns a negative value, so the listener is stopped first;
    // joining first would wait forever.
    m_listen.Stop();
    m_thread.join();
}

std::string VersionFileServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(m_listen.Port()) + "/version.txt";
}

void VersionFileServer::Serve()
{
    for (;;) {
        const int client = m_listen.Accept();
        if (client < 0)
            return;
        std::string request;
        char buffer[4096];
        // The request head may come in several reads, so the whole text is searched for the blank
        // line each time.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // Counted before the answer goes out, so a client that has its answer finds itself in
        // Requests().
        ++m_requests;
        SendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                            std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        close(client);
    }
}

std::string RangeMessage(const char* min, const char* max)
{
    return std::string("Please enter a valid value (from ") + min + " to " + max + ").";
}
