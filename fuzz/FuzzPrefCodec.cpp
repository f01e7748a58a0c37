// FuzzPrefCodec — libFuzzer target for the save's format: any bytes decode to values or to a reason, and
// values that decode encode back to a file that decodes to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/save/PrefCodec.h"

namespace {

void roundTrip(std::string_view file) {
  const ll::PrefCodec::Decoded decoded = ll::PrefCodec::decode(file);
  if (!decoded.error.empty()) {
    if (!decoded.values.empty()) std::abort();  // a file that cannot be trusted gives nothing
  } else {
    const std::string again = ll::PrefCodec::encode(decoded.values);
    const ll::PrefCodec::Decoded round = ll::PrefCodec::decode(again);
    if (!round.error.empty() || round.values != decoded.values) std::abort();
    if (ll::PrefCodec::encode(round.values) != again) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  roundTrip(file);
  // The checksum stops nearly every mutation at the end line: sealed, the same bytes reach the records.
  std::string sealed(file);
  ll::PrefCodec::seal(sealed);
  roundTrip(sealed);
  // The seal alone, as the services file uses it: what it vouches for seals back to the same file.
  std::string error;
  const std::string_view body = ll::PrefCodec::unseal(file, error);
  if (error.empty()) {
    std::string resealed(body);
    ll::PrefCodec::seal(resealed);
    if (resealed != file) std::abort();
  }
  return 0;
}
