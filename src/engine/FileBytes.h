// FileBytes — reads a whole file through the C library rather than the stream classes, whose locale
// machinery would be most of the browser build's share of the standard library.
#pragma once
#include <string>

namespace ll {

class FileBytes {
 public:
  // False when the file cannot be opened or read to its end; `bytes` is then empty.
  static bool read(const std::string& path, std::string& bytes);
};

}  // namespace ll
