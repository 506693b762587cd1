#pragma once

#include <string>

#include "app/gl/Gl.h"

namespace orvane::render {

// A linked GLSL ES 3.00 program.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's words.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& why);
  void Use() const { glUseProgram(_program); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
  GLuint id() const { return _program; }

 private:
  GLuint _program = 0;
};

}  // namespace orvane::render
