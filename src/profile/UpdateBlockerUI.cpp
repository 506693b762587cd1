/*
 * Handles the update button: plays the click sound if one is wired, then asks the device to open
 * the configured store address.
 */
#include "profile/UpdateBlockerUI.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/IUrlOpener.h"
#include "platform/io/Settings.h"

namespace orvane {

void UpdateBlockerUI::OnUpdateButtonClicked() {
  if (PlayOpenSound) PlayOpenSound();
  std::string url = runtime().Get<platform::Settings>().GetString("UpdateStoreUrl", DefaultUpdateStoreUrl);
  platform::IUrlOpener* opener = runtime().Find<platform::IUrlOpener>();
  // A missing opener and a failed open both end in the warning.
  if (opener == nullptr || !opener->OpenUrl(url)) {
    runtime().log().Warning("UpdateBlockerUI: the store page could not be opened");
  }
}

}  // namespace orvane
