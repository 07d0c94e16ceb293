/*
 * Registers four script commands that look up the world's ad overlay when they run, not when they
 * are added, so registering them needs no overlay. Three of them come from one factory, which
 * turns the text an overlay action returns into a failed run; the fourth prints the list of ads.
 * Failures go through one helper that logs the message and tells the host to quit with code 1.
 */
#include "platform/sdk/SdkCommands.h"

#include <functional>
#include <string>

#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdk/SdkAdOverlay.h"

namespace hoyo {
namespace {

using Args = Automation::Args;

void fail(ScriptHost& host, const std::string& message) {
    Log::error(message);
    host.quit(1);
}

std::string noArguments(const Args& args) { return args.empty() ? std::string() : "takes no arguments"; }

// An empty string from `act` means success; other text is prefixed with the command's name and
// becomes the error. `name` and `act` are captured by copy because the command outlives this call.
Automation::Command action(const std::string& name, std::function<std::string(SdkAdOverlay&)> act) {
    return {name, noArguments, [name, act](ScriptHost& host, const Args&) {
                auto* overlay = host.world().service<SdkAdOverlay>();
                if (!overlay) return fail(host, name + ": this run has no SDK test ads");
                if (std::string problem = act(*overlay); !problem.empty()) fail(host, name + ": " + problem);
            }};
}

}  // namespace

void SdkCommands::add(Automation& automation) {
    automation.add("sdk-ad", {"sdk-ad", noArguments, [](ScriptHost& host, const Args&) {
                                  auto* overlay = host.world().service<SdkAdOverlay>();
                                  if (!overlay) return fail(host, "sdk-ad: this run has no SDK test ads");
                                  for (const SdkAdOverlay::Shown& ad : overlay->onScreen())
                                      host.print(ad.network + " " + ad.format + " " + ad.adId);
                              }});
    automation.add("sdk-finish", action("sdk-finish", [](SdkAdOverlay& o) { return o.finish(); }));
    automation.add("sdk-skip", action("sdk-skip", [](SdkAdOverlay& o) { return o.skip(); }));
    automation.add("sdk-close", action("sdk-close", [](SdkAdOverlay& o) { return o.close(); }));
}

}  // namespace hoyo
