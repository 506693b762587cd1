/*
 * Describes the game's dialogs as templates, each a name with a function that fills an empty
 * object, and hands them to the popup controller along with their canvas and dark backdrop. A
 * builder usually starts with Root, which makes the object a full-screen dialog, then adds a panel
 * and its controls, wiring clicks to the dialog component and storing pointers to the parts that
 * component changes later. The component and the controls it serves live in one object tree, so
 * those raw pointers share a lifetime. Creation order matters twice: later siblings draw over
 * earlier ones, and some steps look up components that Root or ActionButton added before.
 */
#include "scenes/PopupTemplates.h"

#include <array>
#include <string>

#include "garage/CarInfoPopup.h"
#include "garage/GarageListBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CarTemplates.h"
#include "scenes/UiFactory.h"
#include "ui/menus/MenuArt.h"
#include "ui/popups/DevPagePopup.h"
#include "ui/popups/FacebookAlertPopup.h"
#include "ui/popups/FindOpponentPopup.h"
#include "ui/popups/FriendListItem.h"
#include "ui/popups/GDPRPopup.h"
#include "ui/popups/LeaderboardPopup.h"
#include "ui/popups/NoConnectionPopup.h"
#include "ui/popups/NoGoldWarningPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RankInfoPopup.h"
#include "ui/popups/RateUsPopup.h"
#include "ui/popups/RateUsStarBehaviour.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/SocialPopup.h"
#include "ui/popups/SuggestionPopup.h"

namespace orvane {

using namespace platform;

namespace {

// Many inner widths are derived from this one, such as PanelWidth - 60 = 330 for the settings
// rows. Others are plain numbers, among them the 320 wide star row and the 176 wide stat bars, and
// must be adjusted by hand if the panel becomes narrower.
constexpr float PanelWidth = 390.0f;
// Longest accepted address and support message.
constexpr int EmailLimit = 254;
constexpr int SuggestionLimit = 2000;

// One point serves as both anchor and pivot, so offsets are measured from the matching edge of the
// control itself. With {1, 1} and {-10, -10} the control's top right corner lies 10 units in from
// the parent's corner; with {0.5, 0} and {0, 24} its bottom edge lies 24 above the parent's.
UiRect At(Vector2 anchor, Vector2 position, Vector2 size) { return UiRect::Anchored(anchor, anchor, position, size); }
// Centred horizontally and hung from the top edge. As y grows upwards, offsets are negative:
// Top(-80, {330, 54}) covers the band from 80 to 134 below the top.
UiRect Top(float y, Vector2 size) { return At({0.5f, 1.0f}, {0.0f, y}, size); }

// The dialog's root (full screen, taking every touch that misses the panel) and its panel.
template <class T>
T& Root(GameObject& root) {
  // Anchors at opposite corners with a zero size delta make the root follow its parent's size,
  // whatever the screen's shape.
  RectTransform& rect = RectTransform::Of(root);
  rect.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  rect.SetSizeDelta(Vector2(0, 0));
  // Added here for every dialog because several builders fetch it right after this call and hand
  // it to their component as Group.
  root.AddComponent<CanvasGroup>();
  // Fully transparent but still an image, so it can receive touches. The rating prompt later
  // recolours this same component to get its shade, so it has to exist before the builder goes on.
  auto& blocker = root.AddComponent<Image>();
  blocker.SetColor(Color::Clear());
  return root.AddComponent<T>();
}

// Returns the panel's object, which the callers use as the parent for their controls, so offsets
// inside a dialog count from the panel's edges and not from the screen's. The title box is 390 -
// 90 = 300 wide, leaving 45 units on each side. An empty title is allowed: the car dialog passes
// one and adds a text of its own that it can rewrite.
GameObject& Panel(Runtime& runtime, GameObject& root, float height, const std::string& title) {
  Image& panel =
      MenuArt::Panel(runtime, "Panel", root, UiRect::Centered({0, 0}, {PanelWidth, height}), MenuArt::Navy, 26.0f);
  // The panel has to take touches itself; otherwise a tap between two controls would fall through
  // to the root behind it.
  panel.SetRaycastTarget(true);
  MenuArt::ShadowLabel(runtime, "Title", panel.gameObject(), Top(-22, {PanelWidth - 90, 40}), title, 28, Color::White(),
                       MenuArt::NavyDeep);
  return panel.gameObject();
}

// The caption is a child object named Label that fills the button. Passing an empty label still
// creates it, which the settings dialog relies on to find the text it later changes.
Button& ActionButton(Runtime& runtime, const std::string& name, GameObject& parent, const UiRect& rect, Color color,
                     const std::string& label, int fontSize = 20) {
  Button& button = UiFactory::Button(runtime, name, parent, rect, color);
  // Replaces the look of the image that the factory put on the button's own object. The car dialog
  // fetches that same image again to be able to swap its sprite.
  button.gameObject().GetComponent<Image>()->SetSprite(MenuArt::Rounded("round_button", 16.0f));
  MenuArt::Label(runtime, "Label", button.gameObject(), UiRect::Stretch(), label, fontSize, Color::White());
  return button;
}

// Works for any dialog type that has an OnCloseButtonClicked method, found at compile time. Call
// it after the panel's other controls so that the cross stays on top of them, but before Spinner,
// whose shade is meant to cover it.
template <class T>
Button& CloseButton(Runtime& runtime, GameObject& panel, T& popup) {
  Button& close =
      UiFactory::Button(runtime, "CloseButton", panel, At({1, 1}, {-10, -10}, {46, 46}), MenuArt::Red, "circle");
  MenuArt::Label(runtime, "Cross", close.gameObject(), UiRect::Stretch(), "\u2715", 24, Color::White());
  close.onClick.Add(&popup, &T::OnCloseButtonClicked);
  return close;
}

// Wrapping is on, so the text breaks within the box of 390 - 48 = 342 units. The height does not
// grow with the text: a longer message needs a taller box and the controls below it moved down.
Text& Message(Runtime& runtime, GameObject& panel, float y, float height, const std::string& text, int size = 17) {
  Text& label = UiFactory::Text(runtime, "Message", panel, Top(y, {PanelWidth - 48, height}), text, size, MenuArt::Pale,
                                TextAnchor::MiddleCenter);
  label.SetWrap(true);
  return label;
}

// A busy marker over a panel while a request runs.
GameObject& Spinner(Runtime& runtime, const std::string& name, GameObject& panel) {
  // The shade fills the panel and takes touches, so while it shows, the controls beneath cannot be
  // pressed. That holds only for controls created earlier, which is why the builders add the
  // spinner as their last step.
  Image& shade = MenuArt::Panel(runtime, name, panel, UiRect::Stretch(), MenuArt::NavyDeep.WithAlpha(0.7f), 26.0f);
  shade.SetRaycastTarget(true);
  MenuArt::Ring(runtime, "Ring", shade.gameObject(), UiRect::Centered({0, 10}, {70, 70}), MenuArt::Yellow);
  MenuArt::Label(runtime, "Label", shade.gameObject(), UiRect::Centered({0, -50}, {200, 30}), "PLEASE WAIT", 18,
                 Color::White());
  // Starts hidden; the dialog component gets the returned object and switches it on and off around
  // its requests.
  shade.gameObject().SetActive(false);
  return shade.gameObject();
}

// Builds the white box, the typed text and the hint, then joins them on one InputField. The flag
// multiLine decides three things together: the line type, whether the typed text wraps, and
// whether it starts at the upper left or is centred vertically. They should change together, or
// the text would run out of its box.
InputField& Field(Runtime& runtime, const std::string& name, GameObject& panel, const UiRect& rect,
                  const std::string& hint, bool multiLine) {
  Image& box = UiFactory::Image(runtime, name, panel, rect, Color::White());
  box.SetSprite(MenuArt::Rounded("round_field", 10.0f));
  auto& field = box.gameObject().AddComponent<InputField>();
  const TextAnchor anchor = multiLine ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft;
  // Stretched over the box with a size delta of {-20, -12}, which leaves 10 units free at the left
  // and right and 6 above and below. A box of 340 by 46 so gives a text area of 320 by 34.
  Text& text = UiFactory::Text(runtime, "Text", box.gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -12}},
                               "", 17, MenuArt::Ink, anchor);
  text.SetWrap(multiLine);
  // Uses the same rectangle and alignment as the typed text, so the hint sits exactly where the
  // first typed character will appear.
  Text& placeholder =
      UiFactory::Text(runtime, "Placeholder", box.gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -12}},
                      hint, 16, Color::Rgb(140, 146, 170), anchor);
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholder);
  field.SetLineType(multiLine ? InputLineType::MultiLine : InputLineType::SingleLine);
  return field;
}

// ---- the small dialogs ------------------------------------------------------------------------

Template NoConnection() {
  return {"NoConnectionPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<NoConnectionPopup>(root);
            GameObject& panel = Panel(runtime, root, 270, "CONNECTION");
            // Kept as a pointer because the dialog may show another header; the text given here is
            // just the starting one.
            popup.HeaderText = &MenuArt::Label(runtime, "HeaderText", panel, Top(-74, {PanelWidth - 40, 32}),
                                               NoConnectionPopup::NoInternetHeader, 21, MenuArt::Yellow);
            Message(runtime, panel, -108, 60, "The game could not reach its server. Please try again in a moment.");
            // OK and the cross run the same handler, so both simply close the dialog.
            ActionButton(runtime, "OkButton", panel, At({0.5f, 0}, {0, 24}, {180, 54}), MenuArt::Green, "OK")
                .onClick.Add(&popup, &NoConnectionPopup::OnCloseButtonClicked);
            CloseButton(runtime, panel, popup);
          }};
}

Template NoGold() {
  return {"NoGoldWarningPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<NoGoldWarningPopup>(root);
            GameObject& panel = Panel(runtime, root, 300, "NOT ENOUGH GOLD");
            MenuArt::Coin(runtime, "Coin", panel, Top(-74, {64, 64}));
            Message(runtime, panel, -146, 50, "You need more gold for this car. Get some in the store!");
            // The handler differs from the cross's: this button is the way to the store, while the
            // cross just dismisses the warning.
            ActionButton(runtime, "StoreButton", panel, At({0.5f, 0}, {0, 24}, {200, 54}), MenuArt::Orange, "STORE")
                .onClick.Add(&popup, &NoGoldWarningPopup::OnStoreButtonClicked);
            CloseButton(runtime, panel, popup);
          }};
}

Template Settings() {
  return {"SettingsPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<SettingsPopup>(root);
            popup.Group = root.GetComponent<CanvasGroup>();
            GameObject& panel = Panel(runtime, root, 470, "SETTINGS");
            // Rows are 330 by 54 and start 64 units apart, at -80, -144, -208, -272 and -336,
            // which leaves a gap of 10 between neighbours. A new row has to keep this step, and
            // the panel's height of 470 has to grow with it.
            const Vector2 size{PanelWidth - 60, 54};
            // The caption starts empty because it depends on the sound state; the dialog writes it
            // through MuteText.
            Button& audio = ActionButton(runtime, "AudioButton", panel, Top(-80, size), MenuArt::NavyLight, "");
            popup.MuteImage = &UiFactory::Image(runtime, "MuteImage", audio.gameObject(),
                                                At({0, 0.5f}, {16, 0}, {30, 30}), MenuArt::Yellow);
            // The icon lies on top of the button, so it must let touches through for a tap on it
            // to count as a tap on the button.
            popup.MuteImage->SetRaycastTarget(false);
            popup.MuteSprite = Sprite{"sound_off_ring"};
            popup.UnMuteSprite = Sprite{"sound_on_disc"};
            // Finds the Label child that ActionButton created. The lookup counts on that being the
            // first text under the button, so another text added there could be picked up instead.
            popup.MuteText = audio.gameObject().GetComponentInChildren<Text>();
            audio.onClick.Add(&popup, &SettingsPopup::OnAudioClicked);
            ActionButton(runtime, "SupportButton", panel, Top(-144, size), MenuArt::Purple, "SUPPORT")
                .onClick.Add(&popup, &SettingsPopup::OnSupportClicked);
            ActionButton(runtime, "RateUsButton", panel, Top(-208, size), MenuArt::Orange, "RATE US")
                .onClick.Add(&popup, &SettingsPopup::OnRateUsClicked);
            // Connect and disconnect occupy the same row at -272, and both are active after the
            // build. The dialog gets both objects to show the one that fits the login state; with
            // both left on, the disconnect button would cover the other, being created later.
            Button& connect = ActionButton(runtime, "FbConnectButton", panel, Top(-272, size), Color::Rgb(59, 89, 152),
                                           "CONNECT FACEBOOK");
            connect.onClick.Add(&popup, &SettingsPopup::OnFacebookConnectButtonClicked);
            Button& disconnect = ActionButton(runtime, "FbDisconnectButton", panel, Top(-272, size),
                                              Color::Rgb(96, 106, 150), "DISCONNECT FACEBOOK");
            disconnect.onClick.Add(&popup, &SettingsPopup::OnFacebookDisconnectClicked);
            popup.FbConnectButton = &connect.gameObject();
            popup.FbDisconnectButton = &disconnect.gameObject();
            ActionButton(runtime, "PrivacyButton", panel, Top(-336, size), MenuArt::NavyLight, "PRIVACY")
                .onClick.Add(&popup, &SettingsPopup::OnPrivacyClicked);
            // Hidden whenever the dialog opens; it shares the privacy control's row.
            Button& dev = ActionButton(runtime, "DevButton", panel, Top(-336, size), MenuArt::NavyDeep, "DEVELOPER");
            dev.onClick.Add(&popup, &SettingsPopup::OnDevPanelButtonClicked);
            popup.DevButton = &dev.gameObject();
            MenuArt::Label(runtime, "Version", panel, At({0.5f, 0}, {0, 18}, {200, 24}), "ORVANE DRIVE", 13,
                           MenuArt::Pale, TextAnchor::MiddleCenter, false);
            CloseButton(runtime, panel, popup);
            // Last of all, so that its shade lies over every row and the close button too.
            popup.Loader = &Spinner(runtime, "Loader", panel);
          }};
}

Template Suggestion() {
  return {"SuggestionPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<SuggestionPopup>(root);
            GameObject& panel = Panel(runtime, root, 470, "SUPPORT");
            Message(runtime, panel, -62, 40, "Tell us what you think, or what went wrong.", 14);
            // The email box covers 112 to 158 below the panel's top and the message box 170 to
            // 360. The send button's upper edge is at 470 - 24 - 54 = 392, so the three do not
            // touch.
            InputField& email =
                Field(runtime, "EmailInputField", panel, Top(-112, {PanelWidth - 50, 46}), "your e-mail", false);
            // No typing filter: it could turn what the player typed into another address; the
            // check below tells them instead.
            email.SetContentType(InputContentType::Standard);
            email.SetCharacterLimit(EmailLimit);
            InputField& text =
                Field(runtime, "SuggestionInputField", panel, Top(-170, {PanelWidth - 50, 190}), "your message", true);
            text.SetCharacterLimit(SuggestionLimit);
            popup.EmailInputField = &email;
            popup.SuggestionInputField = &text;
            // The dialog keeps the button itself, besides receiving its clicks, so that it can
            // change the button's state.
            popup.SendButton =
                &ActionButton(runtime, "SendButton", panel, At({0.5f, 0}, {0, 24}, {200, 54}), MenuArt::Green, "SEND");
            popup.SendButton->onClick.Add(&popup, &SuggestionPopup::OnSendButtonClicked);
            CloseButton(runtime, panel, popup);
          }};
}

Template Gdpr() {
  return {"GDPRPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<GDPRPopup>(root);
            GameObject& panel = Panel(runtime, root, 400, "PRIVACY");
            Message(runtime, panel, -66, 110,
                    "We keep your progress on this device and send race results to our server to run the game. "
                    "Read how we handle your data:",
                    16);
            // The message above ends at 66 + 110 = 176, the first link button covers 190 to 238
            // and the second 246 to 294. Longer wording in the message would need all of these
            // moved.
            const Vector2 size{PanelWidth - 80, 48};
            ActionButton(runtime, "TermsButton", panel, Top(-190, size), MenuArt::NavyLight, "TERMS OF SERVICE", 17)
                .onClick.Add(&popup, &GDPRPopup::OnTermsOfServiceclicked);
            ActionButton(runtime, "PrivacyPolicyButton", panel, Top(-246, size), MenuArt::NavyLight, "PRIVACY POLICY",
                         17)
                .onClick.Add(&popup, &GDPRPopup::OnPrivacyPolicyClicked);
            ActionButton(runtime, "AcceptButton", panel, At({0.5f, 0}, {0, 24}, {200, 54}), MenuArt::Green, "ACCEPT")
                .onClick.Add(&popup, &GDPRPopup::OnCloseButtonClicked);
            CloseButton(runtime, panel, popup);
          }};
}

// ---- the rating prompt ------------------------------------------------------------------------

Template RateUs() {
  return {"RateUsPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<RateUsPopup>(root);
            // The prompt comes without the backdrop; it brings its own shade.
            root.GetComponent<Image>()->SetColor(Color::Black().WithAlpha(0.45f));
            // Built without the Panel helper because that one adds a fixed title, while this
            // prompt's heading belongs to the rating half and has to vanish with it.
            Image& panelImage = MenuArt::Panel(runtime, "Panel", root, UiRect::Centered({0, 0}, {PanelWidth, 360}),
                                               MenuArt::Navy, 26.0f);
            panelImage.SetRaycastTarget(true);
            GameObject& panel = panelImage.gameObject();

            // The prompt has two faces filling the same panel, the rating controls and the thanks.
            // Each has its own parent object, so switching between them takes just two SetActive
            // calls.
            GameObject& rating = UiFactory::Rect(runtime, "RatingPanel", panel, UiRect::Stretch()).gameObject();
            popup._rateUsParentObject = &rating;
            popup._loveTheGameText = &MenuArt::ShadowLabel(runtime, "LoveTheGameText", rating, Top(-26, {320, 40}),
                                                           "LOVE THE GAME?", 30, MenuArt::Yellow, MenuArt::NavyDeep);
            popup._tapAStarToRateText =
                &MenuArt::Label(runtime, "TapAStarToRateText", rating, Top(-76, {320, 30}), "Tap a star to rate it", 18,
                                MenuArt::Pale, TextAnchor::MiddleCenter, false);
            GameObject& row = UiFactory::Rect(runtime, "Stars", rating, Top(-120, {320, 64})).gameObject();
            // Star i sits at x = 64 * i and is 60 wide, so the five start at 0, 64, 128, 192 and
            // 256 and the last ends at 316 within the 320 wide row. A sixth star would not fit.
            for (int i = 0; i < 5; ++i) {
              const std::string name = "Star" + std::to_string(i + 1);
              // The button is transparent and serves as the touch area; the two star pictures
              // inside it are what the player sees.
              Button& button = UiFactory::Button(
                  runtime, name, row, At({0, 0.5f}, {static_cast<float>(i) * 64.0f, 0}, {60, 60}), Color::Clear());
              RectTransform::Of(button.gameObject()).SetPivot(Vector2(0, 0.5f));
              MenuArt::Star(runtime, "Unlit", button.gameObject(), UiRect::Stretch(), MenuArt::NavyLight);
              // Created after the unlit picture and over the same area, so showing it hides the
              // grey one and no sprite has to be swapped. It is switched off below, so the prompt
              // opens with no star lit.
              Image& lit = MenuArt::Star(runtime, "Lit", button.gameObject(), UiRect::Stretch(), MenuArt::Yellow);
              auto& star = button.gameObject().AddComponent<RateUsStarBehaviour>();
              star.LitStar = &lit.gameObject();
              // Ids run from 1 to 5 while the list counts from 0: the star at index 2 has id 3.
              // The stars are appended in id order, and that relation has to stay.
              star.StarId = i + 1;
              star.starValue = 1;
              lit.gameObject().SetActive(false);
              // The tap goes to the star's own component, not to the dialog, so each star can
              // report its own id.
              button.onClick.Add(&star, &RateUsStarBehaviour::OnStarClicked);
              popup._rateUsStars.push_back(&star);
            }
            popup._rateUsButton =
                &ActionButton(runtime, "RateButton", rating, At({0.5f, 0}, {0, 86}, {200, 54}), MenuArt::Green, "RATE");
            popup._rateUsButton->onClick.Add(&popup, &RateUsPopup::OnRateButtonClicked);
            Button& noThanks =
                UiFactory::Button(runtime, "NoThanksButton", rating, At({0.5f, 0}, {0, 22}, {200, 44}), Color::Clear());
            popup._noThanksText = &MenuArt::Label(runtime, "Label", noThanks.gameObject(), UiRect::Stretch(),
                                                  "NO THANKS", 17, Color::White(), TextAnchor::MiddleCenter, false);
            noThanks.onClick.Add(&popup, &RateUsPopup::OnNoThanksButtonClicked);
            popup._noThanksButton = &noThanks;

            GameObject& thanks = UiFactory::Rect(runtime, "ThanksPanel", panel, UiRect::Stretch()).gameObject();
            popup._thanksText = &MenuArt::Label(runtime, "ThanksText", thanks, UiRect::Centered({0, 0}, {320, 60}),
                                                "THANK YOU!", 30, Color::White());
            // Hidden at first, as it would otherwise show over the stars it shares the panel with.
            thanks.SetActive(false);
            popup._rateUsThanksObject = &thanks;
            popup._duration = 0.4f;
          }};
}

// ---- car details ------------------------------------------------------------------------------

Template CarInfo() {
  return {
      "CarInfoPopup", [](GameObject& root) {
        Runtime& runtime = root.runtime();
        auto& popup = Root<CarInfoPopup>(root);
        popup.Group = root.GetComponent<CanvasGroup>();
        GameObject& panel = Panel(runtime, root, 540, "");
        // Filled by the dialog for each car. The helper's own title is left empty above, since no
        // pointer to it is returned.
        popup.TitleText =
            &MenuArt::Label(runtime, "TitleText", panel, Top(-22, {PanelWidth - 90, 40}), "", 27, Color::White());
        Image& stage =
            MenuArt::Panel(runtime, "CarImage", panel, Top(-74, {PanelWidth - 60, 150}), MenuArt::Pale, 16.0f);
        popup.CarImage = &stage;
        // The lambda captures nothing, so it stays valid long after this builder has returned. An
        // id without a design leaves the frame untouched. The picture size repeats the stage's 330
        // by 150 from above, and the two must be kept equal.
        popup.DrawCarPicture = [](GameObject& frame, int carId) {
          if (const CarDesign* design = CarTemplates::Design(carId)) {
            GarageListBuilder::BuildCarPicture(frame.runtime(), frame, *design, {PanelWidth - 60, 150});
          }
        };
        const float barWidth = 176.0f;
        // The dialog turns a stat into a bar width, and this is the width of a full bar. It shares
        // barWidth with the track below, so a full bar ends exactly at the track's end.
        popup._progressMaxWidth = barWidth;
        popup._progressHeight = 18.0f;
        // The position in this list is also the index into UpgradeProgressImages and
        // UpgradeLevelTexts. Reordering the names alone would put captions beside the wrong
        // values, and both arrays need room for as many entries as there are names.
        const std::array<const char*, 4> names{"SPEED", "ACCELERATION", "BOOST FORCE", "BOOST STORAGE"};
        for (std::size_t i = 0; i < names.size(); ++i) {
          // Rows start at -244, -290, -336 and -382 and are 40 high, so the last one ends at 422.
          // The buttons' upper edge is at 540 - 24 - 58 = 458, which leaves 36 units free.
          const float y = -244.0f - static_cast<float>(i) * 46.0f;
          GameObject& rowObject =
              UiFactory::Rect(runtime, std::string("Stat") + std::to_string(i), panel, Top(y, {PanelWidth - 40, 40}))
                  .gameObject();
          MenuArt::Label(runtime, "Name", rowObject, At({0, 0.5f}, {6, 0}, {134, 30}), names[i], 13, MenuArt::Pale,
                         TextAnchor::MiddleLeft);
          Image& track = MenuArt::Panel(runtime, "Track", rowObject, At({0, 0.5f}, {142, 0}, {barWidth, 18}),
                                        MenuArt::NavyDeep, 9.0f);
          // Starts with no width, so a bar stays invisible until the dialog has set its value.
          Image& fill =
              MenuArt::Panel(runtime, "Bar", track.gameObject(), At({0, 0.5f}, {0, 0}, {0, 18}), MenuArt::Yellow, 9.0f);
          // With the pivot on the left edge, a change of width extends the bar to the right and
          // its left end stays put.
          RectTransform::Of(fill.gameObject()).SetPivot(Vector2(0, 0.5f));
          popup.UpgradeProgressImages[i] = &fill.rectTransform();
          popup.UpgradeLevelTexts[i] = &MenuArt::Label(runtime, "Level", rowObject, At({1, 0.5f}, {-6, 0}, {34, 30}),
                                                       "1", 18, Color::White(), TextAnchor::MiddleRight);
        }
        // The bars' height is the panel's own; the dialog sets their width.
        popup.BuyButton =
            &ActionButton(runtime, "BuyButton", panel, At({0.5f, 0}, {0, 24}, {220, 58}), MenuArt::Orange, "");
        popup.BuyButtonImage = popup.BuyButton->gameObject().GetComponent<Image>();
        MenuArt::Coin(runtime, "Coin", popup.BuyButton->gameObject(), At({0, 0.5f}, {16, 0}, {30, 30}));
        // Stretched over the button, narrowed by 56 and moved 16 to the right: on the 220 wide
        // button it runs from 44 to 208. The price is thus centred beside the coin, which covers
        // 16 to 46, and not behind it.
        popup.PriceText = &MenuArt::Label(runtime, "PriceText", popup.BuyButton->gameObject(),
                                          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {16, 0}, {-56, 0}}, "0", 22, Color::White());
        popup.RedButtonSprite = MenuArt::Rounded("round_button_red", 16.0f);
        popup.BuyButton->onClick.Add(&popup, &CarInfoPopup::OnBuyButtonClicked);
        popup.SelectButton =
            &ActionButton(runtime, "SelectButton", panel, At({0.5f, 0}, {0, 24}, {220, 58}), MenuArt::Purple, "SELECT");
        popup.SelectButton->onClick.Add(&popup, &CarInfoPopup::OnSelectButtonClicked);
        // A plain picture without a click handler, since there is nothing left to do for the car
        // already in use.
        Image& selected =
            MenuArt::Panel(runtime, "SelectedButton", panel, At({0.5f, 0}, {0, 24}, {220, 58}), MenuArt::Green, 16.0f);
        MenuArt::Label(runtime, "Label", selected.gameObject(), UiRect::Stretch(), "\u2714 SELECTED", 20,
                       Color::White());
        popup.SelectedButton = &selected.gameObject();
        CloseButton(runtime, panel, popup);
        popup.Loading = &Spinner(runtime, "Loading", panel);
      }};
}

// ---- Facebook ---------------------------------------------------------------------------------

Template FacebookAlert() {
  return {"FacebookAlertPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<FacebookAlertPopup>(root);
            GameObject& panel = Panel(runtime, root, 360, "ACCOUNT FOUND");
            Message(runtime, panel, -66, 60, "This Facebook account already has a game account. Play on with it?", 16);
            Image& card =
                MenuArt::Panel(runtime, "Account", panel, Top(-138, {PanelWidth - 80, 70}), MenuArt::NavyLight, 16.0f);
            // The name and the trophy count are placeholders here; the dialog fills in those of
            // the account it found.
            popup.NicknameText =
                &MenuArt::Label(runtime, "NicknameText", card.gameObject(), At({0, 0.5f}, {16, 0}, {200, 34}), "", 21,
                                Color::White(), TextAnchor::MiddleLeft);
            MenuArt::Star(runtime, "Trophy", card.gameObject(), At({1, 0.5f}, {-70, 0}, {30, 30}), MenuArt::Yellow);
            popup.TrophyText =
                &MenuArt::Label(runtime, "TrophyText", card.gameObject(), At({1, 0.5f}, {-14, 0}, {54, 34}), "0", 20,
                                Color::White(), TextAnchor::MiddleRight);
            Message(runtime, panel, -214, 40, "This device's progress is replaced by that account's.", 14);
            ActionButton(runtime, "OkButton", panel, At({0.5f, 0}, {0, 24}, {240, 54}), MenuArt::Green,
                         "USE THAT ACCOUNT", 18)
                .onClick.Add(&popup, &FacebookAlertPopup::OnOkClicked);
            CloseButton(runtime, panel, popup);
          }};
}

// Describes one line of the friend list, not a dialog, so it does without Root and its
// touch-blocking image. Social uses it directly for the player's own line and also gives it to the
// dialog as the template for friends.
Template FriendRow() {
  return {"FriendListItem", [](GameObject& row) {
            Runtime& runtime = row.runtime();
            RectTransform& rect = RectTransform::Of(row);
            // Anchored to the parent's top edge across its whole width. The vertical place is left
            // to whoever creates the row; rows set RowHeight apart show a gap of 6, because each
            // is that much shorter.
            rect.SetAnchors(Vector2(0, 1), Vector2(1, 1));
            rect.SetPivot(Vector2(0.5f, 1));
            rect.SetSizeDelta(Vector2(0, SocialPopup::RowHeight - 6));
            auto& item = row.AddComponent<FriendListItem>();
            Image& back = MenuArt::Panel(runtime, "Background", row, UiRect::Stretch(), MenuArt::NavyLight, 14.0f);
            back.SetRaycastTarget(false);
            // Lies above the background but below the texts and pictures, which are created after
            // it, so a highlighted row stays readable.
            Image& highlight =
                MenuArt::Panel(runtime, "Highlighter", row, UiRect::Stretch(), MenuArt::Purple.WithAlpha(0.85f), 14.0f);
            item.Highlighter = &highlight.gameObject();
            item.OrderText = &MenuArt::Label(runtime, "OrderText", row, At({0, 0.5f}, {10, 0}, {40, 30}), "1.", 19,
                                             Color::White(), TextAnchor::MiddleLeft);
            item.ProfileImage =
                &MenuArt::Disc(runtime, "ProfileImage", row, At({0, 0.5f}, {54, 0}, {48, 48}), MenuArt::Pale);
            item.NickNameText = &MenuArt::Label(runtime, "NickNameText", row, At({0, 0.5f}, {112, 0}, {160, 30}), "",
                                                18, Color::White(), TextAnchor::MiddleLeft);
            MenuArt::Star(runtime, "Trophy", row, At({1, 0.5f}, {-64, 0}, {26, 26}), MenuArt::Yellow);
            item.TrophyText = &MenuArt::Label(runtime, "TrophyText", row, At({1, 0.5f}, {-10, 0}, {52, 30}), "0", 18,
                                              Color::White(), TextAnchor::MiddleRight);
          }};
}

Template Social() {
  return {"SocialPopup", [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<SocialPopup>(root);
            popup.Group = root.GetComponent<CanvasGroup>();
            // Has to be set before the player's own row is created from it further down.
            popup.ListItem = FriendRow();
            GameObject& panel = Panel(runtime, root, 560, "FRIENDS");

            // The connected and the not connected view fill the same panel, and the dialog
            // receives both parents to show one of them. The close button and the preloader belong
            // to the panel itself, so they work with either view.
            GameObject& off = UiFactory::Rect(runtime, "NotConnectedPanel", panel, UiRect::Stretch()).gameObject();
            GameObject& mine = *runtime.Instantiate(popup.ListItem, &off);
            RectTransform::Of(mine).SetAnchoredPosition(Vector2(0, -76));
            // Replaces the width delta of the row's template: 40 less than the panel's 390 gives
            // 350, with 20 free on each side. The height is repeated unchanged, since the call
            // sets both.
            RectTransform::Of(mine).SetSizeDelta(Vector2(-40, SocialPopup::RowHeight - 6));
            popup.MyNotConnectedListItem = mine.GetComponent<FriendListItem>();
            UiFactory::Text(runtime, "Message", off, Top(-170, {PanelWidth - 48, 90}),
                            "Connect with Facebook to see your friends' trophies and race them.", 17, MenuArt::Pale)
                .SetWrap(true);
            ActionButton(runtime, "ConnectButton", off, At({0.5f, 0}, {0, 30}, {260, 56}), Color::Rgb(59, 89, 152),
                         "CONNECT FACEBOOK", 18)
                .onClick.Add(&popup, &SocialPopup::OnFacebookConnectButtonClicked);
            popup.NotConnectedPanel = &off;

            GameObject& on = UiFactory::Rect(runtime, "ConnectedPanel", panel, UiRect::Stretch()).gameObject();
            // The size delta of {-40, -200} makes the area 350 by 360 in the 560 high panel, and
            // the shift of 20 lifts it: 80 units stay free above for the title and 120 below,
            // where the invite button takes 30 to 86.
            RectTransform& list =
                UiFactory::Rect(runtime, "FriendContentArea", on, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {-40, -200}});
            popup.FriendContentArea = &list;
            ActionButton(runtime, "InviteButton", on, At({0.5f, 0}, {0, 30}, {260, 56}), MenuArt::Green,
                         "INVITE FRIENDS", 18)
                .onClick.Add(&popup, &SocialPopup::OnFacebookInviteButtonClicked);
            popup.ConnectedPanel = &on;
            CloseButton(runtime, panel, popup);
            popup.Preloader = &Spinner(runtime, "Preloader", panel);
          }};
}

// ---- online play, not in this build -----------------------------------------------------------

template <class T>
Template NotYet(const char* name, const char* title, const char* message) {
  // Title and message are captured as bare pointers and read each time a dialog is built, so they
  // must outlive the template. String literals, as passed in Attach, do; the buffer of a temporary
  // string would not.
  return {name, [title, message](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<T>(root);
            GameObject& panel = Panel(runtime, root, 260, title);
            Message(runtime, panel, -76, 80, message);
            ActionButton(runtime, "OkButton", panel, At({0.5f, 0}, {0, 24}, {180, 54}), MenuArt::Green, "OK")
                .onClick.Add(&popup, &T::OnCloseButtonClicked);
            CloseButton(runtime, panel, popup);
          }};
}

// The three variants differ in the template's name alone. The participant line starts empty and is
// reached through ParticipantText.
Template FindOpponent(const char* name) {
  return {name, [](GameObject& root) {
            Runtime& runtime = root.runtime();
            auto& popup = Root<FindOpponentPopup>(root);
            GameObject& panel = Panel(runtime, root, 290, "FIND OPPONENT");
            popup.ParticipantText = &MenuArt::Label(runtime, "ParticipantText", panel, Top(-72, {PanelWidth - 40, 30}),
                                                    "", 20, MenuArt::Yellow);
            Message(runtime, panel, -110, 70, "Online races are not available yet. Keep practising!");
            ActionButton(runtime, "OkButton", panel, At({0.5f, 0}, {0, 24}, {180, 54}), MenuArt::Green, "OK")
                .onClick.Add(&popup, &FindOpponentPopup::OnCloseButtonClicked);
            CloseButton(runtime, panel, popup);
          }};
}

}  // namespace

// Sets up the scene part first and then fills the controller's template slots. The assignments
// build no dialog: each stores a name and a function that runs when the template is instantiated,
// so a mistake in a builder shows up when its dialog is created, not here.
void PopupTemplates::Attach(Runtime& runtime, PopupController& popups) {
  GameObject& canvas =
      UiFactory::Canvas(runtime, CanvasName, nullptr, SortingOrder, Vector2(ReferenceWidth, ReferenceHeight), 0.0f);
  // Created before any dialog, so that dialogs added to the canvas later draw above it. It starts
  // inactive, as no dialog is open yet and it would darken the whole screen.
  Image& dark = UiFactory::Image(runtime, DarkImageName, canvas, UiRect::Stretch(), Color::Black().WithAlpha(0.6f));
  dark.gameObject().SetActive(false);
  popups.AttachScene(canvas, dark);

  popups.RateUsPopup = RateUs();
  popups.SuggestionPopup = Suggestion();
  popups.FindOpponentPopup4 = FindOpponent("FindOpponentPopup4");
  popups.FindOpponentPopup2 = FindOpponent("FindOpponentPopup2");
  popups.FindOpponentPopup8 = FindOpponent("FindOpponentPopup8");
  popups.NoConnectionPopup = NoConnection();
  popups.SettingsPopup = Settings();
  // The slot's type and the template argument are separate: the argument picks the component that
  // is put on the dialog's root, so it has to match the class that the controller expects for this
  // slot.
  popups.DevPagePopup =
      NotYet<DevPagePopup>("DevPagePopup", "DEVELOPER", "The developer page is not available in this build.");
  popups.LeaderboardPopup =
      NotYet<LeaderboardPopup>("LeaderboardPopup", "LEADERBOARD", "Leaderboards are not available yet.");
  popups.RankInfoPopup = NotYet<RankInfoPopup>("RankInfoPopup", "RANKS", "Ranks are not available yet.");
  popups.SocialPopup = Social();
  popups.FacebookAlertPopup = FacebookAlert();
  popups.GDPRPopup = Gdpr();
  popups.CarInfoPopup = CarInfo();
  popups.NoGoldWarningPopup = NoGold();
}

}  // namespace orvane
