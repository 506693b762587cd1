/*
 * Hides a scene change behind a dark image. OpenScene fades it in, then saves preferences and
 * loads; the scene-change event triggers the fade-out. The token links the two halves and is
 * nonzero while a handler is registered.
 */
#include "boot/SceneLoadingController.h"

#include "platform/core/Runtime.h"
#include "platform/io/PreferenceStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

namespace orvane {

namespace {

platform::Tween FadeTo(platform::Runtime& runtime, platform::Image& image, float alpha, float duration) {
  platform::Image* target = &image;
  return runtime.Get<platform::TweenManager>()
      .To([target] { return target->color().a; }, [target](float a) { target->SetAlpha(a); }, alpha, duration)
      .LinkTo(image);
}

}  // namespace

void SceneLoadingController::OpenScene(const std::string& sceneName) {
  // The colour has zero alpha, so the fade starts from transparent.
  DarkImage->SetColor(_darkColor);
  DarkImage->gameObject().SetActive(true);
  FadeTo(runtime(), *DarkImage, 1.0f, _fadeInSpeed).OnComplete([this, sceneName] {
    // Drops a handler left by an earlier OpenScene; the new one is added before the load so that
    // the change is not missed.
    StopListening();
    _sceneChangedToken = runtime().scenes().activeSceneChanged.Add(this, &SceneLoadingController::OnActiveSceneChanged);
    runtime().Get<platform::PreferenceStore>().Save();
    runtime().scenes().LoadScene(sceneName);
  });
}

void SceneLoadingController::OnActiveSceneChanged(platform::Scene*, platform::Scene&) {
  StopListening();
  platform::Image* image = DarkImage;
  FadeTo(runtime(), *image, 0.0f, _fadeOutSpeed).OnComplete([image] { image->gameObject().SetActive(false); });
}

void SceneLoadingController::StopListening() {
  if (_sceneChangedToken != 0) runtime().scenes().activeSceneChanged.Remove(_sceneChangedToken);
  _sceneChangedToken = 0;
}

void SceneLoadingController::OnDestroy() { StopListening(); }

}  // namespace orvane
