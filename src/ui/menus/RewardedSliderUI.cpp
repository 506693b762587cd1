/*
 * Swings a needle on a sine and offers the gold times a multiplier that is highest at the centre.
 * Update moves the needle and writes the offer, and a claim raises the amount at the needle's
 * place. Play does not undo the zero scale set by Awake and Stop, so making the slider visible is
 * a separate step.
 */
#include "ui/menus/RewardedSliderUI.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvane {

using namespace platform;

void RewardedSliderUI::Awake() { transform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f)); }

void RewardedSliderUI::Update() {
  if (!_isPlaying) return;
  // The phase follows the game clock, not the moment Play was called.
  PlaceNeedle(std::sin(SwingSpeed * runtime().time().time()) * _maxX);
  if (RewardGoldText != nullptr) RewardGoldText->SetText("CLAIM +" + Format::ToString(OfferedGold()));
}

void RewardedSliderUI::Play() {
  _isPlaying = true;
  PlaceNeedle(0.0f);
}

void RewardedSliderUI::Stop() {
  _isPlaying = false;
  transform().SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
}

void RewardedSliderUI::OnRewardedButtonClicked() {
  // Stop leaves the needle in place, so the amount raised next is the one at the click.
  Stop();
  MoreGoldButtonClicked.Raise(OfferedGold());
}

// Gives 5 at the centre and 1 less per 26 units either way: 3 at 52 or -52.
float RewardedSliderUI::GetFloatMultiplier(float xPosition) { return 5.0f - std::fabs(xPosition) / 26.0f; }

int RewardedSliderUI::BandMultiplier(float xPosition) {
  return static_cast<int>(std::lround(GetFloatMultiplier(xPosition)));
}

std::vector<RewardedSliderUI::Band> RewardedSliderUI::Bands(float maxX) {
  std::vector<Band> bands;
  if (!(maxX > 0.0f)) return bands;
  // Walk the path in small steps and pin each change of band down by bisection, so the edges
  // follow whatever GetFloatMultiplier says rather than a copy of its constants.
  constexpr int Steps = 256;
  const float step = 2.0f * maxX / Steps;
  Band current{-maxX, -maxX, BandMultiplier(-maxX)};
  float previous = -maxX;
  for (int i = 1; i <= Steps; ++i) {
    const float x = i == Steps ? maxX : -maxX + step * static_cast<float>(i);
    const int m = BandMultiplier(x);
    if (m != current.multiplier) {
      float lo = previous;
      float hi = x;
      // Each halving keeps lo in the old band and hi outside it. With maxX 104 the edges fall near
      // 13, 39, 65 and 91 on both sides.
      for (int k = 0; k < 30; ++k) {
        const float mid = 0.5f * (lo + hi);
        (BandMultiplier(mid) == current.multiplier ? lo : hi) = mid;
      }
      current.to = hi;
      bands.push_back(current);
      current = Band{hi, hi, m};
    }
    previous = x;
  }
  current.to = maxX;
  bands.push_back(current);
  return bands;
}

int RewardedSliderUI::OfferedGold() const {
  // Uses the unrounded multiplier: 25 gold at 13 units is 4.5 times 25, cut to 112.
  return Mathf::TruncToInt(GetFloatMultiplier(NeedleX()) * static_cast<float>(_gold));
}

void RewardedSliderUI::PlaceNeedle(float x) {
  if (SliderTransform == nullptr) return;
  Vector2 position = SliderTransform->anchoredPosition();
  position.x = x;
  SliderTransform->SetAnchoredPosition(position);
}

float RewardedSliderUI::NeedleX() const {
  return SliderTransform != nullptr ? SliderTransform->anchoredPosition().x : 0.0f;
}

}  // namespace orvane
