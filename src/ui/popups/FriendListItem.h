#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "ui/popups/Friend.h"

namespace orvane {

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

class UserController;

// One row of a player list: place, trophies, nickname and picture; the player's own row is
// highlighted.
class FriendListItem : public platform::Component {
 public:
  // Name under which a row's picture is drawn ("fb_picture_disc_<facebook id or me>"); until the
  // front end draws the pixels, the name makes it a round avatar.
  static constexpr const char* PictureSpritePrefix = "fb_picture_disc_";

  platform::Text* OrderText = nullptr;
  platform::Text* TrophyText = nullptr;
  platform::Text* NickNameText = nullptr;
  platform::GameObject* Highlighter = nullptr;
  platform::Image* ProfileImage = nullptr;

  void Awake() override;
  void Init(int order, int trophy, const std::string& nickname, bool isMe, std::shared_ptr<Friend> friendEntry);

  bool IsMe() const { return _isMe; }
  int Order() const { return _order; }
  bool HasPicture() const { return _pictureShown; }

 private:
  platform::Routine ShowPictureWhenReady();
  std::shared_ptr<const platform::FacebookPictureResult> Picture() const;

  bool _isMe = false;
  int _order = 0;
  bool _pictureShown = false;
  std::shared_ptr<Friend> _friend;
  UserController* _userController = nullptr;
};

}  // namespace orvane
