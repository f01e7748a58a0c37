// GlProgram — an OpenGL ES 3.0 shader program compiled from source.
#include "platform/view/GlProgram.h"

#include <vector>

namespace ll {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint size = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &size)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &size);
  std::vector<char> text(static_cast<size_t>(size > 1 ? size : 1), 0);
  isProgram ? glGetProgramInfoLog(object, size, nullptr, text.data())
            : glGetShaderInfoLog(object, size, nullptr, text.data());
  return text.data();
}

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

bool compiled(GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok != 0;
}

}  // namespace

GlProgram::~GlProgram() {
  dropShaders();
  if (program_) glDeleteProgram(program_);
}

void GlProgram::start(const char* vertexSource, const char* fragmentSource) {
  vertex_ = compile(GL_VERTEX_SHADER, vertexSource);
  fragment_ = compile(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex_);
  glAttachShader(program_, fragment_);
  glLinkProgram(program_);
}

// Only the link's status is asked for: every query waits for the driver, and a failed compile fails the
// link too, so the shaders are asked only to tell which one failed.
std::string GlProgram::finish() {
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  std::string error = ok ? "" : failure();
  dropShaders();
  if (!ok) {
    glDeleteProgram(program_);
    program_ = 0;
  }
  return error;
}

std::string GlProgram::build(const char* vertexSource, const char* fragmentSource) {
  start(vertexSource, fragmentSource);
  return finish();
}

std::string GlProgram::failure() const {
  if (!compiled(vertex_)) return "vertex shader: " + infoLog(vertex_, false);
  if (!compiled(fragment_)) return "fragment shader: " + infoLog(fragment_, false);
  return "link: " + infoLog(program_, true);
}

void GlProgram::dropShaders() {
  if (vertex_) glDeleteShader(vertex_);
  if (fragment_) glDeleteShader(fragment_);
  vertex_ = fragment_ = 0;
}

}  // namespace ll
