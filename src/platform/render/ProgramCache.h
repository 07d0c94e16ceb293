#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <GLES3/gl3.h>

namespace hoyo {

// Linked programs kept in a folder as the driver's own binaries, so that a later run loads
// them instead of compiling their sources. A run that finds all it needs never starts the
// GLSL compiler: on Mesa its built-in function library alone holds about 6 MB of heap for
// as long as the context lives. A binary the driver refuses (another driver or version, a
// damaged file) is compiled again and replaced; a folder that cannot be written costs one
// warning and the compiles. Needs a current GL ES context; main thread only.
class ProgramCache {
public:
    explicit ProgramCache(std::filesystem::path folder);

    // The name of the program these sources make with the current driver.
    static std::string keyOf(std::string_view vertexSource, std::string_view fragmentSource);
    // A linked program made from the stored binary, or 0 when there is none the driver takes.
    GLuint load(const std::string& key);
    // Keeps the binary of a linked program (linked with the retrievable hint) under the key.
    void store(const std::string& key, GLuint program);

    const std::filesystem::path& folder() const { return folder_; }
    int loads() const { return loads_; }  // programs made from stored binaries

private:
    std::filesystem::path fileOf(const std::string& key) const { return folder_ / (key + ".bin"); }
    bool formatSupported(GLenum format) const;

    std::filesystem::path folder_;
    bool usable_ = false;  // the driver has a binary format
    bool warned_ = false;
    int loads_ = 0;
};

}  // namespace hoyo
