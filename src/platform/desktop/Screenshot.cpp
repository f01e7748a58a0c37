// Screenshot — what the current framebuffer shows, saved as a PNG.
#include "platform/desktop/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ll {

std::string Screenshot::save(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return "the window has no size";
  const auto stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (glGetError() != GL_NO_ERROR) return "the framebuffer could not be read";
  // GL rows run bottom-up; PNG rows top-down. Alpha is made opaque: the window is.
  std::vector<uint8_t> flipped(pixels.size());
  for (int row = 0; row < height; ++row)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - row) * stride),
                stride, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * stride));
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride)))
    return "cannot write " + path;
  return "";
}

}  // namespace ll
