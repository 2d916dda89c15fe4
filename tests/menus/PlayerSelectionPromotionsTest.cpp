// The boat-selection screen's promotions: visits counted and the rating popup every second visit, the rating
// reward by the feed's mode, the share offer, the free-coins popup, the channel button paying once, the
// download-now picture paying on every press, and the banner requested until one has loaded.
#include "PlayerSelectionFixture.h"

#include "BuildConfig.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "promo/ReadXML.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Opens the boat-selection screen in a simulated world and checks what its promotional buttons do
// to popups, coins, saved values and opened addresses. The fixture's store outlives the worlds
// built on it, so a later Visit finds what an earlier one saved, as it would in a new run of the
// game. Visit builds a world, gives it a profile, opens the screen and runs two frames before it
// hands control to the test's lambda. The table tests reset the process-wide state and the store
// for each row, so no row depends on the one before it.
class PlayerSelectionPromotionsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSelectionProcessState(); }

    // One visit to the screen in a new run on the same store; inDuring runs while it is open.
    template <class F> void Visit(int inCoins, F&& inDuring)
    {
        SelectionWorld world(store);
        // The boats come from the store once something has saved them, so a boat won on one visit
        // is still there on the next. Until then the list has only its first entry set. The coins
        // are different: they come from the caller on each visit.
        GameManager* gm = world.Profile(inCoins, store.HasKey("TRAINS") ? store.GetString("TRAINS") : "1#0#0#0#0#0#0#0");
        SelectionScreen s = world.Open();
        world.W().Frames(2); // started
        inDuring(world, s, *gm);
    }
    static std::vector<std::string> Opened(SelectionWorld& inWorld) { return inWorld.W().Engine().OpenedUrls(); }

    // Belongs to the fixture and not to a world, because it has to survive the end of each
    // SelectionWorld. GoogleTest builds a new fixture object for each test, so every test begins
    // with an empty store.
    eng::MemoryStore store;
};

using W = SelectionWorld;

} // namespace

TEST_F(PlayerSelectionPromotionsTest, VisitsAreCountedAndTheRatingPopupShowsOnEverySecondOne)
{
    // The first visit ever creates the three counters.
    Visit(100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) {
        EXPECT_EQ(store.GetInt("RateDone"), 0);
        EXPECT_EQ(store.GetInt("ShareDone"), 0);
        EXPECT_EQ(store.GetInt("PageCount"), 1);
        // The popup goes by the parity of PageCount: 1 and 3 leave it closed, 2 and 4 open it.
        EXPECT_FALSE(W::Shown(s.rate));
        EXPECT_EQ(s.rateText->text, "If you like our game, Please Rate Us! Thank You!") << "no feed: the default message";
    });
    Visit(100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) {
        EXPECT_EQ(store.GetInt("PageCount"), 2);
        EXPECT_TRUE(W::Shown(s.rate));
    });
    // Set between two visits because the message is checked on the next opening of the screen,
    // where it replaces the default one.
    ReadXML::rateme_text = "Five stars?";
    Visit(100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) {
        EXPECT_EQ(store.GetInt("PageCount"), 3);
        EXPECT_FALSE(W::Shown(s.rate));
        EXPECT_EQ(s.rateText->text, "Five stars?") << "the feed's message";
    });
    // The fourth count is even again, and nobody has pressed the rating button yet, so the popup
    // comes back.
    Visit(100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) { EXPECT_TRUE(W::Shown(s.rate)); });
}

// Presses the rating button under three feed modes. Closing the popup, opening the store page and
// setting RateDone happen in all of them; only mode "0" adds the boat, and none of them changes
// the coins.
TEST_F(PlayerSelectionPromotionsTest, RatingGivesBoatOneOnlyWhenTheFeedSaysSo)
{
    struct Case {
        const char* what;
        const char* mode;
        bool boatOne;
    };
    for (const Case& c : {Case{"mode 0", "0", true}, Case{"another mode", "1", false}, Case{"no feed", "", false}}) {
        SCOPED_TRACE(c.what);
        ResetSelectionProcessState();
        store = eng::MemoryStore();
        // Stands for one earlier visit: opening the screen raises 1 to 2, an even count, so the
        // popup is already up when the lambda starts.
        store.SetInt("PageCount", 1);
        store.SetInt("RateDone", 0);
        ReadXML::rateme_id = c.mode;
        Visit(100, [&](SelectionWorld& world, SelectionScreen& s, GameManager& gm) {
            ASSERT_TRUE(W::Shown(s.rate)) << "second visit";
            world.Click("RateUs");
            world.Settle();
            EXPECT_EQ(world.W().CountLine("Rate Us"), 1);
            EXPECT_FALSE(W::Shown(s.rate));
            // This saved flag has to keep the popup closed from now on. Two more visits are made
            // below because the popup goes by every second count, so a single closed visit would
            // prove nothing.
            EXPECT_EQ(store.GetInt("RateDone"), 1);
            EXPECT_EQ(Opened(world), std::vector<std::string>{BOATGAME_STORE_PAGE});
            // The reward must reach both the profile in memory and the saved list, where the
            // second entry turns from 0 to 1.
            EXPECT_EQ(gm.TRAINS[1] == "1", c.boatOne);
            EXPECT_EQ(store.GetString("TRAINS"), c.boatOne ? "1#1#0#0#0#0#0#0" : "1#0#0#0#0#0#0#0");
            EXPECT_EQ(gm.totalCoins, 100);
        });
        // Rated: never again, on any later visit.
        for (int visit = 0; visit < 2; ++visit)
            Visit(100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) { EXPECT_FALSE(W::Shown(s.rate)); });
    }
}

// Follows the share offer from its button to the reward. Sharing pays 5000 coins, raises the level
// count, hides the offer and runs the start-up steps a second time, which is why the visit counter
// moves within a single visit.
TEST_F(PlayerSelectionPromotionsTest, TheShareOfferPaysOnceAndOpensEveryLevel)
{
    // Starts below the full count, so that the rise from 3 to 11 shows up as a change.
    store.SetInt("UnloackedLevelsCount", 3);
    Visit(100, [&](SelectionWorld& world, SelectionScreen& s, GameManager& gm) {
        world.Click("BTN_Offer");
        world.Settle();
        EXPECT_TRUE(W::Shown(s.share));
        world.Click("ShareFB");
        world.Settle();
        EXPECT_EQ(world.W().CountLine("ShareFB"), 1);
        EXPECT_FALSE(W::Shown(s.share));
        EXPECT_FALSE(W::Shown(s.offer));
        EXPECT_EQ(store.GetInt("ShareDone"), 1);
        EXPECT_EQ(store.GetInt("PageCount"), 2) << "the start-up steps ran again";
        EXPECT_TRUE(W::Shown(s.rate)) << "and the second count shows the rating popup";
        EXPECT_EQ(store.GetInt("UnloackedLevelsCount"), 11);
        // 100 coins to begin with plus 5000 for sharing, in the profile and in the store alike.
        EXPECT_EQ(gm.totalCoins, 5100);
        EXPECT_EQ(store.GetInt("totalCoins"), 5100);
        // The totals are checked before this step and the label after it, so the label need not
        // change at the moment of the click.
        world.W().FixedSteps(1);
        EXPECT_EQ(s.coins->text, "5100");

        // Taken: the offer shows no more.
        world.Click("BTN_Offer");
        world.Settle();
        // Both presses of the offer button wrote their line, so the second one was handled and
        // still opened nothing.
        EXPECT_EQ(world.W().CountLine("Offer"), 2);
        EXPECT_FALSE(W::Shown(s.share));
    });
    // A new world on the same store: the offer is hidden from the start because ShareDone was
    // saved.
    Visit(100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) { EXPECT_FALSE(W::Shown(s.offer)); });
}

// Each row presses its buttons in order on a fresh screen, then compares the three popups with the
// expected state. No row may change the coins.
TEST_F(PlayerSelectionPromotionsTest, PopupButtons)
{
    struct Case {
        const char* what;
        std::vector<const char*> clicks;
        bool share, rate, reward;
        // A null pointer means that the row expects no particular log line, and the check is
        // skipped.
        const char* line;
    };
    const Case cases[] = {
        {"close the share offer", {"BTN_Offer", "CloseShare"}, false, false, false, "Share close"},
        {"closing the rating popup closes the share offer too", {"BTN_Offer", "CloseRate"}, false, false, false, "Rate Close"},
        {"free coins", {"BTN_FreeCoins"}, false, false, true, nullptr},
        {"free coins, watch: nothing granted", {"BTN_FreeCoins", "RewardWatch"}, false, false, false, "RewardWatch>>>>"},
        {"free coins, close", {"BTN_FreeCoins", "RewardClose"}, false, false, false, nullptr},
        {"unlock by sharing: only its line", {"BTN_UNLOCK_FB"}, false, false, false, "BTN_UNLOCK_FB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSelectionProcessState();
        store = eng::MemoryStore();
        // With an empty store this is the first visit, an odd count, so the rating popup does not
        // open by itself and disturb the expected states.
        Visit(100, [&](SelectionWorld& world, SelectionScreen& s, GameManager& gm) {
            for (const char* click : c.clicks) {
                world.Click(click);
                world.Settle();
            }
            EXPECT_EQ(W::Shown(s.share), c.share);
            EXPECT_EQ(W::Shown(s.rate), c.rate);
            EXPECT_EQ(W::Shown(s.reward), c.reward);
            if (c.line)
                EXPECT_EQ(world.W().CountLine(c.line), 1);
            EXPECT_EQ(gm.totalCoins, 100);
        });
    }
}

TEST_F(PlayerSelectionPromotionsTest, TheChannelButtonPaysOnceAndStaysHidden)
{
    Visit(100, [&](SelectionWorld& world, SelectionScreen& s, GameManager& gm) {
        ASSERT_TRUE(W::Shown(s.youtube));
        // Calls the handler directly instead of clicking. That matters for the second call below:
        // the button is hidden by then, so the method itself has to refuse.
        s.handler->goToYouTubeChannel();
        // 100 coins plus 7000 for the first visit to the channel.
        EXPECT_EQ(gm.totalCoins, 7100);
        EXPECT_EQ(store.GetInt("totalCoins"), 7100);
        EXPECT_EQ(store.GetInt("isSubscribed"), 1);
        EXPECT_FALSE(W::Shown(s.youtube));
        EXPECT_EQ(Opened(world), std::vector<std::string>{BOATGAME_CHANNEL_PAGE});
        s.handler->goToYouTubeChannel();
        EXPECT_EQ(gm.totalCoins, 7100) << "once only";
        EXPECT_EQ(Opened(world).size(), 1u);
    });
    // The coins are passed in by hand, but the hidden button comes from the isSubscribed value
    // saved above.
    Visit(7100, [&](SelectionWorld&, SelectionScreen& s, GameManager&) { EXPECT_FALSE(W::Shown(s.youtube)); });
}

// Does not use Visit, because the picture has to be put into the profile after it is made and
// before the screen opens.
TEST_F(PlayerSelectionPromotionsTest, TheDownloadPicturePaysOnEveryPressAndOpensOnlyAWebAddress)
{
    struct Case {
        const char* what;
        const char* picture; // the profile's downloaded picture; empty: none
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"feed picture and link", "downloadNow", "https://example.com/app", true},
        {"a link of another scheme is not opened", "downloadNow", "javascript:alert(1)", false},
        {"no picture: hidden", "", "https://example.com/app", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSelectionProcessState();
        store = eng::MemoryStore();
        ReadXML::downloadNow_gotolink = c.link;
        SelectionWorld world(store);
        GameManager* gm = world.Profile(100);
        gm->downloadNow_texture = c.picture;
        SelectionScreen s = world.Open();
        world.W().Frames(2);
        const bool hasPicture = *c.picture != '\0';
        EXPECT_EQ(W::Shown(s.download), hasPicture);
        // Without a picture the button is hidden, so there is nothing to press and the remaining
        // checks do not apply.
        if (!hasPicture)
            continue;
        EXPECT_EQ(s.handler->donwloadNowImageSprite->sprite, c.picture);
        for (int press = 0; press < 3; ++press)
            s.handler->GoToDownload();
        // Three presses at 5000 each on top of 100. The row whose link is refused expects the same
        // sum, so the payment does not depend on the page being opened.
        EXPECT_EQ(gm->totalCoins, 15100);
        EXPECT_EQ(store.GetInt("totalCoins"), 15100);
        EXPECT_TRUE(W::Shown(s.download)) << "the picture stays";
        const auto urls = Opened(world);
        EXPECT_EQ(urls.size(), c.opened ? 3u : 0u);
        // Together with the size check this shows that each opened address is exactly the feed's
        // link.
        EXPECT_EQ(std::count(urls.begin(), urls.end(), c.link), c.opened ? 3 : 0);
    }
}

TEST_F(PlayerSelectionPromotionsTest, ABannerIsRequestedOnEveryVisitUntilOneHasLoaded)
{
    // Counts the LoadBanner calls this world's ad backend recorded; each matching record adds one.
    auto bannerRequests = [](SelectionWorld& inWorld) {
        int n = 0;
        for (const auto& r : inWorld.Ads().Records())
            n += r.call == "LoadBanner";
        return n;
    };
    {
        // The inner block ends this world before the next one is built on the same store.
        SelectionWorld world(store);
        world.Profile(100);
        world.Open();
        world.W().Frames(3);
        // Three frames have run, yet only one request may go out.
        EXPECT_EQ(bannerRequests(world), 1);
        EXPECT_TRUE(PlayerSelectionHandler::isBannerOn) << "the test backend loads a banner at once";
        EXPECT_EQ(world.Ads().BannerLoaded().HandlerCount(), 1u);
        // The SDK outlives the screen: its handlers go with it.
        eng::Destroy(eng::GameObject::Find("PlayerSelectionHandler"));
        // The object's removal is checked after a frame has run, by which time both handler lists
        // must be empty.
        world.W().Frames(1);
        EXPECT_EQ(world.Ads().BannerLoaded().HandlerCount(), 0u);
        EXPECT_EQ(world.Ads().BannerLoadFailed().HandlerCount(), 0u);
    }
    {
        SelectionWorld world(store);
        world.Profile(100);
        world.Open();
        world.W().Frames(3);
        // No reset happens between the two worlds, so the static isBannerOn is still set, and the
        // screen neither requests a banner nor adds a handler.
        EXPECT_EQ(bannerRequests(world), 0) << "one loaded in this run already";
        EXPECT_EQ(world.Ads().BannerLoaded().HandlerCount(), 0u);
    }
}
