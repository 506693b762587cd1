#pragma once

#include <string>

#include "ui/popups/Popup.h"

namespace orvane {

namespace platform {
class Button;
class InputField;
}  // namespace platform

class NetworkController;
class UserController;

// The support form: an address and a message, sent as a support ticket with the player's id,
// nickname and system.
class SuggestionPopup : public Popup {
 public:
  platform::InputField* EmailInputField = nullptr;
  platform::InputField* SuggestionInputField = nullptr;
  platform::Button* SendButton = nullptr;

  void Awake() override;
  void Start() override;

  void OnTextUpdated();
  void OnSendButtonClicked();
  void OnCloseButtonClicked();

  // The message the ticket carries.
  std::string TicketText(const std::string& suggestion) const;
  // What the device reports of its system.
  static std::string OperatingSystem();

 private:
  bool CanSend() const;
  void OnFieldChanged(std::string) { OnTextUpdated(); }

  UserController* _userController = nullptr;
  NetworkController* _networkController = nullptr;
};

}  // namespace orvane
