/*
 * Collects an email address and a message and hands them to the backend as a support ticket. Awake
 * takes the controllers; Start ties both fields to OnTextUpdated, so each edit tests CanSend again
 * and sets the send button to match. Sending repeats that test, closes the dialog and only then
 * calls the backend.
 */
#include "ui/popups/SuggestionPopup.h"

#include <sys/utsname.h>

#include "backend/NetworkController.h"
#include "boot/ControllerManager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "profile/UserController.h"
#include "ui/popups/EmailAddress.h"
#include "ui/popups/PopupController.h"

namespace orvane {

void SuggestionPopup::Awake() {
  if (ControllerManager* hub = ControllerManager::Instance) {
    _userController = hub->UserController;
    _networkController = hub->NetworkController;
  }
}

// The fields are this dialog's own children and die with it, so the handlers need no removal.
void SuggestionPopup::Start() {
  if (EmailInputField != nullptr) EmailInputField->onValueChanged.Add(this, &SuggestionPopup::OnFieldChanged);
  if (SuggestionInputField != nullptr) {
    SuggestionInputField->onValueChanged.Add(this, &SuggestionPopup::OnFieldChanged);
  }
  // Sets the button for the starting text, before any edit has fired a change event.
  OnTextUpdated();
}

bool SuggestionPopup::CanSend() const {
  if (EmailInputField == nullptr || SuggestionInputField == nullptr) return false;
  // The message is tested only for being empty, so a single space counts as text.
  return !SuggestionInputField->text().empty() && EmailAddress::IsValid(EmailInputField->text());
}

void SuggestionPopup::OnTextUpdated() {
  if (SendButton != nullptr) SendButton->SetInteractable(CanSend());
}

std::string SuggestionPopup::OperatingSystem() {
  utsname name{};
  // uname returns 0 on success; after a failure the ticket is still built, with this word as the
  // system.
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string SuggestionPopup::TicketText(const std::string& suggestion) const {
  const std::string userId = _userController != nullptr ? _userController->GetUserId() : std::string();
  const std::string nickname = _userController != nullptr ? _userController->GetNickname() : std::string();
  // For the message "Hi", id 7 and nickname Ann, this gives "Hi", a line break, then " UserId: 7,
  // Nickname: Ann, OS: " and the system text.
  return suggestion + "\n UserId: " + userId + ", Nickname: " + nickname + ", OS: " + OperatingSystem();
}

void SuggestionPopup::OnSendButtonClicked() {
  PlayClickButtonAudio();
  // Read before the close: the fields go with the dialog.
  const bool send = CanSend();
  const std::string email = send ? EmailInputField->text() : std::string();
  const std::string text = send ? TicketText(SuggestionInputField->text()) : std::string();
  if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
  // The dialog closes even when the input cannot be sent; the backend is not called then.
  if (!send) return;
  if (_networkController == nullptr) {
    runtime().log().Error("support form: no backend client; the message was not sent");
    return;
  }
  _networkController->SendSupport(email, text);
}

void SuggestionPopup::OnCloseButtonClicked() { CloseWithClick(); }

}  // namespace orvane
