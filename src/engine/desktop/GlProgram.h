// Frostpath desktop: a linked GL shader program, and the GL objects the renderers own.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace fp {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
};

} // namespace fp
