// Makes the level's sharks when it starts: copies of a template scattered over a fixed rectangle of the sea.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

#include <vector>

class spwan_enemy_shark : public eng::Behaviour {
public:
    // The spawner of the current scene: the cached one, else the first found (and then cached).
    static spwan_enemy_shark* mee();
    static void set_mee(spwan_enemy_shark* inSpawner);

    // Tagged "shark", with an Enemy_Shark_Attack and an Animator. It may be an inactive object of the scene
    // standing for a prefab: every copy is switched on.
    eng::Ref<eng::GameObject> enemy_shark;
    int SharksToGenerate = 0;
    static constexpr int cMaxSharks = 1000; // the most one spawner makes, whatever the scene asks
    std::vector<eng::Ref<eng::GameObject>> enemy_sharks; // every object tagged "shark" found after spawning

    void Start() override;

    void spawn_enemy_sharks();
    const std::vector<eng::Ref<eng::GameObject>>& getEnemyDatas();

private:
    static inline eng::Ref<spwan_enemy_shark> _instance;
};
