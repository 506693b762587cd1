/*
 * Keeps the main menu's labels and toggle icons in step with the player and settings controllers,
 * slides the controls off screen for a race and back afterwards, and fades the garage overlay.
 * Start looks up the controllers, subscribes to the player's events, then fills the labels by
 * calling the same handlers. Slides and fades are tweens tied to their target, and a new one first
 * kills the old, so a change of direction starts from wherever the control or the fade then
 * stands. Scene references may be null; the step that needs a missing one is skipped.
 */
#include "ui/menus/MenuUI.h"

#include <charconv>
#include <string>
#include <system_error>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/SettingsController.h"
#include "profile/UserController.h"
#include "ui/menus/GaragePageUI.h"
#include "ui/menus/MainMenuUI.h"
#include "ui/menus/TopBarUI.h"

namespace orvane {

using namespace platform;

namespace {

void Show(GameObject* object, bool visible) {
  if (object != nullptr) object->SetActive(visible);
}

// A level typed into the developer field: a whole decimal number of at least 1 (there is no
// level 0 or below to load).
bool ParseLevel(std::string_view text, int& level) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus, so one plus is removed by hand: "+7" gives 7,
  // while a lone "+" becomes empty and is refused below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12a" stops at the "a". A number too large for int
  // comes back as an error. On failure the caller's level keeps its value.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return false;
  level = value;
  return true;
}

}  // namespace

void MenuUI::Awake() { Show(TapToPlayParent, true); }

void MenuUI::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _userController = hub->UserController;
    _settingsController = hub->SettingsController;
  }
  if (_userController != nullptr) {
    _userRef = _userController->RefAs<UserController>();
    _userController->OnGoldUpdated.Add(this, &MenuUI::OnGoldUpdated);
    _userController->OnLevelUpdated.Add(this, &MenuUI::OnLevelUpdated);
    _userController->OnSelectedCarUpdated.Add(this, &MenuUI::OnSelectedCarUpdated);
    _subscribed = true;
  }

  if (TapToPlayButton != nullptr) TapToPlayButton->onClick.Add(this, &MenuUI::OnTapToPlayClicked);
  if (GarageButton != nullptr) GarageButton->onClick.Add(this, &MenuUI::OnGarageButtonClicked);
  if (GarageCloseButton != nullptr) GarageCloseButton->onClick.Add(this, &MenuUI::CloseGaragePage);
  if (VibrationButton != nullptr) VibrationButton->onClick.Add(this, &MenuUI::OnMuteVibrateClicked);
  if (SoundButton != nullptr) SoundButton->onClick.Add(this, &MenuUI::OnMuteAudioClicked);
  if (InputField != nullptr) InputField->onEndEdit.Add(this, &MenuUI::OnLevelFieldEdited);

  // The events report later changes, so the labels and icons are filled once here from the current
  // values.
  OnGoldUpdated();
  OnLevelUpdated();
  RefreshToggleIcons();
}

void MenuUI::OnDestroy() {
  // Nothing was subscribed if Start has not run or found no user controller.
  if (!_subscribed) return;
  if (UserController* users = _userRef.Get()) {
    users->OnGoldUpdated.Remove(this, &MenuUI::OnGoldUpdated);
    users->OnLevelUpdated.Remove(this, &MenuUI::OnLevelUpdated);
    users->OnSelectedCarUpdated.Remove(this, &MenuUI::OnSelectedCarUpdated);
  }
  _subscribed = false;
}

// ---- labels -------------------------------------------------------------------------------------

void MenuUI::OnGoldUpdated() {
  UserController* users = _userRef.Get();
  if (users != nullptr && GoldText != nullptr) GoldText->SetText(std::to_string(users->GetGold()));
  RefreshGarageLists();
}

void MenuUI::OnLevelUpdated() {
  UserController* users = _userRef.Get();
  if (users != nullptr && LevelText != nullptr) LevelText->SetText("LEVEL " + std::to_string(users->GetLevel()));
}

void MenuUI::OnSelectedCarUpdated() { RefreshGarageLists(); }

void MenuUI::RefreshGarageLists() {
  if (GaragePageUI != nullptr) GaragePageUI->RefreshGarage();
  // Both fields may point at the same list, which is then refreshed once.
  if (PageGarageUI != nullptr && PageGarageUI != GaragePageUI) PageGarageUI->RefreshGarage();
}

// ---- tap to play --------------------------------------------------------------------------------

bool MenuUI::IsGaragePageOpen() const { return GaragePageCanvas != nullptr && GaragePageCanvas->enabled(); }

// Ignored while the garage overlay's canvas is enabled, which includes its closing fade. The menu
// canvas stays on here so that the slide can be seen; the end of the slide switches it off.
void MenuUI::OnTapToPlayClicked() {
  if (IsGaragePageOpen()) return;
  Show(LevelChangeContainer, false);
  Show(TapToPlayParent, false);
  if (MenuUICanvas != nullptr) MenuUICanvas->SetEnabled(true);
  SlideControls(GarageButtonHiddenX, GoldHiddenX, LevelHiddenX, ToggleHiddenX, true);
}

void MenuUI::EnableMenu() {
  // A finished hide leaves this canvas disabled, so it has to come back before the controls slide
  // in. If the hide is still running, SlideControls kills it and the controls return from where
  // they are.
  if (MenuUICanvas != nullptr) MenuUICanvas->SetEnabled(true);
  // The race and its end page changed the gold while the top bar was out of sight.
  if (auto* topBar = runtime().FindObjectOfType<TopBarUI>()) topBar->UpdateGold();
  Show(TapToPlayParent, true);
  SlideControls(GarageButtonShownX, GoldShownX, LevelShownX, ToggleShownX, false);
}

void MenuUI::PulseGold() {
  if (GoldParentTransform == nullptr) return;
  Transform& pill = GoldParentTransform->transform();
  TransformTweens::Kill(pill);
  // A pulse cut short leaves the pill partly grown, and the new tween would take that as the size
  // to return to. With the scale reset, the four legs run 1, 1.18, 1, 1.18, 1 in 0.4 seconds.
  pill.SetLocalScale(Vector3(1.0f));
  // Up and back twice; ends on the pill's own size.
  TransformTweens::Scale(pill, 1.18f, 0.1f).SetEase(Ease::OutQuad).SetLoops(4, LoopType::Yoyo);
}

void MenuUI::SlideControls(float garageX, float goldX, float levelX, float toggleX, bool hideWhenDone) {
  // One slide carries the hide step, so the canvas is switched off once. All five slides share the
  // same duration, so the others are due to end with it.
  Slide(GarageButtonTransform, garageX, hideWhenDone);
  Slide(GoldParentTransform, goldX, false);
  Slide(LevelText != nullptr ? &LevelText->rectTransform() : nullptr, levelX, false);
  Slide(VibrationButton != nullptr ? &RectTransform::Of(VibrationButton->gameObject()) : nullptr, toggleX, false);
  Slide(SoundButton != nullptr ? &RectTransform::Of(SoundButton->gameObject()) : nullptr, toggleX, false);
}

void MenuUI::Slide(RectTransform* rect, float x, bool hideWhenDone) {
  if (rect == nullptr) return;
  TweenManager& tweens = runtime().Get<TweenManager>();
  // A slide still running the other way must not finish (and hide the menu) later.
  tweens.KillTweensOf(*rect);
  Tween slide = tweens
                    .To([rect] { return rect->anchoredPosition().x; },
                        [rect](float value) {
                          // The position is read afresh at each step so that only x is driven and
                          // y keeps whatever value it has.
                          Vector2 p = rect->anchoredPosition();
                          p.x = value;
                          rect->SetAnchoredPosition(p);
                        },
                        x, _animationDuration)
                    .SetEase(Ease::OutQuad)
                    .SetTarget(*rect);
  if (!hideWhenDone) return;
  // The menu may be destroyed before the slide ends. The callback therefore holds a checked
  // reference and does nothing once that gives null.
  ObjectRef<MenuUI> self = RefAs<MenuUI>();
  slide.OnComplete([self] {
    MenuUI* menu = self.Get();
    if (menu == nullptr) return;
    if (menu->MenuUICanvas != nullptr) menu->MenuUICanvas->SetEnabled(false);
    Show(menu->TapToPlayParent, false);
  });
}

// ---- garage overlay -----------------------------------------------------------------------------

void MenuUI::OnGarageButtonClicked() {
  if (GaragePageCanvas == nullptr || GaragePageCanvasGroup == nullptr) return;
  GaragePageCanvas->SetEnabled(true);
  CanvasGroup* group = GaragePageCanvasGroup;
  group->SetInteractable(true);
  TweenManager& tweens = runtime().Get<TweenManager>();
  // A closing fade still running would disable the canvas and allow page swipes again at its end,
  // under the reopened overlay. The new fade starts at the current alpha: reopened at 0.4, it goes
  // from 0.4 to 1 over the full fade time.
  tweens.KillTweensOf(*group);
  tweens.To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, GarageFadeSeconds)
      .SetEase(Ease::OutQuad)
      .SetTarget(*group);
  if (MainMenu != nullptr) MainMenu->SetDragDisabled(true);
}

void MenuUI::CloseGaragePage() {
  if (GaragePageCanvas == nullptr || GaragePageCanvasGroup == nullptr) return;
  CanvasGroup* group = GaragePageCanvasGroup;
  // Input stops at once, but the canvas stays enabled until alpha reaches 0. Until then
  // IsGaragePageOpen is still true, tap to play is ignored and page swipes stay off.
  group->SetInteractable(false);
  TweenManager& tweens = runtime().Get<TweenManager>();
  tweens.KillTweensOf(*group);
  ObjectRef<MenuUI> self = RefAs<MenuUI>();
  tweens.To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f, GarageFadeSeconds)
      .SetEase(Ease::OutQuad)
      .SetTarget(*group)
      .OnComplete([self] {
        MenuUI* menu = self.Get();
        if (menu == nullptr) return;
        if (menu->GaragePageCanvas != nullptr) menu->GaragePageCanvas->SetEnabled(false);
        if (menu->MainMenu != nullptr) menu->MainMenu->SetDragDisabled(false);
      });
}

// ---- toggles ------------------------------------------------------------------------------------

void MenuUI::OnMuteVibrateClicked() {
  if (_settingsController != nullptr) _settingsController->MuteVibrate();
  RefreshToggleIcons();
}

void MenuUI::OnMuteAudioClicked() {
  if (_settingsController != nullptr) _settingsController->MuteAudio();
  RefreshToggleIcons();
}

// Reads the state back from the settings controller instead of tracking it here, so it can be
// called after any change. Without a controller both toggles show as on.
void MenuUI::RefreshToggleIcons() {
  const bool audioMuted = _settingsController != nullptr && _settingsController->IsAudioMuted();
  const bool vibrateMuted = _settingsController != nullptr && _settingsController->IsVibrateMuted();
  Show(SoundOnIcon, !audioMuted);
  Show(SoundOffIcon, audioMuted);
  Show(VibrationOnIcon, !vibrateMuted);
  Show(VibrationOffIcon, vibrateMuted);
}

// ---- developer level entry ----------------------------------------------------------------------

void MenuUI::OnLevelFieldEdited(std::string) { OnLevelChanged(); }

void MenuUI::OnLevelChanged() {
  const std::string text = InputField != nullptr ? InputField->text() : std::string();
  runtime().log().Debug("OnLevelChanged: " + text);
  int level = 0;
  if (!ParseLevel(text, level)) return;
  UserController* users = _userRef.Get();
  ControllerManager* hub = ControllerManager::Instance;
  // Both are checked before anything is written, so the level is not changed without the restart
  // that loads it.
  if (users == nullptr || hub == nullptr) return;
  // Set before the restart, so that the game starts again with the new level already recorded.
  users->SetLevel(level);
  hub->RestartGame();
}

}  // namespace orvane
