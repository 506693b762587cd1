/*
 * Shows the in-race display and fades its progress bar with an alpha tween on a CanvasGroup that
 * MinimapGroup finds or adds on first use. LevelStarting and LevelFinished share the one _fade
 * handle, so each stops the other's tween before starting its own. Notices run on a timer of their
 * own and are numbered so that an old one cannot hide a newer text.
 */
#include "race/GameplayUI.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "race/Car.h"
#include "race/Minimap.h"

namespace orvane {

using namespace platform;

void GameplayUI::Start() { MinimapGroup(); }

// Looks again on a later call if Minimap was not set yet; null means there is no bar to fade, and
// both fades then do nothing.
CanvasGroup* GameplayUI::MinimapGroup() {
  if (_minimapCanvasGroup == nullptr && Minimap != nullptr) {
    _minimapCanvasGroup = Minimap->GetComponent<CanvasGroup>();
    if (_minimapCanvasGroup == nullptr) _minimapCanvasGroup = &Minimap->gameObject().AddComponent<CanvasGroup>();
  }
  return _minimapCanvasGroup;
}

void GameplayUI::SetTarget(Car* car) {
  _myCar = car ? car->RefAs<Car>() : ObjectRef<Car>();
  if (Minimap != nullptr) Minimap->SetTarget(car);
}

void GameplayUI::SetLevelText(int currentLevel, int nextLevel) {
  if (CurrentLevelText != nullptr) CurrentLevelText->SetText(std::to_string(currentLevel));
  if (NextLevelText != nullptr) NextLevelText->SetText(std::to_string(nextLevel));
}

void GameplayUI::LevelStarting() {
  CanvasGroup* group = MinimapGroup();
  if (group == nullptr) return;
  // A fade-out still running would go on lowering the alpha and then switch the bar off in the
  // middle of the new race.
  _fade.Kill();
  Minimap->gameObject().SetActive(true);
  group->SetAlpha(0.0f);
  _fade = runtime()
              .Get<TweenManager>()
              .To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, FadeDuration)
              .SetEase(Ease::OutQuad)
              .SetTarget(*group);
}

void GameplayUI::LevelFinished() {
  CanvasGroup* group = MinimapGroup();
  if (group == nullptr) return;
  _fade.Kill();
  GameObject* bar = &Minimap->gameObject();
  // The completion runs half a second later, so it checks through a reference that the bar still
  // exists.
  ObjectRef<GameObject> barRef = bar->Ref();
  _fade = runtime()
              .Get<TweenManager>()
              .To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f, FadeDuration)
              .SetEase(Ease::InQuad)
              .SetTarget(*group)
              .OnComplete([barRef] {
                if (GameObject* object = barRef.Get()) object->SetActive(false);
              });
}

}  // namespace orvane

namespace orvane {

void GameplayUI::ShowNotice(const std::string& text) {
  runtime().log().Warning("notice: " + text);
  if (NoticeText == nullptr) return;
  NoticeText->SetText(text);
  NoticeText->gameObject().SetActive(true);
  // A later notice restarts the clock; only the last one hides the text.
  StartRoutine(HideNotice(++_noticeSerial));
}

// The serial is the one current when this notice was shown: if notice 2 appears while 1 is
// waiting, _noticeSerial is 2 and the first routine leaves the text alone.
platform::Routine GameplayUI::HideNotice(int serial) {
  co_await platform::WaitSeconds{NoticeSeconds};
  if (_noticeSerial == serial && NoticeText != nullptr) NoticeText->gameObject().SetActive(false);
}

}  // namespace orvane
