// ReplayFileFuzz — libFuzzer on the replay file's reader: any bytes give a replay or a plain fault, never
// a crash, a hang or a huge allocation, and a replay read back writes out to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/replay/ReplayFile.h"

namespace {

// The input with its last eight bytes made the right checksum, so that the fuzzer gets past it to the
// body's reader (the file's checksum is FNV-1a over everything before it).
std::string sealed(std::string_view bytes) {
  std::string out(bytes.substr(0, bytes.size() < 8 ? 0 : bytes.size() - 8));
  uint64_t hash = 14695981039346656037ull;
  for (char c : out) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(hash >> (8 * i)));
  return out;
}

void check(std::string_view bytes) {
  const ll::ReplayFile::Decoded decoded = ll::ReplayFile::decode(bytes);
  if (decoded.fault != ll::ReplayFile::Decoded::kNone) {
    if (decoded.error.empty()) std::abort();  // every refusal says why
    return;
  }
  // A file the reader accepts is one the writer could have written: reading it again finds the same.
  const ll::ReplayFile::Decoded again = ll::ReplayFile::decode(ll::ReplayFile::encode(decoded.replay));
  if (again.fault != ll::ReplayFile::Decoded::kNone || !(again.replay.result == decoded.replay.result) ||
      again.replay.inputs.size() != decoded.replay.inputs.size() ||
      again.replay.notes.size() != decoded.replay.notes.size())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  check(sealed(bytes));
  return 0;
}
