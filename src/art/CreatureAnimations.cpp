// Clips and controllers of the shark and the dock characters, posed on the parts of their models.
#include "art/CreatureAnimations.h"

#include "art/CreatureModels.h"
#include "art/MenuSprites.h"
#include "platform/anim/AnimLibrary.h"

namespace art {

namespace {

using eng::AnimChannel;
using eng::AnimClip;
using eng::AnimProperty;
using eng::Vec3;

// A turn of the part (Euler degrees): bias, plus amplitude times a sine of inHz, inPhase cycles ahead.
AnimChannel Turn(const char* inPart, Vec3 inBias, Vec3 inAmplitude = Vec3(0.0f), float inHz = 1.0f, float inPhase = 0.0f)
{
    return {inPart, AnimProperty::Rotation, inBias, inAmplitude, inHz, inPhase};
}
AnimChannel Shift(const char* inPart, Vec3 inBias, Vec3 inAmplitude = Vec3(0.0f), float inHz = 1.0f, float inPhase = 0.0f)
{
    return {inPart, AnimProperty::Position, inBias, inAmplitude, inHz, inPhase};
}

std::vector<eng::AnimRestPose> RestPose(const std::vector<ModelPart>& inParts)
{
    std::vector<eng::AnimRestPose> rest;
    for (const ModelPart& p : inParts)
        rest.push_back({p.path, p.position, Vec3(0.0f)});
    return rest;
}

void AddSharkController()
{
    // The tail beats side to side and the body answers a little out of phase, as a swimming fish bends.
    eng::AnimLibrary::AddClip({"shark.swim",
        {
            Turn("Tail", Vec3(0.0f), {0, 28, 0}, 1.5f),
            Turn("Body", Vec3(0.0f), {0, 4, 0}, 1.5f, 0.5f),
            Turn("FinLeft", {0, 0, -4}, {6, 0, 5}, 0.75f),
            Turn("FinRight", {0, 0, 4}, {6, 0, -5}, 0.75f),
        }});
    eng::AnimLibrary::AddClip({"shark.glide",
        {
            Turn("Tail", Vec3(0.0f), {0, 10, 0}, 0.5f),
            Turn("FinLeft", {0, 0, -2}, {0, 0, 3}, 0.3f),
            Turn("FinRight", {0, 0, 2}, {0, 0, -3}, 0.3f),
        }});
    eng::AnimControllerDesc c;
    c.name = "Shark";
    c.parameters = {"isSwim1"};
    c.states = {{"Swim", "shark.swim", "isSwim1"}, {"Glide", "shark.glide", ""}};
    c.rest = RestPose(SharkParts());
    c.blendSeconds = 0.4f;
    eng::AnimLibrary::AddController(c);
}

// Poses of the dock people. The body pivots at the hips; limbs hang from their pivots along -y, so a
// negative turn about x swings a limb forward (toward +z) and a turn about z swings an arm out to its side
// (positive for the right arm, negative for the left).
struct CharacterClip {
    const char* state; // also the parameter that selects it
    std::vector<AnimChannel> channels;
};

// A walking gait: legs and arms swing in opposite pairs, the body bobs twice a stride.
std::vector<AnimChannel> Gait(float inHz, float inLegSwing, float inArmSwing, float inLean, float inBob)
{
    return {
        Turn("Body/LegLeft", Vec3(0.0f), {inLegSwing, 0, 0}, inHz),
        Turn("Body/LegRight", Vec3(0.0f), {inLegSwing, 0, 0}, inHz, 0.5f),
        Turn("Body/ArmLeft", {0, 0, -6}, {inArmSwing, 0, 0}, inHz, 0.5f),
        Turn("Body/ArmRight", {0, 0, 6}, {inArmSwing, 0, 0}, inHz),
        Turn("Body", {inLean, 0, 0}, {0, 3, 0}, inHz),
        Shift("Body", Vec3(0.0f), {0, inBob, 0}, 2.0f * inHz, 0.25f),
    };
}

std::vector<CharacterClip> CharacterClips()
{
    std::vector<CharacterClip> clips = {
        {"Dead",
            {Turn("Body", {-84, 0, 0}), Shift("Body", {0, -0.74f, 0}), Turn("Body/ArmLeft", {0, 0, -55}),
                Turn("Body/ArmRight", {0, 0, 70}), Turn("Body/Head", {-10, 25, 0}), Turn("Body/LegLeft", {0, 0, -8}),
                Turn("Body/LegRight", {0, 0, 5})}},
        {"Hanging",
            {Turn("Body/ArmLeft", {0, 0, -172}), Turn("Body/ArmRight", {0, 0, 172}), Turn("Body", Vec3(0.0f), {5, 0, 2}, 0.4f),
                Turn("Body/LegLeft", Vec3(0.0f), {12, 0, 0}, 0.4f, 0.1f),
                Turn("Body/LegRight", Vec3(0.0f), {12, 0, 0}, 0.4f, 0.35f), Turn("Body/Head", {-15, 0, 0})}},
        {"ClimbingRope",
            {Turn("Body/ArmLeft", {-160, 0, 0}, {20, 0, 0}, 0.8f), Turn("Body/ArmRight", {-160, 0, 0}, {20, 0, 0}, 0.8f, 0.5f),
                Turn("Body/LegLeft", {-30, 0, 0}, {22, 0, 0}, 0.8f, 0.5f), Turn("Body/LegRight", {-30, 0, 0}, {22, 0, 0}, 0.8f),
                Turn("Body/Head", {-20, 0, 0})}},
        {"SittingOnRoad",
            {Shift("Body", {0, -0.8f, 0}), Turn("Body", {-12, 0, 0}, {1.5f, 0, 0}, 0.25f), Turn("Body/LegLeft", {-84, -6, 0}),
                Turn("Body/LegRight", {-84, 6, 0}), Turn("Body/ArmLeft", {28, 0, -14}), Turn("Body/ArmRight", {28, 0, 14}),
                Turn("Body/Head", {6, 0, 0}, {0, 12, 0}, 0.12f)}},
        {"Sitting",
            {Shift("Body", {0, -0.44f, 0}), Turn("Body/LegLeft", {-80, 0, 0}, {6, 0, 0}, 0.5f),
                Turn("Body/LegRight", {-80, 0, 0}, {6, 0, 0}, 0.5f, 0.4f), Turn("Body/ArmLeft", {-32, 0, -4}),
                Turn("Body/ArmRight", {-32, 0, 4}), Turn("Body", Vec3(0.0f), {1.5f, 0, 0}, 0.25f),
                Turn("Body/Head", {8, 0, 0}, {0, 18, 0}, 0.1f)}},
        {"Crouch",
            {Shift("Body", {0, -0.32f, 0}), Turn("Body", {26, 0, 0}, {2, 0, 0}, 0.3f), Turn("Body/LegLeft", {-62, 0, 0}),
                Turn("Body/LegRight", {-62, 0, 0}), Turn("Body/ArmLeft", {-45, 0, -8}), Turn("Body/ArmRight", {-45, 0, 8}),
                Turn("Body/Head", {-22, 0, 0})}},
        {"Dancing",
            {Shift("Body", Vec3(0.0f), {0, 0.05f, 0}, 2.0f), Turn("Body", Vec3(0.0f), {0, 16, 7}, 1.0f),
                Turn("Body/ArmLeft", {0, 0, -135}, {0, 0, 25}, 2.0f), Turn("Body/ArmRight", {0, 0, 135}, {0, 0, 25}, 2.0f),
                Turn("Body/LegLeft", Vec3(0.0f), {18, 0, 0}, 1.0f), Turn("Body/LegRight", Vec3(0.0f), {18, 0, 0}, 1.0f, 0.5f),
                Turn("Body/Head", Vec3(0.0f), {8, 0, 12}, 2.0f, 0.25f)}},
        {"Yelling",
            {Turn("Body/ArmRight", {0, 0, 150}, {0, 0, 22}, 2.2f), Turn("Body/ArmLeft", {-20, 0, -10}, {8, 0, 0}, 1.1f),
                Turn("Body/Head", {-12, 0, 0}, {6, 0, 0}, 2.2f), Turn("Body", Vec3(0.0f), {0, 0, 3}, 1.1f),
                Shift("Body", Vec3(0.0f), {0, 0.015f, 0}, 2.2f)}},
        {"TalkingOnPhone",
            {Turn("Body/ArmRight", {-25, 0, 152}), Turn("Body/Head", {4, 0, 12}, {0, 10, 0}, 0.3f),
                Turn("Body/ArmLeft", {-30, 0, -8}, {18, 0, 0}, 0.7f), Turn("Body", Vec3(0.0f), {0, 8, 0}, 0.2f)}},
        {"TellingSecret",
            {Turn("Body", {18, 20, 0}), Turn("Body/Head", {10, 0, -14}, {3, 0, 0}, 1.5f),
                Turn("Body/ArmRight", {-70, 0, 25}, {4, 0, 0}, 1.5f), Turn("Body/ArmLeft", {-8, 0, -6})}},
        {"GirlTalking",
            {Turn("Body/ArmLeft", {-40, 0, -12}, {22, 0, 6}, 0.8f), Turn("Body/ArmRight", {-22, 0, 10}, {16, 0, -6}, 0.8f, 0.5f),
                Turn("Body/Head", Vec3(0.0f), {5, 14, 0}, 0.4f), Turn("Body", Vec3(0.0f), {0, 6, 2}, 0.4f, 0.25f)}},
        {"Shoot",
            {Turn("Body/ArmLeft", {-88, 0, 14}, {6, 0, 0}, 3.0f), Turn("Body/ArmRight", {-90, 0, -6}, {6, 0, 0}, 3.0f),
                Turn("Body", {-4, -10, 0}), Turn("Body/Head", {4, 10, 0}), Turn("Body/LegLeft", {-14, 0, 0}),
                Turn("Body/LegRight", {10, 0, 0})}},
    };
    const auto gait = [](const char* inState, std::vector<AnimChannel> inChannels, std::vector<AnimChannel> inExtra = {}) {
        CharacterClip c{inState, std::move(inChannels)};
        // An extra replaces the gait's channel of the same part and kind (a gun held instead of a swing).
        for (const AnimChannel& e : inExtra)
            std::erase_if(c.channels, [&](const AnimChannel& g) { return g.part == e.part && g.property == e.property; });
        c.channels.insert(c.channels.end(), inExtra.begin(), inExtra.end());
        return c;
    };
    clips.push_back(
        gait("WithGun", Gait(0.9f, 22, 0, 6, 0.02f), {Turn("Body/ArmLeft", {-78, 0, 14}), Turn("Body/ArmRight", {-82, 0, -4})}));
    clips.push_back(gait("PsycoRun", Gait(3.0f, 55, 0, 18, 0.06f),
        {Turn("Body/ArmLeft", {0, 0, -110}, {0, 0, 45}, 3.0f), Turn("Body/ArmRight", {0, 0, 110}, {0, 0, 45}, 3.0f, 0.5f),
            Turn("Body/Head", Vec3(0.0f), {0, 0, 16}, 1.5f)}));
    clips.push_back(gait("Run", Gait(2.4f, 45, 50, 14, 0.05f)));
    clips.push_back(gait("SlowRun", Gait(1.7f, 32, 34, 9, 0.035f)));
    clips.push_back(gait("Walk", Gait(1.0f, 26, 22, 3, 0.02f)));
    clips.push_back(gait("NormalWalk", Gait(0.85f, 22, 18, 1, 0.015f)));
    // Breathing, a gentle sway of the arms and a look around.
    clips.push_back({"Idle",
        {Shift("Body", Vec3(0.0f), {0, 0.008f, 0}, 0.3f), Turn("Body", Vec3(0.0f), {1, 0, 1}, 0.15f),
            Turn("Body/ArmLeft", {0, 0, -5}, {4, 0, 2}, 0.3f), Turn("Body/ArmRight", {0, 0, 5}, {4, 0, -2}, 0.3f, 0.2f),
            Turn("Body/Head", Vec3(0.0f), {3, 14, 0}, 0.12f)}});
    return clips;
}

void AddCharacterController()
{
    eng::AnimControllerDesc c;
    c.name = "DockCharacter";
    c.parameters = CharacterParameters();
    c.rest = RestPose(CharacterParts());
    c.blendSeconds = 0.3f;
    // Listed by priority: a pose that holds the whole body (lying, hanging, sitting) wins over a gesture,
    // a gesture over a gait; with nothing set the character idles.
    for (CharacterClip& clip : CharacterClips()) {
        const std::string name = std::string("character.") + clip.state;
        eng::AnimLibrary::AddClip({name, std::move(clip.channels)});
        c.states.push_back({clip.state, name, std::string(clip.state) == "Idle" ? std::string() : std::string(clip.state)});
    }
    // The "Idle" parameter has nothing to win over; it plays the fallback like no parameter at all.
    eng::AnimLibrary::AddController(c);
}

[[maybe_unused]] const bool cInstalled = (InstallAnimations(), true);

} // namespace

const std::vector<std::string>& CharacterParameters()
{
    static const std::vector<std::string> cNames
        = {"WithGun", "ClimbingRope", "Dancing", "Sitting", "PsycoRun", "TalkingOnPhone", "GirlTalking", "TellingSecret",
            "SittingOnRoad", "Yelling", "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch", "Shoot", "SlowRun", "NormalWalk"};
    return cNames;
}

void InstallAnimations()
{
    AddSharkController();
    AddCharacterController();
    InstallMenuAnimations();
}

} // namespace art
