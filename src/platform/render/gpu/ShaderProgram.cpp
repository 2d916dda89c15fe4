// One linked GL program with its uniform locations looked up once. Needs a current GL context.
#include "platform/render/gpu/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace eng {

namespace {

// Compiles a vertex and a fragment body into one GL program and remembers its uniform locations.
// Build puts the version header in front of both bodies, since #version must come before any other
// code, then compiles, links and swaps the new program in. Errors travel up as text from InfoLog
// through Compile to Build, which adds the shader's name. Use must come before setting uniforms,
// as GL applies them to the program in use.
std::string VersionHeader()
{
    // The same bodies serve phones: GLSL ES 3.00 needs a default float precision, which 3.30 accepts too.
    if (epoxy_is_desktop_gl())
        return "#version 330 core\nprecision highp float;\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string InfoLog(GLuint inObject, bool inIsProgram)
{
    GLint length = 0;
    if (inIsProgram)
        glGetProgramiv(inObject, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(inObject, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
    if (inIsProgram)
        glGetProgramInfoLog(inObject, GLsizei(text.size()), nullptr, text.data());
    else
        glGetShaderInfoLog(inObject, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure with the shader already deleted; outError must not be null here, so Build
// passes its own string.
GLuint Compile(GLenum inStage, const std::string& inSource, std::string* outError)
{
    GLuint shader = glCreateShader(inStage);
    const char* text = inSource.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        *outError = (inStage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram()
{
    if (mProgram != 0)
        glDeleteProgram(mProgram);
}

bool ShaderProgram::Build(const std::string& inName, const char* inVertexBody, const char* inFragmentBody, std::string* outError)
{
    std::string error;
    const std::string header = VersionHeader();
    GLuint vs = Compile(GL_VERTEX_SHADER, header + inVertexBody, &error);
    // Skipped after a vertex failure, so the error text stays that of the first stage to fail.
    GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, header + inFragmentBody, &error) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0)
            glDeleteShader(vs);
        if (outError != nullptr)
            *outError = "shader \"" + inName + "\": " + error;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion and frees them with the program, so both exits
    // below need no further cleanup.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        if (outError != nullptr)
            *outError = "shader \"" + inName + "\": link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only once the new one has linked; a failed Build leaves the previous
    // program and its locations usable.
    if (mProgram != 0)
        glDeleteProgram(mProgram);
    mProgram = program;
    // Cached locations belong to the replaced program and may differ in the new one.
    mUniforms.clear();
    return true;
}

void ShaderProgram::Use() const { glUseProgram(mProgram); }

// A missing name is cached as -1 too, so GL is asked once per name; glUniform calls ignore
// location -1.
int ShaderProgram::Uniform(const char* inName)
{
    auto it = mUniforms.find(inName);
    if (it != mUniforms.end())
        return it->second;
    int location = glGetUniformLocation(mProgram, inName);
    mUniforms.emplace(inName, location);
    return location;
}

} // namespace eng
