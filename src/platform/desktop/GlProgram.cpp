// GlProgram — an OpenGL ES 3.0 shader program compiled from source.
#include "platform/desktop/GlProgram.h"

#include <vector>

namespace ll {

namespace {

// Compiles a vertex and a fragment shader, links them into a program and hands back the driver's
// log when a stage fails. build() stops at the first failure and releases what it had made by
// then, so a failed build leaves program_ at 0. An OpenGL ES context must be current for build()
// and for the destructor of a built program.
std::string infoLog(GLuint object, bool isProgram) {
  GLint size = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &size)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &size);
  // The reported length counts the closing null and is 0 when there is no log; one zeroed
  // character at least makes that case an empty string.
  std::vector<char> text(static_cast<size_t>(size > 1 ? size : 1), 0);
  isProgram ? glGetProgramInfoLog(object, size, nullptr, text.data())
            : glGetShaderInfoLog(object, size, nullptr, text.data());
  return text.data();
}

// Returns 0 on failure, with the stage's name and log in `error`; on success `error` is left as it
// was, which build() relies on to return an empty string.
GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

std::string GlProgram::build(const char* vertexSource, const char* fragmentSource) {
  std::string error;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return error;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return error;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion, so the program keeps working and
  // the shaders go when it does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + infoLog(program_, true);
    glDeleteProgram(program_);
    // Zero keeps the destructor from deleting the same program again.
    program_ = 0;
  }
  return error;
}

}  // namespace ll
