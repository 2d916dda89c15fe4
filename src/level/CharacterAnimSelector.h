// Puts a scene character into the animation states its flags name, once each time it is enabled: it either
// restores the saved copies of its flags or saves its current ones, and hands them to its Animator on the
// next frame.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"

class CharacterAnimSelector : public eng::Behaviour {
public:
    // Both false: enabling restores the saved copies; otherwise it saves the current flags.
    bool isCharacterMoveOnStation = false;
    bool isCharaterAnimationEnable = false;

    // The animation state flags.
    bool run = false;
    bool walk = false;
    bool dead = false;
    bool idle = false;
    bool dancing = false;
    bool sitting = false;
    bool crouch = false;
    bool climbingRope = false;
    bool shoot = false;
    bool walkWithGun = false;
    bool psycoRun = false;
    bool slowRun = false;
    bool sitOnRoad = false;
    bool yelling = false;
    bool talkingOnPhone = false;
    bool girlTalking = false;
    bool tellingSecret = false;
    bool hanging = false;
    bool NormalWalk = false;

    // The saved copy of each state flag, in the same order.
    bool trun = false;
    bool twalk = false;
    bool tdead = false;
    bool tidle = false;
    bool tdancing = false;
    bool tsitting = false;
    bool tcrouch = false;
    bool tclimbingRope = false;
    bool tshoot = false;
    bool twalkWithGun = false;
    bool tpsycoRun = false;
    bool tslowRun = false;
    bool tsitOnRoad = false;
    bool tyelling = false;
    bool ttalkingOnPhone = false;
    bool tgirlTalking = false;
    bool ttellingSecret = false;
    bool thanging = false;
    bool tNormalWalk = false;

    bool _changeState = false; // the flags go to the Animator on the next frame
    eng::Ref<eng::Animator> _animator; // the Animator on the same object, fetched when it starts

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Each state flag with its saved copy, in declaration order.
    struct FlagPair {
        const char* name;
        bool CharacterAnimSelector::*state;
        bool CharacterAnimSelector::*saved;
    };
    static const FlagPair cFlags[19];

private:
    void PassFlags();
};
