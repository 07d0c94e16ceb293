/*
 * Builds the ad script commands from a name, an argument check and a closure, and adds them to an
 * Automation. Each closure looks up the mediation object when the command runs, not when it is
 * registered, so the commands can be added before that object exists. Without the object the
 * command logs an error and the request is dropped.
 */
#include "ads/AdCommands.h"

#include <functional>
#include <string>

#include "ads/PubliController.h"
#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"

namespace hoyo {
namespace {

// Runs a request on the mediation, or says why it cannot.
void onMediation(const std::string& command, const std::function<void(PubliController&)>& request) {
    PubliController* pc = PubliController::publiController.get();
    if (!pc) {
        Log::error(command + ": there is no mediation object in this run");
        return;
    }
    request(*pc);
}

Automation::Command indexed(const std::string& name, std::function<void(PubliController&, int)> request) {
    return {name + " I", Automation::expect({"int"}), [name, request](ScriptHost&, const Automation::Args& args) {
                // std::stoi throws when the text is no number or does not fit an int. The inner
                // lambda may capture i by reference because onMediation calls it before returning.
                int i = std::stoi(args[0]);
                onMediation(name, [&](PubliController& pc) { request(pc, i); });
            }};
}

Automation::Command plain(const std::string& name, std::function<void(PubliController&)> request) {
    return {name, Automation::expect({}),
            [name, request](ScriptHost&, const Automation::Args&) { onMediation(name, request); }};
}

}  // namespace

void addAdCommands(Automation& a) {
    a.add("ad-banner", indexed("ad-banner", [](PubliController& pc, int i) { pc.cargarBanner(i); }));
    a.add("ad-inter", indexed("ad-inter", [](PubliController&, int i) { PubliController::cargarInter(i); }));
    a.add("ad-rewarded", indexed("ad-rewarded", [](PubliController& pc, int i) { pc.mostrarIncentivado(i); }));
    a.add("ad-preload", plain("ad-preload", [](PubliController& pc) { pc.cargarIncentivado(); }));
    a.add("ad-hide", plain("ad-hide", [](PubliController& pc) { pc.OcultarBanners(); }));
}

}  // namespace hoyo
