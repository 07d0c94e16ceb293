// The reader of the ad server's replies, on arbitrary bytes: it must never crash, hang or
// recurse, and every reading of every node of a parsed document must be safe.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonNode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<hoyo::JsonNode> root = hoyo::JsonNode::parse(text, error, {1 << 20, 64});
    if (!root) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::vector<hoyo::JsonNode> pending{*root};
    while (!pending.empty()) {
        hoyo::JsonNode node = pending.back();
        pending.pop_back();
        (void)node.asInt();
        (void)node.asBool();
        std::optional<std::string> asText = node.asString();
        std::string dumped = node.dump();
        std::string reparseError;
        // What the reader writes, it reads back the same.
        std::optional<hoyo::JsonNode> again = hoyo::JsonNode::parse(dumped, reparseError);
        if (!again || again->dump() != dumped) __builtin_trap();
        if (node.get("id_ubicacion", "").exists() == false) __builtin_trap();
        std::vector<hoyo::JsonNode> children = node.children();
        if (children.size() != node.count()) __builtin_trap();
        for (const hoyo::JsonNode& child : children) pending.push_back(child);
    }
    return 0;
}
