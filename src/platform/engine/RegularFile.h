#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace hoyo {

// Reads a whole file that the user may have replaced by anything: only a regular file of at
// most `maxBytes` is read. A named pipe, a device or a folder is refused at once instead of
// blocking or reading forever. On refusal, `error` says why in words that fit after the
// file's name ("it is not a regular file", "it is larger than 1048576 bytes").
std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error);

// Whether the path names a regular file (following links), without opening it.
bool isRegularFile(const std::filesystem::path& file);

}  // namespace hoyo
