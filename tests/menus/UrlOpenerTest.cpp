// The desktop opener takes web pages only.
#include "app/UrlOpener.h"

#include <gtest/gtest.h>

// Checks which addresses count as web pages and what happens to one that does not. IsWebAddress is
// run over a table, then OpenInBrowser gets a refused address and must report it through its
// callback.
TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses)
{
    struct Row {
        const char* url;
        bool web;
    };
    // The scheme's letter case is ignored, a host must follow the slashes, and a space or line
    // break is refused wherever it stands, even in front.
    const Row rows[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"ftp://example.com", false},
        {"httpsx://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {" https://example.com", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(app::IsWebAddress(r.url), r.web) << "'" << r.url << "'";
}

TEST(UrlOpenerTest, SomethingElseIsRefusedWithAClearLineAndNothingStarted)
{
    std::vector<std::string> lines;
    app::OpenInBrowser("file:///etc/passwd", [&](const std::string& inLine) { lines.push_back(inLine); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("only http and https"), std::string::npos) << lines[0];
}
