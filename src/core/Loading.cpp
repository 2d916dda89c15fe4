// Loading screen and spinner.
#include "core/Loading.h"

#include "core/GlobalVariables.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

void Loading::Start()
{
    StartCoroutine(LoadRoutine());
    if (eng::Image* bar = _ProgressBarSlider.Get())
        bar->SetFillAmount(0.0f);
}

eng::Coroutine Loading::LoadRoutine()
{
    std::string name = GlobalVariables::sSceneToBeLoaded;
    if (name.empty())
        co_return;
    eng::Debug::Log("load scene : " + name);
    _async = eng::SceneManagement::LoadSceneAsync(name);
    if (!_async)
        co_return;
    std::shared_ptr<eng::AsyncOperation> op = _async;
    eng::WaitUntil loaded{[op] { return op->isDone(); }};
    co_await loaded;
}

void Loading::Update()
{
    eng::Image* bar = _ProgressBarSlider.Get();
    if (_async && bar)
        bar->SetFillAmount(_async->progress() + 0.1f);
}

void LoadingRotate::Update() { transform()->Rotate(eng::Vec3(0.0f, 0.0f, -100.0f * eng::Time::deltaTime())); }

ENG_REFLECT(Loading, eng::Behaviour) { r.Field("_ProgressBarSlider", &Loading::_ProgressBarSlider); }
ENG_REFLECT(LoadingRotate, eng::Behaviour) { }
