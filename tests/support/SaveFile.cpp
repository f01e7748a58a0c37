// SaveFile — save files made by hand and closed the way the preference store closes its own.
#include "support/SaveFile.h"

#include <cstdint>
#include <cstdio>

namespace ll::test {

std::string sealedSave(const std::string& records, const std::string& version) {
  std::string file = "LLPREFS ";
  file += version;
  file += '\n';
  file += records;
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : file) hash = (hash ^ c) * 0x100000001b3ull;
  char end[64];
  std::snprintf(end, sizeof end, "end %zu %016llx\n", file.size(), static_cast<unsigned long long>(hash));
  file += end;
  return file;
}

}  // namespace ll::test
