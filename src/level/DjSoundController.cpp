// Distance fall-off of an object's own sound.
#include "level/DjSoundController.h"

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void DjSoundController::Update()
{
    eng::AudioSource* source = gameObject()->GetComponent<eng::AudioSource>();
    if (!source)
        return;
    source->group = eng::AudioGroup::Music; // an object's own music follows the music volume
    GameManager* gm = GameManager::Instance();
    if (gm && gm->isGameOver) {
        source->volume = 0.0f;
        return;
    }
    eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera");
    if (!cam)
        return;
    // Positions relative to their parents, as the level's objects sit at the top of the scene.
    const float d = glm::distance(transform()->localPosition, cam->transform()->localPosition);
    source->volume = d > 0.0f ? 50.0f / d : 1.0f;
}

ENG_REFLECT(DjSoundController, eng::Behaviour) { }
