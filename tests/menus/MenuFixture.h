// A small game world for the menu screens: fixture scenes from tests/menus/assets (or the game's own), a
// settings store that outlives the world (a second world on it is the next launch), frames by exact times.
#pragma once

#include "../core/CoreWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

std::filesystem::path MenuAssets();

class MenuTest : public ::testing::Test {
protected:
    MenuTest();
    ~MenuTest() override;

    // A fresh world on the same store, as the next launch of the game.
    void Relaunch(const std::filesystem::path& inAssets = MenuAssets());
    // Loads the scene now and runs its first frame (starts and the first coroutine steps).
    void Start(const std::string& inScene);
    // One frame of inSeconds.
    void Step(double inSeconds) { world->Frames(1, inSeconds); }
    double Now() const { return world->Now(); }

    // Any object of the loaded scene by path, active or not.
    eng::GameObject* Object(const std::string& inPath);
    template <class T> T* Get(const std::string& inPath)
    {
        eng::GameObject* o = Object(inPath);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& inPath);

    eng::MemoryStore store;
    std::unique_ptr<World> world;
};
