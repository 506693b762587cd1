#pragma once

#include "app/gl/Picture.h"

namespace orvane::platform {
class Runtime;
}

namespace orvane::test {

// The scene as the game's renderer draws it at this size, on one headless context shared by the
// whole test run. A test fails (and gets an empty picture) when no context can be made.
render::Picture RenderPicture(platform::Runtime& runtime, int width, int height);

}  // namespace orvane::test
