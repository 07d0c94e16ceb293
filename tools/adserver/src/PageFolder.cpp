/*
 * Maps a URL path to a regular file below one root folder, or says why there is none to give. find
 * judges the path as text, then inside resolves symlinks and has contains compare the real path
 * with the root. That comparison relies on root_ being canonical, which the constructor sees to.
 */
#include "PageFolder.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace hoyo {
namespace {

namespace fs = std::filesystem;

PageFolder::Lookup refused(std::string reason) { return {PageFolder::Outcome::Refused, {}, std::move(reason)}; }

// Compares whole segments, so "a/../b" is caught while "a..b" passes.
bool hasDotDotSegment(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

PageFolder::PageFolder(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw std::runtime_error("the pages folder " + root.string() + " does not exist");
    root_ = fs::canonical(root);
}

PageFolder::Lookup PageFolder::find(std::string_view urlPath) const {
    if (urlPath.empty() || urlPath.front() != '/') return refused("the path does not begin with /");
    std::string_view relative = urlPath.substr(1);
    // Joining with an absolute path replaces the left side: root_ / "/etc" is just "/etc". A plain
    // "/" leaves relative empty and leads to the root folder itself.
    if (!relative.empty() && relative.front() == '/') return refused("absolute paths are not served");
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return refused("the path holds a NUL or a backslash");
    if (hasDotDotSegment(relative)) return refused("\"..\" is not served");
    return inside(root_ / fs::path(relative));
}

PageFolder::Lookup PageFolder::inside(const fs::path& candidate) const {
    std::error_code ec;
    fs::path real = fs::canonical(candidate, ec);
    // canonical needs an existing path, so a missing file ends here.
    if (ec) return {Outcome::NotFound, {}, {}};
    if (!contains(real)) return refused("the file lies outside the pages folder");
    if (fs::is_directory(real, ec)) {
        // index.html may itself be a symlink that leads elsewhere, so it is resolved and checked
        // again.
        fs::path index = fs::canonical(real / "index.html", ec);
        if (ec) return {Outcome::NotFound, {}, {}};
        if (!contains(index)) return refused("the file lies outside the pages folder");
        real = index;
    }
    if (!fs::is_regular_file(real, ec)) return {Outcome::NotFound, {}, {}};
    return {Outcome::Found, real, {}};
}

bool PageFolder::contains(const fs::path& real) const {
    // Compares path components, not characters: with the root /srv/pages, the path /srv/pages2/a
    // differs at "pages" and counts as outside, although its text begins the same.
    auto [rootEnd, realEnd] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    return rootEnd == root_.end();
}

std::string PageFolder::contentType(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
        {".json", "application/json"},         {".svg", "image/svg+xml"},
        {".png", "image/png"},                 {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},               {".txt", "text/plain; charset=utf-8"},
    };
    auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

}  // namespace hoyo
