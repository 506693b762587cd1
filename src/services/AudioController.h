#pragma once

#include "platform/core/Component.h"

namespace orvane {

class AudioController : public platform::Component {
 public:
  void StopMusic();
  void PlayMusic();
  void MuteAudio(bool mute);
  bool IsMuted() const { return _muted; }

 private:
  bool _muted = false;
};

}  // namespace orvane
