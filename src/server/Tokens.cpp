// Tokens — random secrets and identifiers, and the hashes under which the secrets are stored.
#include "server/Tokens.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace ll {

namespace {

void ensureSodium() {
  // sodium_init gives 0 the first time, 1 if already started and -1 on failure. The static keeps
  // the first result, so after a failure every later call throws too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

std::string hex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex also writes a closing NUL, so the buffer has one extra place, dropped
  // afterwards: 32 bytes need 65 places and give 64 digits.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}

}  // namespace

std::string newToken() {
  ensureSodium();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return hex(bytes.data(), bytes.size());
}

std::string newUuid() {
  ensureSodium();
  std::array<unsigned char, 16> b{};
  randombytes_buf(b.data(), b.size());
  // The high four bits become version 4 and the top two bits of b[8] the variant 10, so 0xff turns
  // into 0x4f and 0xbf. The other 122 bits stay random.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  const std::string h = hex(b.data(), b.size());
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20);
}

std::string tokenHash(std::string_view token) {
  ensureSodium();
  std::array<unsigned char, crypto_generichash_BYTES> out{};
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return hex(out.data(), out.size());
}

bool sameHash(std::string_view a, std::string_view b) {
  // sodium_memcmp reads the same count from both sides, so the lengths must match first.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string canonicalUuid(std::string_view text) {
  if (text.size() != 36) return "";
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char& c = out[i];
    // Refuses both a missing dash and a misplaced one.
    if (dash != (c == '-')) return "";
    if (dash) continue;
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return "";
  }
  return out;
}

}  // namespace ll
