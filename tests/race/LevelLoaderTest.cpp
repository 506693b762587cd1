/*
 * Tests the way from level text to a built track. LevelParser turns JSON into a LevelDocument, and
 * LevelLoader builds the pieces of such a document as children of one level root. The tests load
 * small levels written inline or taken from the fixtures, then look pieces up by name and compare
 * their colliders, materials and meshes with the text. Others check that a bad file is refused
 * before anything is built, that documents survive being written and read again, and that kept
 * parses and shared coin parts are not mixed up.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "RaceFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/ShapeRenderer.h"
#include "race/FinishPoint.h"
#include "race/Gold.h"
#include "race/GroundPlane.h"
#include "race/LevelParser.h"
#include "race/Mover.h"
#include "race/Rotater.h"

namespace orvane::racetest {
namespace {

using namespace platform;
using LevelLoaderTest = RaceFixture;

// Several tests share this level and depend on its order and names. The second mover, at index 3,
// has no Name on purpose, so that it gets a generated one. Road's lowest points lie at y = -2, and
// its outline has a single edge facing up.
const char* const GoodLevel = R"({
  "Level": {"Id": 12, "Version": 3, "FinishLine": "Goal", "EndGame": "Bonus"},
  "Pieces": [
    {"Kind": "Ground", "Name": "Road", "Position": [0, 0],
     "Shape": {"Type": "Chain", "Loop": true, "Points": [[-5, -2], [40, -2], [40, 0], [-5, 0]]}},
    {"Kind": "Ground", "Name": "Spikes", "Position": [12, 0.5], "Tag": "Obstacle",
     "Shape": {"Type": "Polygon", "Points": [[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]}, "Color": "#ff0000"},
    {"Kind": "Mover", "Name": "LiftA", "Position": [20, 2], "TargetPosition": [20, 5], "Time": 2,
     "Shape": {"Type": "Box", "Size": [2, 0.3]}},
    {"Kind": "Mover", "Position": [25, 2], "TargetPosition": [25, 5], "Time": 2,
     "Shape": {"Type": "Box", "Size": [2, 0.3]}},
    {"Kind": "Rotater", "Name": "Arm", "Position": [30, 3], "RotateSpeed": 45, "Limit": 90, "Rotation": 10,
     "Shape": {"Type": "Box", "Size": [3, 0.2]}},
    {"Kind": "Finish", "Name": "Goal", "Position": [35, 1.5], "Shape": {"Type": "Box", "Size": [1, 3]}},
    {"Kind": "EndGameMultiplier", "Name": "Bonus", "Position": [38, 1.5]}
  ]
})";

TEST_F(LevelLoaderTest, BuildsEveryPieceUnderTheLevelRoot) {
  GameObject* container = runtime.CreateObject("Container");
  LevelLoadResult result = LevelLoader::LoadText(runtime, GoodLevel, "Levels/Level12", container);
  ASSERT_TRUE(result.ok()) << result.error;
  Level& level = *result.level;
  EXPECT_EQ(level.Id, 12);
  EXPECT_EQ(level.Version, 3);
  EXPECT_EQ(level.gameObject().parent(), container);
  // One child for each entry in Pieces, including the bonus piece that starts hidden.
  EXPECT_EQ(level.gameObject().childCount(), 7u);

  GameObject& root = level.gameObject();
  GameObject* road = root.Find("Road");
  ASSERT_NE(road, nullptr);
  // Road gives no Tag and gets the default one, while Spikes takes its Tag from the file.
  EXPECT_TRUE(road->CompareTag("Untagged"));
  EXPECT_TRUE(road->GetComponent<EdgeCollider2D>()->loop());
  EXPECT_NE(road->GetComponent<ShapeRenderer>(), nullptr) << "drawn";
  GameObject* spikes = root.Find("Spikes");
  EXPECT_TRUE(spikes->CompareTag("Obstacle"));
  EXPECT_EQ(spikes->GetComponent<PolygonCollider2D>()->points().size(), 3u);
  EXPECT_EQ(spikes->GetComponent<ShapeRenderer>()->material()->color(), Color::Rgb(255, 0, 0));

  ASSERT_NE(level.FinishLine, nullptr);
  // FinishLine was given as a piece name, and must resolve to that piece's own object.
  EXPECT_EQ(&level.FinishLine->gameObject(), root.Find("Goal"));
  EXPECT_TRUE(root.Find("Goal")->CompareTag("Finish"));
  EXPECT_TRUE(root.Find("Goal")->GetComponent<BoxCollider2D>()->isTrigger());
  EXPECT_NE(root.Find("Goal")->GetComponent<FinishPoint>(), nullptr);

  ASSERT_EQ(level.MoverList.size(), 2u) << "no list given: every mover, in file order";
  EXPECT_EQ(level.MoverList[0]->gameObject().name(), "LiftA");
  EXPECT_EQ(level.MoverList[1]->gameObject().name(), "Mover3") << "named after kind and index";
  ASSERT_EQ(level.RotaterList.size(), 1u);
  EXPECT_EQ(level.RotaterList[0]->Limit, 90);
  // The 10 degrees of "Rotation" must arrive in the body, not only in the drawn transform, because
  // the physics moves the arm from there.
  EXPECT_NEAR(level.RotaterList[0]->GetComponent<Rigidbody2D>()->rotation(), 10.0f, 1e-3f);
  EXPECT_TRUE(level.RotaterList[0]->GetComponent<Rigidbody2D>()->isKinematic());

  ASSERT_NE(level.EndGame, nullptr);
  // Find has to reach inactive children too, as the bonus piece is already switched off here.
  EXPECT_EQ(level.EndGame, root.Find("Bonus"));
  EXPECT_FALSE(level.EndGame->activeSelf()) << "hidden when the level is created";
}

TEST_F(LevelLoaderTest, GroundPiecesCarryTheRoadBandOverADarkerBody) {
  LevelLoadOptions options;
  options.RoadMaterial = Material::Create(Color::Rgb(70, 80, 100), "Road");
  options.GroundMaterial = Material::Create(Color::Rgb(60, 40, 30), "Ground");
  options.RoadEdgeMaterial = Material::Create(Color::Rgb(240, 240, 240), "RoadEdge");
  LevelLoadResult result = LevelLoader::LoadText(runtime, GoodLevel, "Levels/Level12", nullptr, options);
  ASSERT_TRUE(result.ok()) << result.error;
  GameObject& root = result.level->gameObject();
  GameObject* road = root.Find("Road");
  ASSERT_NE(road, nullptr);
  // With the materials supplied, the piece itself is painted as ground. The road surface and its
  // edge are separate children laid over it.
  EXPECT_EQ(road->GetComponent<ShapeRenderer>()->material(), options.GroundMaterial);
  // Bands are numbered from 0, one for each flat top. Of Road's four edges only the one from (40,
  // 0) to (-5, 0) faces up, so there is a Road0 and no Road1.
  GameObject* band = road->Find("Road0");
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->GetComponent<ShapeRenderer>()->material(), options.RoadMaterial);
  ASSERT_NE(road->Find("RoadEdge0"), nullptr);
  EXPECT_EQ(road->Find("RoadEdge0")->GetComponent<ShapeRenderer>()->material(), options.RoadEdgeMaterial);
  EXPECT_EQ(road->Find("Road1"), nullptr) << "one flat top, one band";
  // A hazard keeps its warning colour all over.
  GameObject* spikes = root.Find("Spikes");
  EXPECT_EQ(spikes->GetComponent<ShapeRenderer>()->material()->color(), Color::Rgb(255, 0, 0));
  EXPECT_EQ(spikes->Find("Road0"), nullptr);
  // The band never reaches below the body: the ground plane is placed from the lowest point.
  EXPECT_NEAR(*GroundPlane::LowestPoint(root), -2.0f, 1e-4f);
}

// Area of the faces of `shape` that look along -z (towards the camera).
float FrontArea(const ShapeRenderer& shape) {
  // Walks the index list three at a time. Writing the bound as t + 2 < size also handles an empty
  // mesh, where size - 2 would wrap around to a huge unsigned number.
  const Mesh& mesh = shape.mesh();
  float area = 0;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                  c = mesh.vertices[mesh.indices[t + 2]];
    // The cross product is as long as twice the triangle's area and points where the winding order
    // says. A tooth 1 wide and 0.7 tall gives length 0.7, hence area 0.35.
    const Vector3 n = glm::cross(b - a, c - a);
    // The length test comes first because normalizing a zero vector, as a triangle with no area
    // gives, would divide by zero. Sides and back faces have another normal and are left out.
    if (glm::length(n) > 0 && glm::normalize(n).z < -0.999f) area += glm::length(n) * 0.5f;
  }
  return area;
}

// Throws where a test would assert, because gtest's ASSERT macros work only in functions returning
// void. The missing path becomes the message of the failure.
const ShapeRenderer& RendererAt(GameObject& root, const std::string& path) {
  GameObject* object = root.Find(path);
  if (object == nullptr || object->GetComponent<ShapeRenderer>() == nullptr) throw std::runtime_error(path);
  return *object->GetComponent<ShapeRenderer>();
}

// Hazards are drawn in two warning colours that together cover exactly the collider's outline,
// which stays as the level gives it.
TEST_F(LevelLoaderTest, HazardsTakeWarningColoursOverTheirUnchangedOutline) {
  // A spike strip as the levels have them: a 4 x 0.4 base with four teeth 0.7 tall on top.
  const std::vector<Vector2> spikes = {{0, 0},    {4, 0},       {4, 0.4f}, {3.5f, 1.1f}, {3, 0.4f}, {2.5f, 1.1f},
                                       {2, 0.4f}, {1.5f, 1.1f}, {1, 0.4f}, {0.5f, 1.1f}, {0, 0.4f}};
  // The outline is turned into JSON points from the same vector that the collider is compared with
  // later, so the two cannot drift apart.
  std::string points;
  for (const Vector2& p : spikes)
    points += (points.empty() ? "" : ",") + ("[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]");
  const std::string text = R"({"Level": {"Id": 3, "FinishLine": [50, 0]}, "Pieces": [
    {"Kind": "Obstacle", "Name": "Spikes", "Position": [10, 0],
     "Shape": {"Type": "Chain", "Loop": true, "Points": [)" +
                           points + R"(]}},
    {"Kind": "Rotater", "Name": "Blade", "Position": [20, 3], "Tag": "Obstacle", "RotateSpeed": 90,
     "Shape": {"Type": "Box", "Size": [3, 0.3]}}]})";
  // No options are passed, so the warning colours must come from the loader itself.
  LevelLoadResult result = LevelLoader::LoadText(runtime, text, "hazards");
  ASSERT_TRUE(result.ok()) << result.error;
  GameObject& root = result.level->gameObject();

  const auto* edge = root.Find("Spikes")->GetComponent<EdgeCollider2D>();
  ASSERT_NE(edge, nullptr);
  ASSERT_EQ(edge->points().size(), spikes.size());
  // std::to_string keeps six decimals, and the small tolerance allows for that trip through text.
  for (std::size_t i = 0; i < spikes.size(); ++i) EXPECT_NEAR(glm::length(edge->points()[i] - spikes[i]), 0.0f, 1e-5f);

  struct Case {
    std::string piece, first, second;
    float area;       // of the whole outline
    float firstArea;  // of the first colour (the second has the rest, less any body)
    float secondArea;
  };
  // Spikes: the base has 4 x 0.4 = 1.6 and the teeth 4 x 0.35 = 1.4, together 3.0, with two teeth,
  // or 0.7, to each colour. Blade: 3 x 0.3 = 0.9. Its -1 says that the split between the stripes
  // is not fixed, and selects the looser check below.
  const Case cases[] = {
      // Teeth alternate red and white over a dark base; four teeth of 0.35 each.
      {"Spikes", "Spikes/TeethRed", "Spikes/TeethWhite", 4 * 0.4f + 4 * 0.35f, 2 * 0.35f, 2 * 0.35f},
      // A bar in diagonal stripes all along.
      {"Blade", "Blade/StripesRed", "Blade/StripesWhite", 3 * 0.3f, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    const ShapeRenderer& first = RendererAt(root, c.first);
    const ShapeRenderer& second = RendererAt(root, c.second);
    EXPECT_NE(first.material()->color(), second.material()->color());
    float total = FrontArea(first) + FrontArea(second);
    // The piece may have a renderer of its own, like the dark base under the teeth. It belongs to
    // the covered area, and is skipped when absent.
    if (const auto* body = root.Find(c.piece)->GetComponent<ShapeRenderer>()) total += FrontArea(*body);
    EXPECT_NEAR(total, c.area, 1e-3f) << "no gap, no overlap";
    if (c.firstArea >= 0) {
      EXPECT_NEAR(FrontArea(first), c.firstArea, 1e-3f);
      EXPECT_NEAR(FrontArea(second), c.secondArea, 1e-3f);
    } else {
      // The stripes need not share the bar evenly, but each colour must cover more than 0.27 of
      // its 0.9.
      EXPECT_GT(FrontArea(first), 0.3f * c.area);
      EXPECT_GT(FrontArea(second), 0.3f * c.area);
    }
  }
}

// What stands in the car's plane is drawn without the distance fog, as the car is; the ground
// and the scenery keep it.
TEST_F(LevelLoaderTest, TrackObjectsAreDrawnFogFree) {
  LevelLoadResult result = LevelLoader::LoadText(runtime, GoodLevel, "Levels/Level12");
  ASSERT_TRUE(result.ok()) << result.error;
  GameObject& root = result.level->gameObject();
  // Coins, keys and crates are not in GoodLevel, so a second level is loaded beside the first.
  Level& pickups = LoadTrack("pickups.json");
  const std::pair<GameObject*, bool> cases[] = {
      {root.Find("Road"), true},
      {root.Find("LiftA"), false},
      {root.Find("Arm"), false},
      {root.Find("Goal"), false},
      {root.Find("Bonus/Glass"), false},
      {pickups.gameObject().Find("Coin"), false},
      {pickups.gameObject().Find("Key"), false},
      {pickups.gameObject().Find("Crate/Crate"), false},
  };
  for (const auto& [object, fogged] : cases) {
    ASSERT_NE(object, nullptr);
    SCOPED_TRACE(object->name());
    // The bonus piece is inactive after loading, so inactive objects are asked for as well. The
    // check for an empty list keeps a case from passing without looking at anything.
    const auto shapes = object->GetComponentsInChildren<ShapeRenderer>(true);
    ASSERT_FALSE(shapes.empty());
    for (ShapeRenderer* shape : shapes) {
      if (shape->material()->unlit()) continue;                                        // highlights: no fog either way
      if (object->name() == "Road" && shape->gameObject().name() != "Road") continue;  // band and kerb
      EXPECT_EQ(shape->material()->fogged(), fogged) << shape->gameObject().name();
    }
  }
}

// A hidden piece does its work unseen: nothing of it is drawn, its collider is there.
TEST_F(LevelLoaderTest, HiddenPiecesDrawNothing) {
  // Starts with a comma because it is pasted in behind the Position member. Kinds with an empty
  // string here give no Shape, yet are expected to have a collider all the same.
  const char* box = R"(, "Shape": {"Type": "Box", "Size": [2, 0.5]})";
  const std::pair<const char*, const char*> kinds[] = {
      {"Ground", box}, {"Obstacle", box}, {"Mover", R"(, "TargetPosition": [15, 3], "Time": 1, "Shape": {"Type": "Box", "Size": [2, 0.5]})"},
      {"Rotater", R"(, "RotateSpeed": 30, "Shape": {"Type": "Box", "Size": [2, 0.5]})"}, {"Finish", box}, {"Accelerator", box},
      {"CarRotater", R"(, "Shape": {"Type": "Circle", "Radius": 1})"}, {"Gold", ""}, {"Key", ""}, {"Box", ""},
      {"EndGameMultiplier", ""},
  };
  std::string pieces;
  int x = 0;
  for (const auto& [kind, shape] : kinds) {
    // The kind serves as the piece name too, so the loop below can find each piece by it.
    // Positions go up in fives: 5, 10, and so on to 55.
    pieces += std::string(pieces.empty() ? "" : ",") + R"({"Kind": ")" + kind + R"(", "Name": ")" + kind +
              R"(", "Hidden": true, "Position": [)" + std::to_string(x += 5) + ", 1]" + shape + "}";
  }
  const std::string text = R"({"Level": {"Id": 4, "FinishLine": [90, 0]}, "Pieces": [)" + pieces + "]}";
  LevelLoadResult result = LevelLoader::LoadText(runtime, text, "hidden");
  ASSERT_TRUE(result.ok()) << result.error;
  GameObject& root = result.level->gameObject();
  for (const auto& [kind, shape] : kinds) {
    SCOPED_TRACE(kind);
    GameObject* piece = root.Find(kind);
    ASSERT_NE(piece, nullptr);
    // The collider is what separates a hidden piece from a missing one: it must still be there to
    // be touched.
    EXPECT_NE(piece->GetComponent<Collider2D>(), nullptr);
    // A piece without renderers passes as well as one whose renderers are all invisible; either
    // way nothing is drawn.
    for (ShapeRenderer* part : piece->GetComponentsInChildren<ShapeRenderer>(true)) {
      EXPECT_FALSE(part->visible()) << part->gameObject().name();
    }
  }
}

TEST_F(LevelLoaderTest, FinishLineMayBeAPoint) {
  LevelLoadResult result = LevelLoader::LoadText(
      runtime, R"({"Level": {"Id": 1, "FinishLine": [50, 2]}, "Pieces": []})", "points");
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_NE(result.level->FinishLine, nullptr);
  // A point names no piece, so the level needs none, and its z is 0. EndGame was left out and
  // stays null, which is allowed, unlike a missing FinishLine.
  EXPECT_EQ(result.level->FinishLine->position(), Vector3(50, 2, 0));
  EXPECT_EQ(result.level->EndGame, nullptr);
}

TEST_F(LevelLoaderTest, RefusesBadFilesNamingFileAndPiece) {
  struct Case {
    // The name only labels the failure output. Each entry in mentions must appear somewhere in the
    // error, so the rest of the wording may change freely.
    const char* name;
    std::string text;
    std::vector<std::string> mentions;
  };
  // Leaves the Pieces array open; a case adds its pieces and closes it with "]}".
  const std::string head = R"({"Level": {"Id": 5, "FinishLine": [9, 0]}, "Pieces": [)";
  const std::string ok = R"({"Kind": "Ground", "Name": "Road", "Position": [0, 0],
                              "Shape": {"Type": "Box", "Size": [10, 1]}})";
  // Where a case puts the good ground first, the bad piece must be reported as piece 1, so indexes
  // count from 0. 100000 open brackets go far past the limit of 256, which must stop the reading
  // instead of the stack running out. 1e300 is valid JSON and fits a double, but is too large for
  // a float.
  const Case cases[] = {
      {"bad json", R"({"Level": {"Id": 5, )", {"Levels/Level5", "not valid JSON"}},
      {"not an object", "[1, 2]", {"Levels/Level5", "one JSON object"}},
      {"no pieces", R"({"Level": {"Id": 5, "FinishLine": [9, 0]}})", {"Pieces is missing"}},
      {"no id", R"({"Level": {"FinishLine": [9, 0]}, "Pieces": []})", {"Level.Id is missing"}},
      {"no finish line", R"({"Level": {"Id": 5}, "Pieces": []})", {"FinishLine is missing"}},
      {"unknown kind", head + ok + R"(, {"Kind": "Lava", "Name": "Hot", "Position": [1, 1]}]})",
       {"Levels/Level5", "piece 1", "\"Hot\"", "unknown piece kind \"Lava\""}},
      {"missing position", head + R"({"Kind": "Ground", "Name": "Road", "Shape": {"Type": "Box", "Size": [1, 1]}}]})",
       {"piece 0", "\"Road\"", "Position is missing"}},
      {"missing shape", head + R"({"Kind": "Ground", "Position": [0, 0]}]})", {"piece 0", "Shape is missing"}},
      {"two-point polygon",
       head + ok + R"(, {"Kind": "Obstacle", "Name": "Sliver", "Position": [0, 0],
                         "Shape": {"Type": "Polygon", "Points": [[0, 0], [1, 0]]}}]})",
       {"piece 1", "\"Sliver\"", "at least 3 points"}},
      {"one-point chain",
       head + R"({"Kind": "Ground", "Position": [0, 0], "Shape": {"Type": "Chain", "Points": [[0, 0]]}}]})",
       {"piece 0", "at least 2 points"}},
      {"mover without time",
       head + R"({"Kind": "Mover", "Name": "Lift", "Position": [0, 0], "TargetPosition": [1, 1],
                  "Shape": {"Type": "Box", "Size": [1, 1]}}]})",
       {"\"Lift\"", "Time is missing"}},
      {"misspelt member",
       head + R"({"Kind": "Mover", "Name": "Lift", "Position": [0, 0], "TargetPositon": [1, 1], "Time": 1,
                  "Shape": {"Type": "Box", "Size": [1, 1]}}]})",
       {"\"Lift\"", "unknown member \"TargetPositon\""}},
      {"wrong type", head + R"({"Kind": "Ground", "Name": "Road", "Position": "here",
                                "Shape": {"Type": "Box", "Size": [1, 1]}}]})",
       {"\"Road\"", "Position must be"}},
      {"bad shape type", head + R"({"Kind": "Ground", "Name": "Road", "Position": [0, 0],
                                    "Shape": {"Type": "Blob"}}]})",
       {"\"Road\"", "unknown Type \"Blob\""}},
      {"duplicate name", head + ok + ", " + ok + "]}", {"piece 1", "already used by piece 0"}},
      {"dangling finish", R"({"Level": {"Id": 5, "FinishLine": "Goal"}, "Pieces": []})",
       {"FinishLine names no piece", "\"Goal\""}},
      {"mover list names a ground", R"({"Level": {"Id": 5, "FinishLine": [9, 0], "MoverList": ["Road"]},
                                        "Pieces": [)" + ok + "]}",
       {"MoverList", "\"Road\" is a Ground, not a Mover"}},
      {"obstacle retagged", head + R"({"Kind": "Obstacle", "Name": "Rock", "Position": [0, 0], "Tag": "Untagged",
                                       "Shape": {"Type": "Box", "Size": [1, 1]}}]})",
       {"\"Rock\"", "unknown member \"Tag\""}},
      {"nested too deep", head + ok + R"(, {"Kind": "Ground", "Name": "Deep", "Position": )" +
                              std::string(100000, '[') + std::string(100000, ']') + "}]}",
       {"Levels/Level5", "nested deeper than 256"}},
      {"non-finite number", head + R"({"Kind": "Ground", "Name": "Road", "Position": [1e300, 0],
                                       "Shape": {"Type": "Box", "Size": [1, 1]}}]})",
       {"\"Road\"", "finite"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before loading, so that a half-built level shows up. In the unknown kind case piece
    // 0 is fine, and still must not be built.
    const std::size_t before = runtime.componentCount();
    LevelLoadResult result = LevelLoader::LoadText(runtime, c.text, "Levels/Level5");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.level, nullptr);
    for (const std::string& part : c.mentions) EXPECT_NE(result.error.find(part), std::string::npos) << result.error;
    EXPECT_EQ(runtime.componentCount(), before) << "nothing is built from a bad file";
    // The caller's error and the logged one must be the same text.
    EXPECT_TRUE(Logged(result.error));
  }
}

TEST_F(LevelLoaderTest, LoadsNumberedResourcesFromTheAssetsFolder) {
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / ("orvane-levels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(assets / "Levels");
  {
    // The block closes the stream, and so writes the file out in full, before the loader opens it.
    std::ofstream out(assets / "Levels" / "Level7.json");
    out << FixtureText("flat.json");
  }
  {
    // A separate runtime, since the assets folder is given when one is created. Its block ends
    // before the folder is removed.
    platform::Runtime withAssets(platform::RuntimeOptions{assets, {}});
    withAssets.Frame(0);
    // Resource names have no extension: "Levels/Level7" finds Level7.json under the assets folder.
    LevelLoadResult found = LevelLoader::Load(withAssets, "Levels/Level7");
    EXPECT_TRUE(found.ok()) << found.error;
    LevelLoadResult missing = LevelLoader::Load(withAssets, "Levels/Level8");
    EXPECT_FALSE(missing.ok());
    // A missing resource is an ordinary failed result, and its error names the resource asked for.
    EXPECT_NE(missing.error.find("Levels/Level8"), std::string::npos);
  }
  std::filesystem::remove_all(assets);
}

TEST_F(LevelLoaderTest, WrittenDocumentsReadBackTheSame) {
  IoResult<LevelDocument> first = LevelParser::Parse(GoodLevel, "good");
  ASSERT_TRUE(first.ok()) << first.error;
  const std::string text = LevelParser::ToJson(first.value);
  IoResult<LevelDocument> second = LevelParser::Parse(text, "again");
  ASSERT_TRUE(second.ok()) << second.error << "\n" << text;
  // Compares the written text with a second writing, not with GoodLevel, whose layout and left-out
  // members need not come back. Whatever writing or reading loses would show as a difference here.
  EXPECT_EQ(LevelParser::ToJson(second.value), text);
  ASSERT_EQ(second.value.Pieces.size(), first.value.Pieces.size());
  EXPECT_EQ(second.value.Pieces[1].Name, "Spikes");
  // The generated name has become part of the document, so it stays the same even if the piece
  // later moves to another index.
  EXPECT_EQ(second.value.Pieces[3].Name, "Mover3");
  EXPECT_EQ(second.value.Pieces[4].Rotation, 10.0f);
  EXPECT_NE(text.find("\"Time\": 2"), std::string::npos) << "floats are written short";
}

TEST_F(LevelLoaderTest, KeptParsesFollowTheTextAndErrorsNameTheirOwnFile) {
  const std::string id = "\"Id\": 12";
  std::string changed = GoodLevel;
  changed.replace(changed.find(id), id.size(), "\"Id\": 13");
  // 80 characters end before Pieces and leave the outer object open, so this is not valid JSON.
  const std::string broken = std::string(GoodLevel).substr(0, 80);

  auto first = LevelParser::ParseKept(GoodLevel, "Levels/Level12");
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.value->Id, 12);
  // Same file name with another text: a parse kept by name alone would wrongly return Id 12.
  auto other = LevelParser::ParseKept(changed, "Levels/Level12");
  ASSERT_TRUE(other.ok()) << other.error;
  EXPECT_EQ(other.value->Id, 13) << "a changed text is read again";
  auto again = LevelParser::ParseKept(GoodLevel, "Levels/Level12");
  ASSERT_TRUE(again.ok());
  // Compares pointers, not contents: the very same document has to come back.
  EXPECT_EQ(again.value, first.value) << "the same text is not read again";

  // The same broken text under two names. An error kept from the first call would name the wrong
  // file on the second.
  for (const char* file : {"first.json", "second.json"}) {
    auto bad = LevelParser::ParseKept(broken, file);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.value, nullptr);
    EXPECT_NE(bad.error.find(file), std::string::npos) << bad.error;
  }

  // Many other levels in between: the first is read again, to the same document.
  for (int n = 20; n < 30; ++n) {
    // Ten different texts, each with its own Id, push more documents through than the first test
    // of keeping did.
    std::string text = GoodLevel;
    text.replace(text.find(id), id.size(), "\"Id\": " + std::to_string(n));
    auto parsed = LevelParser::ParseKept(text, "Levels/Other");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.value->Id, n);
  }
  auto late = LevelParser::ParseKept(GoodLevel, "Levels/Level12");
  ASSERT_TRUE(late.ok());
  // Compares contents this time, since the document may have been read anew and sit at another
  // address. It also reads first.value after all the other parses, so a result a caller holds must
  // outlive its place among the kept ones.
  EXPECT_EQ(LevelParser::ToJson(*late.value), LevelParser::ToJson(*first.value));
}

TEST_F(LevelLoaderTest, CoinsOfEachSizeGetPartsOfTheirSize) {
  // Small and SmallAgain give no Shape and get the default size. With Big between them, a part
  // made for one radius and reused for another would show.
  const char* const text = R"({"Level": {"Id": 3, "FinishLine": [30, 0]}, "Pieces": [
    {"Kind": "Gold", "Name": "Small", "Position": [2, 1]},
    {"Kind": "Gold", "Name": "Big", "Position": [4, 1], "Shape": {"Type": "Circle", "Radius": 0.8}},
    {"Kind": "Gold", "Name": "SmallAgain", "Position": [6, 1]}]})";
  struct Expect {
    const char* name;
    float r;  // the coin's drawn radius
  };
  // The drawn coin is a tenth larger than its collider: radius 0.8 is drawn as 0.88.
  const Expect coins[] = {{"Small", 0.44f}, {"Big", 0.88f}, {"SmallAgain", 0.44f}};
  auto extent = [](const Renderer* part, int axis) {
    float most = 0;
    // Parts are centred on their origin, so the largest coordinate along an axis is the half-size.
    // The cast to a reference throws if a part is not a ShapeRenderer.
    for (const Vector3& v : dynamic_cast<const ShapeRenderer&>(*part).mesh().vertices) most = std::max(most, v[axis]);
    return most;
  };
  // The second load builds from parts made by the first.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    LevelLoadResult result = LevelLoader::LoadText(runtime, text, "coins");
    ASSERT_TRUE(result.ok()) << result.error;
    for (const Expect& c : coins) {
      SCOPED_TRACE(c.name);
      GameObject* piece = result.level->gameObject().Find(c.name);
      ASSERT_NE(piece, nullptr);
      const Gold* gold = piece->GetComponent<Gold>();
      ASSERT_NE(gold, nullptr);
      // The order is fixed as face, star, glint, and the indexes below rely on it. For Big the
      // three extents are about 0.686, 0.44 and 0.484.
      ASSERT_EQ(gold->CoinDetails.size(), 3u);
      EXPECT_NEAR(extent(gold->CoinDetails[0], 0), 0.78f * c.r, 1e-4f) << "face";
      EXPECT_NEAR(extent(gold->CoinDetails[1], 1), 0.5f * c.r, 1e-4f) << "star";
      EXPECT_NEAR(extent(gold->CoinDetails[2], 0), 0.55f * c.r, 1e-4f) << "glint";
    }
  }
}

TEST_F(LevelLoaderTest, EveryFixtureTrackLoads) {
  // Goes through the folder itself, so a fixture added later is covered without a change here. The
  // files are only parsed, not built.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ORVANE_SOURCE_DIR) / "tests/race/fixtures")) {
    SCOPED_TRACE(entry.path().filename().string());
    IoResult<LevelDocument> parsed = LevelParser::Parse(FixtureText(entry.path().filename().string()), "fixture");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
  }
}

}  // namespace
}  // namespace orvane::racetest
