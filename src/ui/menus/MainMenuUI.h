#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectRef.h"
#include "platform/tween/Tween.h"
#include "platform/ui/IPointerDragHandler.h"
#include "ui/menus/MenuPage.h"

namespace orvane {

namespace platform {
class Canvas;
class Image;
class RectTransform;
}  // namespace platform

class AnalyticsController;
class PopupController;

// The three-page strip of the main menu (store, main, garage side by side): horizontal swipes
// and the tab controls move it, and the highlight under the tabs follows it.
//
// Swipes are read from the primary pointer every frame, independently of the UI's own pointer
// dispatch. The component also takes the UI drags of its subtree (and does nothing with them),
// so a swipe that starts on a control never taps it.
class MainMenuUI : public platform::Component, public platform::IPointerDragHandler {
 public:
  static constexpr float QuickSwipeSeconds = 0.2f;
  static constexpr float QuickSwipeRatio = 0.1f;
  static constexpr float SlowSwipeRatio = 0.5f;
  static constexpr float SnapSeconds = 0.5f;
  // Presses below this share of the screen height (the tab bar) never drag pages.
  static constexpr float BottomDeadZoneRatio = 0.1f;

  platform::Event<> OnPageDragBegin;
  platform::Event<> OnPageDragEnd;

  // The strip holding the three pages; its anchored x selects the visible page.
  platform::RectTransform* DragArea = nullptr;
  platform::RectTransform* StorePage = nullptr;
  platform::RectTransform* MainPage = nullptr;
  platform::RectTransform* GaragePage = nullptr;
  // The menu canvas: its width is the page width, and while it is disabled (the menu hidden
  // during a race) no page drag starts.
  platform::RectTransform* MenuCanvasRect = nullptr;
  platform::Image* StoreIcon = nullptr;
  platform::Image* HomeIcon = nullptr;
  platform::Image* GarageIcon = nullptr;
  // Highlight under the tab of the visible page.
  platform::RectTransform* SelectImage = nullptr;

  float _dragThresholdRatio = 0.05f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool IsPageDragingNow() const { return _isPageDragingNow; }
  bool IsDragDisabled() const { return _isDragDisabled; }
  void SetDragDisabled(bool disabled) { _isDragDisabled = disabled; }
  MenuPage SelectedPage() const { return _selectedPage; }

  // Tab controls.
  void OnStoreButtonClicked();
  void OnMainPageButtonClicked();
  void OnGarageButtonClicked();
  // The no-gold dialog's store control asks for the store page.
  void OnOpenStoreTriggered();

  // Opens a page with the snap animation.
  void OpenPage(MenuPage page);
  // The strip's anchored x that shows the page.
  float PageTargetX(MenuPage page) const;

  void OnDrag(const platform::PointerEvent&) override {}

 private:
  float PageWidth() const;
  bool IsMenuShown() const;
  bool IsPopupOpen() const;
  // Both threshold tests run on every call, the horizontal one first. screen = width, height.
  bool IsDragPossible(platform::Vector2 position, platform::Vector2 screen);
  void Drag(platform::Vector2 position, platform::Vector2 screen);
  void DragEnd(platform::Vector2 position, platform::Vector2 screen);
  void PlaceHighlight();
  void SendClick(const char* clickableName);
  float Now() const;

  PopupController* _popupController = nullptr;
  AnalyticsController* _analyticsController = nullptr;
  platform::ObjectRef<PopupController> _popupRef;

  MenuPage _selectedPage = MenuPage::MainPage;
  platform::Tween _activeTweener;
  platform::Vector2 _dragStartPos{0.0f, 0.0f};
  platform::Vector2 _lastDragPos{0.0f, 0.0f};
  float _dragStartTime = 0.0f;
  bool _isDragThresholdReached = false;
  bool _yTresholdReached = false;
  bool _isPageDragingNow = false;
  bool _isDragDisabled = false;
  bool _storeSubscribed = false;
};

}  // namespace orvane
