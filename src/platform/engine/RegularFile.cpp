/*
 * Reads a user-replaceable file into a string through one descriptor, which a small owner closes
 * on each return. The type and size are checked on the open descriptor, then a loop reads until
 * end of file while holding the byte limit. Failures return no value and leave the reason in the
 * caller's string.
 */
#include "platform/engine/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool isRegularFile(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        error = str("it cannot be opened (", std::strerror(errno), ")");
        return std::nullopt;
    }
    // Asking the descriptor, not the path, ties the checks to the file that will be read, even if
    // the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = str("it cannot be examined (", std::strerror(errno), ")");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        error = str("it is larger than ", maxBytes, " bytes");
        return std::nullopt;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    // One byte more than allowed tells a file that grew since fstat from one that did not.
    for (;;) {
        // A full buffer proves nothing about the end of the file, so it grows. With a limit of 10
        // and a 10-byte file it becomes 11: a read of 0 ends the loop, while an eleventh byte
        // fills it and is refused.
        if (have == text.size()) {
            if (text.size() > maxBytes) {
                error = str("it is larger than ", maxBytes, " bytes");
                return std::nullopt;
            }
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        ssize_t got = ::read(fd.get(), text.data() + have, text.size() - have);
        if (got < 0) {
            // A signal interrupted the call before any data arrived; try again.
            if (errno == EINTR) continue;
            error = str("it cannot be read (", std::strerror(errno), ")");
            return std::nullopt;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    // Drops the unused tail, also when the file shrank after its size was taken.
    text.resize(have);
    return text;
}

}  // namespace hoyo
