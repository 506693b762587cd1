// Backend answer handling: the body of a 200 answer decoded as every answer record the game
// reads, the way the network client does before any signature check.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "backend/AnalyticsResponseDTO.h"
#include "backend/BackendAnswer.h"
#include "backend/BuyCarResponseDTO.h"
#include "backend/FbConnectResponseDTO.h"
#include "backend/SyncResponseDTO.h"

namespace {

template <class Response>
void Read(const orvane::platform::HttpResult& result) {
  const auto decoded = orvane::DecodeBackendAnswer<Response>(result);
  if (!decoded.ok()) return;
  // What was accepted is a well-formed record: it writes out and reads back.
  const auto back = orvane::platform::Json::FromJson<Response>(orvane::platform::Json::ToJson(decoded.value));
  orvane::fuzz::Require(back.ok());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::platform::HttpResult result;
  result.Response = orvane::platform::HttpResponse{200, {}, std::string(orvane::fuzz::AsText(data, size))};
  Read<orvane::AnalyticsResponseDTO>(result);
  Read<orvane::BuyCarResponseDTO>(result);
  Read<orvane::FbConnectResponseDTO>(result);
  Read<orvane::SyncResponseDTO>(result);
  return 0;
}
