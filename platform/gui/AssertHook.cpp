// The wx assertion hook.

#include "platform/gui/AssertHook.h"

#include <wx/debug.h>
#include <wx/string.h>

namespace {

// A function-local static is built at first use, so the hook can be installed during static
// initialisation as well.
std::function<void(const std::string&)>& Report()
{
    static std::function<void(const std::string&)> report;
    return report;
}

void OnWxAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                const wxString& message)
{
    const std::string text = (file + ":" + wxString::Format("%d", line) + " " + function + ": " +
                              condition + " " + message).ToStdString(wxConvUTF8);
    // With an empty report the assertion is dropped silently.
    if (Report())
        Report()(text);
}

} // namespace

void InstallWxAssertHook(std::function<void(const std::string&)> report)
{
    // Stored before the handler is set, so an assertion arriving through it finds the new report.
    Report() = std::move(report);
    wxSetAssertHandler(&OnWxAssert);
}
