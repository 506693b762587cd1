#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace orvane {

namespace platform {
class CanvasGroup;
}

class PopupController;

// Base of every dialog: fades (and optionally scales) in when shown, fades out and destroys
// its own object when hidden. Dialogs add their own button handlers.
class Popup : public platform::Component {
 public:
  static constexpr float ShowSeconds = 0.25f;
  static constexpr float HideSeconds = 0.2f;
  static constexpr const char* DefaultStoreUrl = "market://details?id=com.tamsel.orvanedrive";

  void Show(bool scale);
  // onComplete runs when the fade-out has finished, just before the object is destroyed.
  void Hide(std::function<void()> onComplete);
  void PlayClickButtonAudio();

  bool IsHiding() const { return _hiding; }

 protected:
  // The usual close control: click sound, then close the dialog and the backdrop.
  void CloseWithClick();
  PopupController* Popups() const;
  // Hands the address to the system opener; a refusal is logged, never dropped.
  bool OpenUrl(const std::string& url);
  // The app's store page ("StoreUrl" setting).
  std::string StoreUrl();

 private:
  platform::CanvasGroup* Group();

  platform::ObjectRef<platform::CanvasGroup> _group;
  bool _scale = false;
  bool _hiding = false;
};

}  // namespace orvane
