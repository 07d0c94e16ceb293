/*
 * Turns the live state of the consent popup into one printable line for scripts, reading the
 * labels from its objects when the command runs, so that a change of language or of the visible
 * links shows up the next time it is called.
 */
#include "consent/ConsentCommands.h"

#include <string>

#include "consent/InGDPRPopup.h"
#include "platform/engine/Automation.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace hoyo {
namespace {

// One line whatever the text holds.
std::string quoted(const std::string& s) {
    // Quotes and backslashes get a backslash in front, so the text a"b prints as "a\"b" and the
    // end of a field stays clear.
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

// An unset holder, or one without a text, gives an empty string.
std::string label(const Ref<GameObject>& holder) {
    GameObject* o = holder.get();
    auto* t = o ? o->getComponentInChildren<ui::Text>() : nullptr;
    return t ? t->text : "";
}

std::string describe(const InGDPRPopup& popup) {
    std::string links;
    if (GameObject* container = popup.contenedorLinks.get())
        for (GameObject* link : container->children()) {
            // The popup's preparation activates one button per network controller; inactive ones
            // are left out. Two labels A and B come out as A|B.
            if (!link->activeSelf()) continue;
            if (!links.empty()) links += "|";
            links += label(Ref<GameObject>(link));
        }
    return str("consent ", popup.isShown() ? "shown" : "hidden", " title=", quoted(label(popup.titulo)),
               " body=", quoted(label(popup.texto_general)), " question=", quoted(label(popup.pregunta)),
               " accept=", quoted(label(popup.aceptar)), " reject=", quoted(label(popup.rechazar)),
               " links=", quoted(links));
}

}  // namespace

void addConsentCommands(Automation& a) {
    a.add("consent", {"consent", Automation::expect({}), [](ScriptHost& host, const Automation::Args&) {
                          InGDPRPopup* popup = InGDPRPopup::esta.get();
                          if (!popup) {
                              Log::error("consent: there is no consent popup in this run");
                              host.quit(1);
                              return;
                          }
                          host.print(describe(*popup));
                      }});
}

}  // namespace hoyo
