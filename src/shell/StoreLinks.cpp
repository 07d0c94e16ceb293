/*
 * Builds store addresses from a package id and a host, and hands them to the world's opener. Both
 * link builders check their parts before joining them and return an empty string for a bad one.
 * open() turns that empty string into false without a further log line, so a builder's result can
 * be passed straight to it.
 */
#include "shell/StoreLinks.h"

#include "platform/device/UrlOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {
namespace {

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The host name alone: scheme, path and trailing slashes taken off.
std::string bareHost(std::string host) {
    if (auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
    if (auto slash = host.find('/'); slash != std::string::npos) host.erase(slash);
    return host;
}

bool validHost(const std::string& host) {
    if (host.empty()) return false;
    // The colon lets a port through, as in "host:8080".
    for (char c : host)
        if (!nameCharacter(c) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

}  // namespace

bool StoreLinks::validPackage(const std::string& package) {
    if (package.empty() || package.front() == '.' || package.back() == '.') return false;
    char previous = 0;
    for (char c : package) {
        if (!nameCharacter(c) && c != '.') return false;
        // With the checks on both ends, this rules out empty names between dots: "a..b" is refused
        // at its second dot.
        if (c == '.' && previous == '.') return false;
        previous = c;
    }
    return true;
}

std::string StoreLinks::shareLink(const std::string& storeWebHost, const std::string& package) {
    std::string host = bareHost(storeWebHost);
    if (!validPackage(package) || !validHost(host)) {
        Log::error(str("StoreLinks: no share link for the store host \"", storeWebHost, "\" and the package id \"",
                       package, "\"; check store.webHost and store.androidPackage"));
        return {};
    }
    return "https://" + host + "/store/apps/details?id=" + package;
}

std::string StoreLinks::marketLink(const std::string& package) {
    if (!validPackage(package)) {
        Log::error(str("StoreLinks: \"", package, "\" is not a store package id; the store page is not opened"));
        return {};
    }
    return "market://details?id=" + package;
}

bool StoreLinks::open(World& world, const std::string& url) {
    if (url.empty()) return false;
    UrlOpener* opener = world.service<UrlOpener>();
    if (!opener) {
        Log::error(str("StoreLinks: nothing can open addresses in this run; ", url, " is not opened"));
        return false;
    }
    return opener->open(url);
}

}  // namespace hoyo
