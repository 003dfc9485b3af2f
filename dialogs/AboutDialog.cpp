// The About box, the bug report, the support request and their mail links.

#include "dialogs/AboutDialog.h"

#include "commands/UserInterface.h"
#include "dialogs/DialogText.h"
#include "dialogs/OptionsPropertySheet.h"
#include "dialogs/WrappedLabels.h"
#include "dialogs/WxLayoutSurface.h"
#include "dialogs/layout/BoxKinds.h"
#include "foundation/NarrowString.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "resources/ProgramVersion.h"

#include <wx/hyperlink.h>

#include <string>

using namespace BoxLayout;

namespace {

// Reads the bytes as UTF-8 (code page 65001), so the version text, the build's addresses and the
// page names all become wide text the same way.
WideString Utf8Text(const char* text)
{
    return WideString(NarrowString(text), 65001);
}

// The About box's links and the pages they open, below the web address.
struct AboutLink
{
    // The id must be that of a hyperlink control which LayoutDialog also places; AttachLink passes
    // over an id without one.
    int id;
    // Appended to the web address as it stands. The empty page of 1010 therefore opens the base
    // address itself, and two ids may share a page, as 1011 and 1013 do.
    const char* page;
};
constexpr AboutLink AboutLinks[] = {{1010, ""},           {1024, "legal.html"},  {1011, "developers.html"},
                                    {1013, "developers.html"}, {1017, "testing.html"}, {1015, "solver.html"},
                                    {1019, "collections.html"}, {1021, "collections.html"}};

// Links open through the owner, so that the user interface chooses how (and tests see it).
void AttachLink(MivorelDialogBase& dialog, int id, const WideString& target)
{
    auto* link = dynamic_cast<wxHyperlinkCtrl*>(dialog.Control(id));
    // The cast gives null both for a missing control and for one of another class; either way the
    // dialog goes on without that link.
    if (!link)
        return;
    link->SetURL(ToWxText(target));
    // The target is captured by value because the handler runs long after this call has returned.
    // The dialog can be held by reference, since the handler is bound to that same dialog. The
    // event is not skipped, so wxWidgets does not also open the link in the default browser.
    dialog.Bind(wxEVT_HYPERLINK, [&dialog, target](wxHyperlinkEvent&) { dialog.Owner().OpenDocument(target); }, id);
}

// Gives empty text when the language has no code. The ReportBugDialog constructor then leaves out
// the separating space, and SupportMailLink adds nothing in the code's place.
WideString LanguageCode()
{
    NarrowString code;
    if (!GetLanguageCode(GetLanguage(), code))
        return WideString();
    return WideString(code, 65001);
}

} // namespace

WideString SupportMailAddress()
{
    return Utf8Text(MIVOREL_SUPPORT_ADDRESS);
}

WideString WebPageAddress(const char* page)
{
    // The two parts are joined with nothing between them, so the configured address has to bring
    // its own closing slash for a page name to follow it.
    WideString address = Utf8Text(MIVOREL_WEB_ADDRESS);
    address += Utf8Text(page);
    return address;
}

// --- About

AboutDialog::AboutDialog(UserInterface& owner) : MivorelDialogImpl(owner)
{
}

// Position 6 is right after the day, because the compiler's date has a three-letter month, a space
// and a day padded to two places: "Dec 16 2026" becomes "Dec 16, 2026", and "Mar  4 2026" becomes
// "Mar  4, 2026". Text of six characters or fewer comes back unchanged.
WideString AboutDialog::BuildDateText(const char* compilerDate)
{
    WideString date = Utf8Text(compilerDate);
    if (date.Length() > 6)
        date.Insert(6, u',');
    return date;
}

bool AboutDialog::OnInitDialog()
{
    for (const AboutLink& link : AboutLinks)
        AttachLink(*this, link.id, WebPageAddress(link.page));
    // The date and the product line are members that Exchange passes to labels 1002 and 1007, so
    // they must be filled before LayoutDialog loads the controls and measures them.
    m_buildDate = BuildDateText(__DATE__);
    m_productLine = WideString(u"Mivorel\u2122 ");
    m_productLine += Utf8Text(ProgramVersionText());
    // Blanked so that the loop after the base call finds it empty and hides it; in the layout it
    // still stands between the product line and the date.
    if (wxWindow* empty = Control(1009))
        empty->SetLabel(wxString());
    const bool done = MivorelDialogBase::OnInitDialog();
    // The empty labels take their room in the layout but show nothing.
    for (int id : {1009, 1003, 1006, 1008})
        if (wxWindow* label = Control(id); label && label->GetLabel().empty())
            label->Hide();
    if (wxWindow* product = Control(1007))
        product->SetFocus();
    return done;
}

void AboutDialog::LayoutDialog()
{
    // The texts set at run time are measured by the layout: load them first.
    DoDataExchange(false);
    WxLayoutSurface surface(*this);
    // Each box names its parent in its constructor, and that alone builds the tree. The boxes are
    // locals that look unused, but they must all stay alive until DoLayout at the end has walked
    // them.
    TopBox top(surface, IDD, true);
    // Boxes given the same group share an edge: the date, both lines and the site link end at the
    // right edge of the rows, and the six links below start at one common left edge.
    BoxGroup right(RightEdge);
    BoxGroup links(LeftEdge);
    RowsBox rows(&top, &right);
    SequenceBox productRow(&rows);
    DynamicBox product(&productRow, 1007);
    DynamicBox empty(&productRow, 1009);
    DynamicBox date(&productRow, 1002, &right);
    SpaceBox aboveLine(&rows, 3);
    HorLineBox line(&rows, 1004, &right);
    SpaceBox belowLine(&rows, 3);
    SequenceBox copyrightRow(&rows);
    DynamicBox copyright(&copyrightRow, 1000);
    SpaceBox gap(&copyrightRow, 0);
    HyperLinkBox site(&copyrightRow, 1010, &right);
    SpaceBox aboveCredit(&rows, 3);
    HyperLinkBox credit(&rows, 1024);
    SpaceBox belowCredit(&rows, 3);
    HorLineBox line2(&rows, 1025, &right);
    SpaceBox aboveNames(&rows, 3);
    SequenceBox row1(&rows);
    StaticBox label1(&row1, 1012);
    HyperLinkBox link1(&row1, 1011, &links);
    SequenceBox row2(&rows);
    StaticBox label2(&row2, 1014);
    HyperLinkBox link2(&row2, 1013, &links);
    SequenceBox row3(&rows);
    StaticBox label3(&row3, 1016);
    HyperLinkBox link3(&row3, 1015, &links);
    SequenceBox row4(&rows);
    StaticBox label4(&row4, 1018);
    HyperLinkBox link4(&row4, 1017, &links);
    SequenceBox row5(&rows);
    StaticBox label5(&row5, 1020);
    HyperLinkBox link5(&row5, 1019, &links);
    SequenceBox row6(&rows);
    StaticBox label6(&row6, 1022);
    HyperLinkBox link6(&row6, 1021, &links);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    DynamicBox debug1(&buttons, 1003);
    DynamicBox debug2(&buttons, 1006);
    DynamicBox debug3(&buttons, 1008);
    top.DoLayout(true);
}

void AboutDialog::Exchange(ExchangeList& list)
{
    list.Text(1002, m_buildDate);
    list.Text(1003, m_debug1);
    list.Text(1008, m_debug2);
    list.Text(1006, m_debug3);
    list.Text(1007, m_productLine);
}

// --- Bug report

ReportBugDialog::ReportBugDialog(UserInterface& owner, const WideString& failure)
    : MivorelDialogImpl(owner), errorCondition(failure)
{
    versionText = WideString(u"Mivorel ");
    versionText += Utf8Text(ProgramVersionText());
    const WideString code = LanguageCode();
    // Without a code the text ends at the version, with no trailing space.
    if (!code.IsEmpty()) {
        versionText += u' ';
        versionText += code;
    }
    // Starts with the name kept from the last report that was closed with OK; OnCloseCmd stores it
    // again.
    CopyStringOption(Opt::CustomerEmail, nameOrEmail);
}

bool ReportBugDialog::OnInitDialog()
{
    const bool done = MivorelDialogBase::OnInitDialog();
    // The description is the field that starts empty and that only the user can fill, so typing
    // begins there.
    if (wxWindow* field = Control(2145))
        field->SetFocus();
    return done;
}

void ReportBugDialog::LayoutDialog()
{
    // The label is wrapped before the boxes measure it, at the same width of 246 that its
    // MultiLineBox is given below; change both together.
    WrapLabel(*this, 2149, 246);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    RowsBox rows(&top);
    MultiLineBox intro(&rows, 2149, 246);
    GroupBox submitted(&rows, 2150, false);
    StaticBox errorLabel(&submitted, 2142);
    EditBox error(&submitted, 2141, 246);
    StaticBox versionLabel(&submitted, 2144);
    EditBox version(&submitted, 2143, 246);
    StaticBox descriptionLabel(&submitted, 2146);
    EditBox descriptionField(&submitted, 2145, 246);
    StaticBox nameLabel(&submitted, 2148);
    EditBox name(&submitted, 2147, 246);
    CheckBox stop(&rows, 2151);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

// Serves both directions: DoDataExchange(false) fills the controls from these members, and
// DoDataExchange(true) reads the controls back, or just one of them when an id is passed.
void ReportBugDialog::Exchange(ExchangeList& list)
{
    list.Text(2141, errorCondition);
    list.Text(2143, versionText);
    list.Text(2145, description);
    list.Text(2147, nameOrEmail);
    list.Check(2151, stopReporting);
}

void ReportBugDialog::OnCloseCmd(int controlId)
{
    // Stopping the reports holds whichever button closes the dialog.
    DoDataExchange(true, 2151);
    // Button 2 is Cancel. It leaves before the full exchange, so a name typed here is neither
    // stored nor saved.
    if (controlId == 2) {
        EndDialog(2);
        return;
    }
    // A failed exchange keeps the dialog open, with no option changed.
    if (!DoDataExchange(true))
        return;
    SetStringOption(Opt::CustomerEmail, nameOrEmail);
    if (Options* options = GetOptionsObject())
        options->SaveChanged();
    // Passes on the button's id, which OfferBugReport compares with 1 for OK.
    EndDialog(controlId);
}

// --- Contact support

ContactSupportDialog::ContactSupportDialog(UserInterface& owner)
    : MivorelDialogImpl(owner), category(GetOption(Opt::SupportCategory)), english(GetOption(Opt::SupportEnglish))
{
}

void ContactSupportDialog::LayoutDialog()
{
    WrapLabel(*this, 2510, 212);
    WrapLabel(*this, 2509, 212);
    WxLayoutSurface surface(*this);
    TopBox top(surface, IDD, true);
    BoxGroup right(RightEdge);
    RowsBox rows(&top);
    MultiLineBox intro(&rows, 2510, 212, &right);
    GroupBox what(&rows, 2501, false, &right);
    RadioBox bug(&what, 2502);
    RadioBox question(&what, 2503);
    RadioBox feature(&what, 2504);
    GroupBox language(&rows, 2505, false, &right);
    RadioBox good(&language, 2506);
    RadioBox okay(&language, 2507);
    RadioBox none(&language, 2508);
    MultiLineBox note(&rows, 2509, 212, &right);
    AlignRowsBox buttons(&top);
    ButtonBox ok(&buttons, 1);
    ButtonBox cancel(&buttons, 2);
    top.DoLayout(true);
}

// Each group is named by its first button, and the value counts from there: 2502 to 2504 stand for
// categories 0 to 2, in the order of the words in SupportMailLink.
void ContactSupportDialog::Exchange(ExchangeList& list)
{
    list.Radio(2502, category);
    list.Radio(2506, english);
}

// Stores the choices as options. They preselect the buttons next time, and ContactSupport builds
// its link from them.
bool ContactSupportDialog::Apply()
{
    SetOption(Opt::SupportCategory, category);
    SetOption(Opt::SupportEnglish, english);
    return true;
}

// --- Mail links

WideString PercentEncode(const WideString& text)
{
    // Encoding works on UTF-8 bytes, not on characters, so one character can give several groups:
    // U+00E9 is the bytes C3 A9 and becomes "%C3%A9".
    const NarrowString utf8(text, 65001);
    static const char hex[] = "0123456789ABCDEF";
    WideString out;
    for (int i = 0; i < utf8.Length(); ++i) {
        // Plain char may be signed; without the cast a byte of 128 or more could turn negative and
        // index outside the hex digits below.
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += static_cast<char16_t>(byte);
            continue;
        }
        out += u'%';
        // High half first, then the low half: a space is 0x20, giving digits 2 and 0, so "%20".
        out += static_cast<char16_t>(hex[byte >> 4]);
        out += static_cast<char16_t>(hex[byte & 15]);
    }
    return out;
}

WideString MailLink(const WideString& address, const WideString& subject, const WideString& body)
{
    WideString link(u"mailto:");
    // The address is the program's own setting; only characters a link cannot hold change.
    for (int i = 0; i < address.Length(); ++i) {
        const WideString unit(address[i]);
        // The @ stays as it is because it separates the mailbox from the host; a plus sign, for
        // example, becomes "%2B".
        link += address[i] == u'@' ? unit : PercentEncode(unit);
    }
    link += u"?subject=";
    // Encoding keeps the fields apart: an & inside the subject becomes "%26" and cannot begin
    // another field. The body relies on the same, and its line breaks travel as "%0D%0A".
    link += PercentEncode(subject);
    link += u"&body=";
    link += PercentEncode(body);
    return link;
}

WideString BugReportMailLink(const ReportBugDialog& report)
{
    WideString subject(u"Bug (");
    subject += Utf8Text(ProgramVersionText());
    subject += u") ";
    subject += report.errorCondition;
    WideString body = report.versionText;
    body += u"\r\n";
    body += report.description;
    body += u"\r\n";
    body += report.nameOrEmail;
    return MailLink(SupportMailAddress(), subject, body);
}

// With language code "de", category 1 and english 0 give "Question (<version>)[en]: "; english 1
// gives "[en/de]" and english 2 gives "[de]".
WideString SupportMailLink(int category, int english)
{
    const char16_t* const words[] = {u"Issue", u"Question", u"Feature"};
    WideString subject;
    // A category outside 0 to 2 adds no word instead of reading past the array; an english value
    // outside 0 to 2 likewise leaves the brackets empty.
    if (category >= 0 && category < 3)
        subject += words[category];
    subject += u" (";
    subject += Utf8Text(ProgramVersionText());
    subject += u")[";
    const WideString code = LanguageCode();
    if (english == 0) {
        subject += u"en";
    } else if (english == 1) {
        subject += u"en/";
        subject += code;
    } else if (english == 2) {
        subject += code;
    }
    subject += u"]: ";
    return MailLink(SupportMailAddress(), subject, WideString());
}

bool OfferBugReport(UserInterface& owner, const WideString& failure)
{
    ReportBugDialog report(owner, failure);
    if (report.DoModal() == 1)
        owner.OpenDocument(BugReportMailLink(report));
    // Read from the dialog after it has closed, since OnCloseCmd takes over the check box before
    // it looks at which button was pressed.
    return report.stopReporting != 0;
}

bool ContactSupport(UserInterface& owner)
{
    ContactSupportDialog dialog(owner);
    if (dialog.DoModal() != 1)
        return false;
    // Takes the choices from the options, not from the dialog, so it depends on Apply having
    // stored them before DoModal returns 1.
    owner.OpenDocument(SupportMailLink(GetOption(Opt::SupportCategory), GetOption(Opt::SupportEnglish)));
    return true;
}
