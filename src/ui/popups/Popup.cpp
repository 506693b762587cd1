/*
 * Gives dialogs their shared show and hide animation plus helpers for click sound, links and
 * closing. Show and Hide drive the alpha of one CanvasGroup and, when asked, the object's scale.
 * The close button does not call Hide itself: CloseWithClick goes to the popup controller, which
 * calls Hide and gets its callback once the fade ends.
 */
#include "ui/popups/Popup.h"

#include <utility>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/device/IUrlOpener.h"
#include "platform/io/Settings.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "services/AudioController.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

// Finds the group on first use and adds one if the object has none, so Show and Hide can rely on a
// non-null result.
CanvasGroup* Popup::Group() {
  if (CanvasGroup* group = _group.Get()) return group;
  CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
  if (group == nullptr) group = &gameObject().AddComponent<CanvasGroup>();
  _group = group->RefAs<CanvasGroup>();
  return group;
}

void Popup::Show(bool scale) {
  _scale = scale;
  _hiding = false;
  CanvasGroup* group = Group();
  group->SetAlpha(0.0f);
  runtime()
      .Get<TweenManager>()
      .To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, ShowSeconds)
      .SetEase(Ease::OutQuad)
      .SetTarget(*group);
  // The scale tween sets no starting value, so the caller must shrink the object first: created at
  // scale 0 it grows to 1 in 0.25 seconds.
  if (scale) TransformTweens::Scale(transform(), Vector3(1.0f, 1.0f, 1.0f), ShowSeconds).SetEase(Ease::OutQuad);
}

void Popup::Hide(std::function<void()> onComplete) {
  _hiding = true;
  CanvasGroup* group = Group();
  // A close that overlaps the show animation takes over from it.
  runtime().Get<TweenManager>().KillTweensOf(*group);
  // Only a dialog shown with scaling shrinks again; the others just fade.
  if (_scale) {
    TransformTweens::Kill(transform());
    TransformTweens::Scale(transform(), Vector3(0.0f, 0.0f, 0.0f), HideSeconds).SetEase(Ease::InQuad);
  }
  ObjectRef<Popup> self = RefAs<Popup>();
  runtime()
      .Get<TweenManager>()
      .To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f, HideSeconds)
      .SetEase(Ease::InQuad)
      .SetTarget(*group)
      .OnComplete([self, onComplete = std::move(onComplete)] {
        // The callback goes first and may open the next dialog or destroy this one, so the dialog
        // is looked up again through self afterwards.
        if (onComplete) onComplete();
        if (Popup* popup = self.Get()) popup->runtime().Destroy(&popup->gameObject());
      });
}

void Popup::PlayClickButtonAudio() {
  ControllerManager* hub = ControllerManager::Instance;
  AudioController* audio = hub != nullptr ? hub->AudioController : nullptr;
  if (audio != nullptr) audio->PlayOneShot(audio->AudioOpen);
}

PopupController* Popup::Popups() const {
  ControllerManager* hub = ControllerManager::Instance;
  return hub != nullptr ? hub->PopupController : nullptr;
}

bool Popup::OpenUrl(const std::string& url) {
  IUrlOpener* opener = runtime().Find<IUrlOpener>();
  if (opener == nullptr) {
    runtime().log().Warning("open url: no system opener; not opened: " + url);
    return false;
  }
  if (!opener->OpenUrl(url)) {
    runtime().log().Warning("open url: the system did not open " + url);
    return false;
  }
  return true;
}

std::string Popup::StoreUrl() { return runtime().Get<Settings>().GetString("StoreUrl", DefaultStoreUrl); }

void Popup::CloseWithClick() {
  PlayClickButtonAudio();
  if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
}

}  // namespace orvane
