/*
 * Builds the whole menu canvas in code: a strip with the store, main and garage pages side by
 * side, a header, a tab bar, a tap-to-play layer and a garage overlay. Build first puts MenuUI and
 * MainMenuUI on the canvas; the helpers then create the widgets and store pointers to them in
 * these two components, which work the menu from then on. The order of the helper calls is also
 * the drawing order, so later parts cover earlier ones and get touches first. Clicks go straight
 * to component methods, except for the popup buttons, which look up the ControllerManager hub at
 * each click.
 */
#include "scenes/MainMenuBuilder.h"

#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "garage/GarageController.h"
#include "garage/GarageElement.h"
#include "garage/GarageListBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/GameplayController.h"
#include "scenes/CarTemplates.h"
#include "scenes/MenuMusic.h"
#include "scenes/UiFactory.h"
#include "ui/menus/GaragePageUI.h"
#include "ui/menus/MainMenuUI.h"
#include "ui/menus/MainPageUI.h"
#include "ui/menus/MenuArt.h"
#include "ui/menus/MenuUI.h"
#include "ui/menus/StorePageUI.h"
#include "ui/menus/TopBarUI.h"
#include "ui/popups/GlowButton.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/PressToPlayAnimationBehaviour.h"

namespace orvane {

using namespace platform;

namespace {

// Lies above the race UI (5) and below the end page (20). The garage overlay is one step higher,
// so it covers the header and the tab bar of the menu itself.
constexpr int MenuSortingOrder = 10;
constexpr int GarageOverlaySortingOrder = 11;
// The bottom banner advert covers this much of the screen (its 150 units at 1080 wide).
constexpr float BannerReserve = 64.0f;
constexpr float TabHeight = 84.0f;
// 64 + 84 = 148. The bar reaches down to the screen's edge behind the advert, and only its upper
// 84 units hold the tabs.
constexpr float TabBarHeight = BannerReserve + TabHeight;
// Below the header row (gold counter, toggles) and the page title.
constexpr float PageContentTop = 128.0f;

// Anchored at a corner or edge of the parent: anchor = pivot.
UiRect At(Vector2 anchor, Vector2 position, Vector2 size) { return UiRect::Anchored(anchor, anchor, position, size); }
// Fills the parent between the given insets (left, bottom, right, top).
UiRect Inset(float left, float bottom, float right, float top) {
  // With stretched anchors the size is relative to the parent, hence negative, and the position
  // shifts the centre. Inset(72, 0, 14, 0) gives position (29, 0) and size (-86, 0): in a parent
  // 300 wide the rect is 214 wide and runs from 72 to 286.
  return {
      {0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(bottom + top)}};
}

// A button whose own graphic is fully transparent, so its touch area can be larger than the
// picture in it: Toggle puts a 44 by 44 face in a 56 by 50 area.
Button& ClearButton(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect) {
  return UiFactory::Button(runtime, name, parent, rect, Color::Clear());
}

// Returns a copy, so later changes to the hub's list do not reach a menu already built. Without a
// hub, a garage controller or any cars in its list, the template list is used.
std::vector<CarTemplate> GarageCars() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub != nullptr && hub->GarageController != nullptr && !hub->GarageController->CarList.empty()) {
    return hub->GarageController->CarList;
  }
  return CarTemplates::CarList();
}

// Serves both the garage page and the garage overlay. Each call adds a separate GaragePageUI to
// its own area, so the two lists share the car data but no widgets.
GaragePageUI& BuildGarageList(Runtime& runtime, GameObject& area, const std::vector<CarTemplate>& cars) {
  auto& list = area.AddComponent<GaragePageUI>();
  list.GarageElements =
      GarageListBuilder::Build(runtime, area, cars, [](int carId) { return CarTemplates::Design(carId); });
  return list;
}

Text& PageTitle(Runtime& runtime, GameObject& page, const std::string& title) {
  return MenuArt::ShadowLabel(runtime, "Title", page, At({0.5f, 1}, {0, -14}, {220, 44}), title, 34, Color::White(),
                              MenuArt::NavyDeep);
}

// ---- the header: gold counter and toggles -----------------------------------------------------

Button& Toggle(Runtime& runtime, const std::string& name, GameObject& parent, float y, bool sound, MenuUI& menu) {
  // Builds one toggle and stores its two icons in the menu; sound picks which pair of fields is
  // filled, and false means vibration. The on and off icons lie at the same place on the face, so
  // only one of them should be shown at a time.
  Button& button = ClearButton(runtime, name, parent, At({1, 1}, {MenuUI::ToggleShownX, y}, {56, 50}));
  Image& face = MenuArt::Panel(runtime, "Face", button.gameObject(), At({0.5f, 0.5f}, {-3, 0}, {44, 44}),
                               MenuArt::NavyDeep.WithAlpha(0.82f), 14.0f);
  // Press feedback has to act on the visible face, as a tint on the button's own clear graphic
  // would not show.
  button.SetTargetGraphic(&face);
  const UiRect icon = At({0.5f, 0.5f}, {0, 0}, {30, 30});
  if (sound) {
    menu.SoundOnIcon = &MenuArt::SoundIcon(runtime, "SoundOnIcon", face.gameObject(), icon, false);
    menu.SoundOffIcon = &MenuArt::SoundIcon(runtime, "SoundOffIcon", face.gameObject(), icon, true);
  } else {
    menu.VibrationOnIcon = &MenuArt::VibrationIcon(runtime, "VibrationOnIcon", face.gameObject(), icon, false);
    menu.VibrationOffIcon = &MenuArt::VibrationIcon(runtime, "VibrationOffIcon", face.gameObject(), icon, true);
  }
  return button;
}

void BuildHeader(Runtime& runtime, GameObject& canvas, MenuUI& menu) {
  GameObject& header = UiFactory::Rect(runtime, "Header", canvas, UiRect::Stretch()).gameObject();

  // The x position is MenuUI's own constant, so the place built here and the place the menu counts
  // as shown cannot drift apart. The level text, the garage button and the toggles do the same.
  Image& gold = MenuArt::Panel(runtime, "GoldCounter", header, At({0, 1}, {MenuUI::GoldShownX, -14}, {100, 40}),
                               MenuArt::NavyDeep.WithAlpha(0.82f), 20.0f);
  MenuArt::Coin(runtime, "GoldIcon", gold.gameObject(), At({0, 0.5f}, {3, 0}, {34, 34}));
  Text& goldText = MenuArt::Label(runtime, "GoldText", gold.gameObject(), Inset(40, 0, 8, 0), "0", 22, Color::White());
  // The counter is 100 wide and the insets take 48, so the number has 52 units. Best fit shrinks a
  // long amount from size 22 down to 12 to keep it inside.
  goldText.SetBestFit(true, 12, 22);
  menu.GoldParentTransform = &gold.rectTransform();
  menu.GoldText = &goldText;

  menu.SoundButton = &Toggle(runtime, "SoundButton", header, -14, true, menu);
  // The sound toggle starts 14 below the top and is 50 high, so it ends at 64; 70 leaves a gap of
  // 6.
  menu.VibrationButton = &Toggle(runtime, "VibrationButton", header, -70, false, menu);
}

// ---- tap to play --------------------------------------------------------------------------------

void BuildTapToPlay(Runtime& runtime, GameObject& canvas, MenuUI& menu, GameplayController& flow) {
  GameObject& overlay = UiFactory::Rect(runtime, "TapToPlay", canvas, UiRect::Stretch()).gameObject();
  // Covers the whole canvas, but being built first it gets only those touches that the pages,
  // header and tab bar leave alone.
  Button& tap = ClearButton(runtime, "TapToPlayButton", overlay, UiRect::Stretch());
  tap.SetTransition(SelectableTransition::None);
  // The race flow starts the level from the same control the menu hides on.
  tap.onClick.Add(&flow, &GameplayController::OnTapToPlayClicked);

  GameObject& hint =
      UiFactory::Rect(runtime, "Hint", overlay, At({0.5f, 0}, {0, TabBarHeight + 36}, {320, 130})).gameObject();
  auto& pulse = hint.AddComponent<PressToPlayAnimationBehaviour>();
  pulse._finalScale = 1.1f;
  pulse._duration = 0.55f;
  // Beside the words, low on the screen: above them it would sit on the car.
  GameObject& finger = UiFactory::Rect(runtime, "Finger", hint, At({0.5f, 0}, {152, -2}, {62, 62})).gameObject();
  // A dark backing keeps the white ring clear over the light road.
  MenuArt::Disc(runtime, "Backing", finger, UiRect::Stretch(), MenuArt::NavyDeep.WithAlpha(0.45f));
  MenuArt::Ring(runtime, "Ring", finger, UiRect::Stretch(), Color::White().WithAlpha(0.85f));
  MenuArt::Disc(runtime, "Tip", finger, At({0.5f, 0.5f}, {0, 0}, {26, 26}), Color::White());
  MenuArt::ShadowLabel(runtime, "TapToPlayText", hint, At({0.5f, 0}, {0, 4}, {320, 50}), "TAP TO PLAY", 30,
                       Color::White(), MenuArt::NavyDeep);

  menu.TapToPlayParent = &overlay;
  // Placed on the overlay rather than on the canvas, so it shares the overlay's active state.
  overlay.AddComponent<MenuMusic>();
  menu.TapToPlayButton = &tap;
}

// ---- pages --------------------------------------------------------------------------------------

RectTransform& Page(Runtime& runtime, const std::string& name, GameObject& strip, float slot) {
  RectTransform& page = UiFactory::Rect(runtime, name, strip, UiRect::Stretch());
  // Anchors outside 0 to 1 put a page a full strip width to the side: slot -1 spans -1 to 0, left
  // of the screen, slot 0 fills it, and slot 1 spans 1 to 2. Moving the strip therefore moves the
  // pages together, whatever the screen's width.
  page.SetAnchors(Vector2(slot, 0.0f), Vector2(slot + 1.0f, 1.0f));
  // Controls tucked against a page's edge must not peek onto its neighbour.
  page.gameObject().AddComponent<RectMask>();
  return page;
}

// Gives the page no background, because the car and the tap-to-play layer have to stay visible and
// reachable through it. A full-size graphic that takes touches would block the start of a race.
void BuildMainPage(Runtime& runtime, RectTransform& page, MenuUI& menu) {
  GameObject& root = page.gameObject();
  root.AddComponent<MainPageUI>();

  GameObject& logo = UiFactory::Rect(runtime, "Logo", root, At({0.5f, 1}, {0, -205}, {400, 130})).gameObject();
  MenuArt::ShadowLabel(runtime, "Orvane", logo, At({0.5f, 1}, {0, 0}, {400, 72}), "ORVANE", 62, MenuArt::Yellow,
                       MenuArt::NavyDeep, 5.0f);
  MenuArt::ShadowLabel(runtime, "Drive", logo, At({0.5f, 1}, {0, -64}, {400, 50}), "DRIVE", 40, Color::White(),
                       MenuArt::NavyDeep, 4.0f);

  Text& level = MenuArt::Label(runtime, "LevelText", root, At({0, 1}, {MenuUI::LevelShownX, -62}, {150, 34}), "LEVEL 1",
                               25, MenuArt::Ink, TextAnchor::MiddleLeft);
  menu.LevelText = &level;

  Button& garage = UiFactory::Button(runtime, "GarageButton", root,
                                     At({0, 1}, {MenuUI::GarageButtonShownX, -110}, {88, 80}), MenuArt::Orange);
  garage.gameObject().GetComponent<Image>()->SetSprite(MenuArt::Rounded("round_button", 16.0f));
  // Clips the shine, which is 130 high on a button of 80, starts 40 units left of it and is set to
  // end at 260, far past its width of 88. Without the mask it would sweep across the page.
  garage.gameObject().AddComponent<RectMask>();
  GameObject& shine = MenuArt::Block(runtime, "Shine", garage.gameObject(), At({0, 0.5f}, {-40, 0}, {16, 130}),
                                     Color::White().WithAlpha(0.35f), -20.0f)
                          .gameObject();
  auto& glow = shine.AddComponent<GlowButton>();
  glow._duration = 1.4f;
  glow._finalPosition = 260.0f;
  glow._delayBetweenLoops = 1.0f;
  MenuArt::CarIcon(runtime, "Icon", garage.gameObject(), At({0.5f, 1}, {3, -8}, {50, 40}), Color::White());
  MenuArt::Label(runtime, "Label", garage.gameObject(), At({0.5f, 0}, {3, 8}, {80, 22}), "GARAGE", 15, Color::White());
  menu.GarageButton = &garage;
  menu.GarageButtonTransform = &RectTransform::Of(garage.gameObject());

  // The settings and social controls open their dialogs through the popup manager.
  auto popupButton = [&](const std::string& name, float y, const std::string& label, Color color,
                         void (*show)(PopupController&)) {
    Button& button = UiFactory::Button(runtime, name, root, At({1, 1}, {-8, y}, {64, 58}), color);
    button.gameObject().GetComponent<Image>()->SetSprite(MenuArt::Rounded("round_button", 14.0f));
    MenuArt::Label(runtime, "Label", button.gameObject(), At({0.5f, 0}, {0, 5}, {62, 18}), label, 11, Color::White());
    // Captures only show, by value, because the handler outlives this function and a reference to
    // a local would dangle. Without a hub or a popup controller at the time of the click, the tap
    // does nothing.
    button.onClick.Add([show] {
      ControllerManager* hub = ControllerManager::Instance;
      if (hub != nullptr && hub->PopupController != nullptr) show(*hub->PopupController);
    });
    return &button.gameObject();
  };
  // The handler is a plain function pointer, so the lambda passed here must not capture anything.
  // At -128 the button starts 8 units below the vibration toggle, which ends at -120 (70 + 50).
  GameObject* settings = popupButton("SettingsButton", -128, "SETTINGS", MenuArt::NavyLight,
                                     [](PopupController& popups) { popups.ShowSettingsPopup(); });
  MenuArt::Ring(runtime, "Gear", *settings, At({0.5f, 1}, {0, -8}, {28, 28}), Color::White());
  MenuArt::Disc(runtime, "Hub", *settings, At({0.5f, 1}, {0, -17}, {10, 10}), Color::White());
  // The settings button is 58 high and ends at -186; -194 leaves a gap of 8.
  GameObject* social = popupButton("SocialButton", -194, "FRIENDS", MenuArt::Purple,
                                   [](PopupController& popups) { popups.ShowSocialPopup(); });
  MenuArt::Disc(runtime, "Head", *social, At({0.5f, 1}, {-8, -8}, {16, 16}), Color::White());
  MenuArt::Disc(runtime, "Head2", *social, At({0.5f, 1}, {9, -10}, {13, 13}), Color::White().WithAlpha(0.8f));
  MenuArt::Panel(runtime, "Body", *social, At({0.5f, 1}, {-3, -24}, {34, 12}), Color::White(), 6.0f);
}

void BuildStorePage(Runtime& runtime, RectTransform& page) {
  GameObject& root = page.gameObject();
  auto& store = root.AddComponent<StorePageUI>();
  // The background must take touches: without it, a tap on an empty part of the store would reach
  // the tap-to-play button behind the page.
  MenuArt::Block(runtime, "Background", root, UiRect::Stretch(), MenuArt::Navy).SetRaycastTarget(true);
  PageTitle(runtime, root, "STORE");

  // Balances.
  GameObject& bar =
      MenuArt::Panel(runtime, "TopBar", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -PageContentTop}, {-32, 70}},
                     MenuArt::NavyLight, 22.0f)
          .gameObject();
  auto& topBar = bar.AddComponent<TopBarUI>();
  Image& goldIcon = MenuArt::Coin(runtime, "GoldImage", bar, At({0, 0.5f}, {14, 0}, {46, 46}));
  topBar.GoldImage = &goldIcon.rectTransform();
  topBar.GoldText = &MenuArt::Label(runtime, "GoldText", bar, At({0, 0.5f}, {68, 0}, {170, 44}), "0", 30,
                                    Color::White(), TextAnchor::MiddleLeft);
  MenuArt::Star(runtime, "TrophyIcon", bar, At({1, 0.5f}, {-86, 0}, {42, 42}), MenuArt::Yellow);
  topBar.TrophyText = &MenuArt::Label(runtime, "TrophyText", bar, At({1, 0.5f}, {-14, 0}, {66, 44}), "0", 30,
                                      Color::White(), TextAnchor::MiddleRight);

  // The one offer this build can honour: gold for a rewarded video.
  store.TopBar = &topBar;
  // The card starts 224 units below the top (128 + 96), and the balance bar ends at 198 (128 +
  // 70), so 26 stay free between them. The width of -32 leaves 16 at each side.
  Image& card =
      MenuArt::Panel(runtime, "VideoGoldOffer", root,
                     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -(PageContentTop + 96)}, {-32, 400}}, MenuArt::NavyLight, 24.0f);
  GameObject& c = card.gameObject();
  MenuArt::Label(runtime, "Title", c, At({0.5f, 1}, {0, -16}, {360, 34}), "FREE GOLD", 26, MenuArt::Pale);
  MenuArt::Label(runtime, "Subtitle", c, At({0.5f, 1}, {0, -50}, {360, 26}), "WATCH A VIDEO TO GET", 16, MenuArt::Pale);
  GameObject& pile = UiFactory::Rect(runtime, "Pile", c, At({0.5f, 1}, {0, -84}, {160, 90})).gameObject();
  // k = 0, 1, 2 gives x = -26, 0, 26 and y = 6, 18, 6, so the middle coin sits higher. At 64 wide
  // the coins overlap, with the later ones on top.
  for (int k = 0; k < 3; ++k) {
    MenuArt::Coin(runtime, "Coin" + std::to_string(k), pile,
                  At({0.5f, 0}, {(k - 1) * 26.0f, 6.0f + (k % 2) * 12.0f}, {64, 64}));
  }
  store.AmountText =
      &MenuArt::Label(runtime, "Amount", c, At({0.5f, 1}, {0, -180}, {300, 44}), "+0", 38, MenuArt::Yellow);
  Button& watch =
      UiFactory::Button(runtime, "WatchVideoButton", c, At({0.5f, 1}, {0, -236}, {300, 74}), MenuArt::Green);
  if (auto* image = watch.gameObject().GetComponent<Image>()) {
    image->SetSprite(MenuArt::Rounded("round_panel", 37.0f));
    // Slicing keeps the corners in shape when the picture is stretched to 300 by 74; 37 is half
    // the height, so the ends come out fully round.
    image->SetType(ImageType::Sliced);
  }
  Image& mark =
      MenuArt::Disc(runtime, "VideoMark", watch.gameObject(), At({0, 0.5f}, {40, 0}, {38, 38}), Color::White());
  MenuArt::Block(runtime, "Play", mark.gameObject(), UiRect::Centered({2, 0}, {12, 16}), MenuArt::Green, 0.0f);
  MenuArt::Label(runtime, "Label", watch.gameObject(), Inset(72, 0, 14, 0), "WATCH VIDEO", 24, Color::White())
      .SetRaycastTarget(false);
  watch.onClick.Add(&store, &StorePageUI::OnWatchVideoClicked);
  store.WatchButton = &watch;
  store.LeftText = &MenuArt::Label(runtime, "LeftText", c, At({0.5f, 1}, {0, -322}, {380, 28}), "", 18, Color::White());
  store.StatusText =
      &MenuArt::Label(runtime, "StatusText", c, At({0.5f, 1}, {0, -352}, {380, 28}), "", 16, MenuArt::Pale);

  // The coin fly-in: coins appear mid-page and fly to the gold icon; the amount floats up.
  topBar.CollectStartPosition =
      &UiFactory::Rect(runtime, "CollectStartPosition", root, At({0.5f, 0.5f}, {0, 0}, {10, 10}));
  // Built after the bar and the card, so the flying coins are drawn over both, and stretched so
  // that they can travel anywhere on the page.
  GameObject& coins = UiFactory::Rect(runtime, "Coins", root, UiRect::Stretch()).gameObject();
  topBar.CoinParent = &coins;
  GameObject& amount = UiFactory::Rect(runtime, "CollectAmount", bar, At({0, 0.5f}, {60, 0}, {160, 40})).gameObject();
  // Two nested rects: the outer one fixes the place in the bar, and the inner one, which TopBarUI
  // gets, can be moved from a zero offset and switched on and off. It starts switched off, so no
  // "+0" shows before a collect.
  GameObject& amountAnchor = UiFactory::Rect(runtime, "Anchor", amount, UiRect::Stretch()).gameObject();
  topBar.CollectAmountParent = &amountAnchor;
  topBar.CollectAmountText =
      &MenuArt::Label(runtime, "CollectAmountText", amountAnchor, UiRect::Stretch(), "+0", 28, MenuArt::Yellow);
  amountAnchor.SetActive(false);
  // A recipe for building a coin object, run later than this function; it captures nothing, so it
  // does not depend on any local here.
  topBar.CollectItem = Template{"MenuCoin", [](GameObject& coin) {
                                  RectTransform& rect = RectTransform::Of(coin);
                                  rect.SetSizeDelta(Vector2(40.0f, 40.0f));
                                  auto& image = coin.AddComponent<Image>();
                                  image.SetSprite(Sprite{"icon_gold_coin"});
                                  // A coin in flight must not catch taps meant for the controls
                                  // beneath it.
                                  image.SetRaycastTarget(false);
                                }};
}

GaragePageUI& BuildGaragePage(Runtime& runtime, RectTransform& page, const std::vector<CarTemplate>& cars) {
  GameObject& root = page.gameObject();
  // Takes touches for the same reason as the store's background: taps beside the cards must not
  // start a race.
  MenuArt::Block(runtime, "Background", root, UiRect::Stretch(), MenuArt::Navy).SetRaycastTarget(true);
  PageTitle(runtime, root, "GARAGE");
  MenuArt::Label(runtime, "Hint", root, At({0.5f, 1}, {0, -62}, {300, 26}), "Pick a car or buy one with gold", 16,
                 MenuArt::Pale, TextAnchor::MiddleCenter, false);
  // The bottom inset is 154 (148 + 6), which keeps the list above the tab bar. The top inset is
  // 126 (128 - 2), clear of the hint, which ends at 88.
  GameObject& list =
      UiFactory::Rect(runtime, "List", root, Inset(8, TabBarHeight + 6, 8, PageContentTop - 2)).gameObject();
  return BuildGarageList(runtime, list, cars);
}

// ---- tab bar --------------------------------------------------------------------------------------

Image& Tab(Runtime& runtime, const std::string& name, GameObject& bar, int slot, const std::string& label,
           MainMenuUI& pages, void (MainMenuUI::*handler)()) {
  const float third = 1.0f / 3.0f;
  // Raised by 32 and shortened by 64, the tab covers 64 to 148 of the bar's height, the part above
  // the advert.
  Button& tab =
      ClearButton(runtime, name, bar, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, BannerReserve * 0.5f}, {0, -BannerReserve}});
  // Replaces only the horizontal span: slot 2 runs from 2/3 to 1. The width given above is 0, so
  // the tab is exactly a third of the bar.
  RectTransform::Of(tab.gameObject()).SetAnchors(Vector2(third * slot, 0.0f), Vector2(third * (slot + 1), 1.0f));
  tab.SetTransition(SelectableTransition::None);
  tab.onClick.Add(&pages, handler);
  // A clear holder for the picture drawn into it by the caller. It is returned so that MainMenuUI
  // can handle an icon made of several shapes as one piece.
  Image& icon = UiFactory::Image(runtime, "Icon", tab.gameObject(), At({0.5f, 0.5f}, {0, 7}, {44, 40}), Color::Clear());
  icon.SetRaycastTarget(false);
  MenuArt::Label(runtime, "Label", tab.gameObject(), At({0.5f, 0}, {0, 8}, {140, 20}), label, 14, Color::White());
  return icon;
}

void BuildTabBar(Runtime& runtime, GameObject& canvas, MainMenuUI& pages) {
  Image& bar = UiFactory::Image(runtime, "TabBar", canvas, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, TabBarHeight}},
                                MenuArt::NavyDeep);
  GameObject& b = bar.gameObject();
  MenuArt::Block(runtime, "Edge", b, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3}}, MenuArt::NavyLight);
  // The highlight spans a whole tab (the strip moves it from one end of the bar to the other);
  // its picture sits inside with a margin.
  Image& select = UiFactory::Image(
      runtime, "SelectImage", b,
      {{1.0f / 3.0f, 0}, {2.0f / 3.0f, 1}, {0.5f, 0.5f}, {0, BannerReserve * 0.5f}, {0, -BannerReserve}},
      Color::Clear());
  // The highlight is only a marker, so touches pass through it.
  select.SetRaycastTarget(false);
  MenuArt::Panel(runtime, "Picture", select.gameObject(), Inset(10, 5, 10, 3), MenuArt::Purple, 18.0f);
  // Starts on the middle third, under HOME, to match the main page, which sits in slot 0 and is
  // the one on screen at first.
  pages.SelectImage = &select.rectTransform();

  // The tabs come after the highlight so that their icons and labels are drawn over it. Their
  // slots 0, 1 and 2 follow the page slots -1, 0 and 1 from left to right; a new order must change
  // both.
  Image& store = Tab(runtime, "StoreTab", b, 0, "STORE", pages, &MainMenuUI::OnStoreButtonClicked);
  MenuArt::CoinStackIcon(runtime, "Picture", store.gameObject(), UiRect::Stretch());
  Image& home = Tab(runtime, "HomeTab", b, 1, "HOME", pages, &MainMenuUI::OnMainPageButtonClicked);
  MenuArt::HouseIcon(runtime, "Picture", home.gameObject(), At({0.5f, 0.5f}, {0, 0}, {40, 40}), Color::White());
  Image& garage = Tab(runtime, "GarageTab", b, 2, "GARAGE", pages, &MainMenuUI::OnGarageButtonClicked);
  MenuArt::CarIcon(runtime, "Picture", garage.gameObject(), UiRect::Stretch(), Color::White());
  pages.StoreIcon = &store;
  pages.HomeIcon = &home;
  pages.GarageIcon = &garage;
}

// ---- garage overlay -----------------------------------------------------------------------------

void BuildGarageOverlay(Runtime& runtime, GameObject& canvas, MenuUI& menu, const std::vector<CarTemplate>& cars) {
  GameObject& overlay = UiFactory::Rect(runtime, "GaragePageCanvas", canvas, UiRect::Stretch()).gameObject();
  auto& overlayCanvas = overlay.AddComponent<Canvas>();
  // A nested canvas follows its parent's order unless it overrides the sorting, so without this
  // line the order set next would have no effect.
  overlayCanvas.SetOverrideSorting(true);
  overlayCanvas.SetSortingOrder(GarageOverlaySortingOrder);
  auto& group = overlay.AddComponent<CanvasGroup>();
  // The overlay starts out closed in three ways: transparent, not interactive and, at the end of
  // this function, with its canvas disabled. Opening it means undoing all three.
  group.SetAlpha(0.0f);
  group.SetInteractable(false);

  // The backdrop takes every touch that misses the panel.
  UiFactory::Image(runtime, "Backdrop", overlay, UiRect::Stretch(), Color::Black().WithAlpha(0.6f));
  // The bottom inset of 74 keeps the panel 10 units above the banner advert.
  Image& panel = MenuArt::Panel(runtime, "Panel", overlay, Inset(12, BannerReserve + 10, 12, 60), MenuArt::Navy, 26.0f);
  panel.SetRaycastTarget(true);
  GameObject& p = panel.gameObject();
  MenuArt::ShadowLabel(runtime, "Title", p, At({0.5f, 1}, {0, -14}, {260, 44}), "GARAGE", 34, Color::White(),
                       MenuArt::NavyDeep);
  Button& close =
      UiFactory::Button(runtime, "CloseButton", p, At({1, 1}, {-10, -10}, {52, 52}), MenuArt::Red, "circle");
  MenuArt::Label(runtime, "Cross", close.gameObject(), UiRect::Stretch(), "\u2715", 28, Color::White());
  // The title ends 58 below the panel's top (14 + 44) and the close button at 62 (10 + 52), so an
  // inset of 74 leaves the list 12 units clear of both.
  GameObject& list = UiFactory::Rect(runtime, "List", p, Inset(4, 10, 4, 74)).gameObject();

  menu.GaragePageCanvas = &overlayCanvas;
  menu.GaragePageCanvasGroup = &group;
  menu.GarageCloseButton = &close;
  // This is the overlay's list; the one on the garage page is stored in PageGarageUI. A change to
  // the state of a car has to reach both.
  menu.GaragePageUI = &BuildGarageList(runtime, list, cars);
  // Disables only the canvas. The objects stay active, so their components can start up while
  // nothing is drawn.
  overlayCanvas.SetEnabled(false);
}

void BuildLevelField(Runtime& runtime, GameObject& canvas, MenuUI& menu) {
  // The tab bar is 148 high, so the box sits 12 units above it, at 160.
  Image& box = MenuArt::Panel(runtime, "LevelChangeContainer", canvas, At({0, 0}, {12, TabBarHeight + 12}, {170, 44}),
                              MenuArt::NavyDeep.WithAlpha(0.85f), 12.0f);
  GameObject& b = box.gameObject();
  MenuArt::Label(runtime, "Caption", b, At({0, 0.5f}, {8, 0}, {60, 30}), "GO TO", 14, MenuArt::Pale,
                 TextAnchor::MiddleLeft);
  Image& fieldImage = UiFactory::Image(runtime, "InputField", b, At({1, 0.5f}, {-6, 0}, {96, 32}), Color::White());
  fieldImage.SetSprite(MenuArt::Rounded("round_field", 8.0f));
  auto& field = fieldImage.gameObject().AddComponent<InputField>();
  field.SetContentType(InputContentType::IntegerNumber);
  // Four characters keep the level at 9999 or less. The text can still be empty, so whoever reads
  // it has to allow for that.
  field.SetCharacterLimit(4);
  Text& text = MenuArt::Label(runtime, "Text", fieldImage.gameObject(), Inset(8, 0, 8, 0), "", 18, MenuArt::Ink);
  Text& placeholder = MenuArt::Label(runtime, "Placeholder", fieldImage.gameObject(), Inset(8, 0, 8, 0), "level", 16,
                                     Color::Rgb(140, 146, 170), TextAnchor::MiddleCenter, false);
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholder);
  menu.InputField = &field;
  menu.LevelChangeContainer = &b;
}

}  // namespace

// Returns the MenuUI that lives on the new canvas, so the reference is good only while that canvas
// exists. The caller stores it in the flow, and the flow is already linked to the tap button from
// here.
MenuUI& MainMenuBuilder::Build(Runtime& runtime, GameplayController& flow, const MainMenuOptions& options) {
  // Read once and used for both garage lists, so they show the same cars in the same order.
  const std::vector<CarTemplate> cars = GarageCars();

  GameObject& canvas = UiFactory::Canvas(runtime, "MenuCanvas", nullptr, MenuSortingOrder,
                                         Vector2(ReferenceWidth, ReferenceHeight), 0.0f);
  // Both components are added before any widget, because the helpers write into their fields.
  auto& menu = canvas.AddComponent<MenuUI>();
  auto& pages = canvas.AddComponent<MainMenuUI>();
  menu.MenuUICanvas = canvas.GetComponent<Canvas>();
  menu.MainMenu = &pages;
  pages.MenuCanvasRect = &RectTransform::Of(canvas);

  // Drawn first: the main page is see-through, the other pages cover the hint as they slide in.
  BuildTapToPlay(runtime, canvas, menu, flow);

  // The pages beside the shown one stay out of sight in a window wider than the portrait column.
  canvas.AddComponent<RectMask>();
  // One parent for the three pages; MainMenuUI gets it as DragArea and can shift them together.
  RectTransform& strip = UiFactory::Rect(runtime, "DragArea", canvas, UiRect::Stretch());
  pages.DragArea = &strip;
  RectTransform& store = Page(runtime, "StorePage", strip.gameObject(), -1.0f);
  RectTransform& main = Page(runtime, "MainPage", strip.gameObject(), 0.0f);
  RectTransform& garage = Page(runtime, "GaragePage", strip.gameObject(), 1.0f);
  pages.StorePage = &store;
  pages.MainPage = &main;
  pages.GaragePage = &garage;
  BuildStorePage(runtime, store);
  BuildMainPage(runtime, main, menu);
  menu.PageGarageUI = &BuildGaragePage(runtime, garage, cars);

  // The header and tab bar are children of the canvas, not of the strip, so they stay in place
  // while the pages slide, and being built later they are drawn over them.
  BuildHeader(runtime, canvas, menu);
  BuildTabBar(runtime, canvas, pages);
  // Without this option the menu's InputField and LevelChangeContainer are not assigned, so MenuUI
  // has to work without them.
  if (options.developerLevelField) BuildLevelField(runtime, canvas, menu);
  BuildGarageOverlay(runtime, canvas, menu, cars);
  return menu;
}

}  // namespace orvane
