// The About box, the bug report offered after an internal failure and the request to contact
// support, with the mail links the last two hand to the user's mail program. Mail is never
// sent by the program: a "mailto:" link with every field percent-encoded (UTF-8) goes to the
// owner's OpenDocument, which opens it without a shell.
#pragma once

#include <vector>

#include "dialogs/MivorelDialog.h"

class AboutDialog : public MivorelDialogImpl<AboutDialog>
{
public:
    static constexpr int IDD = 200;
    explicit AboutDialog(UserInterface& owner);

    // The build date, as the compiler's date text ("Dec 16 2026") with a comma after the day.
    static WideString BuildDateText(const char* compilerDate);

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;

private:
    WideString m_buildDate;
    WideString m_debug1;
    WideString m_debug2;
    WideString m_debug3;
    WideString m_productLine;
};

class ReportBugDialog : public MivorelDialogImpl<ReportBugDialog>
{
public:
    static constexpr int IDD = 277;
    ReportBugDialog(UserInterface& owner, const WideString& failure);

    WideString errorCondition;
    WideString versionText;
    WideString description;
    WideString nameOrEmail;
    int stopReporting = 0;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
    void OnCloseCmd(int controlId) override;
};

class ContactSupportDialog : public MivorelDialogImpl<ContactSupportDialog>
{
public:
    static constexpr int IDD = 283;
    explicit ContactSupportDialog(UserInterface& owner);

    int category = 0;
    int english = 0;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override;
    bool Apply() override;
};

// The support address and the web pages the dialogs name (build settings).
WideString SupportMailAddress();
WideString WebPageAddress(const char* page);

// text as UTF-8 with every byte but letters, digits and "-._~" written as %XX.
WideString PercentEncode(const WideString& text);
// "mailto:<address>?subject=...&body=..." with both fields percent-encoded.
WideString MailLink(const WideString& address, const WideString& subject, const WideString& body);
// The bug report's link: subject "Bug (<version>) <error>", body the version text, the
// description and the name, one per line.
WideString BugReportMailLink(const ReportBugDialog& report);
// The support request's link: subject "<category word> (<version>)[<reply language>]: ",
// empty body. category and english are options 130 and 131.
WideString SupportMailLink(int category, int english);

// The bug report over the active window: on OK its mail link is opened. True when the user
// asked to stop reporting (OK or Cancel).
bool OfferBugReport(UserInterface& owner, const WideString& failure);
// The support request: on OK its mail link is opened. True for OK.
bool ContactSupport(UserInterface& owner);
