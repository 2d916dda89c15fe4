// The XML reader: parse errors in our words with their place, first-match path selection, absent vs empty.
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

// Exercises eng::XmlDocument and the elements it hands out, using texts in memory. Elements are
// selected by slash-separated paths that start with the root's name, and attributes come back as
// optionals. After a failed parse the document counts as not loaded and a selection gives an
// element that tests false.
TEST(XmlTest, BrokenTextIsRefusedWithWhatAndWhere)
{
    // In the mismatched case the opening tag fills bytes 0 to 7 and "</" bytes 8 and 9, so the
    // wrong name starts at byte 10.
    struct Case {
        const char* text;
        const char* errorHas;
    } cases[] = {
        {"", "No document element"},
        {"   ", "No document element"},
        {"<html><body>Not Found</body>", "at byte"},
        {"<tolvek><g7 imagel=\"a></tolvek>", "at byte"},
        {"<tolvek></tolvik>", "at byte 10"},
        {"Not Found", "No document element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::XmlDocument doc;
        std::string error;
        EXPECT_FALSE(doc.Parse(c.text, error));
        EXPECT_FALSE(doc.IsLoaded());
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind("not well-formed XML: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
        EXPECT_FALSE(doc.SelectFirst("tolvek"));
    }
}

TEST(XmlTest, AFailedParseForgetsTheDocumentBefore)
{
    eng::XmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse("<tolvek><g7/></tolvek>", error));
    EXPECT_TRUE(doc.SelectFirst("tolvek/g7"));
    // The root is never closed. The path below existed in the earlier document, so finding it now
    // would mean old content survived.
    EXPECT_FALSE(doc.Parse("<tolvek>", error));
    EXPECT_FALSE(doc.SelectFirst("tolvek/g7"));
}

TEST(XmlTest, PathsFindTheFirstElementInDocumentOrder)
{
    const char* text = "<?xml version=\"1.0\"?>\n<!-- feed -->\n<tolvek>\n"
                       "  <g3 n=\"three\"/>\n  <g7 n=\"first\"/>\n  <g7 n=\"second\"/>\n"
                       "  <g70 n=\"seventy\"/>\n  <box><g7 n=\"nested\"/></box><box><item n=\"in second box\"/></box>\n"
                       "</tolvek>";
    eng::XmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(text, error)) << error;
    // g70 must not be taken for g7, and box/item is found only if the search goes on to the second
    // box. Names are case-sensitive, and a path without the root, with an empty step or with no
    // text finds nothing.
    struct Case {
        const char* path;
        const char* n; // null: nothing found
    } cases[] = {
        {"tolvek/g7", "first"},
        {"tolvek/g3", "three"},
        {"tolvek/g70", "seventy"},
        {"tolvek/g8", nullptr},
        {"tolvek/box/g7", "nested"},
        {"tolvek/box/item", "in second box"},
        {"g7", nullptr},
        {"tolvek/G7", nullptr},
        {"tolvek//g7", nullptr},
        {"", nullptr},
        {"other/g7", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        eng::XmlElement e = doc.SelectFirst(c.path);
        ASSERT_EQ(bool(e), c.n != nullptr);
        if (c.n) {
            EXPECT_EQ(e.Attribute("n"), c.n);
        }
    }
    EXPECT_EQ(doc.SelectFirst("tolvek").Name(), "tolvek");
}

TEST(XmlTest, AttributesTellAbsentFromEmpty)
{
    eng::XmlDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse("<tolvek><g7 linkto=\"\" ratetext=\"Rate &amp; win &#x263A;\" unlockmode='0'/></tolvek>", error));
    eng::XmlElement g7 = doc.SelectFirst("tolvek/g7");
    EXPECT_EQ(g7.Attribute("linkto"), std::optional<std::string>(""));
    // Both references are decoded: &amp; to an ampersand and U+263A to its UTF-8 bytes E2 98 BA.
    EXPECT_EQ(g7.Attribute("ratetext"), std::optional<std::string>("Rate & win \xE2\x98\xBA"));
    EXPECT_EQ(g7.Attribute("unlockmode"), std::optional<std::string>("0"));
    EXPECT_EQ(g7.Attribute("imagel"), std::nullopt);
    EXPECT_EQ(g7.Attribute("LinkTo"), std::nullopt) << "names are compared exactly";
    // An element that refers to nothing can still be asked and answers as if the attribute were
    // absent.
    EXPECT_EQ(eng::XmlElement().Attribute("linkto"), std::nullopt);
}

// A document type with entities is not expanded from anywhere: the reader fetches and opens nothing.
TEST(XmlTest, EntitiesFromOutsideAreNeverRead)
{
    eng::XmlDocument doc;
    std::string error;
    const char* text = "<?xml version=\"1.0\"?><!DOCTYPE tolvek [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
                       "<tolvek><g7 linkto=\"&secret;\"/></tolvek>";
    // The parse succeeds and the reference stays as written; had the file been read, its contents
    // would stand there.
    ASSERT_TRUE(doc.Parse(text, error)) << error;
    EXPECT_EQ(doc.SelectFirst("tolvek/g7").Attribute("linkto"), std::optional<std::string>("&secret;"));
}

} // namespace
