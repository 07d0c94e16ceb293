/*
 * Turns the JSON text of a scenario into a checked Scenario, or throws a ScenarioError that says
 * which part is wrong. load reads a file and passes its text to parse, which checks the root
 * object and gives its larger sections to one reader each. Objects with a fixed set of keys are
 * held against that set, so a misspelt key is an error and not silently ignored. The finished
 * Scenario then answers lookups through sdkReply.
 */
#include "Scenario.h"

#include <fstream>
#include <set>
#include <sstream>

namespace hoyo {
namespace {

using Json = nlohmann::ordered_json;

// These are the server's route names without the leading slash. They serve as keys under
// "responses" and as part of the error texts.
constexpr const char* kConfigEndpoint = "get_app_cliente";
constexpr const char* kCampaignsEndpoint = "get_campanas_cliente";

// Throws at the first key that is not known. The set is sorted, so the message lists the known
// keys in alphabetical order, whatever order the caller wrote them in.
void rejectUnknownKeys(const Json& object, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (known.count(key)) continue;
        std::string list;
        for (const std::string& k : known) list += (list.empty() ? "" : ", ") + ("\"" + k + "\"");
        throw ScenarioError("unknown key \"" + key + "\" in " + where + " (known: " + list + ")");
    }
}

int readStatus(const Json& value, const std::string& where) {
    // The type is tested first, because get on a string would throw the JSON library's own
    // exception and not a ScenarioError; 200.0 is refused too, being a float. The range is tested
    // as long long, so 4294967496 is refused, where a narrowing to a 32-bit int would make it 200.
    if (!value.is_number_integer() || value.get<long long>() < 100 || value.get<long long>() > 599)
        throw ScenarioError(where + ".status must be an integer from 100 to 599");
    return value.get<int>();
}

std::chrono::milliseconds readDelay(const Json& value, const std::string& where) {
    if (!value.is_number_integer() || value.get<long long>() < 0)
        throw ScenarioError(where + ".delay_ms must be a whole number of milliseconds, 0 or more");
    return std::chrono::milliseconds(value.get<long long>());
}

// Keys that are left out keep the defaults of ReplyOverride, so a scenario can change the delay
// alone and still get the built body.
ReplyOverride readOverride(const Json& node, const std::string& where) {
    if (!node.is_object()) throw ScenarioError(where + " must be an object");
    rejectUnknownKeys(node, {"status", "delay_ms", "body"}, where);
    ReplyOverride reply;
    if (node.contains("status")) reply.status = readStatus(node["status"], where);
    if (node.contains("delay_ms")) reply.delay = readDelay(node["delay_ms"], where);
    if (node.contains("body")) {
        if (!node["body"].is_string()) throw ScenarioError(where + ".body must be a string");
        // An empty string counts as a body: the server asks whether body is set, not whether it
        // holds text, and so sends the empty one in place of its own.
        reply.body = node["body"].get<std::string>();
    }
    return reply;
}

void readResponses(const Json& node, Scenario& scenario) {
    if (!node.is_object()) throw ScenarioError("\"responses\" must be an object");
    rejectUnknownKeys(node, {kConfigEndpoint, kCampaignsEndpoint}, "\"responses\"");
    if (node.contains(kConfigEndpoint))
        scenario.configReply = readOverride(node[kConfigEndpoint], std::string("responses.") + kConfigEndpoint);
    if (node.contains(kCampaignsEndpoint))
        scenario.campaignsReply = readOverride(node[kCampaignsEndpoint], std::string("responses.") + kCampaignsEndpoint);
}

void readSdk(const Json& node, Scenario& scenario) {
    if (!node.is_object()) throw ScenarioError("\"sdk\" must be an object of networks");
    // Network names are free and become map keys as written, while the formats below them are
    // limited to three.
    for (const auto& [network, formats] : node.items()) {
        std::string where = "sdk." + network;
        if (!formats.is_object()) throw ScenarioError(where + " must be an object of formats");
        rejectUnknownKeys(formats, {"banner", "interstitial", "rewarded"}, where);
        for (const auto& [format, entry] : formats.items()) {
            std::string at = where + "." + format;
            if (!entry.is_object()) throw ScenarioError(at + " must be an object");
            rejectUnknownKeys(entry, {"fill", "error_code", "error_message", "delay_ms", "expires_s"}, at);
            // Starts from the same default that sdkReply returns for a pair that is not listed, so
            // an empty entry {} acts as if it were left out.
            SdkReply reply;
            if (entry.contains("fill")) {
                if (!entry["fill"].is_boolean()) throw ScenarioError(at + ".fill must be true or false");
                reply.fill = entry["fill"].get<bool>();
            }
            if (entry.contains("error_code")) {
                if (!entry["error_code"].is_number_integer()) throw ScenarioError(at + ".error_code must be an integer");
                reply.errorCode = entry["error_code"].get<int>();
            }
            if (entry.contains("error_message")) {
                if (!entry["error_message"].is_string()) throw ScenarioError(at + ".error_message must be a string");
                reply.errorMessage = entry["error_message"].get<std::string>();
            }
            if (entry.contains("delay_ms")) reply.delay = readDelay(entry["delay_ms"], at);
            if (entry.contains("expires_s")) {
                if (!entry["expires_s"].is_number_integer() || entry["expires_s"].get<long long>() < 0)
                    throw ScenarioError(at + ".expires_s must be a whole number of seconds, 0 or more");
                reply.expiresSeconds = entry["expires_s"].get<long long>();
            }
            scenario.sdk[network][format] = reply;
        }
    }
}

// Accepts a missing "config" only when a raw body already stands in configReply, so readResponses
// has to run first. When both are given, both are kept, and the server sends the raw body.
void readConfig(const Json& root, Scenario& scenario) {
    if (root.contains("config")) {
        if (!root["config"].is_object()) throw ScenarioError("\"config\" must be an object");
        scenario.config = root["config"];
    } else if (!scenario.configReply.body) {
        throw ScenarioError("\"config\" is missing (give it, or a raw responses.get_app_cliente.body)");
    }
}

void readCampaigns(const Json& root, Scenario& scenario) {
    if (!root.contains("campaigns")) return;
    const Json& campaigns = root["campaigns"];
    // Only the outer container is checked. Its contents go into the reply as written, apart from
    // the server's replacement of "{base}".
    if (!campaigns.is_array() && !campaigns.is_object())
        throw ScenarioError("\"campaigns\" must be an array or an object of campaign objects");
    scenario.campaigns = campaigns;
}

}  // namespace

Scenario Scenario::parse(const std::string& text) {
    Json root;
    try {
        // A syntax error is rethrown as ScenarioError, so callers meet bad syntax and bad content
        // as one exception type.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ScenarioError(std::string("not valid JSON: ") + e.what());
    }
    // Has to come before the key check: items() names array elements by index, so a root of [1]
    // would otherwise be reported as having the unknown key "0".
    if (!root.is_object()) throw ScenarioError("the scenario must be a JSON object");
    rejectUnknownKeys(root, {"description", "config", "campaigns", "responses", "sdk"}, "the scenario");
    Scenario scenario;
    if (root.contains("description")) {
        if (!root["description"].is_string()) throw ScenarioError("\"description\" must be a string");
        scenario.description = root["description"].get<std::string>();
    }
    // The responses are read ahead of the configuration because readConfig looks at
    // configReply.body.
    if (root.contains("responses")) readResponses(root["responses"], scenario);
    readConfig(root, scenario);
    readCampaigns(root, scenario);
    if (root.contains("sdk")) readSdk(root["sdk"], scenario);
    return scenario;
}

// A network or format that is not listed gives a default SdkReply, so a scenario needs to name
// only the pairs that should differ from it.
SdkReply Scenario::sdkReply(const std::string& network, const std::string& format) const {
    auto byNetwork = sdk.find(network);
    if (byNetwork == sdk.end()) return {};
    auto byFormat = byNetwork->second.find(format);
    return byFormat == byNetwork->second.end() ? SdkReply{} : byFormat->second;
}

// Keep these names in step with the formats that readSdk accepts. One added only there could be
// written in a scenario, but the server would answer its loads with status 400.
bool Scenario::isSdkFormat(const std::string& format) {
    return format == "banner" || format == "interstitial" || format == "rewarded";
}

Scenario Scenario::load(const std::filesystem::path& file) {
    std::error_code ec;
    // Passing ec makes a file system error come back as false instead of as another exception
    // type. A folder is turned away here as well.
    if (!std::filesystem::is_regular_file(file, ec)) throw ScenarioError("no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScenarioError("cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ScenarioError("cannot read the file");
    // An empty file gets this far and is refused by parse, since empty text is not valid JSON.
    return parse(text.str());
}

}  // namespace hoyo
