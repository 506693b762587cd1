#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace orvane {

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

class UserController;

// Gold and trophy counters, with a coin fly-in for gold granted outside a race: a caller that
// grants gold freezes the label, changes the gold and calls CollectCoin, so the label climbs
// coin by coin instead of jumping. It does not listen to gold changes: whoever changes the gold
// while the bar shows calls UpdateGold.
class TopBarUI : public platform::Component {
 public:
  static constexpr int CoinCount = 5;
  static constexpr int PoolWarmUpCount = 10;
  static constexpr float CoinSpacingSeconds = 0.05f;
  static constexpr float CoinFlightSeconds = 1.0f;
  // Scatter of the flying coins around their start point and the rise of the amount text, in
  // units of 100 canvas pixels (the canvas's reference pixels per unit).
  static constexpr float CoinScatter = 0.25f;
  static constexpr float AmountRise = 1.0f;

  // One flying coin; the instances come from the object pool.
  platform::Template CollectItem;
  platform::RectTransform* CollectStartPosition = nullptr;
  platform::RectTransform* GoldImage = nullptr;
  platform::GameObject* CoinParent = nullptr;
  platform::GameObject* CollectAmountParent = nullptr;
  platform::Text* CollectAmountText = nullptr;
  platform::Text* GoldText = nullptr;
  platform::Text* TrophyText = nullptr;

  void Awake() override;
  void Start() override;

  // Shows the player's gold, unless the label is frozen.
  void UpdateGold();
  // Unfreezing shows the true gold at once.
  void FreezeGoldUI(bool freeze);
  void CollectCoin(int amount);

  int DisplayedGold() const { return _goldAmount; }
  bool IsGoldFrozen() const { return _freezeGold; }
  int CoinsInFlight() const { return _coinsInFlight; }

 private:
  platform::Routine CoinRoutine(int perCoinAmount);
  void LaunchCoin(int perCoinAmount);
  void OnCoinArrived(platform::GameObject* coin, int perCoinAmount);
  void ShowAmount(int amount);
  // World size (screen pixels) of one such unit on this canvas.
  float WorldPerUnit() const;

  UserController* _userController = nullptr;
  platform::ObjectRef<UserController> _userRef;
  int _goldAmount = 0;
  bool _freezeGold = false;
  int _coinsInFlight = 0;
};

}  // namespace orvane
