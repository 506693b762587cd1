/*
 * Switches the canvas to a taller reference resolution on elongated screens.
 */
#include "boot/UltraWideScreenScaler.h"

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/CanvasScaler.h"

namespace orvane {

void UltraWideScreenScaler::Start() {
  auto& input = runtime().Get<platform::Input>();
  float ratio = static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
  // Orientation drops out: 2340 by 1080 gives 2.17, then 0.46, which scales; 1080 by 1920 gives
  // 0.5625 and does not.
  if (ratio > 1.0f) ratio = 1.0f / ratio;
  if (static_cast<double>(ratio) < 0.56) ScaleForUltraWideScreen();
}

void UltraWideScreenScaler::ScaleForUltraWideScreen() {
  if (auto* scaler = GetComponent<platform::CanvasScaler>()) scaler->SetReferenceResolution(UltraWideReferanceResolution);
}

}  // namespace orvane
