/*
 * Splits the text at its one "@" and checks both sides by plain character rules. It judges the
 * form alone, not whether the mailbox or the domain exists. Length limits hold for the whole text,
 * the local part and each label.
 */
#include "ui/popups/EmailAddress.h"

namespace orvane {

namespace {

constexpr std::size_t MaxAddress = 254;
constexpr std::size_t MaxLocal = 64;
constexpr std::size_t MaxLabel = 63;

// Fixed ASCII ranges keep the result independent of the locale and reject the bytes of accented
// letters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ValidLocal(std::string_view local) {
  if (local.empty() || local.size() > MaxLocal) return false;
  if (local.front() == '.' || local.back() == '.') return false;
  char previous = '\0';
  for (char c : local) {
    const bool ok = IsLetter(c) || IsDigit(c) || c == '+' || c == '-' || c == '_' || c == '.';
    if (!ok || (c == '.' && previous == '.')) return false;
    previous = c;
  }
  return true;
}

bool ValidLabel(std::string_view label) {
  if (label.empty() || label.size() > MaxLabel) return false;
  if (label.front() == '-' || label.back() == '-') return false;
  for (char c : label) {
    if (!IsLetter(c) && !IsDigit(c) && c != '-') return false;
  }
  return true;
}

bool ValidDomain(std::string_view domain) {
  const std::size_t lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  const std::string_view top = domain.substr(lastDot + 1);
  // The last label has a stricter rule than the others: "c0m" would pass ValidLabel but fails here
  // for its digit.
  if (top.size() < 2) return false;
  for (char c : top) {
    if (!IsLetter(c)) return false;
  }
  while (!domain.empty()) {
    const std::size_t dot = domain.find('.');
    // Takes one label per round: "a.b.org" yields "a", "b" and "org". Without a further dot,
    // substr takes the whole remainder. In "a..org" the second label is empty, which ValidLabel
    // refuses.
    if (!ValidLabel(domain.substr(0, dot))) return false;
    if (dot == std::string_view::npos) break;
    domain = domain.substr(dot + 1);
    if (domain.empty()) return false;
  }
  return true;
}

}  // namespace

bool EmailAddress::IsValid(std::string_view text) {
  if (text.empty() || text.size() > MaxAddress) return false;
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
  return ValidLocal(text.substr(0, at)) && ValidDomain(text.substr(at + 1));
}

}  // namespace orvane
