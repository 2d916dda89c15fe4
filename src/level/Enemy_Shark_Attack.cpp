// The turn toward the target (never when the turn rate is 0 or less) and the swim along the heading.
#include "level/Enemy_Shark_Attack.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void Enemy_Shark_Attack::Awake()
{
    myTransform = transform();
    _animator = gameObject()->GetComponent<eng::Animator>();
}

void Enemy_Shark_Attack::Start()
{
    moveSpeed = eng::Random::Range(1.0f, 5.0f);
    rotationSpeed = eng::Random::Range(-1.0f, 1.0f);
}

void Enemy_Shark_Attack::Update()
{
    const float dt = eng::Time::deltaTime();
    if (eng::Animator* anim = _animator.Get())
        anim->SetBool("isSwim1", true);
    eng::Transform* me = transform();
    if (eng::Transform* goal = target.Get()) {
        const eng::Vec3 toward = goal->position() - me->position();
        // Right at the target there is no direction to turn to.
        if (glm::dot(toward, toward) > 1e-12f) {
            const eng::Quat look = eng::math::LookRotation(toward, eng::Vec3(0.0f, 1.0f, 0.0f));
            me->SetRotation(eng::math::Slerp(me->rotation(), look, rotationSpeed * dt));
        }
    }
    me->SetPosition(me->position() + me->forward() * (moveSpeed * dt));
}

ENG_REFLECT(Enemy_Shark_Attack, eng::Behaviour)
{
    r.Field("target", &Enemy_Shark_Attack::target)
        .Field("moveSpeed", &Enemy_Shark_Attack::moveSpeed)
        .Field("rotationSpeed", &Enemy_Shark_Attack::rotationSpeed)
        .Field("myTransform", &Enemy_Shark_Attack::myTransform)
        .Field("_animator", &Enemy_Shark_Attack::_animator);
}
