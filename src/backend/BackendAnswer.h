#pragma once

#include <cstddef>
#include <string>

#include "platform/io/HttpResult.h"
#include "platform/io/IoResult.h"
#include "platform/io/Json.h"

namespace orvane {

// Backend answers are small records; anything beyond this is refused unread.
inline constexpr std::size_t MaxBackendAnswerBytes = std::size_t{1} << 20;

// The record of a backend answer: a 200 answer within MaxBackendAnswerBytes that decodes as
// Response; otherwise why not. Kept apart from the network client so it can be fuzzed alone.
template <class Response>
platform::IoResult<Response> DecodeBackendAnswer(const platform::HttpResult& result) {
  using Result = platform::IoResult<Response>;
  if (!result.Response) return Result::Failure(result.Error.empty() ? std::string("no answer") : result.Error);
  if (result.Response->StatusCode != 200) {
    return Result::Failure("answer status " + std::to_string(result.Response->StatusCode));
  }
  const std::string& text = result.Response->Body;
  if (text.size() > MaxBackendAnswerBytes) {
    return Result::Failure("answer of " + std::to_string(text.size()) + " bytes is over the limit of " +
                           std::to_string(MaxBackendAnswerBytes));
  }
  return platform::Json::FromJson<Response>(text);
}

}  // namespace orvane
