// Web requests against a server of the test's own on 127.0.0.1: answers, errors, caps, refused schemes,
// certificates, pictures, and that the frame loop never waits on the network.
#include "TestHttpServer.h"
#include "TestPictures.h"
#include "WebSupport.h"

#include "platform/web/Web.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Drives eng::Web against servers running inside the test process. A test registers answers by
// path, starts a request and calls Poll until the request is done, then checks which kind of
// failure, if any, it reports and what text or picture it carries. Fixture tests get a fresh
// server and service each; the TLS and lifetime tests build their own, because they need other
// settings or a shorter life for the service.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetProxies();
        // A fatal failure here keeps the test body from running against a server that never
        // listened.
        ASSERT_TRUE(server.Running()) << server.Error();
    }
    // Polls for up to 10 seconds and hands the request back for further checks. Nothing may be in
    // flight afterwards, so this suits one request at a time.
    std::shared_ptr<eng::WebRequest> Finish(std::shared_ptr<eng::WebRequest> inRequest)
    {
        EXPECT_TRUE(PollUntil([&] { web.Poll(); }, [&] { return inRequest->IsDone(); })) << inRequest->Url();
        EXPECT_FALSE(web.InFlight());
        return inRequest;
    }
    // Declared before web, so web is destroyed first and the server is still there while its
    // transfers end.
    TestHttpServer server;
    eng::Web web{QuickWebSettings()};
};

// How the transfer itself ended: with a good answer, without a usable one, or with an HTTP error
// status whose page can still be read.
enum class Ends { Ok, Network, Http };

// An empty errorHas matches whatever the error text is; the check that only Ok cases have an empty
// error covers the rest. A null body skips the text comparison.
struct TextCase {
    const char* name;
    TestResponse response;
    Ends ends;
    const char* errorHas; // part of the error text
    const char* body; // expected body (Ok and Http)
};

TEST_F(WebTest, TextRequestsEndAsTheirAnswerSays)
{
    const size_t cap = QuickWebSettings().maxTextBytes;
    // One byte over the cap, 65537 against 65536. The case that fits has exactly 65536, so both
    // sides of the limit are tried.
    const std::string big(cap + 1, 'x');
    auto redirect = [](const std::string& inTo) {
        TestResponse r;
        r.status = 302;
        r.headers = {{"Location", inTo}};
        return r;
    };
    TestResponse slow = Answer(200, "late");
    // Twice the total timeout of 1500 ms, so the client gives up first.
    slow.delayMs = 3000;
    TestResponse bigAnnounced = Answer(200, big);
    TestResponse bigUnannounced = Answer(200, big);
    // With no Content-Length the client can notice the excess only by counting what it receives.
    bigUnannounced.announceLength = false;
    TestResponse fits = Answer(200, std::string(cap, 'y'));
    fits.announceLength = false;
    // Order matters: the first case leaves its answer at /plain, which the last case is redirected
    // to.
    const TextCase cases[] = {
        {"plain", Answer(200, "<tolvek/>"), Ends::Ok, "", "<tolvek/>"},
        {"empty", Answer(200, ""), Ends::Ok, "", ""},
        {"error page", Answer(500, "<html><h1>broken</h1></html>", "text/html"), Ends::Http, "500",
            "<html><h1>broken</h1></html>"},
        {"missing", Answer(404, "<html>no</html>", "text/html"), Ends::Http, "404", "<html>no</html>"},
        {"slow", slow, Ends::Network, "timed out", ""},
        {"too large, announced", bigAnnounced, Ends::Network, "larger than the 65536 bytes allowed", ""},
        {"too large, unannounced", bigUnannounced, Ends::Network, "larger than the 65536 bytes allowed", ""},
        {"exactly the cap", fits, Ends::Ok, "", nullptr},
        {"redirect to a file", redirect("file:///etc/passwd"), Ends::Network, "", ""},
        {"redirect to ftp", redirect("ftp://127.0.0.1/feed.xml"), Ends::Network, "", ""},
        {"redirect endless", redirect("/endless"), Ends::Network, "redirect", ""},
        {"redirect to a page", redirect("/plain"), Ends::Ok, "", "<tolvek/>"},
    };
    // Redirects to itself, so only the client's own limit ends the chain that starts at
    // /redirect-endless.
    server.Serve("/endless", redirect("/endless"));
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the path, with spaces and commas turned into dashes: "too large,
        // announced" is served at /too-large--announced.
        std::string path = c.name;
        for (char& ch : path)
            if (ch == ' ' || ch == ',')
                ch = '-';
        server.Serve("/" + path, c.response);
        auto r = Finish(web.Get(server.Base() + "/" + path));
        EXPECT_EQ(r->IsNetworkError(), c.ends == Ends::Network) << r->Error();
        EXPECT_EQ(r->IsHttpError(), c.ends == Ends::Http) << r->Error();
        EXPECT_FALSE(r->IsPictureError());
        EXPECT_EQ(r->Failed(), c.ends != Ends::Ok);
        EXPECT_NE(r->Error().find(c.errorHas), std::string::npos) << r->Error();
        EXPECT_EQ(r->Error().empty(), c.ends == Ends::Ok) << r->Error();
        if (c.body) {
            EXPECT_EQ(r->Text(), c.body);
        }
        if (c.ends == Ends::Network) {
            EXPECT_EQ(r->Text(), "") << "no partial body is passed on";
        }
        // Progress ends at 1 for failed requests too, so a progress bar does not hang.
        EXPECT_EQ(r->Progress(), 1.0f);
    }
    // Only followed redirects count here, since the first request goes to /redirect-endless.
    EXPECT_LE(server.Hits("/endless"), 1 + QuickWebSettings().maxRedirects) << "redirects are bounded";
}

TEST_F(WebTest, AddressesThatAreNotHttpAreNeverFetched)
{
    // Includes near misses: httpx merely begins with http, and the empty string and the bare path
    // have no scheme at all.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "/tolvek/tolvek.xml",
             "gopher://127.0.0.1:70/", "httpx://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        auto r = web.Get(url);
        // No Poll has run yet, so the refusal must already be settled inside Get.
        EXPECT_TRUE(r->IsDone()) << "refused at once";
        EXPECT_TRUE(r->IsNetworkError());
        EXPECT_EQ(r->Error(), "only http and https addresses are fetched");
    }
    EXPECT_FALSE(web.InFlight());
    // Either case of the scheme is a web address.
    server.Serve("/a", Answer(200, "yes"));
    auto r = Finish(web.Get("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/a"));
    EXPECT_EQ(r->Text(), "yes");
}

TEST_F(WebTest, ARefusedConnectionIsANetworkError)
{
    int port = 0;
    {
        // Listens just long enough to learn a port number. Once it is destroyed, a connection to
        // that port should find nobody listening.
        TestHttpServer gone;
        port = gone.Port();
    }
    auto r = Finish(web.Get("http://127.0.0.1:" + std::to_string(port) + "/tolvek/tolvek.xml"));
    EXPECT_TRUE(r->IsNetworkError());
    EXPECT_FALSE(r->IsHttpError());
    EXPECT_FALSE(r->Error().empty());
    // A status of 0 tells that no HTTP answer arrived, as opposed to an error status from a
    // server.
    EXPECT_EQ(r->Status(), 0);
}

// The answer is held by the server until the test lets it go: if a poll waited on the network, the request
// would be finished (the server gives up holding after 10 s) before the test ever released it.
TEST_F(WebTest, PollingNeverWaitsForTheNetwork)
{
    TestResponse held = Answer(200, "at last");
    held.held = true;
    server.Serve("/held", held);
    auto r = web.Get(server.Base() + "/held");
    // The hit shows that the request has reached the server, so the polls below run while an
    // answer is really outstanding.
    ASSERT_TRUE(PollUntil([&] { web.Poll(); }, [&] { return server.Hits("/held") == 1; }));
    for (int i = 0; i < 50; ++i)
        web.Poll();
    EXPECT_FALSE(r->IsDone());
    EXPECT_TRUE(web.InFlight());
    server.ReleaseHeld();
    Finish(r);
    EXPECT_EQ(r->Text(), "at last");
}

TEST_F(WebTest, DroppingARequestStopsItsTransfer)
{
    TestResponse held = Answer(200, "never read");
    held.held = true;
    server.Serve("/held", held);
    auto r = web.Get(server.Base() + "/held");
    ASSERT_TRUE(PollUntil([&] { web.Poll(); }, [&] { return server.Hits("/held") == 1; }));
    // This was the test's only reference. A single Poll afterwards must be enough to end the
    // transfer, although the server still holds its answer.
    r.reset();
    web.Poll();
    EXPECT_FALSE(web.InFlight());
}

// ends describes the transfer and pictureError what became of the bytes: a body that arrives whole
// but cannot be decoded is Ends::Ok with pictureError true.
struct PictureCase {
    const char* name;
    std::string body;
    Ends ends;
    bool pictureError;
    const char* errorHas;
};

TEST_F(WebTest, PicturesArriveDecodedAndRegisteredOrSayWhyNot)
{
    std::map<std::string, std::pair<int, int>> registered;
    // Takes the renderer's place: it accepts each picture and notes its size, so the test can see
    // what was passed on and under which name.
    web.registerTexture = [&](const std::string& inName, const eng::Picture& inPicture) {
        registered[inName] = {inPicture.width, inPicture.height};
        return true;
    };
    const eng::WebSettings s = QuickWebSettings();
    std::string tooManyBytes = TestPng(8, 8, 0xFF0000FF);
    tooManyBytes += std::string(s.picture.maxBytes, '\0'); // trailing bytes after IEND: a picture, but too heavy
    std::string truncated = TestPng(32, 32, 0x00FF00FF);
    // The first half keeps the signature and the header, so the file is recognised as a PNG and
    // fails only in decoding.
    truncated.resize(truncated.size() / 2);
    // With maxSide at 256, a picture 256 wide passes and one of 257 is refused. The header-only
    // files carry no pixels, so their errors must come from the announced size, before decoding.
    const PictureCase cases[] = {
        {"good", TestPng(40, 20, 0x3366CCFF), Ends::Ok, false, ""},
        {"largest allowed", TestPng(s.picture.maxSide, 1, 0xFFFFFFFF), Ends::Ok, false, ""},
        {"not a picture", "<html>this is no picture</html>", Ends::Ok, true, "not a PNG or JPEG"},
        {"cut short", truncated, Ends::Ok, true, "could not be decoded"},
        {"enormous", TestPngHeaderOnly(100000, 100000), Ends::Ok, true, "100000x100000 pixels, larger than"},
        {"one too wide", TestPngHeaderOnly(uint32_t(s.picture.maxSide + 1), 1), Ends::Ok, true, "larger than"},
        {"too many bytes", tooManyBytes, Ends::Network, false, "larger than the"},
    };
    int i = 0;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/p" + std::to_string(i);
        // The increment belongs to the second use of i, so path and name share a number: /p0 goes
        // with picture0.
        const std::string name = "picture" + std::to_string(i++);
        server.Serve(path, Answer(200, c.body, "image/png"));
        auto r = Finish(web.GetPicture(server.Base() + path, name));
        EXPECT_EQ(r->IsNetworkError(), c.ends == Ends::Network) << r->Error();
        EXPECT_EQ(r->IsPictureError(), c.pictureError) << r->Error();
        EXPECT_NE(r->Error().find(c.errorHas), std::string::npos) << r->Error();
        const bool ok = !r->Failed();
        // A failed request must not leave a texture behind.
        EXPECT_EQ(registered.count(name), ok ? 1u : 0u);
        EXPECT_EQ(r->TextureName(), ok ? name : "");
        if (ok) {
            EXPECT_EQ(registered[name], std::make_pair(r->GetPicture().width, r->GetPicture().height));
            // Four bytes per pixel: the 40x20 picture has 3200. The casts make the product a
            // size_t, like size().
            EXPECT_EQ(r->GetPicture().rgba.size(), size_t(r->GetPicture().width) * size_t(r->GetPicture().height) * 4);
        } else {
            EXPECT_TRUE(r->GetPicture().rgba.empty());
        }
    }
    // The loop compares the registered size with the request's own; this compares it with the size
    // the file was made with.
    EXPECT_EQ(registered["picture0"], std::make_pair(40, 20));
}

TEST_F(WebTest, APictureBehindAnHttpErrorKeepsTheErrorPage)
{
    // The picture request gets an HTML page, but the status decides: it ends as an HTTP error and
    // the page stays readable.
    server.Serve("/gone.png", Answer(404, "<html>gone</html>", "text/html"));
    auto r = Finish(web.GetPicture(server.Base() + "/gone.png", "gone"));
    EXPECT_TRUE(r->IsHttpError());
    EXPECT_EQ(r->Text(), "<html>gone</html>");
    EXPECT_EQ(r->Error(), "HTTP error 404");
}

TEST_F(WebTest, ATextureTheRendererRefusesIsAFailure)
{
    // The PNG itself is valid, so the callback's false is the only cause of failure. It counts as
    // a picture error, and no texture name is given out.
    web.registerTexture = [](const std::string&, const eng::Picture&) { return false; };
    server.Serve("/p.png", Answer(200, TestPng(4, 4, 0xFFFFFFFF), "image/png"));
    auto r = Finish(web.GetPicture(server.Base() + "/p.png", "p"));
    EXPECT_TRUE(r->IsPictureError());
    EXPECT_EQ(r->TextureName(), "");
}

// HTTPS: certificates are checked; a test authority is trusted only through the setting.
TEST(WebTlsTest, OnlyServersWithATrustedCertificateAreRead)
{
    // There is no fixture here to do this.
    ForgetProxies();
    const std::filesystem::path& certs = TestCertificates();
    ASSERT_FALSE(certs.empty()) << "the openssl tool could not make test certificates";
    TestHttpServer trusted({certs / "server.pem", certs / "server.key"});
    TestHttpServer stranger({certs / "stranger.pem", certs / "stranger.key"});
    ASSERT_TRUE(trusted.Running()) << trusted.Error();
    ASSERT_TRUE(stranger.Running()) << stranger.Error();
    trusted.Serve("/tolvek/tolvek.xml", Answer(200, "<tolvek/>"));
    stranger.Serve("/tolvek/tolvek.xml", Answer(200, "<tolvek/>"));
    // The server is held by reference because TestHttpServer cannot be copied.
    struct Case {
        const char* name;
        const TestHttpServer& server;
        bool trustTestAuthority;
        bool ok;
    } cases[] = {
        {"trusted authority", trusted, true, true},
        {"another authority", stranger, true, false},
        {"system authorities only", trusted, false, false},
    };
    // The same server passes with ca.pem and fails without it, while the stranger fails even with
    // it. Together they show that the setting adds trust in one authority and does not switch
    // checking off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::WebSettings s = QuickWebSettings();
        if (c.trustTestAuthority)
            s.caBundle = (certs / "ca.pem").string();
        // A service for each case, since the settings are given at construction.
        eng::Web web(s);
        auto r = web.Get(c.server.Base() + "/tolvek/tolvek.xml");
        ASSERT_TRUE(PollUntil([&] { web.Poll(); }, [&] { return r->IsDone(); }));
        EXPECT_EQ(r->Failed(), !c.ok) << r->Error();
        EXPECT_EQ(r->IsNetworkError(), !c.ok);
        EXPECT_EQ(r->Text(), c.ok ? "<tolvek/>" : "");
    }
}

TEST(WebLifetimeTest, RequestsOutlivingTheServiceEndAsStopped)
{
    ForgetProxies();
    TestHttpServer server;
    TestResponse held = Answer(200, "x");
    held.held = true;
    server.Serve("/held", held);
    // Declared outside the block so that it outlives the service.
    std::shared_ptr<eng::WebRequest> r;
    {
        eng::Web web(QuickWebSettings());
        EXPECT_EQ(eng::Web::TryGet(), &web);
        r = web.Get(server.Base() + "/held");
        web.Poll();
    }
    EXPECT_EQ(eng::Web::TryGet(), nullptr);
    // The service is gone and nothing can poll any more, so its destructor must have ended the
    // request.
    EXPECT_TRUE(r->IsDone());
    EXPECT_TRUE(r->IsNetworkError());
}

} // namespace
