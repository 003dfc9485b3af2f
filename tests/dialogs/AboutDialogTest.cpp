// The About box (its texts and links), the bug report (stop reporting on either button, the
// name kept in option 243) and the support request, with their mail links decoded back to
// their fields.

#include "OptionsTestSupport.h"

#include "dialogs/AboutDialog.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"
#include "resources/ProgramVersion.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <wx/hyperlink.h>

namespace {

// The fields of a mail link, percent-decoded; "address" holds what comes before the "?".
std::map<std::string, std::string> DecodeMailLink(const std::string& link)
{
    std::map<std::string, std::string> fields;
    EXPECT_EQ(link.rfind("mailto:", 0), 0u) << link;
    const size_t query = link.find('?');
    fields["address"] = link.substr(7, query - 7);
    auto decode = [](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    size_t start = query + 1;
    while (query != std::string::npos && start <= link.size()) {
        size_t end = link.find('&', start);
        if (end == std::string::npos)
            end = link.size();
        const std::string pair = link.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields[pair.substr(0, equals)] = decode(pair.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

WideString Wide(const std::string& utf8)
{
    return WideString(NarrowString(utf8.c_str()), 65001);
}

class AboutDialogTest : public OptionsDialogTest
{
protected:
    void TearDown() override
    {
        FreeLanguageFiles();
        OptionsDialogTest::TearDown();
    }
};

TEST_F(AboutDialogTest, ShowsTheVersionTheDateWithACommaEmptyDebugLabelsAndLinksThroughTheOwner)
{
    EXPECT_EQ(U8(AboutDialog::BuildDateText("Dec 16 2026")), "Dec 16, 2026");
    EXPECT_EQ(U8(AboutDialog::BuildDateText("Jan  2 2027")), "Jan  2, 2027");
    DialogDriver driver;
    std::map<int, std::string> labels;
    driver.Inspect([&](wxDialog& dialog) {
        for (int id : {1007, 1009, 1002, 1003, 1006, 1008})
            labels[id] = dialog.FindWindow(id)->GetLabel().utf8_string();
        auto* link = dynamic_cast<wxHyperlinkCtrl*>(dialog.FindWindow(1011));
        ASSERT_NE(link, nullptr);
        wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
        link->GetEventHandler()->ProcessEvent(click);
    }).Click(1);
    m_ui.SetDriver(&driver);
    AboutDialog dialog(m_ui);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(labels[1007], std::string("Mivorel\u2122 ") + ProgramVersionText());
    EXPECT_EQ(labels[1002], U8(AboutDialog::BuildDateText(__DATE__)));
    for (int id : {1009, 1003, 1006, 1008})
        EXPECT_EQ(labels[id], "") << id;
    ASSERT_EQ(m_ui.OpenedDocuments().size(), 1u);
    EXPECT_EQ(U8(m_ui.OpenedDocuments()[0]), U8(WebPageAddress("developers.html")));
}

TEST_F(AboutDialogTest, MailLinksDecodeBackToExactlyTheirFields)
{
    const std::string version = ProgramVersionText();
    const std::string texts[] = {
        "plain", "a & b", "100 % sure", "why? because", "#1 = first", "two\r\nlines\nand\rmore",
        "Fehler: Größe überschritten – 碁", "", "&body=injected&to=other@example.com",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ReportBugDialog report(m_ui, Wide(text));
        report.description = Wide(text + " (description)");
        report.nameOrEmail = Wide(text);
        const std::string link = U8(BugReportMailLink(report));
        EXPECT_EQ(link.find_first_of(" \r\n#"), std::string::npos) << link;
        const auto fields = DecodeMailLink(link);
        EXPECT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields.at("address"), "support@example.org");
        EXPECT_EQ(fields.at("subject"), "Bug (" + version + ") " + text);
        EXPECT_EQ(fields.at("body"), "Mivorel " + version + " en\r\n" + text + " (description)\r\n" + text);
    }
}

TEST_F(AboutDialogTest, TheBugReportStopsReportsOnEitherButtonAndKeepsTheNameOnOk)
{
    struct Case
    {
        int button;
        bool stop;
    };
    const Case cases[] = {{1, false}, {2, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SetStringOption(Opt::CustomerEmail, WideString(u"old@example.org"));
        const size_t opened = m_ui.OpenedDocuments().size();
        DialogDriver driver;
        std::string nameAtOpen;
        driver.Inspect([&](wxDialog& dialog) {
            nameAtOpen = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(2147))->GetValue().utf8_string();
        });
        driver.Type(2145, "clicked & waited").Type(2147, "new@example.org");
        if (c.stop)
            driver.Click(2151);
        driver.Click(c.button);
        m_ui.SetDriver(&driver);
        EXPECT_EQ(OfferBugReport(m_ui, WideString(u"Board.cpp(12) check failed")), c.stop);
        EXPECT_EQ(nameAtOpen, "old@example.org");
        EXPECT_EQ(U8(GetStringOption(Opt::CustomerEmail)), c.button == 1 ? "new@example.org" : "old@example.org");
        EXPECT_EQ(m_ui.OpenedDocuments().size() - opened, c.button == 1 ? 1u : 0u);
        if (c.button == 1) {
            const auto fields = DecodeMailLink(U8(m_ui.OpenedDocuments().back()));
            EXPECT_NE(fields.at("body").find("clicked & waited"), std::string::npos);
        }
    }
}

TEST_F(AboutDialogTest, TheSupportSubjectNamesTheCategoryTheVersionAndTheReplyLanguages)
{
    const std::string version = ProgramVersionText();
    // A German interface: a translation with a German column.
    const std::string tmx = (std::filesystem::temp_directory_path() / "mivorel-support-de.tmx").string();
    std::ofstream(tmx) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tmx version=\"1.4\">\n<body>\n"
                          "<tu tuid=\"209\"><tuv xml:lang=\"de\"><seg>Optionen</seg></tuv></tu>\n</body>\n</tmx>\n";
    LoadLanguageFiles(GetLanguageFromCode(NarrowString("de")), Wide(tmx), WideString());
    DialogDriver driver;
    driver.Click(2503).Click(2507).Click(1);
    m_ui.SetDriver(&driver);
    EXPECT_TRUE(ContactSupport(m_ui));
    EXPECT_EQ(GetOption(Opt::SupportCategory), 1);
    EXPECT_EQ(GetOption(Opt::SupportEnglish), 1);
    ASSERT_EQ(m_ui.OpenedDocuments().size(), 1u);
    const auto fields = DecodeMailLink(U8(m_ui.OpenedDocuments()[0]));
    EXPECT_EQ(fields.at("subject"), "Question (" + version + ")[en/de]: ");
    EXPECT_EQ(fields.at("body"), "");
    struct Case
    {
        int category;
        int english;
        std::string subject;
    };
    const Case cases[] = {{0, 0, "Issue (" + version + ")[en]: "},
                          {2, 2, "Feature (" + version + ")[de]: "},
                          {5, 7, " (" + version + ")[]: "}};
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMailLink(U8(SupportMailLink(c.category, c.english))).at("subject"), c.subject);
    // Cancel changes nothing and opens nothing.
    DialogDriver cancel;
    cancel.Click(2502).Click(2);
    m_ui.SetDriver(&cancel);
    EXPECT_FALSE(ContactSupport(m_ui));
    EXPECT_EQ(GetOption(Opt::SupportCategory), 1);
    EXPECT_EQ(m_ui.OpenedDocuments().size(), 1u);
}

} // namespace
