#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/ui/TextAnchor.h"
#include "app/gl/CoverBand.h"
#include "app/gl/Gl.h"
#include "app/gl/ShaderProgram.h"
#include "app/gl/UiBatch.h"

namespace orvane::platform {
class Camera;
class Component;
class Light;
class LineRenderer;
class ParticleSystem;
class RenderSettings;
class Runtime;
class ShapeRenderer;
class SpriteRenderer;
class TextMesh;
}  // namespace orvane::platform

namespace orvane::render {

class TextDrawer;

// Material colour and look of a renderer.
struct Surface {
  platform::Color base{0.8f, 0.8f, 0.8f, 1.0f};
  platform::Color emission{0, 0, 0, 0};
  bool unlit = false;
  bool fogged = true;
  bool operator==(const Surface&) const = default;
};

// The world as each camera sees it. Solids are flat-shaded per face on the CPU (the scene's
// directional lights, or a fixed sun), put into view space and drawn with the depth buffer; the
// shader lays the fog over them from view depth. Each camera clears its part of the frame by its
// clear flags (the sky gradient for a skybox). See-through pieces (particles, faded glass) follow
// back to front with depth test and no depth write. World labels go last, through the text.
class WorldPass {
 public:
  struct Sun {
    platform::Vector3 direction;  // the way the light travels, unit
    platform::Color color;        // x intensity
  };

  WorldPass(UiBatch& batch, TextDrawer& text);
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  bool Init(std::string& why);
  // Draws into the bound framebuffer of this size. The UI batch must have begun on it. Rows
  // from `shownUntil` (y down) on are left to what is drawn over them: solid UI that covers
  // them wholly.
  void Draw(platform::Runtime& runtime, int pixelWidth, int pixelHeight, int shownUntil);

  // Flat shading of a face with outward unit normal n: base x (ambient + lights) + emission.
  static platform::Color Shade(const platform::Color& base, const platform::Color& emission,
                               const platform::Vector3& normal, const platform::Color& ambient,
                               const std::vector<Sun>& suns);
  // Used when the scene has no light: from above, a little from the left and the viewer's side.
  static Sun DefaultSun();

  std::size_t triangles() const { return _triangleCount; }

 private:
  struct View;
  struct Vertex {
    float x, y, z;  // view space
    Rgba8 color;
    std::uint8_t fogged;
    std::uint8_t pad[3];
  };
  struct Blended {
    float depth;
    int order;
    std::uint32_t sequence;
    std::uint32_t first;  // into _blendVertices
    std::uint32_t count;
  };
  struct Chunk {
    float depth;  // of the shape's centre
    std::uint32_t first;
    std::uint32_t count;
  };
  struct Extent {
    float nearest;     // view depth
    float x0, x1, y1;  // frame pixels, y down
    bool inFront;
  };
  // A shape's solids in the upload, and the row (y down) their draw may stop at.
  struct Placed {
    std::uint32_t first;
    std::uint32_t count;
    int until = 0;
    Extent extent{};
  };
  struct CoverFound {
    std::vector<ScreenTriangle> faces;
    PixelRect area;
    int row = 0;
  };
  struct Label {
    float depth;
    std::uint32_t sequence;
    std::string text;
    float pixelSize;
    bool bold;
    platform::TextAnchor anchor;
    Pixel at;
    Rgba8 color;
    // The camera's part of the screen: a label never spills into another camera's view.
    PixelRect clip;
  };
  struct Bounds {
    std::uint64_t instance = 0;
    std::uint64_t version = 0;
    long long seen = 0;
    platform::Vector3 centre{0, 0, 0};  // local space
    float radius = 0;
  };

  void DrawCamera(platform::Camera& camera, const platform::RenderSettings& settings,
                  int pixelWidth, int pixelHeight, bool freshFrame);
  // What the scene holds this frame, active and in scene order.
  struct SceneLists {
    std::vector<platform::ShapeRenderer*> shapes;
    std::vector<platform::SpriteRenderer*> sprites;
    std::vector<platform::LineRenderer*> lines;
    std::vector<platform::TextMesh*> labels;
    std::vector<platform::ParticleSystem*> particles;
    std::vector<platform::Light*> lights;  // enabled too
  };
  enum class Kind : std::uint8_t { Other, Shape, Sprite, Line, Label, Particles, Light };
  void GatherScene(platform::Runtime& runtime);
  Kind KindOf(platform::Component& component);
  void CollectShapes(const View& view);
  void CollectFaces(const View& view, const platform::ShapeRenderer& shape, const glm::mat4& model,
                    const Surface& surface, int order);
  void CollectSprites(const View& view);
  void CollectLines(const View& view);
  void CollectLabels(const View& view, const platform::RenderSettings& settings);
  void CollectParticles(const View& view);
  // A convex view-space polygon with its colours: opaque ones go to the opaque list, see-through
  // ones wait for the blended pass.
  void AddPolygon(const View& view, const std::vector<platform::Vector3>& viewPoints,
                  const std::vector<Rgba8>& colors, int order, bool fogged);
  struct ViewCorner {
    platform::Vector3 point;
    Rgba8 color;
  };
  // The polygon cut down to the view's sides and near plane (itself when wholly inside).
  const std::vector<ViewCorner>& CutToView(const View& view, const std::vector<platform::Vector3>& points,
                                           const std::vector<Rgba8>& colors);
  // A soft round sprite facing the camera: solid core, rim fading to nothing.
  void AddSoftDisc(const View& view, const platform::Vector3& centre, float radius, Rgba8 color);
  void DrawTriangles(const View& view, const platform::RenderSettings& settings);
  // Sets where each shape's draw may stop: above the rows that nearer solids spanning the
  // camera's width cover wholly, as they would fail the depth test there. Returns the sky's.
  int FindCoveredRows(const View& view, const glm::mat4& clip, bool sky);
  int FindCoveredRowsAnew(const View& view, const glm::mat4& clip, bool sky);
  // Whether the placed shape lies behind the nearest `coverers` coverers' faces everywhere in
  // the camera's area at or below `row` (which those faces cover wholly).
  bool BehindCoverers(const View& view, std::size_t shape, std::size_t coverers, int row);
  void FillSky(const PixelRect& area, const platform::RenderSettings& settings);
  const Bounds& BoundsOf(const platform::ShapeRenderer& shape);

  UiBatch& _batch;
  TextDrawer& _text;
  struct Program {
    ShaderProgram program;
    GLint projection = -1;
    GLint fogLine = -1;
    GLint fogClear = -1;
    GLint fogColor = -1;
  };
  static constexpr int FogModes = 4;  // none, linear, exponential, squared
  Program _programs[FogModes];
  GLuint _vao = 0;
  GLuint _vbo = 0;
  std::vector<Vertex> _opaque;
  std::vector<Vertex> _blendVertices;
  std::vector<Vertex> _upload;
  std::vector<Chunk> _chunks;
  std::vector<Placed> _placed;
  std::vector<ViewCorner> _cut, _cutNext;
  using Polygon = std::vector<platform::Vector2>;
  Polygon _taken, _outside, _polyScratch;
  std::vector<Polygon> _pieces, _kept;
  std::vector<std::uint32_t> _over;
  // What the covered rows were last found from, and what they were.
  struct CoverInput {
    glm::mat4 clip{0.0f};
    PixelRect area;
    int frameWidth = 0, frameHeight = 0;
    bool sky = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    std::vector<platform::Vector3> points;
    bool operator==(const CoverInput&) const = default;
  };
  std::optional<CoverInput> _coverInput;
  std::vector<int> _coverUntil;
  int _coverSky = 0;
  std::vector<Pixel> _screen;
  std::vector<std::size_t> _coverers;
  std::vector<ScreenTriangle> _cover;
  std::vector<CoverFound> _coverFound;
  std::vector<Blended> _blended;
  std::vector<Label> _labels;
  SceneLists _scene;
  struct SceneKey {
    std::uint64_t runtime;
    std::uint64_t hierarchy;
    std::uint64_t activity;
    bool operator==(const SceneKey&) const = default;
  };
  std::optional<SceneKey> _sceneKey;
  std::unordered_map<const std::type_info*, Kind> _kinds;
  std::vector<Sun> _suns;
  platform::Color _ambient;
  std::unordered_map<const platform::ShapeRenderer*, Bounds> _bounds;
  // A shape's faces as the last frame collected them, and what they followed from.
  struct KeptBlend {
    float depth;
    std::uint32_t count;
  };
  struct Shaped {
    std::uint64_t instance = 0;
    std::uint64_t version = 0;
    long long seen = 0;
    glm::mat4 model{0.0f}, view{0.0f}, proj{0.0f};
    float near = 0, far = 0;
    bool orthographic = false;
    platform::Vector3 eye{0, 0, 0}, forward{0, 0, 0};
    std::uint64_t lighting = 0;
    int order = 0;
    Surface surface;
    std::vector<Vertex> opaque;
    std::vector<KeptBlend> blended;
    std::vector<Vertex> blendVertices;
  };
  std::unordered_map<const platform::ShapeRenderer*, Shaped> _shaped;
  std::vector<platform::Vector3> _points;
  std::vector<Rgba8> _colors;
  // Bumped when the lights or the ambient change.
  std::uint64_t _lighting = 1;
  std::vector<Sun> _litSuns;
  platform::Color _litAmbient{0, 0, 0, 0};
  long long _frame = 0;
  std::size_t _triangleCount = 0;
  int _frameWidth = 1;
  int _frameHeight = 1;
  int _shownUntil = 1;
};

}  // namespace orvane::render
