#include "services/AudioController.h"

namespace orvane {

void AudioController::MuteAudio(bool mute) { _muted = mute; }
void AudioController::PlayMusic() {}
void AudioController::StopMusic() {}
void AudioController::PlayPing() {}
void AudioController::PlayRankUp() {}
void AudioController::PlayGlassBreak() {}
void AudioController::PlayFail() {}
void AudioController::PlayOneShot(const AudioClip& clip) { PlayOneShot(clip, 1.0f); }
void AudioController::PlayOneShot(const AudioClip&, float) {}

}  // namespace orvane
