// SaveFile — save files made by hand and closed the way the preference store closes its own.
#pragma once
#include <string>

namespace ll::test {

// The header line, the records as given, then the end line with the length and the FNV-1a 64 of
// everything before it: whatever the records hold, the file passes the store's check of its end.
std::string sealedSave(const std::string& records, const std::string& version = "1");

}  // namespace ll::test
