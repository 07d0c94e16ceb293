#pragma once

#include <string>
#include <string_view>

namespace hoyo {

// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~") and those in
// `keep` ("/" for a path), so a value put into an address cannot change its structure.
std::string percentEncode(std::string_view text, std::string_view keep = "");

}  // namespace hoyo
