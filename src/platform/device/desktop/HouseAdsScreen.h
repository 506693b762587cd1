#pragma once

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/device/BannerPosition.h"
#include "platform/device/desktop/HouseAds.h"

namespace orvane::platform {
class CanvasGroup;
class GameObject;
class Image;
class Runtime;
class Text;
}  // namespace orvane::platform

namespace orvane::platform::desktop {

// What the house ads put on screen, built from the runtime's UI on one persistent canvas above
// everything else (the front end draws it like any canvas):
//   HouseAdsCanvas/Overlay               full-screen ad, takes every tap while shown
//   HouseAdsCanvas/Overlay/Title         "ADVERTISEMENT" or "REWARDED VIDEO"
//   HouseAdsCanvas/Overlay/Countdown     seconds left
//   HouseAdsCanvas/Overlay/CloseButton   closes the ad
//   HouseAdsCanvas/Banners/Banner        one strip per banner ad unit
// It also gives the house ads their per-frame tick.
class HouseAdsScreen : public Component {
 public:
  static constexpr const char* CanvasName = "HouseAdsCanvas";
  static constexpr int SortingOrder = 30000;
  // Below the game's scene fade (sorting order 1000), above its pages and dialogs.
  static constexpr int BannerSortingOrder = 900;
  // Banner height in canvas units (the canvas is 1080 units wide).
  static constexpr float BannerHeight = 150.0f;

  static HouseAdsScreen& Create(Runtime& runtime, HouseAds& owner);

  void Update() override;
  // The house ads are going away; stop calling them.
  void Detach() { _owner = nullptr; }

  void ShowOverlay(HouseAds::AdKind kind);
  void HideOverlay();
  bool IsOverlayVisible() const;
  void SetCountdown(const std::string& text);
  void SetBanner(const std::string& adUnitId, BannerPosition position, Color color, bool visible);

 private:
  void Build(Runtime& runtime);

  HouseAds* _owner = nullptr;
  GameObject* _overlay = nullptr;
  CanvasGroup* _overlayGroup = nullptr;
  Text* _title = nullptr;
  Text* _message = nullptr;
  Text* _countdown = nullptr;
  GameObject* _bannerHolder = nullptr;
  std::map<std::string, Image*> _banners;
};

}  // namespace orvane::platform::desktop
