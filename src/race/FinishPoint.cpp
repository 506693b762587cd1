/*
 * Plays a clip at the zone's position on the first Activate; later calls do nothing.
 */
#include "race/FinishPoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "race/AudioSource.h"

namespace orvane {

void FinishPoint::Activate() {
  if (_isActive) return;
  _isActive = true;
  AudioSource::PlayClipAtPoint(runtime(), CheckpointAudioClip, transform().position(), 1.0f);
}

}  // namespace orvane
