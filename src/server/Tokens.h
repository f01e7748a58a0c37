// Tokens — random secrets and identifiers, and the hashes under which the secrets are stored.
#pragma once
#include <string>
#include <string_view>

namespace ll {

// 256 random bits as 64 hex digits.
std::string newToken();
// A random (version 4) UUID in its lowercase text form.
std::string newUuid();
// The token's BLAKE2b-256 hash in hex: a token is random enough that a slow password hash adds nothing.
std::string tokenHash(std::string_view token);
// Compares two hashes in time that does not depend on where they differ.
bool sameHash(std::string_view a, std::string_view b);
// A UUID in canonical 8-4-4-4-12 hex form, lowercased; "" when `text` is not one.
std::string canonicalUuid(std::string_view text);

}  // namespace ll
