#pragma once

#include <string>

#include "platform/core/MathTypes.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextAnchor.h"
#include "scenes/UiFactory.h"

namespace orvane::platform {
class GameObject;
class Image;
class Runtime;
class Text;
}  // namespace orvane::platform

namespace orvane {

// The menus' flat-shape art: rounded panels, coins, stars and small icons put together from
// the shapes the front end draws by sprite name ("round", "circle", "ring", "coin", "star").
// Nothing here takes pointer hits unless it says so.
class MenuArt {
 public:
  static constexpr platform::Color Navy = platform::Color::Rgb(24, 32, 68);
  static constexpr platform::Color NavyDeep = platform::Color::Rgb(15, 20, 46);
  static constexpr platform::Color NavyLight = platform::Color::Rgb(44, 56, 110);
  static constexpr platform::Color Ink = platform::Color::Rgb(28, 36, 74);
  static constexpr platform::Color Pale = platform::Color::Rgb(226, 235, 255);
  static constexpr platform::Color Yellow = platform::Color::Rgb(255, 198, 40);
  static constexpr platform::Color Green = platform::Color::Rgb(64, 190, 88);
  static constexpr platform::Color Purple = platform::Color::Rgb(140, 86, 226);
  static constexpr platform::Color Orange = platform::Color::Rgb(255, 142, 34);
  static constexpr platform::Color Red = platform::Color::Rgb(236, 68, 68);

  // A rounded-rectangle sprite whose corner radius is `radius` canvas units.
  static platform::Sprite Rounded(const std::string& name, float radius);

  static platform::Image& Panel(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                                const UiRect& rect, platform::Color color, float radius);
  static platform::Image& Disc(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                               const UiRect& rect, platform::Color color);
  static platform::Image& Ring(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                               const UiRect& rect, platform::Color color);
  static platform::Image& Coin(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                               const UiRect& rect);
  static platform::Image& Star(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                               const UiRect& rect, platform::Color color);
  // A plain block, rotated by `degrees` (slashes, roofs).
  static platform::Image& Block(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                                const UiRect& rect, platform::Color color, float degrees = 0.0f);
  static platform::Text& Label(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                               const UiRect& rect, const std::string& text, int fontSize, platform::Color color,
                               platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter, bool bold = true);
  // A label with a darker copy a little below it, for titles over busy backgrounds.
  static platform::Text& ShadowLabel(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                                     const UiRect& rect, const std::string& text, int fontSize, platform::Color color,
                                     platform::Color shadow, float drop = 3.0f);

  // Icons fitted into a square-ish holder under `parent`; each returns the holder.
  static platform::GameObject& CarIcon(platform::Runtime& runtime, const std::string& name,
                                       platform::GameObject& parent, const UiRect& rect, platform::Color color);
  static platform::GameObject& HouseIcon(platform::Runtime& runtime, const std::string& name,
                                         platform::GameObject& parent, const UiRect& rect, platform::Color color);
  static platform::GameObject& CoinStackIcon(platform::Runtime& runtime, const std::string& name,
                                             platform::GameObject& parent, const UiRect& rect);
  static platform::GameObject& LockIcon(platform::Runtime& runtime, const std::string& name,
                                        platform::GameObject& parent, const UiRect& rect, platform::Color color);
  // A note, crossed out when `off`.
  static platform::GameObject& SoundIcon(platform::Runtime& runtime, const std::string& name,
                                         platform::GameObject& parent, const UiRect& rect, bool off);
  // A buzzing phone, crossed out when `off`.
  static platform::GameObject& VibrationIcon(platform::Runtime& runtime, const std::string& name,
                                             platform::GameObject& parent, const UiRect& rect, bool off);

 private:
  static platform::GameObject& Holder(platform::Runtime& runtime, const std::string& name, platform::GameObject& parent,
                                      const UiRect& rect);
  static void CrossOut(platform::Runtime& runtime, platform::GameObject& holder);
};

}  // namespace orvane
