// End to end: the real game, headless, in the real menu, with a feed served on 127.0.0.1, with the server
// gone, and with no feed address at all. The panel opens with the feed's picture and its link is followed;
// without a feed the menu is usable at once.
#include "GameRun.h"
#include "TestHttpServer.h"
#include "TestPictures.h"
#include "WebSupport.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

std::string FullFeed(const std::string& inBase)
{
    return "<tolvek><g7 imagep=\"" + inBase + "/p.png\" imagel=\"" + inBase + "/l.png\" linkto=\"https://example.com/promoted\" "
        + "ratetext=\"Rate us\" unlockmode=\"0\" downloadnow=\"" + inBase
        + "/d.png\" downloadnow_goto=\"https://example.com/d\"/></tolvek>";
}

// A headless run with these script steps; each dump step's file lands in the run's folder.
RunResult RunScripted(const GameRun& inRun, std::vector<std::string> inArgs, json inSteps)
{
    for (json& step : inSteps)
        if (step.contains("dump"))
            step["dump"] = (inRun.Dir() / step["dump"].get<std::string>()).string();
    inArgs.insert(inArgs.end(), {"--script", inRun.Write("script.json", inSteps.dump()).string()});
    return inRun.RunHeadless(inArgs);
}

bool Opened(const json& inDump, const std::string& inUrl)
{
    for (const auto& u : inDump.value("opened_urls", json::array()))
        if (u == inUrl)
            return true;
    return false;
}

} // namespace

TEST(ReadXMLRunTest, TheMenuShowsTheFeedsPanelAndFollowsItsLink)
{
    ForgetProxies();
    TestHttpServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    // A second's wait for the feed: headless frames keep to the clock meanwhile, so the panel is open by the
    // dump a few seconds in; frames that ran on at full speed would reach it long before the feed came.
    TestResponse feed = Answer(200, FullFeed(server.Base()), "text/xml");
    feed.delayMs = 1000;
    server.Serve("/tolvek/tolvek.xml", feed);
    server.Serve("/l.png", Answer(200, TestPng(64, 36, 0x3080C0FF), "image/png"));
    server.Serve("/d.png", Answer(200, TestPng(16, 16, 0xFFC020FF), "image/png"));
    GameRun run;
    RunResult r = RunScripted(run, {"--feed-base", server.Base()},
        json::parse(R"([{"at": 4, "dump": "shown.json"}, {"at": 4.2, "click": "Cross"}, {"at": 4.6, "dump": "followed.json"},
                        {"at": 4.7, "quit": true}])"));
    ASSERT_EQ(r.status, 0) << r.err;
    const json shown = GameRun::ReadJson(run.Dir() / "shown.json");
    ASSERT_FALSE(shown.is_null()) << r.err;
    EXPECT_EQ(shown["scene"], "Menu");
    EXPECT_TRUE(DumpShown(shown, "Canvas/CrossPopUp"));
    EXPECT_FALSE(DumpShown(shown, "Canvas/LoadingPopUp"));
    EXPECT_EQ(server.Hits("/tolvek/tolvek.xml"), 1);
    EXPECT_EQ(server.Hits("/l.png"), 1);
    EXPECT_EQ(server.Hits("/d.png"), 1);
    EXPECT_EQ(server.Hits("/p.png"), 0) << "the menu is landscape";
    EXPECT_EQ(CountLines(shown, "Error While Sending"), 0);
    const json followed = GameRun::ReadJson(run.Dir() / "followed.json");
    ASSERT_FALSE(followed.is_null());
    EXPECT_TRUE(Opened(followed, "https://example.com/promoted"));
    EXPECT_FALSE(DumpShown(followed, "Canvas/CrossPopUp")) << "Cross closes the panel";
}

TEST(ReadXMLRunTest, WithoutAFeedTheMenuIsUsableAtOnce)
{
    ForgetProxies();
    int port = 0;
    {
        TestHttpServer gone;
        port = gone.Port();
    }
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {"server down", {"--feed-base", "http://127.0.0.1:" + std::to_string(port)}, "Error While Sending: "},
        {"no feed address", {}, "Error While Sending: no feed address is set (see --feed-base)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        RunResult r = RunScripted(run, c.args,
            json::parse(R"([{"at": 2.5, "dump": "menu.json"}, {"at": 2.6, "click": "BTN_PLAY"}, {"at": 5, "dump": "next.json"},
                            {"at": 5.1, "quit": true}])"));
        ASSERT_EQ(r.status, 0) << r.err;
        const json menu = GameRun::ReadJson(run.Dir() / "menu.json");
        ASSERT_FALSE(menu.is_null()) << r.err;
        EXPECT_EQ(menu["scene"], "Menu");
        EXPECT_FALSE(DumpShown(menu, "Canvas/LoadingPopUp"));
        EXPECT_FALSE(DumpShown(menu, "Canvas/CrossPopUp"));
        EXPECT_EQ(CountLines(menu, c.line), 1);
        EXPECT_EQ(GameRun::ReadJson(run.Dir() / "next.json")["scene"], "Upgrade");
    }
}
