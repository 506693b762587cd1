/*
 * Reads the primary pointer each frame and turns horizontal swipes into movement of the page
 * strip. A press stores its start point and time, held frames go through the threshold tests
 * before the strip follows, and the release picks a page and hands it to OpenPage. Tab clicks and
 * the popup controller's store event end in that same call, which replaces the running snap tween.
 * The highlight is worked out from the strip's position, not from the selected page.
 */
#include "ui/menus/MainMenuUI.h"

#include <algorithm>
#include <cmath>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/AnalyticsController.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

void MainMenuUI::Start() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _popupController = hub->PopupController;
    _analyticsController = hub->AnalyticsController;
  }
  if (_popupController != nullptr) {
    // OnDestroy and IsPopupOpen go through this ref and test it for null instead of using the raw
    // pointer.
    _popupRef = _popupController->RefAs<PopupController>();
    _popupController->OnOpenStoreTriggered.Add(this, &MainMenuUI::OnOpenStoreTriggered);
    _storeSubscribed = true;
  }
  _selectedPage = MenuPage::MainPage;
}

void MainMenuUI::OnDestroy() {
  if (!_storeSubscribed) return;
  if (PopupController* popups = _popupRef.Get()) {
    popups->OnOpenStoreTriggered.Remove(this, &MainMenuUI::OnOpenStoreTriggered);
  }
  _storeSubscribed = false;
}

// Unscaled time keeps a slowed or paused game clock from changing what counts as a quick swipe.
float MainMenuUI::Now() const { return runtime().time().unscaledTime(); }

float MainMenuUI::PageWidth() const { return MenuCanvasRect != nullptr ? MenuCanvasRect->rect().width : 0.0f; }

// A missing rect or Canvas counts as shown, so it does not block drags.
bool MainMenuUI::IsMenuShown() const {
  if (MenuCanvasRect == nullptr) return true;
  const Canvas* canvas = MenuCanvasRect->gameObject().GetComponent<Canvas>();
  return canvas == nullptr || canvas->isActiveAndEnabled();
}

bool MainMenuUI::IsPopupOpen() const {
  const PopupController* popups = _popupRef.Get();
  return popups != nullptr && popups->IsPopupActive();
}

void MainMenuUI::Update() {
  Input& input = runtime().Get<Input>();
  const Vector2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
  const Vector2 position = input.mousePosition();
  if (input.GetMouseButtonDown(0)) {
    _dragStartPos = position;
    _dragStartTime = Now();
    // A release this component did not see must not carry its flags into the new touch.
    _isDragThresholdReached = false;
    _yTresholdReached = false;
  } else if (input.GetMouseButtonUp(0)) {
    DragEnd(position, screen);
  } else if (input.GetMouseButton(0)) {
    Drag(position, screen);
  }
  // Placed every frame, after any drag, because the snap tween also moves the strip without
  // telling the highlight.
  PlaceHighlight();
}

// Changes the gesture flags even when it returns false. On a screen 1000 wide the pointer must
// travel more than 50 pixels. On the garage page a vertical move that gets there first locks
// paging until the touch ends; if both pass in one call, horizontal wins.
bool MainMenuUI::IsDragPossible(Vector2 position, Vector2 screen) {
  if (screen.x <= 0.0f) return false;
  if (!_isDragThresholdReached && std::abs((position.x - _dragStartPos.x) / screen.x) > _dragThresholdRatio) {
    _isDragThresholdReached = true;
    // The strip follows from here on, without jumping by the threshold distance.
    _lastDragPos = position;
  }
  // The vertical distance is measured against the width too.
  if (_selectedPage == MenuPage::GaragePage && !_isDragThresholdReached && !_yTresholdReached &&
      std::abs((position.y - _dragStartPos.y) / screen.x) > _dragThresholdRatio) {
    _yTresholdReached = true;
  }
  // The dead zone looks at where the press began, so a drag that started higher may cross the tab
  // bar.
  return _isDragThresholdReached && !_yTresholdReached && _dragStartPos.y >= screen.y * BottomDeadZoneRatio &&
         !IsPopupOpen() && !_isDragDisabled && IsMenuShown();
}

void MainMenuUI::Drag(Vector2 position, Vector2 screen) {
  if (!IsDragPossible(position, screen) || DragArea == nullptr) return;
  if (!_isPageDragingNow) {
    _isPageDragingNow = true;
    OnPageDragBegin.Raise();
  }
  // A snap still running would keep writing the strip's position against the finger.
  _activeTweener.Kill();
  Vector2 strip = DragArea->anchoredPosition();
  // Screen pixels become canvas units: 100 pixels on a screen 1000 wide move the strip by a tenth
  // of the page width.
  strip.x += (position.x - _lastDragPos.x) / screen.x * PageWidth();
  DragArea->SetAnchoredPosition(strip);
  _lastDragPos = position;
}

void MainMenuUI::DragEnd(Vector2 position, Vector2 screen) {
  const bool stripMoved = _isPageDragingNow;
  // The test runs again here, so a swipe so fast that no held frame passed the threshold can still
  // turn the page.
  if (IsDragPossible(position, screen)) {
    const float d = (position.x - _dragStartPos.x) / screen.x;
    const float t = Now() - _dragStartTime;
    // A swipe over 0.15 of the screen turns the page if it took 0.1 s, but snaps back if it took
    // 0.5 s.
    const float needed = t < QuickSwipeSeconds ? QuickSwipeRatio : SlowSwipeRatio;
    int step = 0;
    if (d > needed) {
      step = -1;
    } else if (d < -needed) {
      step = 1;
    }
    // At an end page the step is clamped away, and OpenPage brings the strip back.
    const int page = std::clamp(static_cast<int>(_selectedPage) + step, -1, 1);
    OpenPage(static_cast<MenuPage>(page));
  } else if (stripMoved) {
    // The drag lost its right to page (a popup opened, the menu went away): the strip must not
    // stay between two pages.
    OpenPage(_selectedPage);
  }
  _isDragThresholdReached = false;
  _yTresholdReached = false;
  _isPageDragingNow = false;
  // Raised on every release, even after a tap that never raised OnPageDragBegin.
  OnPageDragEnd.Raise();
}

float MainMenuUI::PageTargetX(MenuPage page) const {
  const float width = PageWidth();
  switch (page) {
    case MenuPage::StorePage:
      return width;
    case MenuPage::GaragePage:
      return -width;
    case MenuPage::MainPage:
      break;
  }
  return 0.0f;
}

void MainMenuUI::OpenPage(MenuPage page) {
  // Set before the strip check, so the selection is kept even without a DragArea.
  _selectedPage = page;
  _activeTweener.Kill();
  if (DragArea == nullptr) return;
  RectTransform* strip = DragArea;
  _activeTweener = runtime()
                       .Get<TweenManager>()
                       .To([strip] { return strip->anchoredPosition(); },
                           [strip](const Vector2& p) { strip->SetAnchoredPosition(p); },
                           Vector2(PageTargetX(page), 0.0f), SnapSeconds)
                       .SetEase(Ease::OutCubic)
                       .SetTarget(*strip);
}

void MainMenuUI::PlaceHighlight() {
  const float width = PageWidth();
  if (SelectImage == nullptr || DragArea == nullptr || width <= 0.0f) return;
  const float own = SelectImage->rect().width;
  const float x = DragArea->anchoredPosition().x;
  // Moves against the strip and stops flush with the canvas edge. With width 1000, own width 300
  // and the strip at 1000, x is -(500 - 150) * 1 = -350.
  SelectImage->SetAnchoredPosition(Vector2(-(width * 0.5f - own * 0.5f) * (x / width), 0.0f));
}

void MainMenuUI::SendClick(const char* clickableName) {
  if (_analyticsController != nullptr) _analyticsController->SendClickEvent(clickableName);
}

void MainMenuUI::OnStoreButtonClicked() {
  OpenPage(MenuPage::StorePage);
  SendClick("store_page");
}

void MainMenuUI::OnMainPageButtonClicked() {
  OpenPage(MenuPage::MainPage);
  SendClick("main_page");
}

void MainMenuUI::OnGarageButtonClicked() {
  OpenPage(MenuPage::GaragePage);
  SendClick("garage_page");
}

void MainMenuUI::OnOpenStoreTriggered() { OpenPage(MenuPage::StorePage); }

}  // namespace orvane
