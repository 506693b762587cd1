/*
 * Logs each address passed to OpenUrl in order and returns a preset result, true by default, so a
 * refused open is recorded too.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/device/IUrlOpener.h"

namespace orvane::fakes {

class FakeUrlOpener : public platform::IUrlOpener {
 public:
  bool OpenUrl(std::string_view url) override {
    _opened.emplace_back(url);
    return _result;
  }

  const std::vector<std::string>& Opened() const { return _opened; }
  void SetResult(bool result) { _result = result; }

 private:
  std::vector<std::string> _opened;
  bool _result = true;
};

}  // namespace orvane::fakes
