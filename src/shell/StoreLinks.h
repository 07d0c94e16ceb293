#pragma once

#include <string>

namespace hoyo {

class World;

// The store addresses of this app and of the publisher's other apps, built from the
// package ids and the store web host of the settings.
class StoreLinks {
public:
    // A store package id: dot-separated names of letters, digits and underscores. Anything
    // else would change the address it is put into, so it is refused.
    static bool validPackage(const std::string& package);
    // "https://" + the store host + "/store/apps/details?id=" + package. The host may be
    // given with or without a scheme and a trailing "/"; the link is always https. Empty
    // when the package id or the host is unusable.
    static std::string shareLink(const std::string& storeWebHost, const std::string& package);
    // "market://details?id=" + package; empty when the package id is unusable.
    static std::string marketLink(const std::string& package);
    // Opens the address with the world's UrlOpener; false (and a log line) when there is
    // none or it refused.
    static bool open(World& world, const std::string& url);
};

}  // namespace hoyo
