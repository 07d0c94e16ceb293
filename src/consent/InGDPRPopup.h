#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hoyo {

class InControladorRedParent;

// The EU consent popup: asks once whether ads may be personalised and keeps the answer
// under kClave; lists one privacy-policy link per network controller of the mediation.
//
// Its object carries the popup panel as child 0 (shown and hidden as a whole). The fields
// point into that panel; each button under contenedorLinks has its label on its first
// child, and the template holds at least as many of them as the mediation has controllers.
class InGDPRPopup : public Component {
public:
    static constexpr const char* kClave = "GDPR_Aceptado";
    static constexpr int kSinRespuesta = 0;
    static constexpr int kAceptado = 1;
    static constexpr int kRechazado = 2;
    // The policy link's label, the network's public name in place of "{0}".
    static constexpr const char* kEtiquetaLink = "{0} Ads Policy";

    // The EU list as the game always shipped it ("EL" for Greece, "UK", "IO"), with the
    // codes devices really report for Ireland, Greece and the United Kingdom appended.
    // Every entry ends in a comma, so the substring test is a membership test for
    // two-letter codes.
    static constexpr std::string_view paisesUE =
        "DE,AT,BE,BG,CY,HR,DK,SK,SI,ES,EE,FI,FR,EL,HU,IO,IT,LV,LT,LU,MT,NL,PL,PT,UK,CZ,RO,SE,"
        "IE,GR,GB,";

    static constexpr const char* kTextoGeneralES =
        "Nos tomamos muy en serio tu derecho a la privacidad y queremos informarte de la manera en que utilizamos "
        "tus datos. Puedes modificar tus preferencias desde el men\u00fa de ajustes en el momento que quieras. \n "
        "Recopilamos tus datos para mejorar la experiencia de uso dentro de la aplicaci\u00f3n.Los datos que se "
        "comparten con terceros(como los controladores de anuncios y anunciantes) se utilizan para asegurarnos que "
        "recibes un contenido de calidad y relevante para ti. A continuaci\u00f3n puedes ver como nuestros socios "
        "utilizan tu informaci\u00f3n.";
    static constexpr const char* kPreguntaES = "\u00bfContinuar viendo anuncios relevantes para ti?";
    static constexpr const char* kAceptarES = "Aceptar";
    static constexpr const char* kRechazarES = "Rechazar";
    static constexpr const char* kTituloES = "Tu privacidad";

    // Set by the scene builder.
    Ref<GameObject> contenedorLinks;
    Ref<GameObject> texto_general;
    Ref<GameObject> pregunta;
    Ref<GameObject> aceptar;
    Ref<GameObject> rechazar;
    Ref<GameObject> titulo;  // the panel's title; Spanish together with the other texts

    // The popup registered at its start.
    static Ref<InGDPRPopup> esta;
    static void resetClassState();

    // Hands the popup's preparation to the mediation, which runs it once its controllers
    // exist.
    void awake() override;
    void start() override;

    // The mediation's last step of its registry set-up.
    static void inicializarPopup();
    static bool isEurope();
    // The matching rule on its own: the upper-cased country is a substring of the list, so
    // the empty country matches and "00" (not gathered yet) does not.
    static bool isEurope(const std::string& pais);

    void mostrarPopupGDPR();
    void clickAceptar();
    void clickRechazar();
    void clickPoliticas(InControladorRedParent& cr);

    // The panel (child 0), or null in a malformed template.
    GameObject* panel() const;
    bool isShown() const;

private:
    void guardarRespuesta(int valor);
    void ponerTextosEspanol();
};

}  // namespace hoyo
