/*
 * Gives each UI test a fresh runtime with a fixed window and one canvas, plus helpers that build
 * placed boxes and buttons counting their clicks. Place sets the geometry, Box adds an image to
 * it, and CountedButton adds a button on top of that. Googletest constructs a new fixture for
 * every test, so objects and counters never carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuery.h"

namespace orvane::platform::testing {

// A 1000 x 1000 screen with one canvas at scale 1, and helpers to place boxes in screen pixels.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.log().SetEnabled(false);
    runtime.Get<Input>().SetWindowSize(1000, 1000);
    canvasObject = runtime.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  void Frame() {
    runtime.Frame(1.0 / 60.0);
    runtime.EndFrame();
  }

  // An element whose rectangle covers [x, x+w] x [y, y+h] of its parent's bottom-left corner.
  static RectTransform& Place(GameObject& object, float x, float y, float w, float h) {
    RectTransform& rt = RectTransform::Of(object);
    // Coinciding anchors make the size delta the actual size, and the zero pivot makes the
    // anchored position the lower-left corner.
    rt.SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt.SetPivot(Vector2(0, 0));
    rt.SetSizeDelta(Vector2(w, h));
    rt.SetAnchoredPosition(Vector2(x, y));
    return rt;
  }

  GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    GameObject* object = runtime.CreateObject(name, parent);
    Place(*object, x, y, w, h);
    object->AddComponent<Image>();
    return object;
  }

  struct Counted {
    GameObject* object;
    Button* button;
    int* clicks;
  };

  Counted CountedButton(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    GameObject* object = Box(name, parent, x, y, w, h);
    auto& button = object->AddComponent<Button>();
    // The first use of a name creates its counter at zero; buttons sharing a name share the
    // counter. Adding further names does not move std::map entries, so the pointer held by the
    // handler stays valid.
    int* clicks = &_clicks[name];
    button.onClick.Add([clicks] { ++*clicks; });
    return {object, &button, clicks};
  }

  // Must stay declared before ui, which is constructed from it.
  Runtime runtime;
  UiQuery ui{runtime};
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

 private:
  std::map<std::string, int> _clicks;
};

}  // namespace orvane::platform::testing
