// GlProgram — an OpenGL ES 3.0 shader program compiled from source, with its build log on failure.
#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace ll {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Empty on success, else the compiler's or linker's message.
  std::string build(const char* vertexSource, const char* fragmentSource);
  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace ll
