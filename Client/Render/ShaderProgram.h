#pragma once
// FShaderProgram: an OpenGL program linked from a vertex and a fragment shader's source.

#include <epoxy/gl.h>

#include <string>

class FShaderProgram
{
public:
    FShaderProgram() = default;
    FShaderProgram(const FShaderProgram&) = delete;
    FShaderProgram& operator=(const FShaderProgram&) = delete;
    ~FShaderProgram();

    // False with the compiler's or the linker's message when the sources do not build.
    bool Build(const char* VertexSource, const char* FragmentSource, std::string& OutError);
    void Use() const { glUseProgram(Program); }
    GLint Uniform(const char* Name) const { return glGetUniformLocation(Program, Name); }

private:
    GLuint Program = 0;
};
