/*
 * Assembles the first scene in code. BuildStarterScene makes a hub object whose children carry the
 * controllers, then a loading page on a root canvas of its own, then the object with the boot
 * driver. The parts are linked by writing pointers into public fields, so an object has to exist
 * before the field that names it is filled. The audio clip ids, the car list and the fade image
 * reach their controllers in the same way.
 */
#include "scenes/StarterScene.h"

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "boot/LoadingUI.h"
#include "boot/SceneLoadingController.h"
#include "boot/StarterSceneController.h"
#include "boot/UltraWideScreenScaler.h"
#include "garage/GarageController.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ConfigController.h"
#include "profile/SettingsController.h"
#include "profile/UserController.h"
#include "race/AudioSource.h"
#include "scenes/CarTemplates.h"
#include "scenes/UiFactory.h"
#include "services/AdvertisementController.h"
#include "services/AnalyticsController.h"
#include "services/AudioController.h"
#include "services/FacebookController.h"
#include "services/NotificationController.h"
#include "services/SoundBank.h"
#include "services/VibrationController.h"
#include "services/online/CrossPromotionController.h"
#include "services/online/RankController.h"
#include "services/online/TournamentController.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

namespace {

// Portrait layouts are written for this canvas; its width leaves room for the 1280-unit bar.
constexpr Vector2 kReference{1440.0f, 2560.0f};

// Puts a new T on a child object of its own under the hub and returns its address. BuildHub stores
// that address in the manager, so a controller added here still needs its field assigned there to
// be found through the manager.
template <class T>
T* AddController(Runtime& runtime, GameObject& hub, const char* name) {
  return &runtime.CreateObject(name, &hub)->AddComponent<T>();
}

// The game's clips go onto the audio device, and the controller gets their ids and its three
// sources, which live on its own object.
void SetUpAudio(Runtime& runtime, AudioController& audio) {
  // Registration is skipped when the runtime has no audio device. The ids and sources below are
  // set either way, so the controller's fields are filled in both cases.
  if (IAudioDevice* device = runtime.Find<IAudioDevice>()) SoundBank::Register(*device);
  audio.AudioPing1 = SoundBank::Ping1;
  audio.AudioPing2 = SoundBank::Ping2;
  audio.AudioPing3 = SoundBank::Ping3;
  audio.AudioPing4 = SoundBank::Ping4;
  audio.AudioSpawn = SoundBank::Spawn;
  audio.AudioFirework = SoundBank::Firework;
  audio.AudioExplosion1 = SoundBank::Explosion1;
  audio.AudioExplosion2 = SoundBank::Explosion2;
  audio.AudioFail = SoundBank::Fail;
  audio.AudioWin = SoundBank::Win;
  audio.AudioRank = SoundBank::Rank;
  audio.AudioOpen = SoundBank::Open;
  audio.AudioCoinUp = SoundBank::CoinUp;
  audio.AudioCoinDown = SoundBank::CoinDown;
  audio.AudioMusic = SoundBank::Music;
  audio.AudioCountdown = SoundBank::Countdown;
  // Makes one named child under the audio controller's object and gives it an AudioSource, so the
  // three sources sit on separate objects and move or vanish with their parent.
  auto source = [&](const char* name) {
    return &runtime.CreateObject(name, &audio.gameObject())->AddComponent<AudioSource>();
  };
  audio.UIAudioSource = source("UIAudioSource");
  audio.BallAudioSource = source("BallAudioSource");
  audio.MusicAudioSource = source("MusicAudioSource");
}

void BuildHub(Runtime& runtime) {
  // The hub is created without a parent. The controllers and the fade canvas hang below it, so
  // what happens to the hub happens to them.
  GameObject* hub = runtime.CreateObject("ControllerManager");
  auto& manager = hub->AddComponent<ControllerManager>();
  manager.AnalyticsController = AddController<AnalyticsController>(runtime, *hub, "AnalyticsController");
  manager.FacebookController = AddController<FacebookController>(runtime, *hub, "FacebookController");
  manager.UserController = AddController<UserController>(runtime, *hub, "UserController");
  manager.NetworkController = AddController<NetworkController>(runtime, *hub, "NetworkController");
  manager.ConfigController = AddController<ConfigController>(runtime, *hub, "ConfigController");
  manager.SceneLoadingController = AddController<SceneLoadingController>(runtime, *hub, "SceneLoadingController");
  manager.AudioController = AddController<AudioController>(runtime, *hub, "AudioController");
  // Reads the AudioController pointer stored by the line above, so it cannot move ahead of it.
  SetUpAudio(runtime, *manager.AudioController);
  manager.SettingsController = AddController<SettingsController>(runtime, *hub, "SettingsController");
  manager.NotificationController = AddController<NotificationController>(runtime, *hub, "NotificationController");
  manager.PopupController = AddController<PopupController>(runtime, *hub, "PopupController");
  manager.AdvertisementController = AddController<AdvertisementController>(runtime, *hub, "AdvertisementController");
  manager.RankController = AddController<RankController>(runtime, *hub, "RankController");
  manager.GarageController = AddController<GarageController>(runtime, *hub, "GarageController");
  // Goes through the pointer assigned just before. The garage starts with the templates' list, and
  // nothing else in this builder fills it.
  manager.GarageController->CarList = CarTemplates::CarList();
  manager.TournamentController = AddController<TournamentController>(runtime, *hub, "TournamentController");
  manager.CrossPromotionController = AddController<CrossPromotionController>(runtime, *hub, "CrossPromotionController");
  manager.VibrationController = AddController<VibrationController>(runtime, *hub, "VibrationController");

  // The fade sits on a canvas of the hub's own, above everything, so it lives through scene loads.
  GameObject& fadeCanvas = UiFactory::Canvas(runtime, "FadeCanvas", hub, 1000, kReference, 0.0f);
  // The fade covers the whole window, beside the portrait column too.
  fadeCanvas.GetComponent<CanvasScaler>()->SetKeepReferenceAspect(false);
  // Stretched over its canvas and fully clear, so even when switched on it hides nothing until its
  // colour changes. The canvas has sorting order 1000 against 10 for the loading page, which puts
  // the fade in front of it.
  Image& dark = UiFactory::Image(runtime, "DarkImage", fadeCanvas, UiRect::Stretch(), Color::Clear());
  // Starts inactive; it has to be activated before a fade can show.
  dark.gameObject().SetActive(false);
  manager.SceneLoadingController->DarkImage = &dark;
}

// Builds the page on a canvas without a parent, so unlike the fade canvas it does not hang from
// the hub. The returned reference is to a component on that canvas and is what the boot driver
// needs.
LoadingUI& BuildLoadingPage(Runtime& runtime) {
  GameObject& canvas = UiFactory::Canvas(runtime, "LoadingCanvas", nullptr, 10, kReference, 0.0f);
  canvas.AddComponent<UltraWideScreenScaler>();
  auto& loading = canvas.AddComponent<LoadingUI>();

  // The same size as kReference and centred, so at the reference resolution the splash covers the
  // canvas exactly.
  Image& splash = UiFactory::Image(runtime, "SplashImage", canvas, UiRect::Centered({0, 0}, {1440, 2560}),
                                   Color::White(), "splash");
  loading.SplashImage = &splash.rectTransform();

  // The three bar parts share this anchor at the middle of the bottom edge, so their y values
  // count upwards from there and the group keeps its distance from the bottom on taller screens.
  const Vector2 barAnchor{0.5f, 0.0f};
  // The frame is 24 units larger than the bar both ways, which leaves a rim of 12 on each side. A
  // 1280-unit bar gets a 1304-unit frame, and that still leaves 68 units to each edge of the 1440
  // canvas.
  UiFactory::Image(runtime, "LoadingBarBackground", canvas,
                   UiRect::Anchored(barAnchor, {0.5f, 0.5f}, {0, 420}, {LoadingUI::BarWidth + 24, LoadingUI::BarHeight + 24}),
                   Color::Rgb(20, 24, 48, 200));
  // The pivot is on the left edge and the width starts at 0, so widening the rect grows the bar to
  // the right while its left end stays put. With a width of 1280 it starts at x = -640 and ends at
  // +640 when full, centred in the frame. A centred pivot would make it grow both ways.
  Image& bar = UiFactory::Image(runtime, "LoadingBar", canvas,
                                UiRect::Anchored(barAnchor, {0.0f, 0.5f}, {-LoadingUI::BarWidth / 2, 420},
                                                 {0, LoadingUI::BarHeight}),
                                Color::Rgb(255, 196, 38));
  loading.LoadingBar = &bar.rectTransform();
  // Centred 120 units above the middle of the bar. The first text matches the bar's zero width, so
  // both agree before any progress is reported.
  Text& label = UiFactory::Text(runtime, "LoadingText", canvas,
                                UiRect::Anchored(barAnchor, {0.5f, 0.5f}, {0, 540}, {600, 110}), "0%", 72,
                                Color::White(), TextAnchor::MiddleCenter, true);
  loading.LoadingText = &label;
  return loading;
}

}  // namespace

// The hub comes first, so the controllers exist by the time the page and the boot driver are
// created.
void BuildStarterScene(Runtime& runtime, Scene&) {
  BuildHub(runtime);
  // The page is built before the boot driver so that it sets itself up first and then holds
  // at 100 % until the scene changes.
  LoadingUI& loading = BuildLoadingPage(runtime);
  auto& starter = runtime.CreateObject("StarterSceneController")->AddComponent<StarterSceneController>();
  // The driver holds a plain pointer to the page's component, so it is valid only while the
  // loading canvas exists.
  starter.LoadingUI = &loading;
}

}  // namespace orvane
