/*
 * Shows one of two panels depending on Facebook login. Start fetches the controllers and calls
 * Arrange, which a linked sign-in calls again. Signed in, Arrange starts the loop for the player's
 * own picture and asks for friends; the reply reaches FillFriends, which rebuilds the ranked rows
 * and requests the friends' pictures. Signed out, it fills the player's single row. Replies may
 * come after the dialog or its rows are gone, so the callbacks hold handles that can turn out
 * empty.
 */
#include "ui/popups/SocialPopup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "backend/FbConnectResponseDTO.h"
#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/IFacebook.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "profile/UserController.h"
#include "services/FacebookController.h"
#include "ui/popups/FriendListItem.h"
#include "ui/popups/PopupController.h"

namespace orvane {

using namespace platform;

namespace {
// A player who has not picked a nickname still sees their own row named.
std::string ShownName(const std::string& nickname) { return nickname.empty() ? "You" : nickname; }
}  // namespace

void SocialPopup::TakeReferences() {
  ControllerManager* hub = ControllerManager::Instance;
  if (hub == nullptr) return;
  _popupController = hub->PopupController;
  _facebookController = hub->FacebookController;
  _networkController = hub->NetworkController;
  _userController = hub->UserController;
}

void SocialPopup::Start() {
  TakeReferences();
  Arrange();
  const IFacebook* sdk = runtime().Find<IFacebook>();
  runtime().log().Debug(std::string("Facebook loggid in: ") + (sdk != nullptr && sdk->IsLoggedIn() ? "True" : "False"));
}

void SocialPopup::Arrange() {
  const bool loggedIn = _facebookController != nullptr && _facebookController->IsLoggedIn();
  if (ConnectedPanel != nullptr) ConnectedPanel->SetActive(loggedIn);
  if (NotConnectedPanel != nullptr) NotConnectedPanel->SetActive(!loggedIn);
  if (loggedIn) {
    // Arrange can run again while the loop is still waiting; the flag keeps a second loop from
    // requesting the same picture.
    if (!_pictureRoutineRunning) StartRoutine(ProfilePictureRoutine());
    auto self = RefAs<SocialPopup>();
    _facebookController->GetFriends([self](const std::vector<FacebookFriend>& friends, const std::string& error) {
      SocialPopup* popup = self.Get();
      if (popup == nullptr) return;
      // An error is logged but does not stop the fill: with no friends in the reply, the list
      // still gets the player's row.
      if (!error.empty()) popup->runtime().log().Warning("social dialog: friends not available: " + error);
      popup->FillFriends(friends);
    });
    return;
  }
  if (MyNotConnectedListItem != nullptr && _userController != nullptr) {
    MyNotConnectedListItem->Init(1, _userController->GetUserTrophy(), ShownName(_userController->GetNickname()), true,
                                 nullptr);
  }
}

void SocialPopup::ClearRows() {
  // Destroy is given the game object behind each row, so _rows must be emptied as well or it would
  // keep pointers to destroyed rows.
  for (FriendListItem* row : _rows) runtime().Destroy(&row->gameObject());
  _rows.clear();
  _friends.clear();
}

void SocialPopup::FillFriends(const std::vector<FacebookFriend>& friends) {
  ClearRows();
  // The old rows are already gone here, so a missing content area or template leaves an empty
  // list, not a stale one.
  if (FriendContentArea == nullptr || !ListItem.build) return;
  struct Entry {
    int trophy;
    std::string nickname;
    std::shared_ptr<Friend> entry;
  };
  std::vector<Entry> entries;
  // A null entry marks the player's own row. It goes in first because the stable sort keeps
  // insertion order among equals: with the player at 50 and friends at 80 and 50, the ranks are
  // friend 1, player 2, friend 3.
  entries.push_back({_userController != nullptr ? _userController->GetUserTrophy() : 0,
                     ShownName(_userController != nullptr ? _userController->GetNickname() : std::string()), nullptr});
  for (const FacebookFriend& f : friends) {
    auto entry = std::make_shared<Friend>();
    entry->FacebookId = f.FacebookId;
    entry->UserId = f.UserId;
    entry->Nickname = f.Nickname;
    entry->Trophy = f.Trophy;
    entries.push_back({f.Trophy, f.Nickname, entry});
  }
  // Most trophies first; the player stays ahead of friends with as many.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.trophy > b.trophy; });

  auto self = RefAs<SocialPopup>();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    GameObject* object = runtime().Instantiate(ListItem, &FriendContentArea->gameObject());
    // Rows go downward, one RowHeight each: index 0 sits at 0, index 1 at -74, index 2 at -148.
    RectTransform::Of(*object).SetAnchoredPosition(Vector2(0.0f, -RowHeight * static_cast<float>(i)));
    FriendListItem* row = object->GetComponent<FriendListItem>();
    if (row == nullptr) continue;
    const Entry& e = entries[i];
    row->Init(static_cast<int>(i) + 1, e.trophy, e.nickname, e.entry == nullptr, e.entry);
    _rows.push_back(row);
    if (e.entry == nullptr) continue;
    _friends.push_back(e.entry);
    // The picture may arrive after ClearRows has run for a newer list. The weak pointer does not
    // keep the old entry alive, and a reply that finds it gone is ignored.
    std::weak_ptr<Friend> weak = e.entry;
    // _facebookController needs no null test: FillFriends is reached only from Arrange's signed-in
    // branch, which has checked it.
    _facebookController->GetFriendPicture(e.entry->FacebookId, [weak](const FacebookPictureResult& picture) {
      std::shared_ptr<Friend> entry = weak.lock();
      if (entry != nullptr && picture.Ok()) entry->ProfilePicture = std::make_shared<FacebookPictureResult>(picture);
    });
  }
}

Routine SocialPopup::ProfilePictureRoutine() {
  _pictureRoutineRunning = true;
  // The loop ends once the user controller holds a picture; one that is already there means no
  // request at all.
  while (_userController != nullptr && _userController->ProfilePicture == nullptr && _facebookController != nullptr) {
    // The flags are new for each request and shared with the callback, so a reply that comes after
    // this routine is gone still writes to live memory.
    auto done = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    UserController* users = _userController;
    _facebookController->GetMyProfilePictureUrl([done, failed, users](const FacebookPictureResult& picture) {
      *done = true;
      if (picture.Ok()) {
        users->ProfilePicture = std::make_shared<FacebookPictureResult>(picture);
      } else {
        *failed = true;
      }
    });
    // The raw pointer stays valid through the wait because done, kept in the coroutine frame,
    // still owns the bool.
    const bool* finished = done.get();
    co_await WaitUntil{[finished] { return *finished; }};
    // A failed request is repeated after a second, with no limit on tries; without the pause,
    // quick failures would follow each other at once.
    if (*failed) co_await WaitSeconds{1.0f};
  }
  _pictureRoutineRunning = false;
}

void SocialPopup::SetBusy(bool busy) {
  if (Group != nullptr) Group->SetInteractable(!busy);
  if (Preloader != nullptr) Preloader->SetActive(busy);
}

void SocialPopup::OnFacebookConnectButtonClicked() {
  if (_facebookController == nullptr) {
    runtime().log().Error("social dialog: no Facebook controller; cannot sign in");
    return;
  }
  SetBusy(true);
  auto self = RefAs<SocialPopup>();
  _facebookController->SigninToFacebook([self](bool success, const FbConnectResponseDTO& reply) {
    if (SocialPopup* popup = self.Get()) popup->OnSignedIn(success, reply);
  });
}

void SocialPopup::OnSignedIn(bool success, const FbConnectResponseDTO& reply) {
  const std::string localId = _userController != nullptr ? _userController->GetUserId() : std::string();
  switch (FacebookController::OutcomeOf(success, reply, localId)) {
    case FacebookController::SigninOutcome::Failed:
      SetBusy(false);
      return;
    case FacebookController::SigninOutcome::Linked:
      SetBusy(false);
      Arrange();
      return;
    case FacebookController::SigninOutcome::OtherAccount:
      if (_popupController != nullptr)
        _popupController->ShowFacebookAlertPopup(_facebookController->AccessTokenString, reply);
      return;
  }
}

void SocialPopup::OnFacebookInviteButtonClicked() {
  if (_facebookController != nullptr) _facebookController->SendInvite(InviteMessage);
}

void SocialPopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
