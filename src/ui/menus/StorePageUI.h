#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "ui/menus/StoreVideoGold.h"

namespace orvane {

namespace platform {
class Button;
class Text;
}  // namespace platform

class AdvertisementController;
class TopBarUI;
class UserController;

// The store page of the menu: its top bar shows the balances, and its one offer pays gold for a
// rewarded video shown through the advertising controller, a few times a day (StoreVideoGold).
// The page says how many are left today and when the next one is ready; the gold counts up on
// the top bar with the coin fly-in.
class StorePageUI : public platform::Component {
 public:
  // ---- scene references ----
  platform::Button* WatchButton = nullptr;
  platform::Text* AmountText = nullptr;
  platform::Text* LeftText = nullptr;
  platform::Text* StatusText = nullptr;
  TopBarUI* TopBar = nullptr;
  // Unix seconds now; the system clock unless set (tests move it).
  std::function<std::int64_t()> Clock;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The offer's control.
  void OnWatchVideoClicked();

  const StoreVideoGold& Offer() const { return _offer; }
  bool IsWatching() const { return _watching; }

 private:
  void Bind();
  void Refresh();
  std::int64_t Now() const;
  void OnAdRewarded();
  void OnAdClosed();
  void Unsubscribe();

  AdvertisementController* _advertisementController = nullptr;
  platform::ObjectRef<AdvertisementController> _adsRef;
  UserController* _userController = nullptr;
  StoreVideoGold _offer;
  bool _bound = false;
  bool _watching = false;
  bool _rewarded = false;
  // What the labels were last written from: the page's own changes refresh it at once, so a
  // frame needs it again only when the clock's second or the advert's arrival moved.
  std::int64_t _shownAt = 0;
  bool _shownLoaded = false;
  bool _shown = false;
};

}  // namespace orvane
