// The drawn sea moves with the water's three waves over game time, and only then.
#include "SceneRenderFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SeaRenderer.h"

namespace {

// A small scene with a camera looking slightly down over water is drawn twice, 45 frames apart,
// and the two pictures are compared to tell whether the sea moved. Each case reloads the scene and
// then changes either the wave frequencies or the clock, so both ways of stopping the waves are
// covered. The second test needs no window and checks only the values the component hands over for
// drawing.
const char* cSeaScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 4, 0], "rotation": [12, 0, 0], "components": [ { "type": "Camera" } ] },
  { "name": "Sun", "rotation": [40, 20, 0], "components": [ { "type": "Light" } ] },
  { "name": "Water", "components": [ { "type": "SeaRenderer", "freq1": 0.7 } ] } ] })";

TEST_F(SceneRenderTest, SeaMovesWithGameTime)
{
    struct Case {
        const char* what;
        float freqScale; // multiplies every wave frequency
        double timeScale;
        bool moves;
    };
    const Case cases[] = {
        {"waves running", 1.0f, 1.0, true},
        {"all frequencies zero", 0.0f, 1.0, false},
        {"game time frozen", 1.0f, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load("Sea", cSeaScene));
        auto* sea = eng::GameObject::Find("Water")->GetComponent<eng::SeaRenderer>();
        // Scaling the loaded values keeps the waves as they are at 1 and stops all three at 0
        // while the clock runs on.
        sea->freq1 *= c.freqScale;
        sea->freq2 *= c.freqScale;
        sea->freq3 *= c.freqScale;
        world->Engine().GetClock().timeScale = c.timeScale;
        // Draws with the changed settings before the first picture, so that the change itself does
        // not count as movement.
        world->Frames();
        Picture before = Shot("before");
        world->Frames(45);
        Picture after = Shot("after");
        // Put back before the checks, so the next case loads its scene with time running.
        world->Engine().GetClock().timeScale = 1.0;

        // Sky in the top rows, sea below the horizon.
        EXPECT_GT(before.At(cWidth / 2, cHeight - 5).b, before.At(cWidth / 2, cHeight - 5).r);
        const int changed = before.Differences(after, 3);
        // Moving waves must change over 2% of the picture, 4608 of 230400 pixels; a still sea must
        // not change one counted pixel.
        if (c.moves)
            EXPECT_GT(changed, cWidth * cHeight / 50);
        else
            EXPECT_EQ(changed, 0);
    }
}

TEST(SeaRendererTest, DescribesTheWaterWithItsWaveValues)
{
    eng::SeaRenderer sea;
    sea.freq1 = 0.5f;
    sea.xMotion2 = 0.3f;
    sea.yMotion3 = 0.2f;
    sea.top = 1.5f;
    sea.extent = 100.0f;
    sea.cells = 50; // 2 m cells
    eng::WaterDesc d = sea.Describe(7.0f, eng::Vec2(10.9f, -3.1f));
    EXPECT_FLOAT_EQ(d.freq[0], 0.5f);
    // freq2 was not set above, so this expects the component's default.
    EXPECT_FLOAT_EQ(d.freq[1], 1.3f);
    EXPECT_FLOAT_EQ(d.xMotion[1], 0.3f);
    EXPECT_FLOAT_EQ(d.yMotion[2], 0.2f);
    EXPECT_FLOAT_EQ(d.top, 1.5f);
    EXPECT_FLOAT_EQ(d.time, 7.0f);
    // Rounding goes down, not towards zero: with 2 m cells -3.1 gives -4, where cutting off the
    // fraction would give -2.
    EXPECT_EQ(d.center, eng::Vec2(10.0f, -4.0f)) << "snapped to whole cells so the grid does not swim";
    EXPECT_NEAR(eng::WaterHeightAt(d, eng::Vec2(0.0f)) - d.top, 0.0f, eng::WaterSwellAmplitude(d));
}

} // namespace
