// One linked GL program with its uniform locations looked up once. Needs a current GL context.
#pragma once
#include <string>
#include <unordered_map>

namespace eng {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Sources are GLSL bodies without a #version line: the right one for desktop GL or GLES is put in front.
    bool Build(const std::string& inName, const char* inVertexBody, const char* inFragmentBody, std::string* outError);

    void Use() const;
    int Uniform(const char* inName); // -1 when the program has no such uniform
    unsigned Id() const { return mProgram; }

private:
    unsigned mProgram = 0;
    std::unordered_map<std::string, int> mUniforms;
};

} // namespace eng
