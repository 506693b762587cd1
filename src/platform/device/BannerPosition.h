/*
 * Lists the two places CreateBanner in IAdMediation accepts for a banner.
 */
#pragma once

namespace orvane::platform {

enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace orvane::platform
