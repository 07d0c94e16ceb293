/*
 * Builds a linked GL program from two shader sources and finds its uniforms by name. With a cache,
 * a stored binary is tried first, and only a 0 leads to compiling, linking and storing. Failures
 * free the GL objects made so far before throwing, because a destructor does not run when its
 * constructor throws.
 */
#include "platform/render/ShaderProgram.h"

#include "platform/render/ProgramCache.h"

#include <stdexcept>
#include <vector>

namespace hoyo {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length. With no log, one zero byte remains and the
    // result is an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Read before the shader is deleted, as its log goes with it.
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource, ProgramCache* cache) {
    std::string key;
    if (cache) {
        key = ProgramCache::keyOf(vertexSource, fragmentSource);
        program_ = cache->load(key);
        if (program_) return;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Nothing else owns the vertex shader yet, so a failing fragment stage must release it.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Must come before the link, which is when the hint takes effect.
    if (cache) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("shader program: " + log);
    }
    if (cache) cache->store(key, program_);
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

GLint ShaderProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    // A -1 is kept too, so a missing name asks the driver only once.
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace hoyo
