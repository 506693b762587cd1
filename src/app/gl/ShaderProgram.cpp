/*
 * Compiles a vertex and a fragment shader and links them into a program that the object owns. The
 * first step to fail puts the GL log into `why` and leaves no program behind.
 */
#include "app/gl/ShaderProgram.h"

#include <vector>

namespace orvane::render {

namespace {

// Returns 0 on failure, which GL never uses as the name of a shader.
GLuint Compile(GLenum type, const char* source, std::string& why) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so that the log still reads as an empty string when the driver
  // reports no length.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  why = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, why);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  _program = glCreateProgram();
  glAttachShader(_program, vs);
  glAttachShader(_program, fs);
  glLinkProgram(_program);
  // The shaders are only marked here; GL keeps them while they are attached and frees them along
  // with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetProgramInfoLog(_program, length, nullptr, log.data());
  why = std::string("shader link: ") + log.data();
  glDeleteProgram(_program);
  // Keeps the destructor from deleting the same name again.
  _program = 0;
  return false;
}

}  // namespace orvane::render
