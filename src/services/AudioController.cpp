/*
 * Plays the game's music and sound effects through three sources set from the scene data, skipping
 * a sound whose source is null. Music is started and faded out on its own source, and the two
 * share the fade tween, which must be killed before the volume is set anew. Delayed sounds run as
 * routines that hold a guarded reference to their source.
 */
#include "services/AudioController.h"

#include "platform/core/ObjectRef.h"
#include "platform/core/RandomGenerator.h"
#include "platform/core/Runtime.h"
#include "platform/device/IAudioDevice.h"
#include "platform/tween/TweenManager.h"
#include "race/AudioSource.h"

namespace orvane {

using namespace platform;

void AudioController::Start() {
  if (MusicAudioSource == nullptr) return;
  MusicAudioSource->SetLoop(true);
  MusicAudioSource->SetClip(AudioMusic);
}

void AudioController::MuteAudio(bool mute) {
  if (IAudioDevice* device = runtime().Find<IAudioDevice>()) device->SetListenerVolume(mute ? 0.0f : 1.0f);
}

bool AudioController::IsMuted() const {
  const IAudioDevice* device = runtime().Find<IAudioDevice>();
  // Without an audio device the answer is false, so the game counts as audible.
  return device != nullptr && device->GetListenerVolume() <= 0.0f;
}

void AudioController::PlayMusic() {
  if (MusicAudioSource == nullptr) return;
  // A fade still running from StopMusic would otherwise pull the new start back to silence.
  _musicFade.Kill();
  MusicAudioSource->Stop();
  // An earlier fade may have left the volume anywhere down to 0, so it is set back to 0.4 before
  // playing.
  MusicAudioSource->SetVolume(MusicVolume);
  MusicAudioSource->Play();
}

void AudioController::StopMusic() {
  if (MusicAudioSource == nullptr) return;
  _musicFade.Kill();
  AudioSource* music = MusicAudioSource;
  // Only the volume is lowered here; the source is not stopped.
  _musicFade = runtime()
                   .Get<TweenManager>()
                   .To([music] { return music->volume(); }, [music](float v) { music->SetVolume(v); }, 0.0f,
                       MusicFadeSeconds)
                   .SetEase(Ease::OutQuad)
                   .SetTarget(*music);
}

void AudioController::PlayPing() {
  if (BallAudioSource == nullptr) return;
  const AudioClip* pings[] = {&AudioPing1, &AudioPing2, &AudioPing3, &AudioPing4};
  // The index must stay within 0 to 3, so the bound has to change together with the array.
  BallAudioSource->PlayOneShot(*pings[runtime().random().Range(0, 4)]);
}

void AudioController::PlayRankUp() {
  if (UIAudioSource != nullptr) UIAudioSource->PlayOneShot(AudioFirework, FireworkVolume);
  StartRoutine(PlayAfter(DelayedSoundSeconds, BallAudioSource, AudioRank, RankVolume));
}

void AudioController::PlayGlassBreak() {
  if (UIAudioSource != nullptr) UIAudioSource->PlayOneShot(AudioWin);
}

void AudioController::PlayFail() {
  if (UIAudioSource != nullptr) UIAudioSource->PlayOneShot(AudioFail);
  StartRoutine(PlayAfter(DelayedSoundSeconds, UIAudioSource, AudioCoinDown, CoinDownVolume));
}

void AudioController::PlayOneShot(const AudioClip& clip) { PlayOneShot(clip, 1.0f); }

void AudioController::PlayOneShot(const AudioClip& clip, float volume) {
  if (UIAudioSource != nullptr) UIAudioSource->PlayOneShot(clip, volume);
}

// The clip is taken by value because the routine outlives the call that started it.
Routine AudioController::PlayAfter(float seconds, AudioSource* source, AudioClip clip, float volume) {
  // The source may go with its scene object while we wait.
  ObjectRef<AudioSource> target = source != nullptr ? source->RefAs<AudioSource>() : ObjectRef<AudioSource>();
  co_await WaitSeconds{seconds};
  if (AudioSource* s = target.Get()) s->PlayOneShot(clip, volume);
}

}  // namespace orvane
