#pragma once

#include <cstddef>
#include <string_view>

namespace orvane::server {

// The deepest nesting of objects and arrays in a JSON text, found without parsing it, so a
// hostile body is measured before any parser recurses into it. Brackets inside strings do not
// count. Malformed text gives some number; the parser refuses it afterwards.
std::size_t JsonNestingDepth(std::string_view text);

}  // namespace orvane::server
