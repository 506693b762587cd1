/*
 * Draws a frame in layers: the world first, then the UI's draw list over it, with one text painter
 * shared by both and told last that the frame has ended.
 */
#include "app/SceneRenderer.h"

#include <SDL.h>

#include "render/FontCache.h"
#include "app/TextPainter.h"
#include "app/UiPainter.h"
#include "app/WorldPainter.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace orvane::app {

// _text must stay declared before the other painters: members are built in declaration order, and
// both are handed it.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontCache& fonts)
    : _renderer(renderer),
      _text(std::make_unique<TextPainter>(renderer, fonts)),
      _ui(std::make_unique<UiPainter>(renderer, *_text)),
      _world(std::make_unique<WorldPainter>(renderer, *_text)) {}

// Defined here because unique_ptr can delete the painters only where their types are complete.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(platform::Runtime& runtime, int pixelWidth, int pixelHeight) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(_renderer, nullptr);
  _world->Draw(runtime, pixelWidth, pixelHeight);
  if (auto* events = runtime.Find<platform::EventSystem>()) _ui->Draw(events->CollectDrawList(), pixelHeight);
  _text->EndFrame();
}

}  // namespace orvane::app
