// Level selection: locks from the stored count, level clicks and back.
#include "menus/LevelSelection.h"

#include "core/GlobalVariables.h"
#include "core/PlayerPrefs.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LevelSelection::Awake()
{
    if (!PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels))
        PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, 1);
}

void LevelSelection::Start()
{
    instance = this;
    SetLockForImages();
}

void LevelSelection::SetLockForImages()
{
    const int unlocked = PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
    eng::Debug::Log("Total Unlocked " + std::to_string(unlocked));
    for (size_t i = 0; i < LevelButton.size(); ++i) {
        eng::GameObject* button = LevelButton[i].Get();
        if (!button)
            continue;
        const bool open = int64_t(i) < int64_t(unlocked);
        const size_t look = open ? 0 : 1;
        if (eng::Image* image = button->GetComponent<eng::Image>(); image && look < _sprites.size())
            image->sprite = _sprites[look];
        // The label is the first child; a locked button hides its number.
        if (!button->Children().empty())
            if (eng::Text* label = button->Children().front()->GetComponent<eng::Text>())
                label->SetEnabled(open);
    }
}

void LevelSelection::OnLevelClick(int _str)
{
    const int unlocked = PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
    eng::Debug::Log("OnLevelClick" + std::to_string(unlocked));
    if (unlocked < _str)
        return;
    GlobalVariables::sSceneToBeLoaded = "Level" + std::to_string(_str);
    eng::SceneManagement::LoadScene("Loading");
    GlobalVariables::iCurrentLevel = _str;
}

void LevelSelection::OnBackClick()
{
    GlobalVariables::sSceneToBeLoaded = "Upgrade";
    eng::SceneManagement::LoadScene("Loading");
}

ENG_REFLECT(LevelSelection, eng::Behaviour)
{
    r.Field("LevelButton", &LevelSelection::LevelButton).Field("_sprites", &LevelSelection::_sprites);
    r.Method("OnLevelClick", &LevelSelection::OnLevelClick)
        .Method("OnBackClick", &LevelSelection::OnBackClick)
        .Method("SetLockForImages", &LevelSelection::SetLockForImages);
}
