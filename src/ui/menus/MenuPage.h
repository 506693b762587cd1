#pragma once

namespace orvane {

// The pages of the main menu, left to right; the value is the page's place in the strip.
enum class MenuPage { StorePage = -1, MainPage = 0, GaragePage = 1 };

}  // namespace orvane
