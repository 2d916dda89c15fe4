// On the player's boat: turns its contacts into game events. An obstacle ends the run as a crash; a fishing
// spot is used up, drops the anchor and shows the collect-fish button.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

#include <string>

class CollisionHandler : public eng::Behaviour {
public:
    eng::Ref<eng::Collider> _cCollider; // what DisableCollider switches off; may be empty
    std::string _sObstacleTag = "Obstacle"; // a contact with this tag is a crash
    // Effect templates. Either may be an inactive object of the scene standing for a prefab: every copy is
    // switched on, so it plays.
    eng::Ref<eng::GameObject> _Particle; // crash effect, copied at the contact point
    eng::Ref<eng::GameObject> _crackers; // effect copied at a fishing spot that is reached

    void OnCollisionEnter(const eng::Collision& inCollision) override;
    void OnTriggerStay(eng::Collider* inOther) override;

    void lFailCall();
    void DisableCollider();

private:
    // A copy of inTemplate at inWorldPos, attached to the boat; nothing when there is no template.
    void PlaceEffect(const eng::Ref<eng::GameObject>& inTemplate, const eng::Vec3& inWorldPos, const char* inField);
};
