/*
 * Fills a list row with its texts at once and adds the picture when it arrives. Init starts a
 * routine that asks Picture again every frame until it returns something, then builds the sprite
 * from it.
 */
#include "ui/popups/FriendListItem.h"

#include <utility>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserController.h"

namespace orvane {

using namespace platform;

void FriendListItem::Awake() {
  if (ControllerManager* hub = ControllerManager::Instance) _userController = hub->UserController;
}

void FriendListItem::Init(int order, int trophy, const std::string& nickname, bool isMe,
                          std::shared_ptr<Friend> friendEntry) {
  if (OrderText != nullptr) OrderText->SetText(std::to_string(order) + ".");
  if (TrophyText != nullptr) TrophyText->SetText(std::to_string(trophy));
  if (NickNameText != nullptr) NickNameText->SetText(nickname);
  if (Highlighter != nullptr) Highlighter->SetActive(isMe);
  _order = order;
  _isMe = isMe;
  // The entry is shared, so a picture stored in it later is seen by the waiting routine, and the
  // row keeps the entry alive meanwhile.
  _friend = std::move(friendEntry);
  _pictureShown = false;
  if (gameObject().activeInHierarchy()) StartRoutine(ShowPictureWhenReady());
}

// Null covers both a picture that has not arrived and a missing source; either keeps the routine
// waiting.
std::shared_ptr<const FacebookPictureResult> FriendListItem::Picture() const {
  if (_isMe) return _userController != nullptr ? _userController->ProfilePicture : nullptr;
  return _friend != nullptr ? _friend->ProfilePicture : nullptr;
}

Routine FriendListItem::ShowPictureWhenReady() {
  while (Picture() == nullptr) co_await NextFrame{};
  std::shared_ptr<const FacebookPictureResult> picture = Picture();
  if (ProfileImage != nullptr) {
    Sprite sprite;
    // The player's own row gets "fb_picture_disc_me". Only the name and the size come from here;
    // no pixels are put into the sprite.
    sprite.name = std::string(PictureSpritePrefix) + (_isMe || _friend == nullptr ? "me" : _friend->FacebookId);
    sprite.width = picture->Width;
    sprite.height = picture->Height;
    sprite.pixelsPerUnit = 100.0f;
    sprite.pivot = Vector2(0.5f, 0.5f);
    ProfileImage->SetSprite(sprite);
  }
  _pictureShown = true;
}

}  // namespace orvane
