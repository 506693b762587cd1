#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "boot/ControllerManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/AnalyticsDependencyStatus.h"
#include "platform/io/HttpHeaders.h"
#include "platform/ui/Image.h"
#include "profile/HashStringHelper.h"
#include "profile/UserController.h"
#include "support/fakes/FakeAnalyticsSink.h"
#include "support/fakes/FakeHttpTransport.h"
#include "ui/menus/MenuFixture.h"
#include "ui/popups/Popup.h"
#include "ui/popups/PopupController.h"

namespace orvane::test {

// The game booted to its menu with analytics available, so crash-report lines are kept; dialogs
// are opened through the real popup manager and driven by taps.
class PopupFixture : public MenuFixture {
 protected:
  void SetUp() override {
    BootMenu();
    h.Analytics().CompleteDependencyCheck(platform::AnalyticsDependencyStatus::Available);
    h.Frames(1);
    h.Analytics().Clear();
  }

  static PopupController& Popups() { return *ControllerManager::Instance->PopupController; }
  static std::string Path(const std::string& popup, const std::string& rest = "") {
    return "PopupCanvas/" + popup + (rest.empty() ? "" : "/" + rest);
  }
  platform::GameObject* Dialog(const std::string& name) { return h.Find(Path(name)); }
  template <class T>
  T* Open() {
    Popup* popup = Popups().ActivePopup();
    return popup != nullptr && !popup->IsHiding() ? dynamic_cast<T*>(popup) : nullptr;
  }
  bool DarkShown() { return Popups().IsDarkShown(); }
  // Opens and lets the show animation finish.
  void Settle(double seconds = 0.3) { h.Seconds(seconds); }
  bool Tap(const std::string& path) {
    const bool tapped = Click(path);
    h.Frames(1);
    return tapped;
  }
  // Answers the oldest backend request with this signed body (it names its own salt).
  bool RespondSigned(const std::string& body) {
    const auto json = nlohmann::json::parse(body);
    const std::string salt = json.value("salt", std::string());
    platform::HttpHeaders headers;
    headers.Set("hash", HashStringHelper::GetSha256Hash(body, salt + Users().GetUserId()));
    return h.Http().Respond(200, body, headers);
  }
  int CrashCount(const std::string& line) {
    int n = 0;
    for (const std::string& l : h.Analytics().CrashLines()) n += l == line ? 1 : 0;
    return n;
  }
  int ClickEvents(const std::string& name) {
    int n = 0;
    for (const auto& e : h.Analytics().Events()) {
      if (e.Name != "clicked") continue;
      for (const auto& p : e.Parameters) {
        const auto* text = std::get_if<std::string>(&p.Value);
        if (p.Name == "clickableName" && text != nullptr && *text == name) ++n;
      }
    }
    return n;
  }
};

}  // namespace orvane::test
