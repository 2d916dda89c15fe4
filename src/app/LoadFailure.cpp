// The load-failure notice: where the player is sent and the message object drawn over that screen.
#include "app/LoadFailure.h"

#include "core/GlobalVariables.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* cMenu = "Menu";
constexpr const char* cLoading = "Loading";

} // namespace

std::string LoadFailureNotice::MessageFor(const std::string& inScene)
{
    return "\"" + inScene + "\" could not be loaded; the log says why";
}

void LoadFailureNotice::Handle(const SceneLoadFailure& inFailure, eng::Engine& ioEngine)
{
    eng::SceneManager& scenes = ioEngine.GetScenes();
    mText = MessageFor(inFailure.scene);
    const std::string active = scenes.GetActiveSceneName();
    // The menu through the loading screen, as every screen of the game goes back; when the menu or the loading
    // screen is what failed, going there again would only fail again, so the player stays with the message.
    if (inFailure.scene != cMenu && inFailure.scene != cLoading && active != cMenu) {
        GlobalVariables::sSceneToBeLoaded = cMenu;
        scenes.LoadScene(cLoading);
        mOnScene = cMenu;
    } else {
        mOnScene = active;
    }
}

void LoadFailureNotice::AfterFrame(eng::Engine& ioEngine)
{
    if (!mText || ioEngine.GetScenes().GetActiveSceneName() != mOnScene)
        return;
    // A scene object made last, so it is drawn over the scene's own canvas and goes with the next scene change.
    eng::GameObject* root = eng::GameObject::Create("LoadFailedNotice");
    root->AddComponent<eng::Canvas>();
    eng::GameObject* band = eng::GameObject::Create("Band", root->transform());
    auto* bandRect = band->AddComponent<eng::RectTransform>();
    bandRect->anchorMin = {0.0f, 0.0f};
    bandRect->anchorMax = {1.0f, 0.0f};
    bandRect->pivot = {0.5f, 0.0f};
    bandRect->sizeDelta = {0.0f, 80.0f};
    auto* image = band->AddComponent<eng::Image>();
    image->color = {0.45f, 0.08f, 0.08f, 0.9f};
    image->raycastTarget = false; // the buttons under it stay usable
    eng::GameObject* line = eng::GameObject::Create("Message", band->transform());
    auto* lineRect = line->AddComponent<eng::RectTransform>();
    lineRect->anchorMin = {0.0f, 0.0f};
    lineRect->anchorMax = {1.0f, 1.0f};
    lineRect->sizeDelta = {-40.0f, 0.0f};
    auto* text = line->AddComponent<eng::Text>();
    text->text = *mText;
    text->fontSize = 30.0f;
    mText.reset();
}
