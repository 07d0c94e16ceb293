#pragma once

#include <string>

namespace hoyo {

// The system clipboard while SDL's video subsystem is up; otherwise (headless runs, tests)
// a clipboard of this process only.
class Clipboard {
public:
    std::string text() const;
    // Copies the text; false (and a warning) when the system clipboard refused it, in
    // which case the text is still kept in this process.
    bool setText(const std::string& text);

private:
    std::string local_;
};

}  // namespace hoyo
