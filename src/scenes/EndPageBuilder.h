#pragma once

namespace orvane::platform {
class Runtime;
class Transform;
}  // namespace orvane::platform

namespace orvane {

class EndGamePage;
class GameplayController;

// Builds the end-of-level page, its multiplier slider and coin fly-in, and the car reward page
// with its 3D reward scene, and wires their controls.
class EndPageBuilder {
 public:
  // Object paths, for bots and tests.
  static constexpr const char* CanvasName = "EndPageCanvas";
  static constexpr const char* PagePath = "EndPageCanvas/Page";
  static constexpr const char* NoThanksButtonPath = "EndPageCanvas/Page/NoThanksButton";
  static constexpr const char* ClaimButtonPath = "EndPageCanvas/Page/MultipleRewardButton";
  static constexpr const char* SkipLevelButtonPath = "EndPageCanvas/Page/SkipLevelButton";
  static constexpr const char* RewardPagePath = "RewardPageCanvas";
  static constexpr const char* RewardClaimButtonPath = "RewardPageCanvas/RewardButtonContainer/RewardButton";
  static constexpr const char* RewardNoThanksButtonPath = "RewardPageCanvas/NoThanksButtonContainer/NoThanksButton";
  static constexpr const char* RewardScenePath = "CarRewardScene";

  // The pages' layout size; scaled to the screen's width.
  static constexpr float ReferenceWidth = 450.0f;
  static constexpr float ReferenceHeight = 975.0f;
  static constexpr int PageSortingOrder = 20;
  static constexpr int RewardPageSortingOrder = 21;

  // camera: the reward scene copies its pose when it opens; null = the object "MainCamera".
  static EndGamePage& Build(platform::Runtime& runtime, GameplayController& flow,
                            platform::Transform* camera = nullptr);
};

}  // namespace orvane
