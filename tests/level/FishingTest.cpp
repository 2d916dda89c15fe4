// The fishing haul through the collect-fish button: the net's rise, the catch at 5 s, the overlapping resets
// and lowering steps that every haul frame leaves behind, the catch range and the progress line.
#include "LevelFixture.h"

#include "boat/BoatController.h"
#include "level/MoverRotator.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <set>

namespace {

class FishingTest : public LevelTest {
protected:
    FishingTest()
    {
        Start();
        Play(1.1); // the net's parts are found 1 s after the start
    }
    // The player reaches a spot and presses the button (it runs both of its bindings).
    void Press()
    {
        Object("Canvas/CollectFish_Btn")->SetActive(true);
        Get<eng::Button>("Canvas/CollectFish_Btn")->Press();
    }
    float NetY() { return Object("FilledFishNet")->transform()->position().y; }
    bool VolumeOn() { return Object("SharkNet")->activeSelf(); }
    bool Anchor() { return BoatController::instance->isAnchorDown; }
    bool PulleyTurns() { return Get<MoverRotator>("Pulley")->enabled(); }
    bool FishOnDeck() { return Get<eng::MeshRenderer>("CollectedFish")->IsEnabled(); }
};

struct Sample {
    double t;
    float netY;
    bool netShown, volumeOn, anchor, button, message, pulley, fishOnDeck, hauling;
    std::string messageText;
    int landed;
};

} // namespace

TEST_F(FishingTest, SearchFindsTheNetsPartsOneSecondAfterTheStart)
{
    EXPECT_EQ(Fishing()->FilledFishNet.Get(), Object("FilledFishNet"));
    EXPECT_EQ(Fishing()->CollectedFish.Get(), Object("CollectedFish"));
    EXPECT_EQ(Fishing()->Pulley.Get(), Object("Pulley"));
    EXPECT_EQ(Fishing_Operation::instance.Get(), Fishing());
}

TEST_F(FishingTest, OneHaulFromPressToRest)
{
    world->Engine().Random().seed(3);
    const double t0 = GameTime();
    Press();
    const int catchKg = Fishing()->FishAmountCollection;
    ASSERT_GE(catchKg, 1);
    ASSERT_LE(catchKg, 5);

    std::vector<Sample> s;
    std::vector<double> stopTimes;
    size_t logged = world->Log().size();
    while (GameTime() < t0 + 16.0) {
        Frames();
        for (size_t i = logged; i < world->Log().size(); ++i)
            if (world->Log()[i] == "STOP TRANSLATE")
                stopTimes.push_back(GameTime() - t0);
        logged = world->Log().size();
        s.push_back({GameTime() - t0, NetY(), Object("FilledFishNet")->activeSelf(), VolumeOn(), Anchor(),
            Shown("Canvas/CollectFish_Btn"), Shown("Canvas/FishCollectText"), PulleyTurns(), FishOnDeck(),
            Fishing()->CollectBtnPressed, TextOf("Canvas/FishCollectText"), Fishing()->TotalFishCollection});
    }
    auto at = [&](double inT) { return *std::find_if(s.begin(), s.end(), [&](const Sample& x) { return x.t >= inT - 1e-6; }); };

    // Hauling: anchor down, catch volume off, pulley turning, button hidden; the net rises 1.5 a second and
    // stops once it is 2 high.
    for (double t : {0.5, 3.0, 5.9}) {
        SCOPED_TRACE(t);
        Sample x = at(t);
        EXPECT_TRUE(x.hauling && x.anchor && x.pulley && x.netShown);
        EXPECT_FALSE(x.volumeOn || x.button || x.fishOnDeck);
    }
    EXPECT_NEAR(at(2.0).netY - at(1.0).netY, 1.5f, 0.03f);
    EXPECT_GE(at(5.0).netY, 2.0f);
    EXPECT_LT(at(5.0).netY, 2.0f + 1.5f / 30.0f);
    EXPECT_FLOAT_EQ(at(5.9).netY, at(5.0).netY);

    // The catch is announced and landed at 5 s and its message goes at 9 s.
    EXPECT_FALSE(at(4.95).message);
    EXPECT_EQ(at(4.95).landed, 0);
    EXPECT_TRUE(at(5.05).message);
    EXPECT_EQ(at(5.05).messageText, std::to_string(catchKg) + "KG FISH COLLECTED");
    EXPECT_EQ(at(5.05).landed, catchKg);
    EXPECT_EQ(TextOf("Canvas/star_text"), " " + std::to_string(catchKg) + "/5kgs");
    EXPECT_FLOAT_EQ(Get<eng::Image>("Canvas/GreenBar")->fillAmount(), float(catchKg) / 5.0f);
    EXPECT_TRUE(at(8.95).message);
    EXPECT_FALSE(at(9.05).message);

    // Resets from 6 s: the haul stops and the pulley with it; lowering steps from 7 s: the net hidden and
    // sinking, the anchor up, the landed fish on deck.
    EXPECT_FALSE(at(6.05).hauling);
    EXPECT_FALSE(at(6.05).pulley);
    EXPECT_TRUE(at(6.05).anchor);
    EXPECT_FLOAT_EQ(at(6.95).netY, at(5.0).netY);
    for (double t : {7.1, 9.0, 10.0}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(at(t).netShown);
        EXPECT_FALSE(at(t).anchor);
        EXPECT_FALSE(at(t).volumeOn);
        EXPECT_TRUE(at(t).fishOnDeck);
    }
    EXPECT_NEAR(at(9.0).netY - at(8.0).netY, -1.5f, 0.03f);

    // The first lowering step below -3.28 (about 10.5 s) shows the net and switches the catch volume on;
    // the resets still arriving until about 12 s keep the net sinking; after the last lowering step
    // (about 13 s) it stays where it is, shown, under water.
    ASSERT_FALSE(stopTimes.empty());
    EXPECT_NEAR(stopTimes.front(), 7.0 + (at(6.95).netY + 3.28) / 1.5, 0.1);
    EXPECT_TRUE(at(stopTimes.front() + 0.01).volumeOn);
    EXPECT_LT(at(12.0).netY, at(10.6).netY - 1.5f);
    EXPECT_NEAR(stopTimes.back(), 13.0, 0.1);
    EXPECT_FLOAT_EQ(at(13.2).netY, s.back().netY);
    EXPECT_LT(s.back().netY, -5.0f);
    EXPECT_TRUE(s.back().netShown);
    EXPECT_TRUE(s.back().volumeOn);
    EXPECT_TRUE(s.back().fishOnDeck);
    EXPECT_FALSE(s.back().anchor);
}

TEST_F(FishingTest, PendingResetsAndLoweringStepsUndoWhatThePlayerDoesMeanwhile)
{
    Press();
    const double t0 = GameTime();
    struct Case {
        double at;
        bool buttonStays; // a new spot's collect-fish button shown then
        bool anchorStays; // the anchor button pressed then
    };
    // Resets keep arriving until about 12 s, lowering steps until about 13 s.
    const Case cases[] = {{8.0, false, false}, {11.8, false, false}, {12.5, true, false}, {13.5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        while (GameTime() < t0 + c.at)
            Frames();
        Object("Canvas/CollectFish_Btn")->SetActive(true);
        Ui()->AnchorDown();
        Frames();
        EXPECT_EQ(Shown("Canvas/CollectFish_Btn"), c.buttonStays);
        EXPECT_EQ(Anchor(), c.anchorStays);
    }
}

TEST_F(FishingTest, CatchesStayInTheirRangeAndFollowTheSeed)
{
    auto draws = [&](unsigned inSeed) {
        world->Engine().Random().seed(inSeed);
        std::vector<int> out;
        for (int i = 0; i < 200; ++i) {
            Fishing()->generateRandomNum();
            out.push_back(Fishing()->FishAmountCollection);
        }
        return out;
    };
    const std::vector<int> a = draws(1), b = draws(1), c = draws(2);
    EXPECT_EQ(a, b) << "the same seed gives the same catches";
    EXPECT_NE(a, c) << "another seed gives other catches";
    for (const auto& run : {a, c}) {
        std::set<int> seen(run.begin(), run.end());
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5})) << "1 to 5 kg, never 0 or 6";
    }
    Fishing()->Ran_MIN = 3;
    Fishing()->Ran_MAX = 4;
    for (int v : draws(5))
        EXPECT_EQ(v, 3);
}

TEST_F(FishingTest, ProgressLineAndBarCountTheLandedFishAgainstTheTarget)
{
    Fishing()->Ran_MIN = 1;
    Fishing()->Ran_MAX = 2;
    for (int i = 1; i <= 5; ++i) {
        Fishing()->generateRandomNum();
        Play(5.05);
        EXPECT_EQ(TextOf("Canvas/star_text"), " " + std::to_string(i) + "/5kgs");
    }
    EXPECT_EQ(Fishing()->TotalFishCollection, 5);
    EXPECT_FLOAT_EQ(Fishing()->TargetCompletion, 1.0f);
    EXPECT_FLOAT_EQ(Get<eng::Image>("Canvas/GreenBar")->fillAmount(), 1.0f);

    Fishing()->Ran_MIN = 3;
    Fishing()->Ran_MAX = 4;
    Fishing()->generateRandomNum();
    Play(5.05);
    EXPECT_EQ(TextOf("Canvas/star_text"), " 8/5kgs");
    EXPECT_FLOAT_EQ(Get<eng::Image>("Canvas/GreenBar")->fillAmount(), 1.0f) << "past the target the bar stays full";
    EXPECT_EQ(TextOf("Canvas/FishCollectText"), "3KG FISH COLLECTED");
}

TEST_F(FishingTest, ALevelWithoutATargetShowsFullProgress)
{
    Level()->TargetFishCollection = 0;
    Fishing()->generateRandomNum();
    Play(5.05);
    EXPECT_FLOAT_EQ(Fishing()->TargetCompletion, 1.0f);
    EXPECT_FLOAT_EQ(Get<eng::Image>("Canvas/GreenBar")->fillAmount(), 1.0f);
}

TEST_F(FishingTest, HaulAgainAfterTheNetHasSettledRepeatsTheCycle)
{
    Press();
    Play(14.0);
    const float rest = NetY();
    Press();
    Play(5.9);
    EXPECT_GE(NetY(), 2.0f) << "rises again from where it rested";
    EXPECT_FALSE(VolumeOn());
    EXPECT_TRUE(FishOnDeck()) << "the landed fish stay on deck";
    Play(10.0);
    EXPECT_LT(NetY(), rest + 0.01f);
    EXPECT_TRUE(VolumeOn());
}
