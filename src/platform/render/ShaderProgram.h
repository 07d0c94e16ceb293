#pragma once

#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

namespace hoyo {

class ProgramCache;

// A linked GLSL ES program. Construction throws std::runtime_error with the compiler's
// log when a stage does not compile or the program does not link. With a cache, a binary
// kept by an earlier run is loaded instead, and a program compiled here is kept.
class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource, ProgramCache* cache = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { glUseProgram(program_); }
    // -1 for a name the compiler dropped; setting it is then harmless.
    GLint location(const char* name);
    void set(const char* name, int value) { glUniform1i(location(name), value); }
    void set(const char* name, float value) { glUniform1f(location(name), value); }
    void set(const char* name, const glm::vec2& v) { glUniform2fv(location(name), 1, &v.x); }
    void set(const char* name, const glm::vec3& v) { glUniform3fv(location(name), 1, &v.x); }
    void set(const char* name, const glm::vec4& v) { glUniform4fv(location(name), 1, &v.x); }
    void set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace hoyo
