/*
 * Assembles the race scene as objects and components, then joins them with plain pointers.
 * BuildScene runs the helpers in order of need: camera and environment first, then the input and
 * level controllers, then the GameplayController, which takes pointers to all of these. The race
 * UI, the menu and the end page come after it, because they are built with a reference to that
 * flow object and their own addresses are stored back in it. The normal scene and the development
 * scene share this path; the options decide whether a level is loaded at once and whether the menu
 * and end page exist.
 */
#include "scenes/GameplayScene.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/ControllerManager.h"
#include "boot/GamePlaySceneController.h"
#include "garage/GarageController.h"
#include "platform/core/Resources.h"
#include "platform/core/Rotation.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/CameraController.h"
#include "race/CameraRig.h"
#include "race/ColorController.h"
#include "race/GameplayController.h"
#include "race/GameplayUI.h"
#include "race/GroundPlane.h"
#include "race/InputController.h"
#include "race/LevelController.h"
#include "race/LevelLoader.h"
#include "race/MenuCarPose.h"
#include "race/Minimap.h"
#include "race/Scenery.h"
#include "scenes/CarTemplates.h"
#include "scenes/EndPageBuilder.h"
#include "scenes/MainMenuBuilder.h"
#include "scenes/PopupTemplates.h"
#include "scenes/UiFactory.h"
#include "ui/menus/EndGamePage.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

namespace {

constexpr Vector2 kReference{1440.0f, 2560.0f};
// Every level starts its road under this point (docs/levels.md).
constexpr Vector3 kCarStart{0.0f, 1.0f, 0.0f};

// The colours of the scenery, passed to Palette as one braced list. ColorGroups fills them by
// position, so the order of these fields is the order of the values there.
struct Scenic {
  Color farHill, nearHill, foliage, rock, cloud;
};

// Takes seven colours in a row after the sky name: top, bottom, road, emission, plane, ground,
// edge. They share one type, so a swapped pair still compiles; keep calls and parameters in step.
ColorGroup Palette(const char* sky, Color top, Color bottom, Color road, Color emission, Color plane, Color ground,
                   Color edge, const Scenic& scenic) {
  ColorGroup group;
  group.gradientSprite = Sprite{sky, 4, 256};
  group.skyTopColor = top;
  group.skyBottomColor = bottom;
  group.roadColor = road;
  group.roadEmission = emission;
  group.planeColor = plane;
  group.groundColor = ground;
  group.roadEdgeColor = edge;
  group.farHillColor = scenic.farHill;
  group.nearHillColor = scenic.nearHill;
  group.foliageColor = scenic.foliage;
  group.rockColor = scenic.rock;
  group.cloudColor = scenic.cloud;
  return group;
}

// Each sky with its own haze: the fog (and ground plane) colour is a deeper tone of the sky's
// horizon, so what the race's fog takes most of still stands out against the sky as a silhouette.
// The road band is lighter and the ground body darker than the haze, so the track's top edge
// reads at race distance; the scenery is deep and saturated, so the fog leaves it some colour.
// The car's paint stays the most saturated thing on screen.
std::vector<ColorGroup> ColorGroups() {
  // BuildEnvironment reads the front entry for its starting colours, so this list must not be
  // empty, and the plane, ground, road edge and scenery start out in the day palette.
  return {
      Palette("SkyGradientDay", Color::Rgb(64, 140, 228), Color::Rgb(190, 222, 248), Color::Rgb(188, 188, 198),
              Color::Rgb(0, 0, 0), Color::Rgb(128, 166, 210), Color::Rgb(64, 42, 40), Color::Rgb(250, 250, 244),
              {Color::Rgb(92, 122, 178), Color::Rgb(52, 112, 80), Color::Rgb(84, 146, 50), Color::Rgb(140, 112, 92),
               Color::Rgb(250, 252, 255)}),
      Palette("SkyGradientSunset", Color::Rgb(240, 118, 88), Color::Rgb(255, 208, 150), Color::Rgb(214, 180, 172),
              Color::Rgb(0, 0, 0), Color::Rgb(168, 108, 138), Color::Rgb(58, 26, 46), Color::Rgb(255, 238, 214),
              {Color::Rgb(150, 90, 130), Color::Rgb(104, 50, 86), Color::Rgb(150, 112, 40), Color::Rgb(140, 84, 70),
               Color::Rgb(255, 226, 204)}),
      Palette("SkyGradientMint", Color::Rgb(44, 174, 158), Color::Rgb(190, 240, 222), Color::Rgb(176, 198, 190),
              Color::Rgb(0, 0, 0), Color::Rgb(104, 174, 164), Color::Rgb(18, 50, 54), Color::Rgb(236, 255, 246),
              {Color::Rgb(60, 140, 138), Color::Rgb(24, 102, 92), Color::Rgb(24, 84, 60), Color::Rgb(124, 102, 90),
               Color::Rgb(236, 255, 248)}),
      Palette("SkyGradientDusk", Color::Rgb(36, 36, 98), Color::Rgb(124, 94, 174), Color::Rgb(146, 136, 180),
              Color::Rgb(0, 0, 0), Color::Rgb(82, 70, 132), Color::Rgb(22, 16, 44), Color::Rgb(232, 220, 255),
              {Color::Rgb(66, 54, 126), Color::Rgb(42, 36, 92), Color::Rgb(30, 90, 96), Color::Rgb(100, 84, 120),
               Color::Rgb(180, 160, 220)}),
  };
}

// The garage lists the game's cars; fill it when the hub came up without them.
void EnsureCarList() {
  ControllerManager* hub = ControllerManager::Instance;
  // Does nothing without a hub or a garage controller. A list that already holds cars is left as
  // it is, so building the scene again does not replace it.
  if (hub == nullptr || hub->GarageController == nullptr) return;
  if (hub->GarageController->CarList.empty()) hub->GarageController->CarList = CarTemplates::CarList();
}

// Creates each material once and gives the same one to the ColorController and to the objects that
// draw with it, so a change made to the controller's material shows on the plane, the hills and
// the props. Everything hangs under "Environment", which is how BuildScene finds the ground and
// the scenery again later.
ColorController& BuildEnvironment(Runtime& runtime) {
  GameObject* environment = runtime.CreateObject("Environment");
  auto& colors = environment->AddComponent<ColorController>();
  colors.ColorGroupsAb = ColorGroups();
  colors.RoadMaterial = Material::Create(Color::Rgb(72, 78, 98), "Road");
  colors.SkyboxMaterial = Material::Create(Color::White(), "Sky");
  colors.SkyboxMaterial->SetUnlit(true);
  // From here on the colours come from front(), which needs ColorGroupsAb to be filled first, as
  // it is above.
  colors.PlaneMaterial = Material::Create(colors.ColorGroupsAb.front().planeColor, "Plane");
  colors.GroundMaterial = Material::Create(colors.ColorGroupsAb.front().groundColor, "Ground");
  colors.RoadEdgeMaterial = Material::Create(colors.ColorGroupsAb.front().roadEdgeColor, "RoadEdge");

  // The ground plane far below the track; the fog shares its colour, so the distance melts into it.
  GameObject* plane = runtime.CreateObject("Plane", environment);
  // The centre lies 900 units along x from the car's start and 13 below it (height 1 against -12).
  plane->transform().SetPosition(Vector3(900.0f, -12.0f, 120.0f));
  auto& shape = plane->AddComponent<ShapeRenderer>();
  shape.SetBox(Vector3(2400.0f, 0.5f, 300.0f));
  shape.SetMaterial(colors.PlaneMaterial);
  auto& ground = plane->AddComponent<GroundPlane>();

  // Hills and mid-ground props behind the track, on the plane.
  const ColorGroup& first = colors.ColorGroupsAb.front();
  colors.FarHillMaterial = Material::Create(first.farHillColor, "FarHill");
  colors.NearHillMaterial = Material::Create(first.nearHillColor, "NearHill");
  colors.FoliageMaterial = Material::Create(first.foliageColor, "Foliage");
  colors.RockMaterial = Material::Create(first.rockColor, "Rock");
  colors.CloudMaterial = Material::Create(first.cloudColor, "Cloud");
  colors.CloudMaterial->SetUnlit(true);
  auto& scenery = runtime.CreateObject("Scenery", environment)->AddComponent<Scenery>();
  scenery.Ground = &ground;
  scenery.FarHillMaterial = colors.FarHillMaterial;
  scenery.NearHillMaterial = colors.NearHillMaterial;
  scenery.FoliageMaterial = colors.FoliageMaterial;
  scenery.RockMaterial = colors.RockMaterial;
  scenery.CloudMaterial = colors.CloudMaterial;
  // Palette sets no trunk colour, so this brown is fixed here and the material is not stored on
  // the ColorController as the other scenery materials are.
  scenery.TrunkMaterial = Material::Create(Color::Rgb(86, 60, 44), "Trunk");
  scenery.GroundMaterial = colors.GroundMaterial;
  return colors;
}

// Makes three objects: the camera, the audio listener and the rig. The CameraController sits on
// the camera's own object and gets pointers to the other two, while the rig is given the same
// Camera as its output.
CameraController& BuildCamera(Runtime& runtime, bool development) {
  // EndPageBuilder is called without a camera and then looks for an object of exactly this name,
  // so a new name here must be carried over there.
  GameObject* cameraObject = runtime.CreateObject("MainCamera");
  cameraObject->SetTag(Camera::MainCameraTag);
  cameraObject->transform().SetPosition(CameraController::MenuPosition);
  cameraObject->transform().SetRotation(Rotation::Euler(CameraController::GameplayEuler));
  auto& camera = cameraObject->AddComponent<Camera>();
  camera.SetFieldOfView(CameraController::DefaultFieldOfView);

  GameObject* listener = runtime.CreateObject("AudioListener");
  GameObject* rigObject = runtime.CreateObject("GameplayCamera");
  auto& rig = rigObject->AddComponent<CameraRig>();
  rig.OutputCamera = &camera;

  auto& controller = cameraObject->AddComponent<CameraController>();
  controller.MainCamera = &camera;
  controller.AudioListener = &listener->transform();
  controller.IsGameplayDevelopment = development;
  controller.GameplayCamera = rigObject;
  controller.Rig = &rig;
  return controller;
}

// Sorting order 5 puts this canvas under the menu (10 and 11) and the end pages (20 and 21), so
// they cover it. Its layout is 1440 by 2560 units, so sizes here do not compare with those of the
// menu, which uses a different reference.
GameplayUI& BuildGameplayUi(Runtime& runtime, GameplayController& flow) {
  GameObject& canvas = UiFactory::Canvas(runtime, "GameplayCanvas", nullptr, 5, kReference, 0.0f);
  auto& ui = canvas.AddComponent<GameplayUI>();

  // The bar is 900 wide in a 1440 layout, which leaves 270 at each side. The level badges below
  // are 120 wide and centred 40 beyond its ends, so they reach 100 further out and still keep 170
  // from the screen edge.
  RectTransform& bar =
      UiFactory::Rect(runtime, "Minimap", canvas, UiRect::Anchored({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -300}, {900, 44}));
  bar.gameObject().AddComponent<CanvasGroup>();
  auto& minimap = bar.gameObject().AddComponent<Minimap>();
  minimap.GameplayController = &flow;
  // Built before the pointer, so the pointer is drawn over it.
  UiFactory::Image(runtime, "Track", bar.gameObject(), UiRect::Stretch(), Color::Rgb(255, 255, 255, 150));
  Image& pointer = UiFactory::Image(runtime, "MyCarPointer", bar.gameObject(),
                                    UiRect::Anchored({0.0f, 0.5f}, {0.5f, 0.5f}, {Minimap::PointerStartX, 0}, {64, 64}),
                                    Color::Rgb(255, 196, 38));
  // The pointer is anchored to the bar's left end, so its x position counts from there, starting
  // at Minimap::PointerStartX.
  minimap.MyCarPointer = &pointer.rectTransform();

  const Image& current =
      UiFactory::Image(runtime, "CurrentLevel", bar.gameObject(),
                       UiRect::Anchored({0.0f, 0.5f}, {0.5f, 0.5f}, {-40, 0}, {120, 120}), Color::Rgb(255, 196, 38));
  ui.CurrentLevelText = &UiFactory::Text(runtime, "CurrentLevelText", current.gameObject(), UiRect::Stretch(), "1", 56,
                                         Color::White(), TextAnchor::MiddleCenter, true);
  const Image& next =
      UiFactory::Image(runtime, "NextLevel", bar.gameObject(),
                       UiRect::Anchored({1.0f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {120, 120}), Color::Rgb(120, 130, 150));
  ui.NextLevelText = &UiFactory::Text(runtime, "NextLevelText", next.gameObject(), UiRect::Stretch(), "2", 56,
                                      Color::White(), TextAnchor::MiddleCenter, true);
  ui.Minimap = &minimap;
  ui.NoticeText = &UiFactory::Text(runtime, "NoticeText", canvas,
                                   UiRect::Anchored({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {1000, 120}), "", 48,
                                   Color::White(), TextAnchor::MiddleCenter, true);
  // Starts empty and switched off; showing a notice takes both a text and an active object.
  ui.NoticeText->gameObject().SetActive(false);
  // The bar exists only during a race.
  bar.gameObject().SetActive(false);
  return ui;
}

void BuildScene(Runtime& runtime, const GameplaySceneOptions& options) {
  // Runs before the menu is built, because the menu's garage lists take their cars from the hub
  // first.
  EnsureCarList();

  // These settings and the flow point at each other. The flow does not exist yet, so the settings
  // get their pointer to it further down.
  auto& settings = runtime.CreateObject("GamePlaySceneController")->AddComponent<GamePlaySceneController>();
  settings.IsGamePlayDevelopment = options.development;
  settings.DevelopmentCarId = options.developmentCarId;

  CameraController& camera = BuildCamera(runtime, options.development);
  ColorController& colors = BuildEnvironment(runtime);

  GameObject* container = runtime.CreateObject("GameplayContainer");
  GameObject* carStart = runtime.CreateObject("CarStartPosition");
  carStart->transform().SetPosition(kCarStart);

  auto& input = runtime.CreateObject("InputController")->AddComponent<InputController>();
  auto& levels = runtime.CreateObject("LevelController")->AddComponent<LevelController>();
  levels.ColorController = &colors;
  levels.SetLevelContainer(container);
  levels.SetLevelFolder(options.levelsDir);

  if (options.development) {
    // The development race uses the level already in the scene.
    LevelLoadOptions loadOptions;
    // The level is built with the very materials the ColorController holds, so both work on the
    // same road, ground and edge colours.
    loadOptions.RoadMaterial = colors.RoadMaterial;
    loadOptions.GroundMaterial = colors.GroundMaterial;
    loadOptions.RoadEdgeMaterial = colors.RoadEdgeMaterial;
    // A developmentLevel of 3 gives "Level3", the name looked up in levelsDir; the game's own
    // resources use LevelController::ResourcePath instead.
    const std::string name = "Level" + std::to_string(options.developmentLevel);
    // An empty folder means the game's resources. Otherwise the text is read from the folder, and
    // a missing level leads to the error branch.
    if (options.levelsDir.empty()) {
      LevelLoader::Load(runtime, LevelController::ResourcePath(options.developmentLevel), container, loadOptions);
    } else if (std::optional<std::string> text = Resources(options.levelsDir).LoadText(name)) {
      LevelLoader::LoadText(runtime, *text, name, container, loadOptions);
    } else {
      // Only logs: the rest of the scene is still built, with nothing loaded into the container.
      runtime.log().Error("GameplayScene: no " + name + " in " + options.levelsDir.string());
    }
  }

  auto& flow = runtime.CreateObject("GameplayController")->AddComponent<GameplayController>();
  settings.GameplayController = &flow;
  flow.GamePlaySceneController = &settings;
  flow.CarStartPosition = &carStart->transform();
  flow.CameraController = &camera;
  flow.InputController = &input;
  flow.LevelController = &levels;
  flow.GameplayContainer = container;
  // The flow is passed in because the minimap keeps a pointer to it.
  flow.GameplayUI = &BuildGameplayUi(runtime, flow);
  // The ground and scenery were built before the flow existed, so they are looked up under
  // "Environment" and given their pointer now.
  if (auto* ground = colors.gameObject().GetComponentInChildren<GroundPlane>()) ground->GameplayController = &flow;
  if (auto* scenery = colors.gameObject().GetComponentInChildren<Scenery>()) scenery->GameplayController = &flow;
  // Development races go on for ever: no menu and no end page.
  if (!options.development) {
    // In development neither page is assigned, so code in the flow must not count on MenuUI or
    // EndGamePage being there.
    flow.MenuUI = &MainMenuBuilder::Build(runtime, flow);
    flow.EndGamePage = &EndPageBuilder::Build(runtime, flow);
    flow.gameObject().AddComponent<MenuCarPose>().GameplayController = &flow;
  }
  ControllerManager* hub = ControllerManager::Instance;
  // The popup controller is reached through the hub rather than created here; without it the scene
  // is complete but has no popup templates attached.
  if (hub != nullptr && hub->PopupController != nullptr) PopupTemplates::Attach(runtime, *hub->PopupController);
}

}  // namespace

// Empty braces give the default options: no development mode, and levels from the game's
// resources.
void BuildGameplayScene(Runtime& runtime, Scene&) { BuildScene(runtime, {}); }

SceneBuilder GameplaySceneBuilder(const GameplaySceneOptions& options) {
  // Copies the options into the builder, since it may run after the caller's object is gone.
  return [options](Runtime& runtime, Scene&) { BuildScene(runtime, options); };
}

}  // namespace orvane
