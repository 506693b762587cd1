#include "platform/device/desktop/HouseAdsScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane::platform::desktop {

namespace {

// A portrait phone screen; with Expand a wider window scales the banner like a portrait column.
constexpr Vector2 kReference{1080.0f, 2340.0f};
constexpr Color kOverlayColor{0.05f, 0.06f, 0.11f, 0.97f};
constexpr Color kCloseColor{0.85f, 0.85f, 0.88f, 1.0f};
constexpr Color kInkColor{0.12f, 0.13f, 0.18f, 1.0f};

RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                     Vector2 size) {
  RectTransform& rect = RectTransform::Of(object);
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

GameObject& Child(Runtime& runtime, const char* name, GameObject& parent) {
  return *runtime.CreateObject(name, &parent);
}

Text& Label(GameObject& object, const std::string& text, int fontSize, Color color, bool bold) {
  auto& label = object.AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  if (bold) label.SetFontStyle(FontStyle::Bold);
  return label;
}

}  // namespace

HouseAdsScreen& HouseAdsScreen::Create(Runtime& runtime, HouseAds& owner) {
  GameObject* root = nullptr;
  HouseAdsScreen* screen = nullptr;
  {
    // The tree wakes up as a whole, like a loaded one.
    Runtime::ConstructionScope scope(runtime);
    root = runtime.CreateObject(CanvasName);
    RectTransform::Of(*root);
    auto& canvas = root->AddComponent<Canvas>();
    canvas.SetSortingOrder(SortingOrder);
    auto& scaler = root->AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kReference);
    // The smaller of the two fits: on a portrait phone that is the width, and a window wider
    // than a phone keeps the banner as tall as the game's portrait column expects.
    scaler.SetScreenMatchMode(ScreenMatchMode::Expand);
    screen = &root->AddComponent<HouseAdsScreen>();
    screen->_owner = &owner;
    screen->Build(runtime);
  }
  // Ads outlive scene changes, as the network's own views do.
  runtime.DontDestroyOnLoad(root);
  return *screen;
}

void HouseAdsScreen::Build(Runtime& runtime) {
  GameObject& root = gameObject();

  // Banners are a layer of their own: above the game's pages and dialogs but below a full-screen
  // fade, which must cover everything. The full-screen ad overlay stays on top of all.
  _bannerHolder = &Child(runtime, "Banners", root);
  RectTransform::Of(*_bannerHolder).FillParent();
  auto& bannerLayer = _bannerHolder->AddComponent<Canvas>();
  bannerLayer.SetOverrideSorting(true);
  bannerLayer.SetSortingOrder(BannerSortingOrder);

  _overlay = &Child(runtime, "Overlay", root);
  RectTransform::Of(*_overlay).FillParent();
  auto& backdrop = _overlay->AddComponent<Image>();
  backdrop.SetColor(kOverlayColor);
  _overlayGroup = &_overlay->AddComponent<CanvasGroup>();

  GameObject& title = Child(runtime, "Title", *_overlay);
  Place(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -260}, {960, 120});
  _title = &Label(title, "ADVERTISEMENT", 64, Color::White(), true);

  GameObject& message = Child(runtime, "Message", *_overlay);
  Place(message, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 500});
  _message = &Label(message, "Orvane Drive\nFlip it. Land it. Win a new car!", 56, Color::White(), false);

  GameObject& countdown = Child(runtime, "Countdown", *_overlay);
  Place(countdown, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {120, -120}, {180, 140});
  _countdown = &Label(countdown, "", 72, Color::White(), true);

  GameObject& close = Child(runtime, "CloseButton", *_overlay);
  Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-120, -120}, {150, 150});
  auto& closeImage = close.AddComponent<Image>();
  closeImage.SetColor(kCloseColor);
  auto& button = close.AddComponent<Button>();
  button.SetTargetGraphic(&closeImage);
  button.onClick.Add([this]() {
    if (_owner != nullptr) _owner->CloseAd();
  });
  GameObject& cross = Child(runtime, "Label", close);
  RectTransform::Of(cross).FillParent();
  Label(cross, "X", 72, kInkColor, true);

  _overlay->SetActive(false);
}

void HouseAdsScreen::Update() {
  if (_owner != nullptr) _owner->Tick();
}

void HouseAdsScreen::ShowOverlay(HouseAds::AdKind kind) {
  const bool rewarded = kind == HouseAds::AdKind::Rewarded;
  _title->SetText(rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT");
  _message->SetText(rewarded ? "Orvane Drive\nWatch to the end for your reward!"
                             : "Orvane Drive\nFlip it. Land it. Win a new car!");
  _countdown->SetText("");
  _overlayGroup->SetAlpha(1.0f);
  _overlayGroup->SetInteractable(true);
  _overlayGroup->SetBlocksRaycasts(true);
  _overlay->SetActive(true);
}

void HouseAdsScreen::HideOverlay() {
  _overlayGroup->SetInteractable(false);
  _overlayGroup->SetBlocksRaycasts(false);
  _overlay->SetActive(false);
}

bool HouseAdsScreen::IsOverlayVisible() const { return _overlay->activeSelf(); }

void HouseAdsScreen::SetCountdown(const std::string& text) { _countdown->SetText(text); }

void HouseAdsScreen::SetBanner(const std::string& adUnitId, BannerPosition position, Color color, bool visible) {
  Image*& banner = _banners[adUnitId];
  if (banner == nullptr) {
    Runtime& runtime = gameObject().runtime();
    GameObject& strip = Child(runtime, "Banner", *_bannerHolder);
    banner = &strip.AddComponent<Image>();
    // A stand-in banner leads nowhere, so it never swallows the game's own taps.
    banner->SetRaycastTarget(false);
    GameObject& text = Child(runtime, "Label", strip);
    RectTransform::Of(text).FillParent();
    Label(text, "Orvane Drive - more cars in the garage", 40, kInkColor, false);
  }
  const bool top = position == BannerPosition::TopCenter;
  Place(banner->gameObject(), {0.0f, top ? 1.0f : 0.0f}, {1.0f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f},
        {0, 0}, {0, BannerHeight});
  banner->SetColor(color);
  banner->gameObject().SetActive(visible);
}

}  // namespace orvane::platform::desktop
