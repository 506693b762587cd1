#include "services/AudioController.h"

namespace orvane {

void AudioController::StopMusic() {}
void AudioController::PlayMusic() {}
void AudioController::MuteAudio(bool mute) { _muted = mute; }

}  // namespace orvane
