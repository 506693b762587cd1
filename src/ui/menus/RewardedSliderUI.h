#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace orvane {

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

// The swinging multiplier of the end page: a needle runs left and right on the game clock and
// the claim takes the multiplier under it (5x at the centre, 2x at either end). Lives on the
// slider's own rectangle, whose scale hides (0) or shows (1) it.
class RewardedSliderUI : public platform::Component {
 public:
  static constexpr float DefaultMaxX = 78.0f;
  static constexpr float SwingSpeed = 4.0f;

  // Raised with the claimed amount.
  platform::Event<int> MoreGoldButtonClicked;

  platform::RectTransform* SliderTransform = nullptr;  // the needle
  platform::Text* RewardGoldText = nullptr;

  void Awake() override;
  void Update() override;

  void SetGold(int gold) { _gold = gold; }
  void Play();
  void Stop();
  // The claim control.
  void OnRewardedButtonClicked();

  // 5 at the centre, one less every 26 units off it.
  static float GetFloatMultiplier(float xPosition);

  // A stretch of the needle's path, in the needle's units, over which the multiplier rounds to
  // the same whole number: what the strip draws, so the needle sits on the band it pays.
  struct Band {
    float from = 0.0f;
    float to = 0.0f;
    int multiplier = 0;
  };
  static std::vector<Band> Bands(float maxX = DefaultMaxX);
  static int BandMultiplier(float xPosition);
  // The amount the needle offers now.
  int OfferedGold() const;

  bool IsPlaying() const { return _isPlaying; }
  int Gold() const { return _gold; }
  float MaxX() const { return _maxX; }

 private:
  void PlaceNeedle(float x);
  float NeedleX() const;

  float _maxX = DefaultMaxX;
  int _gold = 0;
  bool _isPlaying = false;
};

}  // namespace orvane
