#pragma once

#include <string_view>

namespace orvane {

// The support form's address check: a dot-atom local part of letters, digits and "+-_." (no
// leading, trailing or doubled dot), one "@", and a domain of dot-separated labels (letters,
// digits, inner hyphens) ending in a top-level label of two or more letters.
class EmailAddress {
 public:
  static bool IsValid(std::string_view text);
};

}  // namespace orvane
