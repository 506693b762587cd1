#pragma once

namespace orvane::platform {
class Runtime;
}  // namespace orvane::platform

namespace orvane {

class PopupController;

// The dialogs' templates and the canvas they open on. Attach builds the popup canvas with its
// dark backdrop into the current scene and hands both and every template to the popup manager.
class PopupTemplates {
 public:
  static constexpr const char* CanvasName = "PopupCanvas";
  static constexpr const char* DarkImageName = "DarkImage";
  static constexpr int SortingOrder = 50;
  static constexpr float ReferenceWidth = 450.0f;
  static constexpr float ReferenceHeight = 975.0f;

  static void Attach(platform::Runtime& runtime, PopupController& popups);
};

}  // namespace orvane
