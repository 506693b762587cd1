/*
 * Switches off the end-game object, if set, as the level wakes.
 */
#include "race/Level.h"

#include "platform/core/GameObject.h"

namespace orvane {

void Level::Awake() {
  if (EndGame) EndGame->SetActive(false);
}

}  // namespace orvane
