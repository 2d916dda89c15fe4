// The main menu's controller: the privacy notice of the first start, the entrance slides and the light of the
// play button, the click dispatch of every menu button, the press effect and the cross-promotion panel.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

#include <string>

class MenuPageHandler : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> PrivacyPopUp; // the notice shown once per installation
    eng::Ref<eng::Animator> playBG; // the light behind the play button
    eng::Ref<eng::GameObject> likeBtn; // "BTN_LIKE"; slides in at start
    eng::Ref<eng::GameObject> settingBtn; // "BTN_SETTING"; slides in at start
    eng::Ref<eng::GameObject> SettingPage;
    eng::Ref<eng::GameObject> crossPromo; // "CrossPopUp", opened by the feed reader once its picture is here

    // Kept for good once the notice has been shown, also when the player never closes it.
    static constexpr const char* cPrivacyKey = "privacy";
    static constexpr double cClickDelay = 0.1;
    static constexpr float cLikeRestX = -357.0f;
    static constexpr float cSettingRestX = 357.0f;
    static constexpr double cSlideDelay = 2.0;
    static constexpr double cSlideTime = 1.0;
    static constexpr float cPunchAmount = 0.25f;
    static constexpr double cPunchTime = 0.55;

    static MenuPageHandler* Instance();
    static void SetInstance(MenuPageHandler* inHandler);

    void Start() override;

    // Every menu button passes its click name; the action follows 0.1 s later.
    void OnClick(std::string _click);
    void ClosePromo();
    // Springs the scale of the named object, unless it is being animated already.
    void OnButtonActiveEffect(std::string _btnName);
    // Sets the destination for the loading screen, waits, then loads levelName.
    void RequestToLoadNextScene(float lTime, std::string levelName, std::string nextLevelLoad);

private:
    eng::Coroutine Dispatch(std::string _click);
    eng::Coroutine LightRoutine();
    eng::Coroutine LoadAfter(float lTime, std::string levelName, std::string nextLevelLoad);
    void Act(const std::string& _click);
    static void SlideToX(eng::GameObject* inButton, float inX);
    static inline eng::Ref<MenuPageHandler> _instance;
};
