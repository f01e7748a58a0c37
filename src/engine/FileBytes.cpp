// FileBytes — reads a whole file through the C library rather than the stream classes.
#include "engine/FileBytes.h"

#include <cstdio>

namespace ll {

bool FileBytes::read(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // One allocation for the usual case; a file that changes size while read is still read whole.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    std::rewind(file);
  }
  char chunk[16384];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
  const bool whole = !std::ferror(file);
  std::fclose(file);
  if (!whole) bytes.clear();
  return whole;
}

}  // namespace ll
