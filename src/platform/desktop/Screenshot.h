// Screenshot — what the current framebuffer shows, read back from OpenGL ES and saved as a PNG.
#pragma once
#include <string>

namespace ll {

class Screenshot {
 public:
  // Empty on success, else why the file could not be written.
  static std::string save(const std::string& path, int width, int height);
};

}  // namespace ll
