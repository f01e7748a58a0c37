// The server's client's file, as a tampered save may hold it: the input is the text before its end line,
// sealed here so that the reader gets past the checksum to the lines. Whatever reads whole is written
// again and must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/save/PrefCodec.h"
#include "platform/online/ServerOutbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ll::PrefCodec::seal(text);
  ll::ServerOutbox outbox;
  if (!outbox.read(text).empty()) return 0;
  std::string again, third;
  outbox.write(again);
  ll::ServerOutbox reread;
  if (!reread.read(again).empty()) std::abort();
  reread.write(third);
  if (third != again) std::abort();
  return 0;
}
