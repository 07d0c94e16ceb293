#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hoyo {

// The folder of pages that the web host serves. A request never reaches a file outside
// it: ".." segments and absolute paths are refused, and so is any file whose real path,
// symlinks resolved, lies outside the folder.
class PageFolder {
public:
    enum class Outcome { Found, NotFound, Refused };
    struct Lookup {
        Outcome outcome = Outcome::NotFound;
        std::filesystem::path file;
        std::string reason;  // why it was refused
    };

    // Throws std::runtime_error when the folder does not exist.
    explicit PageFolder(const std::filesystem::path& root);

    // urlPath is the decoded path of the request, beginning with "/".
    Lookup find(std::string_view urlPath) const;
    const std::filesystem::path& root() const { return root_; }

    static std::string contentType(const std::filesystem::path& file);

private:
    Lookup inside(const std::filesystem::path& candidate) const;
    bool contains(const std::filesystem::path& real) const;

    std::filesystem::path root_;
};

}  // namespace hoyo
