/*
 * Writes XML with XMLWriter and reads it back with XMLReader, using real files in a temporary
 * folder, and checks the exact bytes, the decoded values and the failure reports. An XMLElement
 * object opens an element when it is built and ends it when it goes out of scope, so the nested
 * blocks in the tests mirror the nesting in the file. On the reading side, NextElement(name) moves
 * on to the next start tag inside the named element and returns false at that element's end.
 * Attributes are therefore fetched right after a true result and text after a false one. Failure
 * reports collect outside the reader and writer, and TakeFailureReports hands them over and
 * empties the store.
 */
#include "foundation/XmlReader.h"
#include "foundation/XmlWriter.h"

#include "GameFileStreamTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

using filetest::ReadFile;
using filetest::TakeFailureReports;
using filetest::TempFolder;
using filetest::Wide;
using filetest::WriteFile;

namespace {

// Also false when xmllint is not installed, since the shell then returns a nonzero status. The
// path stands between single quotes in the command, so it must not contain one itself.
bool PassesXmllint(const std::string& path)
{
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

std::string Utf8(const WideString& text)
{
    // 65001 is the code page number of UTF-8. The temporary NarrowString lives until the end of
    // the statement, long enough for its characters to be copied into the returned std::string.
    return NarrowString(text, 65001).Data();
}

// Reads every element below enclosing, as a caller that knows nothing of the file would.
// Returns the element names in document order, each indented by its depth.
void Walk(XMLReader& reader, const char* enclosing, int depth, std::string& seen)
{
    // False means either that the end of enclosing was reached or that the reader hit damage. Both
    // unwind the recursion one level at a time, so callers check HasError afterwards.
    while (reader.NextElement(enclosing)) {
        // The name is kept in a local object because the recursive call needs it as the enclosing
        // name while the reader has already moved on to other tags.
        const NarrowString name = reader.GetTagName();
        seen += std::string(static_cast<size_t>(depth), ' ') + name.Data() + "\n";
        // Limits the recursion independently of the reader, which itself gives up after ten
        // levels.
        if (depth < 30)
            Walk(reader, name.Data(), depth + 1, seen);
    }
}

class XmlTest : public ::testing::Test
{
protected:
    // Reports left over from an earlier test would otherwise be counted against this one.
    void SetUp() override { TakeFailureReports(); }

    // GoogleTest builds a new fixture object for each test, so tests can reuse file names without
    // meeting each other's files.
    TempFolder folder;
};

} // namespace

TEST_F(XmlTest, WritesOneElementPerLineAndReadsItBack)
{
    const std::string path = folder.Path("Settings.xml");
    {
        // The order of declaration matters: locals are destroyed in reverse, so settings writes
        // its end tag before the writer finishes the file. The enclosing block makes both happen
        // before the file is read.
        XMLWriter writer(Wide(path));
        XMLElement settings("Settings", writer);
        {
            XMLElement tab("Tab", writer);
            writer.WriteAttribute("name", u"A&B");
            writer.WriteText(u"x<y");
        }
    }
    EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<Settings>\n"
                              "\t<Tab name=\"A&amp;B\">x&lt;y</Tab>\n"
                              "</Settings>\n");
    EXPECT_TRUE(PassesXmllint(path));

    XMLReader reader(Wide(path));
    // An empty name stands for the file itself, as nothing encloses the root element.
    ASSERT_TRUE(reader.NextElement(""));
    EXPECT_TRUE(reader.IsTag("Settings"));
    ASSERT_TRUE(reader.NextElement("Settings"));
    EXPECT_TRUE(reader.IsTag("Tab"));
    EXPECT_EQ(Utf8(reader.GetAttribute("name")), "A&B");
    // Tab has no children, so this call runs to its end tag and gathers the text on the way.
    // GetText has to come after it.
    EXPECT_FALSE(reader.NextElement("Tab"));
    EXPECT_EQ(Utf8(reader.GetText()), "x<y");
    EXPECT_FALSE(reader.NextElement("Settings"));
    // The regular end of the file also gives false, but without setting the error state.
    EXPECT_FALSE(reader.NextElement(""));
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(TakeFailureReports(), "");
}

TEST_F(XmlTest, EveryKindOfValueRoundTrips)
{
    const std::string path = folder.Path("round.xml");
    const WideString name = Wide("Größe \"eins\" <&> 囲碁 ♟");
    const WideString comment = Wide("line 1\r\nline 2\nline 3 & 'more' > less");
    const int rows = 3000;  // far more than one buffer
    {
        XMLWriter writer(Wide(path));
        ASSERT_TRUE(writer.IsOpen());
        XMLElement root("Root", writer);
        writer.WriteAttribute("name", name);
        writer.WriteAttribute("count", -12345);
        writer.WriteAttribute("on", true);
        writer.WriteAttribute("off", false);
        writer.WriteAttribute("ratio", 2.5, 3);
        // The lowest byte is red and is written first: 0x0080FF holds red FF, green 80 and blue
        // 00, which gives #FF8000 in the file.
        writer.WriteColorAttribute("color", 0x0080FFu);
        writer.WriteAttribute("utf8", "caf\xC3\xA9");
        {
            XMLElement note("Note", writer);
            writer.WriteText(comment);
        }
        {
            XMLElement empty("Empty", writer);
        }
        // Has no block of its own, so it stays open for all rows and ends just before root.
        XMLElement list("List", writer);
        for (int i = 0; i < rows; ++i) {
            XMLElement row("Row", writer);
            writer.WriteAttribute("i", i);
            writer.WriteText(Wide("row " + std::to_string(i)));
        }
    }
    const std::string written = ReadFile(path);
    // Without text the end tag goes on its own line, so a line break and a tab stand between the
    // tags. An element with text stays on one line, like the rows below.
    EXPECT_NE(written.find("\n\t<Empty>\n\t</Empty>\n"), std::string::npos);
    EXPECT_NE(written.find("\n\t\t<Row i=\"7\">row 7</Row>\n"), std::string::npos);
    EXPECT_NE(written.find("color=\"#FF8000\""), std::string::npos);
    EXPECT_NE(written.find("ratio=\"2.500\""), std::string::npos);
    EXPECT_TRUE(PassesXmllint(path));

    XMLReader reader(Wide(path));
    ASSERT_TRUE(reader.NextElement(""));
    EXPECT_TRUE(reader.GetAttribute("name") == name);
    EXPECT_EQ(reader.GetIntAttribute("count", 0), -12345);
    // The defaults here are the opposite of the expected values, so an attribute that was not
    // found or not understood would fail the test.
    EXPECT_TRUE(reader.GetBoolAttribute("on", false));
    EXPECT_FALSE(reader.GetBoolAttribute("off", true));
    EXPECT_DOUBLE_EQ(reader.GetDoubleAttribute("ratio", 0), 2.5);
    EXPECT_EQ(reader.GetColorAttribute("color", 0), 0x0080FFu);
    EXPECT_EQ(Utf8(reader.GetAttribute("utf8")), "caf\xC3\xA9");
    ASSERT_TRUE(reader.NextElement("Root"));
    EXPECT_TRUE(reader.IsTag("Note"));
    EXPECT_FALSE(reader.NextElement("Note"));
    // A CR LF pair is written as two line feeds.
    EXPECT_EQ(Utf8(reader.GetText()), "line 1\n\nline 2\nline 3 & 'more' > less");
    ASSERT_TRUE(reader.NextElement("Root"));
    EXPECT_TRUE(reader.IsTag("Empty"));
    EXPECT_FALSE(reader.NextElement("Empty"));
    ASSERT_TRUE(reader.NextElement("Root"));
    EXPECT_TRUE(reader.IsTag("List"));
    int read = 0;
    while (reader.NextElement("List")) {
        ASSERT_TRUE(reader.IsTag("Row"));
        // The default -1 can never equal read, which starts at 0. Comparing with the counter also
        // proves that no row is lost, doubled or out of order.
        EXPECT_EQ(reader.GetIntAttribute("i", -1), read);
        EXPECT_FALSE(reader.NextElement("Row"));
        EXPECT_EQ(Utf8(reader.GetText()), "row " + std::to_string(read));
        ++read;
    }
    EXPECT_EQ(read, rows);
    EXPECT_FALSE(reader.NextElement("Root"));
    EXPECT_FALSE(reader.HasError());
}

TEST_F(XmlTest, AttributeReading)
{
    struct Case
    {
        const char* attributes;
        // The attribute name to look up. It must match in full: lang does not answer a search for
        // xml:lang.
        const char* wanted;
        // Empty when the lookup is expected to find nothing.
        std::string value;
    };
    const Case cases[] = {
        {"a=\"1\" b=\"2\"", "b", "2"},
        {"a='x\"y'", "a", "x\"y"},
        {"name = \"v\"", "name", ""},                 // blanks around the equals sign
        {"name=v", "name", ""},                       // no quotes
        {"other=\"name=&quot;x&quot;\" name=\"y\"", "name", "y"},  // names inside values do not count
        {"a=\"&lt;&amp;lt;&gt;&quot;&apos;\"", "a", "<&lt;>\"&apos;"},
        {"xml:lang=\"de\"", "xml:lang", "de"},
        {"lang=\"de\"", "xml:lang", ""},
        {"a=\"unclosed", "a", "unclosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string path = folder.Path("a.xml");
        // The unclosed case becomes <e a="unclosed></e>: with no closing quote, the value runs to
        // the end of the start tag.
        WriteFile(path, std::string("<e ") + c.attributes + "></e>");
        XMLReader reader(Wide(path));
        ASSERT_TRUE(reader.NextElement(""));
        EXPECT_EQ(Utf8(reader.GetAttribute(c.wanted)), c.value);
    }

    const std::string path = folder.Path("typed.xml");
    WriteFile(path, "<e t=\"true\" c1=\"#FF8000\" c2=\"FF8000\" c3=\"#FF80001\" n=\"\" i=\" -42x\" d=\"1e5\"></e>");
    XMLReader reader(Wide(path));
    ASSERT_TRUE(reader.NextElement(""));
    // The word true is not a value the reader knows, so both calls return whatever default they
    // were given.
    EXPECT_TRUE(reader.GetBoolAttribute("t", true));
    EXPECT_FALSE(reader.GetBoolAttribute("t", false));
    EXPECT_EQ(reader.GetColorAttribute("c1", 7), 0x0080FFu);
    // A color needs the # and exactly six digits. c2 lacks the first and c3 has seven digits, so
    // both give the default.
    EXPECT_EQ(reader.GetColorAttribute("c2", 7), 7u);
    EXPECT_EQ(reader.GetColorAttribute("c3", 7), 7u);
    EXPECT_EQ(reader.GetIntAttribute("n", 5), 5);
    EXPECT_EQ(reader.GetIntAttribute("missing", 5), 5);
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -42x" gives -42.
    EXPECT_EQ(reader.GetIntAttribute("i", 5), -42);
    // Exponents are not understood: reading 1e5 stops at the e and gives 1.
    EXPECT_DOUBLE_EQ(reader.GetDoubleAttribute("d", 0.5), 1.0);
    EXPECT_DOUBLE_EQ(reader.GetDoubleAttribute("missing", 0.5), 0.5);
}

TEST_F(XmlTest, TextDecoding)
{
    struct Case
    {
        const char* file;
        std::string text;
    };
    // References are decoded in a single pass: &amp;lt; becomes &lt; and is not decoded again to a
    // bare angle bracket. The later entries show that a byte order mark, a DOCTYPE with an
    // internal subset and a comment before the root are passed over.
    const Case cases[] = {
        {"<s>&copy; &#169; &#xA9;</s>", "&copy; &#169; &#xA9;"},  // other references stay
        {"<s>&amp;lt; &lt;&gt; &quot;</s>", "&lt; <> &quot;"},
        {"<s>caf\xC3\xA9 \xE5\x9B\xB2\xE7\xA2\x81</s>", "caf\xC3\xA9 \xE5\x9B\xB2\xE7\xA2\x81"},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><s>bom</s>", "bom"},
        {"<!DOCTYPE tmx SYSTEM \"tmx14.dtd\" [<!ENTITY x \"y\">]><!-- a -- comment --><s>t</s>", "t"},
        {"<s></s>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.Path("t.xml");
        WriteFile(path, c.file);
        XMLReader reader(Wide(path));
        ASSERT_TRUE(reader.NextElement(""));
        EXPECT_TRUE(reader.IsTag("s"));
        EXPECT_FALSE(reader.NextElement("s"));
        EXPECT_EQ(Utf8(reader.GetText()), c.text);
        EXPECT_FALSE(reader.HasError());
    }
    EXPECT_EQ(TakeFailureReports(), "");
}

TEST_F(XmlTest, ElementsSkippedByTheCallerAreReadThrough)
{
    const std::string path = folder.Path("skip.xml");
    WriteFile(path, "<r><unknown><deep>x</deep></unknown><known a=\"1\">t</known></r>");
    XMLReader reader(Wide(path));
    ASSERT_TRUE(reader.NextElement(""));
    std::vector<std::string> seen;
    // The loop never descends with NextElement("unknown"), so deep is returned as well.
    // NextElement yields elements at any depth below r, not just its direct children.
    while (reader.NextElement("r"))
        seen.push_back(reader.GetTagName().Data());
    EXPECT_EQ(seen, (std::vector<std::string>{"unknown", "deep", "known"}));
    EXPECT_FALSE(reader.HasError());
}

TEST_F(XmlTest, MalformedFilesEndTheReadingWithAReport)
{
    struct Case
    {
        const char* name;
        // A std::string because the UTF-16 case contains zero bytes. Its length is given
        // explicitly: 2 bytes of byte order mark and 7 characters of 2 bytes make 16.
        std::string file;
        // The elements read before the damage.
        std::string seen;
    };
    // Eleven start tags, e0 to e10. The reader accepts e0 to e9 and stops at e10, before the
    // missing end tags can matter.
    std::string deep;
    for (int i = 0; i < 11; ++i)
        deep += "<e" + std::to_string(i) + ">";
    // An element counts as seen once its start tag is read without damage. In <a><b>fish &
    // chips</b></a> both names appear because the damage comes after them, while <a x="1 & 2"> is
    // never returned.
    const Case cases[] = {
        {"unclosed element", "<a><b>x</b>", "a\n b\n"},
        {"crossed elements", "<a><b></a></b>", "a\n b\n"},
        {"end tag without start", "</a>", ""},
        {"more than 10 levels", deep, "e0\n e1\n  e2\n   e3\n    e4\n     e5\n      e6\n       e7\n        e8\n         e9\n"},
        {"stray ampersand in text", "<a><b>fish & chips</b></a>", "a\n b\n"},
        {"ampersand without semicolon", "<a><b>&amp</b></a>", "a\n b\n"},
        {"stray ampersand in attribute", "<a x=\"1 & 2\"></a>", ""},
        {"latin-1 declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a></a>", ""},
        {"latin-1 bytes", "<a><b>caf\xE9</b></a>", "a\n b\n"},
        {"overlong UTF-8", "<a>\xC0\xAF</a>", "a\n"},
        {"UTF-8 cut off", "<a>\xE5\x9B", "a\n"},
        {"UTF-16 file", std::string("\xFF\xFE<\0a\0>\0<\0/\0a\0>\0", 16), ""},
        {"unterminated start tag", "<a><b x=\"1\"", "a\n"},
        {"unterminated end tag", "<a></a", "a\n"},
        {"tag inside a tag", "<a <b>></a>", ""},
        {"tag without a name", "<a>< ></a>", "a\n"},
        {"CDATA section", "<a><![CDATA[x]]></a>", "a\n"},
        {"unterminated comment", "<a><!-- x </a>", "a\n"},
        {"unterminated declaration", "<?xml version=\"1.0\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("bad.xml");
        WriteFile(path, c.file);
        XMLReader reader(Wide(path));
        std::string seen;
        Walk(reader, "", 0, seen);
        EXPECT_EQ(seen, c.seen);
        EXPECT_TRUE(reader.HasError());
        // The error state lasts: once damaged, the reader returns no further elements.
        EXPECT_FALSE(reader.NextElement(""));
        const std::string reports = TakeFailureReports();
        EXPECT_NE(reports.find("XMLReader"), std::string::npos);
        EXPECT_NE(reports.find("bad.xml"), std::string::npos);
        // One line means one report, although the walk calls NextElement again at each level while
        // it unwinds.
        EXPECT_EQ(std::count(reports.begin(), reports.end(), '\n'), 1) << reports;
    }
}

// Files from other tools write elements without content as <x/>: they read like <x></x>,
// whether the caller descends into them or reads on to the next sibling.
TEST_F(XmlTest, EmptyElementTagsReadAsElementsWithoutContent)
{
    const std::string path = folder.Path("empty.xml");
    WriteFile(path, "<tmx><header srclang=\"en\" o-tmf=\"x\"/><body><tu tuid=\"1\" /><tu tuid=\"2\">"
                    "<seg>t</seg></tu></body></tmx>");
    {
        XMLReader reader(Wide(path));
        std::string seen;
        Walk(reader, "", 0, seen);
        EXPECT_FALSE(reader.HasError());
        // The indentation shows that header and the first tu end at once: what follows each of
        // them is a sibling, not a child.
        EXPECT_EQ(seen, "tmx\n header\n body\n  tu\n  tu\n   seg\n");
    }
    XMLReader reader(Wide(path));
    ASSERT_TRUE(reader.NextElement(""));
    ASSERT_TRUE(reader.NextElement("tmx"));
    EXPECT_TRUE(reader.IsTag("header"));
    EXPECT_EQ(Utf8(reader.GetAttribute("srclang")), "en");
    EXPECT_EQ(Utf8(reader.GetAttribute("o-tmf")), "x");
    ASSERT_TRUE(reader.NextElement("tmx")); // on to the sibling without descending
    EXPECT_TRUE(reader.IsTag("body"));
    ASSERT_TRUE(reader.NextElement("body"));
    EXPECT_EQ(Utf8(reader.GetAttribute("tuid")), "1");
    EXPECT_FALSE(reader.NextElement("tu")); // descending finds the end at once
    EXPECT_TRUE(reader.GetText().IsEmpty());
    ASSERT_TRUE(reader.NextElement("body"));
    EXPECT_EQ(Utf8(reader.GetAttribute("tuid")), "2");
    EXPECT_FALSE(reader.HasError());
    EXPECT_TRUE(TakeFailureReports().empty());
}

TEST_F(XmlTest, ReportsNameTheLine)
{
    const std::string path = folder.Path("lines.xml");
    WriteFile(path, "<?xml version=\"1.0\"?>\n<a>\n\t<b>\n\t</c>\n</a>\n");
    XMLReader reader(Wide(path));
    std::string seen;
    Walk(reader, "", 0, seen);
    // The mismatched </c> is on the fourth line, and the count stays there although another line
    // follows.
    EXPECT_EQ(reader.GetLine(), 4);
    EXPECT_NE(TakeFailureReports().find("line 4"), std::string::npos);
}

// A caller that passes over a damaged item reads on after the item's end tag, whether the
// damage lies in its start tag, its text or deeper; damage outside any item ends the reading.
// Left to the caller, damage is no failure report: the caller tells the first line.
TEST_F(XmlTest, PassingOverADamagedElementGoesOnAfterItsEndOnly)
{
    struct Case
    {
        const char* name;
        std::string file;
        // The text of each item read, or the word skipped for a damaged one, in file order and
        // each followed by a blank.
        const char* seen;
        int line;
    } cases[] = {
        {"start tag", "<list>\n<item>a</item>\n<item x=\"&\"><sub/></item>\n<item>c</item>\n</list>", "a skipped c ", 3},
        {"text", "<list>\n<item>a</item>\n<item>b & c</item>\n<item>d</item>\n</list>", "a skipped d ", 3},
        {"deeper", "<list><item>a</item><item><sub>\xE9</sub></item>\n<item>c</item></list>", "a skipped c ", 1},
        {"outside any item", "<list>\n<item>a</item>\n</lost>\n<item>c</item></list>", "a ", 3},
        {"cut off", "<list>\n<item>a</item>\n", "a ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("items.xml");
        WriteFile(path, c.file);
        XMLReader reader(Wide(path));
        reader.LeaveDamageToCaller();
        ASSERT_TRUE(reader.NextElement(""));
        // The reader now stands in list, so the items lie one level deeper. SkipDamagedElement
        // needs this level to tell damage within an item from damage outside.
        const int itemLevel = reader.GetDepth() + 1;
        std::string seen;
        // Damage can show up in two places. In an item's start tag it makes the outer call return
        // false, and in the text or deeper it ends the inner loop. Both cases fall through to the
        // skip below.
        for (;;) {
            if (reader.NextElement("list")) {
                // Passes over child elements until the item ends, so that its text is complete.
                while (reader.NextElement("item")) {
                }
                if (!reader.HasError()) {
                    seen += Utf8(reader.GetText()) + " ";
                    continue;
                }
            }
            // Without an error the list has simply ended. A successful skip clears the error
            // state, otherwise the next item could not be added to seen.
            if (!reader.HasError() || !reader.SkipDamagedElement(itemLevel))
                break;
            seen += "skipped ";
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(reader.FirstDamageLine(), c.line);
        EXPECT_EQ(TakeFailureReports(), "");
    }
}

TEST_F(XmlTest, TenLevelsAreReadAndWritten)
{
    const std::string path = folder.Path("deep.xml");
    {
        XMLWriter writer(Wide(path));
        // The name is a temporary that is gone after this statement, yet EndElement takes no name,
        // so the writer has to keep its own copy.
        for (int i = 0; i < XMLWriter::MaxDepth; ++i)
            EXPECT_TRUE(writer.StartElement(("e" + std::to_string(i)).c_str()));
        writer.WriteText(u"bottom");
        for (int i = 0; i < XMLWriter::MaxDepth; ++i)
            writer.EndElement();
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_TRUE(PassesXmllint(path));
    XMLReader reader(Wide(path));
    std::string seen;
    Walk(reader, "", 0, seen);
    EXPECT_FALSE(reader.HasError());
    // The walk has passed all the outer end tags by now, and the text of the innermost element is
    // still there.
    EXPECT_EQ(Utf8(reader.GetText()), "bottom");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 10);
}

TEST_F(XmlTest, RefusedWritesKeepTheOldFile)
{
    struct Case
    {
        const char* name;
        // A lambda without captures converts to a plain function pointer, so each case can carry
        // its own writing steps.
        void (*write)(XMLWriter&);
    };
    const Case cases[] = {
        {"more than 10 levels",
         [](XMLWriter& w) {
             for (int i = 0; i < XMLWriter::MaxDepth; ++i)
                 w.StartElement("e");
             // The refused element still counts as open until its own EndElement. That makes
             // eleven ends for ten accepted starts and one refused, and what is written in between
             // is dropped.
             EXPECT_FALSE(w.StartElement("too-deep"));
             w.WriteAttribute("a", 1);
             w.WriteText(u"lost");
             w.EndElement();  // ends the refused element only
             for (int i = 0; i < XMLWriter::MaxDepth; ++i)
                 w.EndElement();
         }},
        {"attribute after text",
         [](XMLWriter& w) {
             XMLElement e("e", w);
             w.WriteText(u"t");
             // The start tag was already finished when the text was written, so it can take no
             // more attributes.
             w.WriteAttribute("late", 1);
         }},
        {"attribute after a child",
         [](XMLWriter& w) {
             XMLElement e("e", w);
             { XMLElement child("c", w); }
             w.WriteAttribute("late", 1);
         }},
        {"text outside any element", [](XMLWriter& w) { w.WriteText(u"t"); }},
        {"element left open", [](XMLWriter& w) { w.StartElement("e"); }},
        {"end without start", [](XMLWriter& w) { w.EndElement(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("Settings.xml");
        WriteFile(path, "old");
        {
            XMLWriter writer(Wide(path));
            c.write(writer);
            // One refused call is enough to make the whole file fail, even if the calls after it
            // are valid.
            EXPECT_FALSE(writer.Close());
        }
        // Checked after the writer is destroyed, so neither Close nor the destructor may have
        // replaced the file.
        EXPECT_EQ(ReadFile(path), "old");
        // Only Settings.xml itself may remain, with no partly written file beside it.
        EXPECT_EQ(folder.EntryCount(), 1);
        EXPECT_NE(TakeFailureReports().find("XMLWriter"), std::string::npos);
    }
}

TEST_F(XmlTest, FilesThatCannotBeOpened)
{
    XMLReader missing(Wide(folder.Path("missing.xml")));
    EXPECT_FALSE(missing.NextElement(""));
    // A file that is missing is not damage. To a caller that asks only HasError it looks like a
    // file without elements.
    EXPECT_FALSE(missing.HasError());

    const std::string path = folder.Path("locked.xml");
    WriteFile(path, "old");
    chmod(path.c_str(), 0444);
    {
        XMLWriter writer(Wide(path));
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_TRUE(writer.IsReadOnly());
        // Writing to a writer that is not open is allowed and has no effect on the file, so
        // callers need not test IsOpen before each call.
        XMLElement e("e", writer);
        writer.WriteText(u"x");
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_NE(TakeFailureReports().find("locked.xml"), std::string::npos);
}
