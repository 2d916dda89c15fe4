// The feed reader in a small menu scene against a server of the test's own: what it reads, which pictures it
// asks for, when the panel shows and when the loading overlay goes, for good feeds, broken ones and no network.
#include "TestHttpServer.h"
#include "TestPictures.h"
#include "TestWorld.h"
#include "WebSupport.h"

#include "core/GameManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/web/Web.h"
#include "promo/ReadXML.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Each test sets the answers of a local server, points ReadXML::feedBase at it, enters the menu
// through a FeedRun and steps frames until no request is in flight. ReadXML keeps part of its
// results in static members, which outlive scenes and worlds, so they are reset before each run.
// Requests take real time while the overlay's timer runs on game time; frames therefore follow the
// real clock while an answer is awaited, and game time is moved on quickly only where a test wants
// the timer to act.
const char* const cFeedPath = "/tolvek/tolvek.xml";

// Writes the attributes in the order listed, without the one whose name equals inSkip. Values go
// in as they stand, so ratetext has to be escaped already; the reader gives it back as "Rate us &
// win".
std::string Element(const std::string& inName, const std::string& inBase, const std::string& inSkip = "")
{
    const std::pair<const char*, std::string> attributes[] = {
        {"imagep", inBase + "/portrait.png"},
        {"imagel", inBase + "/big.png"},
        {"linkto", "https://example.com/promoted"},
        {"ratetext", "Rate us &amp; win"},
        {"unlockmode", "0"},
        {"downloadnow", inBase + "/small.png"},
        {"downloadnow_goto", "https://example.com/download"},
    };
    std::string out = "<" + inName;
    for (auto& [name, value] : attributes)
        if (name != inSkip)
            out += std::string(" ") + name + "=\"" + value + "\"";
    return out + "/>";
}

// The result is well-formed as long as inBody is. Plain spaces will do as a body too: the
// oversized case passes maxTextBytes of them, and the root element around them takes the text over
// the limit.
std::string Feed(const std::string& inBody)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tolvek>" + inBody + "</tolvek>";
}

// When the overlay goes: with the panel or at a failure (both before the timer), or only by the 10-second timer.
enum class Overlay { Early, ByTimer };

// A menu run: a fresh process state, the fixture menu, the web service on short timeouts.
class FeedRun {
public:
    // Loads no scene; Enter does that. With inWithWeb false the world gets no web service at all,
    // which is a different failure from a service without an address.
    explicit FeedRun(bool inWithWeb = true)
    {
        TestWorldSettings s;
        s.engine.assetsRoot = PROMO_TEST_ASSETS;
        s.store = &store;
        world = std::make_unique<TestWorld>(s);
        if (inWithWeb) {
            web = std::make_unique<eng::Web>(QuickWebSettings());
            // Takes the renderer's place and notes each picture as name and size, for example
            // "feed/crossPromo 48x32". It captures this, so a FeedRun has to stay where it was
            // built.
            web->registerTexture = [this](const std::string& inName, const eng::Picture& inPicture) {
                textures.push_back(inName + " " + std::to_string(inPicture.width) + "x" + std::to_string(inPicture.height));
                return true;
            };
            world->AddService(*web);
        }
    }
    // The world was given *web, so it goes while the service still exists. Left to the members'
    // own order, textures would be destroyed first, although the service's callback writes to it.
    ~FeedRun()
    {
        world.reset();
        web.reset();
    }

    // Runs no frame, so a test can still change a component before it starts. A failed ASSERT_TRUE
    // here returns from Enter only: the failure is recorded and the calling test goes on.
    void Enter(const std::string& inScene = "FeedMenu") { ASSERT_TRUE(world->Engine().GetScenes().LoadSceneNow(inScene)); }
    // Frames paced to the real clock (as the app does while a request is in flight) until inDone holds.
    bool FramesUntil(const std::function<bool()>& inDone, double inSeconds = 10.0)
    {
        auto last = std::chrono::steady_clock::now();
        return PollUntil(
            [&] {
                // The real time since the previous frame becomes this frame's step, so game time
                // cannot run ahead of a pending answer and set off the skip timer.
                auto now = std::chrono::steady_clock::now();
                world->Frames(1, std::chrono::duration<double>(now - last).count());
                last = now;
            },
            inDone, inSeconds);
    }
    // Frames until no request is in flight, at least one frame.
    bool Settle()
    {
        // The request goes out in this frame. Without it nothing would be in flight yet, and the
        // wait below would be over before it began.
        world->Frames(1);
        return FramesUntil([&] { return !web || !web->InFlight(); });
    }
    // Game time moves on fast, with nothing in flight.
    void GameTimeTo(double inSeconds)
    {
        // Steps are at most 0.1 s and the last is cut to what remains, so going from 9.9 to 10.1
        // takes two frames. The 1e-9 keeps a rounding remainder from costing an extra frame; a
        // target already passed runs none.
        while (world->Engine().GetClock().time < inSeconds - 1e-9)
            world->Frames(1, std::min(0.1, inSeconds - world->Engine().GetClock().time));
    }
    eng::GameObject* Find(const std::string& inPath) { return world->Engine().FindObject(inPath); }
    // By name, active or not.
    eng::GameObject* Named(const std::string& inName)
    {
        eng::GameObject* o = nullptr;
        world->Engine().ForEachObject(
            [&](eng::GameObject& ioObject) {
                if (ioObject.name == inName)
                    o = &ioObject;
                return o == nullptr;
            },
            true);
        return o;
    }
    // False for a name that is not in the scene as well as for an inactive object.
    bool Active(const std::string& inName)
    {
        eng::GameObject* o = Named(inName);
        return o && o->activeInHierarchy();
    }
    // The "?" marks a missing object or Image, so that neither can be mistaken for an Image
    // without a sprite.
    std::string Sprite()
    {
        eng::GameObject* o = Named("crossImageSprite");
        auto* image = o ? o->GetComponent<eng::Image>() : nullptr;
        return image ? image->sprite : "?";
    }
    double GameTime() { return world->Engine().GetClock().time; }

    // The world gets a pointer to the store, so the store is declared first and destroyed last.
    eng::MemoryStore store;
    std::unique_ptr<eng::Web> web;
    std::unique_ptr<TestWorld> world;
    std::vector<std::string> textures;
};

// Gives each test its own server and a reset ReadXML. Resetting on both sides keeps static values
// from reaching this test from an earlier one, or a later test from this one.
class ReadXMLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetProxies();
        ASSERT_TRUE(server.Running()) << server.Error();
        ReadXML::ResetForNewRun();
        // Set after the reset, so the reset cannot undo it.
        ReadXML::feedBase = server.Base();
    }
    void TearDown() override { ReadXML::ResetForNewRun(); }
    // Covers what a landscape run asks for; the portrait picture is left out.
    void ServeFullFeed()
    {
        server.Serve(cFeedPath, Answer(200, Feed(Element("g7", server.Base()))));
        server.Serve("/big.png", Answer(200, TestPng(48, 32, 0x2266AAFF), "image/png"));
        server.Serve("/small.png", Answer(200, TestPng(16, 16, 0xFFCC00FF), "image/png"));
    }
    TestHttpServer server;
};

// What the server answers and what must hold once the run has settled. The download picture is
// good in every case, so it is not part of the table.
struct FeedCase {
    const char* name;
    TestResponse feed;
    TestResponse big; // the promotion picture
    // The reader takes the values in this order and stops at the first one missing: without imagel
    // 0 are read, without unlockmode 3, without downloadnow_goto 5.
    size_t valuesRead; // of picture, linkto, ratetext, unlockmode, downloadnow, downloadnow_goto
    bool picturesRequested;
    bool panelShown;
    // Separate from panelShown, because the two pictures succeed or fail independently: a missing
    // promotion picture leaves the panel closed while the download picture is still stored.
    bool downloadNowStored;
    // A failed feed request hides the overlay early. An answer that arrives but is of no use, such
    // as an error page or an empty body, leaves it to the timer, and so does a failed picture.
    Overlay overlay;
    const char* logHas;
};

// The cases share one server but nothing else: each resets the static state, serves its own
// answers, builds a new FeedRun, checks the settled state and then takes game time past the
// overlay's timer.
TEST_F(ReadXMLTest, EachFeedEndsAsItShould)
{
    const std::string b = server.Base();
    const TestResponse png = Answer(200, TestPng(48, 32, 0x2266AAFF), "image/png");
    TestResponse slow = Answer(200, Feed(Element("g7", b)));
    // Long enough to run into the web service's time limit, so this case ends in a send error and
    // the feed is never read.
    slow.delayMs = 3000;
    TestResponse toFile = Answer(302, "");
    toFile.headers = {{"Location", "file:///etc/passwd"}};
    // The same kind of redirect costs less here: the feed has been read by then, so the values and
    // the download picture stay and only the panel is lost.
    TestResponse pictureToFtp = Answer(302, "");
    pictureToFtp.headers = {{"Location", "ftp://127.0.0.1/big.png"}};
    const std::string full = Feed(Element("g7", b));
    // g70 begins with g7, so the second case would fail if names were matched by their beginning.
    // In the third, the complete second element would give 6 values; expecting 3 shows that the
    // reader does not go on to it after the gap in the first.
    const FeedCase cases[] = {
        {"full feed", Answer(200, full), png, 6, true, true, true, Overlay::Early, ""},
        {"no element for this app", Answer(200, Feed(Element("g3", b) + Element("g70", b))), png, 0, false, false, false,
            Overlay::ByTimer, "Cross-promotion feed: no entry g7; nothing read"},
        {"two elements, the first counts", Answer(200, Feed(Element("g7", b, "unlockmode") + Element("g7", b))), png, 3, false,
            false, false, Overlay::ByTimer, "has no \"unlockmode\""},
        {"missing picture attribute", Answer(200, Feed(Element("g7", b, "imagel"))), png, 0, false, false, false,
            Overlay::ByTimer, "has no \"imagel\""},
        {"missing last attribute", Answer(200, Feed(Element("g7", b, "downloadnow_goto"))), png, 5, false, false, false,
            Overlay::ByTimer, "has no \"downloadnow_goto\""},
        {"HTTP error with an HTML page", Answer(404, "<html><body><h1>Not Found</h1>", "text/html"), png, 0, false, false, false,
            Overlay::ByTimer, "Cross-promotion feed (HTTP error 404): not well-formed XML"},
        {"HTTP error with a well-formed page", Answer(500, "<html><body>down</body></html>", "text/html"), png, 0, false, false,
            false, Overlay::ByTimer, "no entry g7"},
        {"empty body", Answer(200, ""), png, 0, false, false, false, Overlay::ByTimer, "not well-formed XML"},
        {"slow server", slow, png, 0, false, false, false, Overlay::Early, "Error While Sending: "},
        {"oversized body", Answer(200, Feed(std::string(QuickWebSettings().maxTextBytes, ' '))), png, 0, false, false, false,
            Overlay::Early, "Error While Sending: the response is larger than"},
        {"redirect to a file", toFile, png, 0, false, false, false, Overlay::Early, "Error While Sending: "},
        {"picture that does not decode", Answer(200, full), Answer(200, "<html>no picture</html>", "image/png"), 6, true, false,
            true, Overlay::ByTimer, "the picture is not a PNG or JPEG file that can be read: \"\""},
        {"enormous picture", Answer(200, full), Answer(200, TestPngHeaderOnly(100000, 100000), "image/png"), 6, true, false, true,
            Overlay::ByTimer, "100000x100000 pixels, larger than"},
        {"picture missing", Answer(200, full), Answer(404, "<html>gone</html>", "text/html"), 6, true, false, true,
            Overlay::ByTimer, "HTTP error 404: \"<html>gone</html>\""},
        {"picture redirected to ftp", Answer(200, full), pictureToFtp, 6, true, false, true, Overlay::ByTimer, ""},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadXML::ResetForNewRun();
        ReadXML::feedBase = b;
        server.Serve(cFeedPath, c.feed);
        server.Serve("/big.png", c.big);
        server.Serve("/small.png", Answer(200, TestPng(16, 16, 0xFFCC00FF), "image/png"));
        // The server's counts keep rising from case to case, so each case compares differences.
        const int bigBefore = server.Hits("/big.png"), smallBefore = server.Hits("/small.png");
        FeedRun run;
        run.Enter();
        // Checked before the first frame: the overlay is showing as the scene loads, not brought
        // up by a request.
        EXPECT_TRUE(run.Active("LoadingPopUp"));
        ASSERT_TRUE(run.Settle());
        ASSERT_LT(run.GameTime(), 9.0) << "settled before the skip timer could have acted";
        // Expected after failures too: it marks that the feed was tried, not that it was read.
        EXPECT_TRUE(ReadXML::isLoadOnce);

        // In the order that valuesRead counts. Two values are read through the scene's component,
        // the other four from the class.
        const std::string read[] = {run.Find("ReadXML")->GetComponent<ReadXML>()->crossPromoImage, ReadXML::crossPromoLink,
            ReadXML::rateme_text, ReadXML::rateme_id, run.Find("ReadXML")->GetComponent<ReadXML>()->downloadnow_link,
            ReadXML::downloadNow_gotolink};
        const std::string expected[] = {b + "/big.png", "https://example.com/promoted", "Rate us & win", "0", b + "/small.png",
            "https://example.com/download"};
        // With valuesRead at 3, the picture address, link and text must match and the last three
        // must be empty, so values read before a gap are kept.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(read[i], i < c.valuesRead ? expected[i] : "") << "value " << i;

        // Neither picture is requested until all six values are there: the case that reads 5 has
        // both addresses and still asks for nothing.
        EXPECT_EQ(server.Hits("/big.png") - bigBefore, c.picturesRequested ? 1 : 0);
        EXPECT_EQ(server.Hits("/small.png") - smallBefore, c.picturesRequested ? 1 : 0);
        EXPECT_EQ(server.Hits("/portrait.png"), 0) << "only the picture for the layout is read";
        EXPECT_EQ(run.Active("CrossPopUp"), c.panelShown);
        EXPECT_EQ(run.Sprite(), c.panelShown ? ReadXML::cCrossPromoTexture : "");
        EXPECT_EQ(GameManager::Instance()->downloadNow_texture, c.downloadNowStored ? ReadXML::cDownloadNowTexture : "");
        EXPECT_EQ(run.Active("LoadingPopUp"), c.overlay == Overlay::ByTimer);
        // Looking on both sides of 10 seconds catches a timer that is too short as well as one
        // that is too long.
        run.GameTimeTo(9.9);
        EXPECT_EQ(run.Active("LoadingPopUp"), c.overlay == Overlay::ByTimer) << "still there just before the timer";
        run.GameTimeTo(10.1);
        EXPECT_FALSE(run.Active("LoadingPopUp")) << "the overlay always goes";
        if (*c.logHas) {
            EXPECT_GT(run.world->CountContaining(c.logHas), 0) << c.logHas;
        }
        // The full feed is Early as well but has its panel, so it is excluded. An HTTP error is
        // still an answer and must not be logged as a send error.
        EXPECT_EQ(run.world->CountContaining("Error While Sending: "), c.overlay == Overlay::Early && !c.panelShown ? 1 : 0);
    }
}

TEST_F(ReadXMLTest, PicturesReachTheRendererUnderTheirNames)
{
    server.Serve(cFeedPath, Answer(200, Feed(Element("g7", server.Base()))));
    server.Serve("/big.png", Answer(200, TestPng(48, 32, 0x2266AAFF), "image/png"));
    server.Serve("/small.png", Answer(200, TestPng(16, 8, 0xFFCC00FF), "image/png"));
    FeedRun run;
    run.Enter();
    ASSERT_TRUE(run.Settle());
    // The two pictures may arrive in either order.
    std::sort(run.textures.begin(), run.textures.end());
    EXPECT_EQ(run.textures, (std::vector<std::string>{"feed/crossPromo 48x32", "feed/downloadNow 16x8"}));
}

TEST_F(ReadXMLTest, APortraitLayoutReadsThePortraitPicture)
{
    // Without imagel a landscape run would read nothing from this feed, so the panel can open only
    // by way of imagep.
    server.Serve(cFeedPath, Answer(200, Feed(Element("g7", server.Base(), "imagel"))));
    server.Serve("/portrait.png", Answer(200, TestPng(20, 40, 0x2266AAFF), "image/png"));
    server.Serve("/small.png", Answer(200, TestPng(16, 16, 0xFFCC00FF), "image/png"));
    FeedRun run;
    run.Enter();
    run.Find("ReadXML")->GetComponent<ReadXML>()->isPortrait = true; // before its start
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(server.Hits("/portrait.png"), 1);
    EXPECT_TRUE(run.Active("CrossPopUp"));
}

TEST_F(ReadXMLTest, WithoutAFeedAddressNothingIsRequested)
{
    // A good feed is there to be had, so a request made by mistake would be answered and show up
    // in TotalHits.
    server.Serve(cFeedPath, Answer(200, Feed(Element("g7", server.Base()))));
    for (bool withWeb : {true, false}) {
        SCOPED_TRACE(withWeb ? "no address" : "no web service");
        ReadXML::ResetForNewRun();
        // One thing is missing at a time: either the address or the service, so each message has a
        // single cause.
        ReadXML::feedBase = withWeb ? "" : server.Base();
        FeedRun run(withWeb);
        run.Enter();
        run.world->Frames(1);
        EXPECT_FALSE(run.Active("LoadingPopUp")) << "hidden as for a failed request";
        EXPECT_EQ(run.world->CountLine(withWeb ? "Error While Sending: no feed address is set (see --feed-base)"
                                               : "Error While Sending: web requests are not available"),
            1);
        // No reset between the visits: the second one must stay silent because the first attempt
        // is remembered across scenes.
        run.Enter("Elsewhere");
        run.Enter();
        run.world->Frames(2);
        EXPECT_EQ(run.world->CountContaining("Error While Sending"), 1) << "logged once a run";
    }
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(ReadXMLTest, TheSecondVisitAsksNothingAndKeepsTheValues)
{
    ServeFullFeed();
    FeedRun run;
    run.Enter();
    ASSERT_TRUE(run.Settle());
    ASSERT_TRUE(run.Active("CrossPopUp"));
    const int hits = server.TotalHits();
    run.Enter("Elsewhere");
    run.world->Frames(2);
    run.Enter();
    // The newly loaded scene shows its overlay again until the component runs in the next frame.
    EXPECT_TRUE(run.Active("LoadingPopUp"));
    run.world->Frames(1);
    EXPECT_FALSE(run.Active("LoadingPopUp")) << "hidden at once";
    EXPECT_FALSE(run.Active("CrossPopUp")) << "the panel is not shown again";
    ASSERT_TRUE(run.Settle());
    // Eleven seconds take this visit past its own timer as well, so anything that would act late
    // has had its chance.
    run.GameTimeTo(run.GameTime() + 11.0);
    EXPECT_EQ(server.TotalHits(), hits);
    EXPECT_EQ(ReadXML::crossPromoLink, "https://example.com/promoted");
    EXPECT_EQ(ReadXML::rateme_text, "Rate us & win");
    EXPECT_EQ(ReadXML::rateme_id, "0");
    EXPECT_EQ(ReadXML::downloadNow_gotolink, "https://example.com/download");
    EXPECT_EQ(GameManager::Instance()->downloadNow_texture, ReadXML::cDownloadNowTexture) << "kept by the profile";
}

TEST_F(ReadXMLTest, APictureAfterTheTimerStillOpensThePanel)
{
    server.Serve(cFeedPath, Answer(200, Feed(Element("g7", server.Base()))));
    TestResponse late = Answer(200, TestPng(48, 32, 0x2266AAFF), "image/png");
    // Held instead of delayed, so the test decides when the picture arrives, however fast its
    // frames run.
    late.held = true;
    server.Serve("/big.png", late);
    server.Serve("/small.png", Answer(200, TestPng(16, 16, 0xFFCC00FF), "image/png"));
    FeedRun run;
    run.Enter();
    // The request has to reach the server before game time jumps, or the timer would pass with no
    // picture under way. The jump itself takes little real time, which keeps the held request
    // within its time limit.
    ASSERT_TRUE(run.FramesUntil([&] { return server.Hits("/big.png") == 1; }));
    run.GameTimeTo(10.1); // frames that do not wait: the held picture is still on its way
    EXPECT_FALSE(run.Active("LoadingPopUp"));
    EXPECT_FALSE(run.Active("CrossPopUp"));
    server.ReleaseHeld();
    ASSERT_TRUE(run.Settle());
    EXPECT_TRUE(run.Active("CrossPopUp"));
    EXPECT_FALSE(run.Active("LoadingPopUp"));
}

TEST_F(ReadXMLTest, LeavingTheMenuMidRequestStopsIt)
{
    TestResponse held = Answer(200, Feed(Element("g7", server.Base())));
    held.held = true;
    server.Serve(cFeedPath, held);
    FeedRun run;
    run.Enter();
    // Makes sure that a request really is open when the scene changes.
    ASSERT_TRUE(run.FramesUntil([&] { return server.Hits(cFeedPath) == 1; }));
    run.Enter("Elsewhere");
    run.world->Frames(2);
    EXPECT_FALSE(run.web->InFlight()) << "nobody waits for the answer any more";
    // Releasing the answer after the scene has gone, with frames to deliver it, shows that a late
    // feed no longer fills the static values.
    server.ReleaseHeld();
    run.world->Frames(5);
    EXPECT_EQ(ReadXML::crossPromoLink, "");
}

} // namespace
