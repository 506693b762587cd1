/*
 * Runs a frame from the scene to the bound framebuffer: the world first, then the UI over it, both
 * through one shared batch and glyph atlas. The row from which solid UI covered the last frame is
 * kept, so that the next frame can spare the world below it. Offscreen drawing wraps the same
 * Render around a framebuffer that is then read back, directly or through a second one of the
 * shown size. Init has to succeed first; until then Render draws nothing.
 */
#include "app/gl/SceneRenderer.h"

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "app/gl/FontCache.h"
#include "app/gl/GlContext.h"
#include "app/gl/GlyphAtlas.h"
#include "app/gl/RuntimeStamp.h"
#include "app/gl/TextDrawer.h"
#include "app/gl/UiBatch.h"
#include "app/gl/UiPass.h"
#include "app/gl/WorldPass.h"

namespace orvane::render {

// Each part holds references to those built before it, so this order, which is also the members'
// declaration order, matters; destruction runs the other way round.
SceneRenderer::SceneRenderer()
    : _fonts(std::make_unique<FontCache>()),
      _atlas(std::make_unique<GlyphAtlas>(*_fonts)),
      _batch(std::make_unique<UiBatch>()),
      _text(std::make_unique<TextDrawer>(*_fonts, *_atlas, *_batch)),
      _world(std::make_unique<WorldPass>(*_batch, *_text)),
      _ui(std::make_unique<UiPass>(*_batch, *_text)) {
  _atlas->SetBeforeReset([this] { _batch->Flush(); });
}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& why) {
  // The batch goes before the atlas: the atlas resets itself while starting, and that already
  // calls the hook that flushes the batch.
  _ready = _batch->Init(why) && _atlas->Init(why) && _world->Init(why);
  return _ready;
}

void SceneRenderer::Render(platform::Runtime& runtime, int pixelWidth, int pixelHeight) {
  if (!_ready) return;
  _batch->Begin(pixelWidth, pixelHeight, _atlas->texture(), _atlas->whiteUv());
  // The world is left out of the rows the last frame's solid UI covered wholly; should this
  // frame's cover less, the world is drawn again whole before the UI.
  const CoverKey key{RuntimeStamp(runtime), pixelWidth, pixelHeight};
  // A cover from another runtime or frame size says nothing about this frame, so the world is then
  // drawn in full.
  const int shownUntil = _uiCover && _uiCover->key == key ? _uiCover->from : pixelHeight;
  _world->Draw(runtime, pixelWidth, pixelHeight, shownUntil);
  // A binning rasterizer starts on what it has been given only at a flush: the world gets drawn
  // while the UI is gathered.
  glFlush();
  std::vector<platform::UiDrawItem> items;
  if (auto* events = runtime.Find<platform::EventSystem>()) items = events->CollectDrawList();
  const int coverFrom = _ui->SolidCoverFrom(items, pixelWidth, pixelHeight);
  // With a height of 1000 and a last cover from row 700, a cover that now starts at 800 would
  // leave rows 700 to 799 without a world. A start at 650 needs no second drawing.
  if (coverFrom > shownUntil) {
    _batch->Begin(pixelWidth, pixelHeight, _atlas->texture(), _atlas->whiteUv());
    _world->Draw(runtime, pixelWidth, pixelHeight, pixelHeight);
  }
  _uiCover = UiCover{key, coverFrom};
  _ui->Draw(items, pixelWidth, pixelHeight);
  _batch->Flush();
}

bool SceneRenderer::RenderOffscreen(platform::Runtime& runtime, int pixelWidth, int pixelHeight, std::string& why) {
  if (!_ready) {
    why = "the renderer did not start";
    return false;
  }
  if (!_frame.Resize(pixelWidth, pixelHeight, why)) return false;
  _frame.Bind();
  Render(runtime, _frame.width(), _frame.height());
  return true;
}

// Call it after RenderOffscreen, whose frame it reads. An equal size skips the extra framebuffer
// and the stretching.
Picture SceneRenderer::ReadOffscreen(int shownWidth, int shownHeight, std::string& why) {
  if (shownWidth == _frame.width() && shownHeight == _frame.height()) return _frame.Read();
  if (!_shown.Resize(shownWidth, shownHeight, why)) return {};
  _frame.BlitTo(_shown.id(), _shown.width(), _shown.height());
  return _shown.Read();
}

void SceneRenderer::Finish() const { glFinish(); }

std::size_t SceneRenderer::worldTriangles() const { return _world->triangles(); }
std::size_t SceneRenderer::uiDrawCalls() const { return _batch->drawCalls(); }

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(std::string& why) {
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<HeadlessRenderer> result(new HeadlessRenderer());
  result->_context = GlContext::Headless(why);
  if (!result->_context) return nullptr;
  // Started only once the context is current, since Init makes GL objects. If it fails, the
  // destructor clears up in the right order.
  result->_renderer = std::make_unique<SceneRenderer>();
  if (!result->_renderer->Init(why)) return nullptr;
  return result;
}

HeadlessRenderer::~HeadlessRenderer() {
  // GL objects go while their context is still current.
  if (_context) _context->MakeCurrent();
  _renderer.reset();
  _context.reset();
}

Picture HeadlessRenderer::Draw(platform::Runtime& runtime, int width, int height, std::string& why) {
  // Another context may have become current on this thread since the last call.
  if (!_context->MakeCurrent()) {
    why = "cannot make the headless GL context current";
    return {};
  }
  if (!_renderer->RenderOffscreen(runtime, width, height, why)) return {};
  return _renderer->ReadOffscreen(width, height, why);
}

}  // namespace orvane::render
