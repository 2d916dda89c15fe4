// The main menu: first-start notice, entrance slides, light routine, delayed click dispatch, press effect.
#include "menus/MenuPageHandler.h"

#include "BuildConfig.h"
#include "core/GlobalVariables.h"
#include "core/PlayerPrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/tween/Tweener.h"
#include "promo/ReadXML.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& inPanel, bool inShown)
{
    if (eng::GameObject* o = inPanel.Get())
        o->SetActive(inShown);
}
} // namespace

MenuPageHandler* MenuPageHandler::Instance()
{
    if (!_instance)
        _instance = eng::FindObjectOfType<MenuPageHandler>();
    return _instance.Get();
}

void MenuPageHandler::SetInstance(MenuPageHandler* inHandler) { _instance = inHandler; }

void MenuPageHandler::Start()
{
    if (!PlayerPrefs::HasKey(cPrivacyKey)) {
        Show(PrivacyPopUp, true);
        // Stored before anything else: a run stopped now does not show the notice again.
        PlayerPrefs::SetInt(cPrivacyKey, 1);
    }
    StartCoroutine(LightRoutine());
    SlideToX(likeBtn.Get(), cLikeRestX);
    SlideToX(settingBtn.Get(), cSettingRestX);
}

void MenuPageHandler::SlideToX(eng::GameObject* inButton, float inX)
{
    eng::Tweener* tweens = eng::Tweener::TryGet();
    if (!inButton || !tweens)
        return;
    tweens->MoveLocalX(inButton, inX, cSlideTime).SetDelay(cSlideDelay);
}

eng::Coroutine MenuPageHandler::LightRoutine()
{
    co_await eng::WaitForSeconds{1.5};
    if (eng::Animator* light = playBG.Get())
        light->set_enabled(true);
    co_await eng::WaitForSeconds{1.0};
    if (eng::Animator* light = playBG.Get())
        light->set_enabled(false);
}

void MenuPageHandler::OnClick(std::string _click) { StartCoroutine(Dispatch(std::move(_click))); }

eng::Coroutine MenuPageHandler::Dispatch(std::string _click)
{
    co_await eng::WaitForSeconds{cClickDelay};
    Act(_click);
}

void MenuPageHandler::Act(const std::string& _click)
{
    eng::Engine& engine = eng::Engine::Get();
    if (_click == "BTN_PLAY") {
        eng::Debug::Log("BTN_PLAY");
        GlobalVariables::sSceneToBeLoaded = "Upgrade";
        eng::SceneManagement::LoadScene("Loading");
    } else if (_click == "BTN_SETTING") {
        eng::Debug::Log("BTN_SETTING");
        Show(SettingPage, true);
    } else if (_click == "BTN_BACK_SETTINGS") {
        eng::Debug::Log("Settings Back");
        Show(SettingPage, false);
    } else if (_click == "BTN_RATEUS") {
        eng::Debug::Log("BTN_RATEUS");
    } else if (_click == "BTN_LIKE") {
        engine.OpenURL(BOATGAME_STORE_PAGE);
    } else if (_click == "BTN_MG") {
        eng::Debug::Log("MG Pressed");
        engine.OpenURL(BOATGAME_DEVELOPER_PAGE);
    } else if (_click == "privacy") {
        engine.OpenURL(BOATGAME_PRIVACY_PAGE);
    } else if (_click == "terms") {
        engine.OpenURL(BOATGAME_TERMS_PAGE);
    } else if (_click == "Cross") {
        engine.OpenURL(ReadXML::crossPromoLink);
        Show(crossPromo, false);
    } else if (_click == "yes") {
        engine.Quit();
    }
}

void MenuPageHandler::ClosePromo() { Show(crossPromo, false); }

void MenuPageHandler::OnButtonActiveEffect(std::string _btnName)
{
    eng::Tweener* tweens = eng::Tweener::TryGet();
    eng::GameObject* button = _btnName.empty() ? nullptr : eng::GameObject::Find(_btnName);
    if (!tweens || !button || tweens->IsTweening(button))
        return;
    tweens->PunchScale(button, eng::Vec3(cPunchAmount, cPunchAmount, 0.0f), cPunchTime);
}

void MenuPageHandler::RequestToLoadNextScene(float lTime, std::string levelName, std::string nextLevelLoad)
{
    StartCoroutine(LoadAfter(lTime, std::move(levelName), std::move(nextLevelLoad)));
}

eng::Coroutine MenuPageHandler::LoadAfter(float lTime, std::string levelName, std::string nextLevelLoad)
{
    GlobalVariables::sSceneToBeLoaded = nextLevelLoad;
    co_await eng::WaitForSeconds{lTime};
    eng::SceneManagement::LoadScene(levelName);
}

ENG_REFLECT(MenuPageHandler, eng::Behaviour)
{
    r.Field("PrivacyPopUp", &MenuPageHandler::PrivacyPopUp)
        .Field("playBG", &MenuPageHandler::playBG)
        .Field("likeBtn", &MenuPageHandler::likeBtn)
        .Field("settingBtn", &MenuPageHandler::settingBtn)
        .Field("SettingPage", &MenuPageHandler::SettingPage)
        .Field("crossPromo", &MenuPageHandler::crossPromo);
    r.Method("OnClick", &MenuPageHandler::OnClick)
        .Method("ClosePromo", &MenuPageHandler::ClosePromo)
        .Method("OnButtonActiveEffect", &MenuPageHandler::OnButtonActiveEffect);
}
