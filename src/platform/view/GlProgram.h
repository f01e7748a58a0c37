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

  // Hands the sources to the driver, which may compile them while the caller gets on with other work.
  void start(const char* vertexSource, const char* fragmentSource);
  bool started() const { return program_ != 0; }
  // Waits for the driver: empty once linked, else the compiler's or linker's message.
  std::string finish();
  // Both at once.
  std::string build(const char* vertexSource, const char* fragmentSource);
  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  std::string failure() const;
  void dropShaders();

  GLuint program_ = 0;
  GLuint vertex_ = 0, fragment_ = 0;  // until finished, for their logs
};

}  // namespace ll
