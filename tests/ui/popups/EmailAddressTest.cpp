/*
 * Runs a table of addresses through the validator, a pure check from text to yes or no, and prints
 * the quoted text of a failing row so that stray spaces show.
 */
#include "ui/popups/EmailAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(EmailAddress, AcceptsTheUsualFormsAndRefusesTheRest) {
  struct Case {
    std::string text;
    bool valid;
  };
  // The long rows pin the length limits: 64 characters before the @ pass and 65 fail, and a
  // 64-character domain label fails. The escaped bytes are an accented letter in UTF-8, refused
  // like other non-ASCII text. Spaces and a trailing newline are refused, not trimmed.
  const Case cases[] = {
      {"racer@example.com", true},
      {"first.last@example.co.uk", true},
      {"racer+orvane@example.com", true},
      {"a_b-c@sub-domain.example.org", true},
      {"x@example.museum", true},
      {"Upper.Case@Example.COM", true},
      {"1234@numbers.io", true},
      {"racer@localhost", false},
      {"racer@@example.com", false},
      {"ra@cer@example.com", false},
      {"@example.com", false},
      {"racer@", false},
      {".racer@example.com", false},
      {"racer.@example.com", false},
      {"ra..cer@example.com", false},
      {"racer@example..com", false},
      {"racer@.example.com", false},
      {"racer@example.com.", false},
      {"racer@-example.com", false},
      {"racer@example-.com", false},
      {"racer@example.c", false},
      {"racer@example.c0m", false},
      {"racer@[127.0.0.1]", false},
      {"racer@127.0.0.1", false},
      {"ra cer@example.com", false},
      {"racer@exa mple.com", false},
      {" racer@example.com", false},
      {"racer@example.com\n", false},
      {"r\xc3\xa9@example.com", false},
      {"", false},
      {std::string(65, 'a') + "@example.com", false},
      {std::string(64, 'a') + "@example.com", true},
      {"a@" + std::string(64, 'b') + ".com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EmailAddress::IsValid(c.text), c.valid) << '"' << c.text << '"';
}

}  // namespace
}  // namespace orvane
