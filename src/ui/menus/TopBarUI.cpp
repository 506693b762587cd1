/*
 * Shows gold and trophies and lets granted gold fly in as coins. CollectCoin starts CoinRoutine,
 * which launches the coins one after another; each landing adds its share to the shown amount in
 * OnCoinArrived, and at the end the routine lifts the freeze and shows the true gold. The stages
 * share _coinsInFlight: a launch raises it, a landing or a lost coin lowers it, and the routine
 * does not finish before it is zero.
 */
#include "ui/menus/TopBarUI.h"

#include <vector>

#include "boot/ControllerManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"

namespace orvane {

using namespace platform;

void TopBarUI::Awake() {
  if (ControllerManager* hub = ControllerManager::Instance) _userController = hub->UserController;
  if (_userController != nullptr) _userRef = _userController->RefAs<UserController>();
}

void TopBarUI::Start() {
  if (TrophyText != nullptr && _userController != nullptr) {
    TrophyText->SetText(std::to_string(_userController->GetUserTrophy()));
  }
  if (CollectItem.build) {
    ObjectPool& pool = runtime().Get<ObjectPool>();
    std::vector<GameObject*> coins;
    // All coins are taken before any is given back; returning each at once could hand out the same
    // object again and leave the pool with a single coin.
    for (int i = 0; i < PoolWarmUpCount; ++i) coins.push_back(pool.Spawn(CollectItem, CoinParent));
    for (GameObject* coin : coins) pool.Despawn(coin);
  }
  // The true gold from the first frame; later the label moves only when told to (UpdateGold,
  // an unfreeze, a coin landing), so a fly-in can count up to a new amount.
  UpdateGold();
}

void TopBarUI::UpdateGold() {
  if (_freezeGold) return;
  UserController* users = _userRef.Get();
  if (users == nullptr) return;
  _goldAmount = users->GetGold();
  if (GoldText != nullptr) GoldText->SetText(Format::FormatN0(_goldAmount));
}

void TopBarUI::FreezeGoldUI(bool freeze) {
  // The flag has to change first, because UpdateGold returns early while it is set.
  _freezeGold = freeze;
  if (!freeze) UpdateGold();
}

// Uses the root canvas when there is one. With 100 reference pixels per unit and a scale factor of
// 1.5 the result is 150; outside a canvas it is 100.
float TopBarUI::WorldPerUnit() const {
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (canvas == nullptr) return 100.0f;
  if (Canvas* root = canvas->rootCanvas()) canvas = root;
  return canvas->referencePixelsPerUnit() * canvas->scaleFactor();
}

void TopBarUI::CollectCoin(int amount) {
  // Whole division drops a remainder: 103 gives 20 per coin, so the coins add 100 and the last 3
  // appear when the routine ends with the true gold.
  const int perCoin = amount / CoinCount;
  if (gameObject().activeInHierarchy()) {
    StartRoutine(CoinRoutine(perCoin));
  } else {
    // No fly-in on a hidden bar: the caller's freeze must not outlive the call.
    _freezeGold = false;
    UpdateGold();
  }
  ShowAmount(amount);
}

void TopBarUI::ShowAmount(int amount) {
  if (CollectAmountParent == nullptr || CollectAmountText == nullptr) return;
  TweenManager& tweens = runtime().Get<TweenManager>();
  Text* text = CollectAmountText;
  Transform& parent = CollectAmountParent->transform();
  // An earlier amount may still be on its way; its fade would end by hiding the parent underneath
  // the new one.
  tweens.KillTweensOf(*text);
  TransformTweens::Kill(parent);
  TransformTweens::Kill(text->transform());

  text->SetText("+" + std::to_string(amount));
  text->SetAlpha(1.0f);
  parent.SetLocalScale(Vector3(0.0f));
  RectTransform::Of(*CollectAmountParent).SetAnchoredPosition(Vector2(0.0f, 0.0f));
  CollectAmountParent->SetActive(true);

  TransformTweens::Scale(parent, 1.0f, 0.2f).SetEase(Ease::OutQuad);
  const Vector3 rise = text->transform().position() + Vector3(0.0f, AmountRise * WorldPerUnit(), 0.0f);
  TransformTweens::Move(parent, rise, 1.0f).SetEase(Ease::InQuint);
  ObjectRef<GameObject> parentRef = CollectAmountParent->Ref();
  // The fade waits 0.75 s and lasts 0.25 s, so it ends together with the one-second rise, and only
  // then is the parent hidden.
  tweens.To([text] { return text->color().a; }, [text](float a) { text->SetAlpha(a); }, 0.0f, 0.25f)
      .SetDelay(0.75f)
      .SetEase(Ease::InCubic)
      .SetTarget(*text)
      .OnComplete([parentRef] {
        if (GameObject* p = parentRef.Get()) p->SetActive(false);
      });
}

Routine TopBarUI::CoinRoutine(int perCoinAmount) {
  for (int i = 0; i < CoinCount; ++i) {
    if (i > 0) co_await WaitSeconds{CoinSpacingSeconds};
    LaunchCoin(perCoinAmount);
  }
  // With five coins 0.05 s apart the last starts at about 0.2 s and is due at about 1.2 s, which
  // is when this wait ends.
  co_await WaitSeconds{CoinFlightSeconds};
  // A late frame can land the last coin after the second is up; it must not count on top of
  // the true gold.
  co_await WaitUntil{[this] { return _coinsInFlight == 0; }};
  _freezeGold = false;
  UpdateGold();
}

void TopBarUI::LaunchCoin(int perCoinAmount) {
  // Returning before the counter is raised keeps the routine from waiting for a coin that never
  // flew; it still ends by showing the true gold.
  if (!CollectItem.build || CollectStartPosition == nullptr || GoldImage == nullptr) return;
  RandomGenerator& random = runtime().random();
  const float unit = WorldPerUnit();
  // On a canvas with 150 pixels per unit the scatter is up to 37.5 pixels either way on both axes.
  const Vector3 offset(random.Range(-CoinScatter, CoinScatter) * unit, random.Range(-CoinScatter, CoinScatter) * unit,
                       0.0f);
  GameObject* coin = runtime().Get<ObjectPool>().Spawn(CollectItem, CoinParent);
  Transform& t = coin->transform();
  t.SetPosition(CollectStartPosition->transform().position() + offset);
  t.SetLocalScale(Vector3(0.0f));
  ++_coinsInFlight;
  TransformTweens::Scale(t, 1.0f, 0.2f);
  ObjectRef<GameObject> coinRef = coin->Ref();
  ObjectRef<TopBarUI> self = RefAs<TopBarUI>();
  TransformTweens::Move(t, GoldImage->transform().position(), CoinFlightSeconds)
      .SetEase(Ease::InBack)
      .OnComplete([self, coinRef, perCoinAmount] {
        if (TopBarUI* bar = self.Get()) bar->OnCoinArrived(coinRef.Get(), perCoinAmount);
      })
      .OnKill([self, coinRef] {
        // A coin whose flight was cut short (its object went away) no longer holds up the count.
        TopBarUI* bar = self.Get();
        // Only a coin whose object is gone is counted down here; one that landed was already
        // counted in OnCoinArrived and must not be taken off twice.
        if (bar != nullptr && coinRef.Get() == nullptr && bar->_coinsInFlight > 0) --bar->_coinsInFlight;
      });
}

void TopBarUI::OnCoinArrived(GameObject* coin, int perCoinAmount) {
  if (_coinsInFlight > 0) --_coinsInFlight;
  if (GoldImage != nullptr) {
    Transform& icon = GoldImage->transform();
    // Coins land about 0.05 s apart while a shake lasts 0.2 s, so the previous shake is usually
    // still running. Stopping it and restoring the scale to 1 keeps the icon from drifting in
    // size.
    TransformTweens::Kill(icon);
    icon.SetLocalScale(Vector3(1.0f));
    TransformTweens::ShakeScale(icon, 0.2f, 0.3f, 10, 90.0f, true);
  }
  if (coin != nullptr) runtime().Get<ObjectPool>().Despawn(coin);
  // Adds to the shown amount, not the player's gold, which the caller has already changed. It
  // ignores the freeze on purpose of the count: 500 climbs to 520, 540 and so on.
  _goldAmount += perCoinAmount;
  if (GoldText != nullptr) GoldText->SetText(Format::FormatN0(_goldAmount));
}

}  // namespace orvane
