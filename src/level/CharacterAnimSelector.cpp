// Saving or restoring the state flags on enabling, and the controller parameters they set.
#include "level/CharacterAnimSelector.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

using C = CharacterAnimSelector;

const C::FlagPair C::cFlags[19] = {
    {"run", &C::run, &C::trun},
    {"walk", &C::walk, &C::twalk},
    {"dead", &C::dead, &C::tdead},
    {"idle", &C::idle, &C::tidle},
    {"dancing", &C::dancing, &C::tdancing},
    {"sitting", &C::sitting, &C::tsitting},
    {"crouch", &C::crouch, &C::tcrouch},
    {"climbingRope", &C::climbingRope, &C::tclimbingRope},
    {"shoot", &C::shoot, &C::tshoot},
    {"walkWithGun", &C::walkWithGun, &C::twalkWithGun},
    {"psycoRun", &C::psycoRun, &C::tpsycoRun},
    {"slowRun", &C::slowRun, &C::tslowRun},
    {"sitOnRoad", &C::sitOnRoad, &C::tsitOnRoad},
    {"yelling", &C::yelling, &C::tyelling},
    {"talkingOnPhone", &C::talkingOnPhone, &C::ttalkingOnPhone},
    {"girlTalking", &C::girlTalking, &C::tgirlTalking},
    {"tellingSecret", &C::tellingSecret, &C::ttellingSecret},
    {"hanging", &C::hanging, &C::thanging},
    {"NormalWalk", &C::NormalWalk, &C::tNormalWalk},
};

namespace {
// Controller parameter names, in the order they are set.
struct Parameter {
    const char* name;
    bool C::*flag;
};
const Parameter cParameters[] = {
    {"WithGun", &C::walkWithGun},
    {"ClimbingRope", &C::climbingRope},
    {"Dancing", &C::dancing},
    {"Sitting", &C::sitting},
    {"PsycoRun", &C::psycoRun},
    {"TalkingOnPhone", &C::talkingOnPhone},
    {"GirlTalking", &C::girlTalking},
    {"TellingSecret", &C::tellingSecret},
    {"SittingOnRoad", &C::sitOnRoad},
    {"Yelling", &C::yelling},
    {"Hanging", &C::hanging},
    {"Run", &C::run},
    {"Walk", &C::walk},
    {"Dead", &C::dead},
    {"Idle", &C::idle},
    {"Crouch", &C::crouch},
    {"Shoot", &C::shoot},
    {"SlowRun", &C::slowRun},
    {"NormalWalk", &C::NormalWalk},
};
} // namespace

void CharacterAnimSelector::Start() { _animator = gameObject()->GetComponent<eng::Animator>(); }

void CharacterAnimSelector::OnEnable()
{
    const bool restore = !isCharacterMoveOnStation && !isCharaterAnimationEnable;
    for (const FlagPair& f : cFlags) {
        if (restore)
            this->*f.state = this->*f.saved;
        else
            this->*f.saved = this->*f.state;
    }
    _changeState = true;
}

void CharacterAnimSelector::Update()
{
    if (!_changeState)
        return;
    PassFlags();
    _changeState = false;
}

void CharacterAnimSelector::PassFlags()
{
    eng::Animator* anim = _animator.Get();
    if (!anim)
        return;
    for (const Parameter& p : cParameters)
        anim->SetBool(p.name, this->*p.flag);
}

ENG_REFLECT(CharacterAnimSelector, eng::Behaviour)
{
    r.Field("isCharacterMoveOnStation", &C::isCharacterMoveOnStation)
        .Field("isCharaterAnimationEnable", &C::isCharaterAnimationEnable);
    r.Field("run", &C::run);
    r.Field("walk", &C::walk);
    r.Field("dead", &C::dead);
    r.Field("idle", &C::idle);
    r.Field("dancing", &C::dancing);
    r.Field("sitting", &C::sitting);
    r.Field("crouch", &C::crouch);
    r.Field("climbingRope", &C::climbingRope);
    r.Field("shoot", &C::shoot);
    r.Field("walkWithGun", &C::walkWithGun);
    r.Field("psycoRun", &C::psycoRun);
    r.Field("slowRun", &C::slowRun);
    r.Field("sitOnRoad", &C::sitOnRoad);
    r.Field("yelling", &C::yelling);
    r.Field("talkingOnPhone", &C::talkingOnPhone);
    r.Field("girlTalking", &C::girlTalking);
    r.Field("tellingSecret", &C::tellingSecret);
    r.Field("hanging", &C::hanging);
    r.Field("NormalWalk", &C::NormalWalk);
    r.Field("trun", &C::trun);
    r.Field("twalk", &C::twalk);
    r.Field("tdead", &C::tdead);
    r.Field("tidle", &C::tidle);
    r.Field("tdancing", &C::tdancing);
    r.Field("tsitting", &C::tsitting);
    r.Field("tcrouch", &C::tcrouch);
    r.Field("tclimbingRope", &C::tclimbingRope);
    r.Field("tshoot", &C::tshoot);
    r.Field("twalkWithGun", &C::twalkWithGun);
    r.Field("tpsycoRun", &C::tpsycoRun);
    r.Field("tslowRun", &C::tslowRun);
    r.Field("tsitOnRoad", &C::tsitOnRoad);
    r.Field("tyelling", &C::tyelling);
    r.Field("ttalkingOnPhone", &C::ttalkingOnPhone);
    r.Field("tgirlTalking", &C::tgirlTalking);
    r.Field("ttellingSecret", &C::ttellingSecret);
    r.Field("thanging", &C::thanging);
    r.Field("tNormalWalk", &C::tNormalWalk);
    r.Field("_changeState", &C::_changeState).Field("_animator", &C::_animator);
}
