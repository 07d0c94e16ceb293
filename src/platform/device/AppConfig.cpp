/*
 * Merges the settings' layers into one map in which the defaults fix both the set of keys and the
 * kind of each value. Later layers only replace entries, after checking or parsing the new value
 * against the kind already there, so an unusable override leaves the earlier value in effect and
 * adds a problem line. The constructor applies the layers in order, then completes the policy
 * addresses and checks addresses last, since both steps work on the values that won. Broken
 * defaults or a flag for an unknown key end the construction with an exception.
 */
#include "platform/device/AppConfig.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/json/LocalJson.h"
#include "platform/net/HttpClient.h"

namespace hoyo {
namespace {

using nlohmann::json;

enum class Kind { String, Integer, List, Unsupported };

Kind kindOf(const json& value) {
    if (value.is_string()) return Kind::String;
    if (value.is_number_integer()) {
        auto n = value.get<long long>();
        // Unsigned values are compared in their own type: 18446744073709551615 read as a long long
        // would be -1 and pass.
        bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= std::numeric_limits<int>::max()
                                               : n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        return fits ? Kind::Integer : Kind::Unsupported;
    }
    if (value.is_array()) {
        for (const json& item : value)
            if (!item.is_string()) return Kind::Unsupported;
        return Kind::List;
    }
    return Kind::Unsupported;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::String: return "a text";
        case Kind::Integer: return "a whole number";
        case Kind::List: return "a list of texts";
        case Kind::Unsupported: break;
    }
    return "unsupported";
}

// Visits the leaves of nested objects with their dotted keys. `descend` says whether an
// object under a key is walked into; when not, the object is visited as a value. The
// files are read nested no deeper than LocalJsonLimits::maxDepth, which bounds the recursion.
template <class Descend, class Visit>
void flatten(const json& object, const std::string& prefix, Descend descend, Visit visit) {
    for (const auto& [name, value] : object.items()) {
        // {"store": {"webHost": "x"}} is visited once, as "store.webHost"; an empty object that is
        // walked into is not visited at all.
        std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object() && descend(key))
            flatten(value, key, descend, visit);
        else
            visit(key, value);
    }
}

// The whole file as a JSON object; an error that fits after the file's name otherwise.
std::optional<json> readJson(const std::filesystem::path& file, std::string& error) {
    try {
        json parsed = readLocalJson(file);
        if (!parsed.is_object()) {
            error = "it does not hold a JSON object";
            return std::nullopt;
        }
        return parsed;
    } catch (const std::runtime_error& e) {
        error = e.what();
        return std::nullopt;
    }
}

AppConfig::Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    // getline reports no empty part after a last comma, so "a,b," would lose one; this makes it
    // "a", "b" and "". An empty text gives no parts, and spaces are kept.
    if (!text.empty() && text.back() == ',') parts.emplace_back();
    return parts;
}

}  // namespace

std::string AppConfig::environmentName(const std::string& key) {
    std::string name = "HOYO_";
    for (char c : key) {
        if (c == '.') {
            name += '_';
        } else if (std::isupper(static_cast<unsigned char>(c))) {
            // The test of the last character keeps a capital after a dot from getting two
            // underscores. "store.webHost" becomes HOYO_STORE_WEB_HOST; each capital starts a
            // word, so a run like "URL" gives U_R_L.
            if (name.back() != '_') name += '_';
            name += c;
        } else {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

std::string AppConfig::flagName(const std::string& key) {
    std::string name = "--";
    for (char c : key) {
        if (c == '.') {
            name += '-';
        } else if (std::isupper(static_cast<unsigned char>(c))) {
            // Same word rule as environmentName, in lower case with dashes: "store.webHost"
            // becomes --store-web-host. A key starting with a capital gets no third dash.
            if (name.back() != '-') name += '-';
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            name += c;
        }
    }
    return name;
}

AppConfig::AppConfig(const Sources& sources) {
    loadDefaults(sources.defaultsFile);
    loadUserFile(sources.dataFolder / "config.json");
    loadEnvironment(sources.environment ? sources.environment : processEnvironment());
    loadFlags(sources.flags);
    resolvePolicyAddresses();
    validate();
}

void AppConfig::loadDefaults(const std::filesystem::path& file) {
    std::string error;
    std::optional<json> defaults = readJson(file, error);
    if (!defaults) throw std::runtime_error(str("the settings defaults ", file.string(), " are broken: ", error));
    // Each object is walked into, so no setting can hold one as its value. order_ lists the keys
    // as they are visited, and the later steps go through it.
    flatten(*defaults, "", [](const std::string&) { return true; }, [&](const std::string& key, const json& value) {
        if (kindOf(value) == Kind::Unsupported)
            throw std::runtime_error(str("the settings defaults ", file.string(), " give \"", key,
                                         "\" a value that is not a text, a whole number or a list of texts"));
        order_.push_back(key);
        entries_[key] = Entry{value, "defaults"};
    });
}

void AppConfig::loadUserFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    std::optional<json> user = readJson(file, error);
    if (!user) {
        problems_.push_back(str(file.string(), " is ignored, every setting keeps its default: ", error));
        return;
    }
    // Only objects that lead to settings are walked into: anything else under an unknown
    // name is one problem, not one per leaf, and keys stay as short as the settings' own.
    std::set<std::string> groups;
    // A key "a.b.c" adds "a" and "a.b" but not itself, so an object given where a setting belongs
    // is checked as a value and fails on its kind.
    for (const std::string& key : order_)
        for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1))
            groups.insert(key.substr(0, dot));
    std::size_t listed = 0, unlisted = 0;
    // listed counts on past the limit: of 60 problems, 50 get a line and unlisted ends at 10,
    // which the closing line reports.
    auto problem = [&](std::string line) {
        if (listed++ < kMaxListedProblems)
            problems_.push_back(std::move(line));
        else
            ++unlisted;
    };
    flatten(
        *user, "", [&](const std::string& key) { return groups.count(key) != 0; },
        [&](const std::string& key, const json& value) {
            auto it = entries_.find(key);
            if (it == entries_.end()) {
                problem(str(file.string(), ": there is no setting \"", key, "\""));
                return;
            }
            Kind wanted = kindOf(it->second.value);
            if (kindOf(value) != wanted) {
                problem(str(file.string(), ": \"", key, "\" must be ", kindName(wanted), "; it keeps its default"));
                return;
            }
            it->second = Entry{value, "config.json"};
        });
    if (unlisted > 0) problems_.push_back(str(file.string(), ": ", unlisted, " more problems are not listed"));
}

void AppConfig::loadEnvironment(const Environment& environment) {
    // Goes by the known settings and asks for each one's variable, so an unrelated HOYO_ variable
    // is not noticed.
    for (const std::string& key : order_) {
        std::string variable = environmentName(key);
        std::optional<std::string> text = environment(variable);
        // An empty variable counts as unset; fromText relies on this too, as it looks at the first
        // character of a list's text.
        if (!text || text->empty()) continue;
        if (std::optional<json> value = fromText(key, *text, variable)) entries_[key] = Entry{*value, variable};
    }
}

void AppConfig::loadFlags(const std::map<std::string, std::string>& flags) {
    for (const auto& [key, text] : flags) {
        // Checked before the text is looked at, so an unknown key throws even with an empty value.
        if (!entries_.count(key)) throw std::invalid_argument(str("a flag sets \"", key, "\", which is no setting"));
        if (text.empty()) continue;
        std::string flag = flagName(key);
        if (std::optional<json> value = fromText(key, text, flag)) entries_[key] = Entry{*value, flag};
    }
}

std::optional<json> AppConfig::fromText(const std::string& key, const std::string& text, const std::string& where) {
    switch (kindOf(entries_.at(key).value)) {
        case Kind::String: return json(text);
        case Kind::Integer: {
            // The whole text has to be the number: "12x" stops early, "+12" and " 12" do not
            // parse, and 3000000000 overflows; each of them ends in the problem line below.
            int n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec == std::errc() && end == text.data() + text.size()) return json(n);
            break;
        }
        case Kind::List: {
            // A leading bracket selects JSON, the way to give items with commas in them:
            // ["a,b","c"] is two texts, while a,b,c is three.
            if (text.front() != '[') return json(splitAtCommas(text));
            try {
                json parsed = parseLocalJson(text);
                if (kindOf(parsed) == Kind::List) return parsed;
            } catch (const std::runtime_error&) {
            }
            break;
        }
        case Kind::Unsupported: break;
    }
    problems_.push_back(str(where, " must be ", kindName(kindOf(entries_.at(key).value)), ", not \"", text,
                            "\"; \"", key, "\" keeps its earlier value"));
    return std::nullopt;
}

void AppConfig::resolvePolicyAddresses() {
    // This reference stays valid through the loop: each key of order_ is already in the map, so
    // nothing is inserted, and a map's entries do not move.
    const std::string& webHost = entries_.at("webHost").value.get_ref<const std::string&>();
    for (const std::string& key : order_) {
        if (key.rfind("policy.", 0) != 0) continue;
        json& value = entries_[key].value;
        std::string address = value.get<std::string>();
        if (address.find("://") != std::string::npos) continue;
        // Leading slashes go because webHost is expected to end in one: "//terms" becomes webHost
        // followed by "terms". An empty address, or one of slashes alone, becomes webHost itself.
        std::size_t start = address.find_first_not_of('/');
        value = webHost + (start == std::string::npos ? std::string() : address.substr(start));
    }
}

// Adds problem lines and leaves the values as they are, bad ones included. The three keys named
// here must exist in the defaults as texts, or the lookup throws.
void AppConfig::validate() {
    for (const char* key : {"adServer", "webHost", "store.webHost"}) validateAddress(key, true);
    for (const std::string& key : order_)
        if (key.rfind("policy.", 0) == 0) validateAddress(key, false);
}

void AppConfig::validateAddress(const std::string& key, bool baseAddress) {
    const Entry& e = entry(key);
    const std::string& address = e.value.get_ref<const std::string&>();
    std::string problem = HttpClient::addressProblem(address);
    if (problem.empty() && baseAddress && address.back() != '/')
        problem = str("\"", address, "\" must end in \"/\", since paths are appended to it");
    if (!problem.empty()) problems_.push_back(str(key, " (from ", e.origin, "): ", problem));
}

const AppConfig::Entry& AppConfig::entry(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) throw std::out_of_range(str("there is no setting \"", key, "\""));
    return it->second;
}

std::string AppConfig::string(const std::string& key) const {
    const json& v = entry(key).value;
    if (!v.is_string()) throw std::invalid_argument(str("the setting \"", key, "\" is ", kindName(kindOf(v)), ", not a text"));
    return v.get<std::string>();
}

int AppConfig::integer(const std::string& key) const {
    const json& v = entry(key).value;
    if (kindOf(v) != Kind::Integer)
        throw std::invalid_argument(str("the setting \"", key, "\" is ", kindName(kindOf(v)), ", not a whole number"));
    return v.get<int>();
}

std::vector<std::string> AppConfig::stringList(const std::string& key) const {
    const json& v = entry(key).value;
    if (kindOf(v) != Kind::List)
        throw std::invalid_argument(str("the setting \"", key, "\" is ", kindName(kindOf(v)), ", not a list of texts"));
    return v.get<std::vector<std::string>>();
}

// A policy address completed with webHost still reports the layer its own text came from.
std::string AppConfig::origin(const std::string& key) const { return entry(key).origin; }

std::vector<std::string> AppConfig::keys() const { return order_; }

}  // namespace hoyo
