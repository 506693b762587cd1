/*
 * Turns the car's x into a pointer position on a progress bar. SetTarget measures bar and road
 * once, so it must run with the car at its start and the level already current. Update then works
 * from those stored values.
 */
#include "race/Minimap.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "race/Car.h"
#include "race/GameplayController.h"
#include "race/Level.h"

namespace orvane {

using namespace platform;

void Minimap::SetTarget(Car* car) {
  _car = car ? car->RefAs<Car>() : ObjectRef<Car>();
  if (car == nullptr) return;
  _minimapWidth = RectTransform::Of(gameObject()).rect().width;
  const Vector3 start = car->transform().position();
  _carStartPos = Vector2(start.x, start.y);
  // Without a finish line this stays, giving the zero road length PointerX checks for.
  _finishLinePos = _carStartPos;
  if (GameplayController != nullptr) {
    Level* level = GameplayController->CurrentLevel();
    if (level != nullptr && level->FinishLine != nullptr) {
      const Vector3 finish = level->FinishLine->position();
      _finishLinePos = Vector2(finish.x, finish.y);
    }
  }
  _miniMapLength = _minimapWidth - BarMargin;
  _realRoadLength = _finishLinePos.x - _carStartPos.x;
}

float Minimap::PointerX(float carX) const {
  // A level without length (no finish line) would divide by zero; keep the pointer at the start.
  if (_realRoadLength == 0.0f) return PointerStartX;
  // With start 0, finish 200 and travel 500, a car at 50 gives 125 + 78.9 = 203.9. Only the finish
  // end is clamped.
  return (std::min(carX, _finishLinePos.x) - _carStartPos.x) / _realRoadLength * _miniMapLength + PointerStartX;
}

void Minimap::Update() {
  Car* car = _car.Get();
  if (car == nullptr || MyCarPointer == nullptr) return;
  const Vector2 anchored = MyCarPointer->anchoredPosition();
  MyCarPointer->SetAnchoredPosition(Vector2(PointerX(car->transform().position().x), anchored.y));
}

}  // namespace orvane
