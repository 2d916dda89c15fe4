// The level-selection screen: one button per level, unlocked or locked from the stored count, a click on an
// unlocked level starts it through the loading screen, and back returns to the boat selection.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

class LevelSelection : public eng::Behaviour {
public:
    static inline eng::Ref<LevelSelection> instance; // set when it starts

    std::vector<eng::Ref<eng::GameObject>> LevelButton; // element 0 is level 1
    std::vector<std::string> _sprites; // 0: the unlocked look, 1: the locked look

    void Awake() override;
    void Start() override;

    void OnLevelClick(int _str);
    void OnBackClick();
    void SetLockForImages();
};
