// Spawning at seeded random places, and the list of every shark of the scene.
#include "level/spwan_enemy_shark.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

#include <string>

spwan_enemy_shark* spwan_enemy_shark::mee()
{
    if (!_instance)
        _instance = eng::FindObjectOfType<spwan_enemy_shark>();
    return _instance.Get();
}

void spwan_enemy_shark::set_mee(spwan_enemy_shark* inSpawner) { _instance = inSpawner; }

void spwan_enemy_shark::Start() { spawn_enemy_sharks(); }

void spwan_enemy_shark::spawn_enemy_sharks()
{
    eng::Debug::Log("Here");
    eng::GameObject* original = enemy_shark.Get();
    if (!original && SharksToGenerate > 0)
        eng::Debug::LogError("spwan_enemy_shark on \"" + gameObject()->Path() + "\": no enemy_shark template; no shark is made");
    int count = SharksToGenerate;
    // A count beyond what a sea can hold would stall the level's start for good.
    if (count > cMaxSharks) {
        eng::Debug::LogError("spwan_enemy_shark on \"" + gameObject()->Path() + "\": SharksToGenerate " + std::to_string(count)
            + " is more than the " + std::to_string(cMaxSharks) + " a level can hold; " + std::to_string(cMaxSharks)
            + " are made");
        count = cMaxSharks;
    }
    for (int i = 0; original && i < count; ++i) {
        const float x = eng::Random::Range(-30.0f, 70.0f);
        const float z = eng::Random::Range(-40.0f, 50.0f);
        eng::GameObject* shark = eng::Instantiate(*original);
        shark->transform()->SetPosition(eng::Vec3(x, 0.0f, z));
        shark->transform()->SetRotation(eng::math::Identity());
        shark->SetActive(true);
    }
    for (eng::GameObject* shark : eng::GameObject::FindGameObjectsWithTag("shark"))
        enemy_sharks.emplace_back(shark);
    eng::Debug::Log(std::to_string(enemy_sharks.size()));
}

const std::vector<eng::Ref<eng::GameObject>>& spwan_enemy_shark::getEnemyDatas()
{
    eng::Debug::Log(std::to_string(enemy_sharks.size()));
    return enemy_sharks;
}

ENG_REFLECT(spwan_enemy_shark, eng::Behaviour)
{
    r.Field("enemy_shark", &spwan_enemy_shark::enemy_shark)
        .Field("SharksToGenerate", &spwan_enemy_shark::SharksToGenerate)
        .Field("enemy_sharks", &spwan_enemy_shark::enemy_sharks);
}
