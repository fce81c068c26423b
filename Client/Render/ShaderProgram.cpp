/*
 * Compiles two shader sources and links them into the program that FShaderProgram owns, passing
 * GL's own message back on failure; every call, the destructor's included, needs the GL context
 * current.
 */
#include "Client/Render/ShaderProgram.h"

namespace
{
// Returns 0 on failure, which GL never gives to a real shader, so callers can test the result
// directly.
GLuint Compile(GLenum Type, const char* Source, std::string& OutError)
{
    const GLuint Shader = glCreateShader(Type);
    glShaderSource(Shader, 1, &Source, nullptr);
    glCompileShader(Shader);
    GLint Compiled = 0;
    glGetShaderiv(Shader, GL_COMPILE_STATUS, &Compiled);
    if (!Compiled)
    {
        char Log[1024] = {};
        glGetShaderInfoLog(Shader, sizeof(Log), nullptr, Log);
        OutError = Log;
        glDeleteShader(Shader);
        return 0;
    }
    return Shader;
}
} // namespace

FShaderProgram::~FShaderProgram()
{
    if (Program)
    {
        glDeleteProgram(Program);
    }
}

bool FShaderProgram::Build(const char* VertexSource, const char* FragmentSource, std::string& OutError)
{
    const GLuint Vertex = Compile(GL_VERTEX_SHADER, VertexSource, OutError);
    if (!Vertex)
    {
        return false;
    }
    const GLuint Fragment = Compile(GL_FRAGMENT_SHADER, FragmentSource, OutError);
    if (!Fragment)
    {
        // The vertex shader has already compiled and nothing else holds it yet.
        glDeleteShader(Vertex);
        return false;
    }
    Program = glCreateProgram();
    glAttachShader(Program, Vertex);
    glAttachShader(Program, Fragment);
    glLinkProgram(Program);
    // Deleting an attached shader only marks it; GL frees it once the program is deleted.
    glDeleteShader(Vertex);
    glDeleteShader(Fragment);
    GLint Linked = 0;
    glGetProgramiv(Program, GL_LINK_STATUS, &Linked);
    if (!Linked)
    {
        char Log[1024] = {};
        glGetProgramInfoLog(Program, sizeof(Log), nullptr, Log);
        OutError = Log;
        return false;
    }
    return true;
}
