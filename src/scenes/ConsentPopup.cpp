/*
 * Builds the consent popup's object tree in code and hands its parts to the InGDPRPopup component
 * on the root. The title, texts, buttons and link row are stored in that component's fields, and
 * the two choice buttons call back into it. The tree is finished before its panel is hidden, and
 * the root is returned still active.
 */
#include "scenes/ConsentPopup.h"

#include <string>

#include "consent/InGDPRPopup.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace hoyo {
namespace {

// Over the menus and dialogs, under the ad pages: a policy link opens its page on top.
constexpr int kConsentSortOrder = 150;
// More than the mediation's controllers (AdMob, Kestrel, the house network), so a network
// added later still gets its link.
constexpr int kLinkButtons = 4;
// The widths of the texts and of the link row follow from this size, but the vertical offsets
// below are fixed numbers and must be changed by hand if the height changes.
constexpr glm::vec2 kPanelSize{1040.0f, 660.0f};
constexpr glm::vec4 kRejectColour{0.36f, 0.42f, 0.52f, 1.0f};
constexpr glm::vec4 kLinkColour{0.14f, 0.25f, 0.42f, 1.0f};
constexpr glm::vec4 kLinkText{0.62f, 0.80f, 1.0f, 1.0f};

// The template's texts, as msgids: a Spanish device reads them in Spanish.
constexpr const char* kTitle = "Your privacy";
// The wording itself is the msgid, so a change here needs the same change in the translations.
constexpr const char* kBody =
    "We take your right to privacy seriously and want to tell you how we use your data. You can change your "
    "choice from the settings menu at any time.\nWe collect your data to improve your experience in the app. "
    "The data shared with third parties (such as ad networks and advertisers) is used to make sure you get "
    "quality content that is relevant to you. Below you can see how our partners use your information.";
constexpr const char* kQuestion = "Keep seeing ads that are relevant to you?";
constexpr const char* kAccept = "Accept";
constexpr const char* kReject = "Reject";

}  // namespace

GameObject& buildConsentPopup(World& world) {
    // Returning before anything is created keeps a second call from adding a duplicate tree.
    if (InGDPRPopup* kept = InGDPRPopup::esta.get()) return kept->gameObject();

    GameObject& root = UiKit::canvas(world, "PopupGDPR", kConsentSortOrder);
    auto& popup = root.addComponent<InGDPRPopup>();
    // The click handlers copy this Ref and test it first, so a click does nothing once the popup
    // is gone. A plain reference could not be tested.
    Ref<InGDPRPopup> self(&popup);

    GameObject& box = UiKit::panel(world, root, "PanelGDPR", tr(world, kTitle), kPanelSize);
    // panel() returns the inner box. Its parent is what gets hidden at the end, so the backdrop
    // goes together with the box.
    GameObject& panel = *box.parent();
    box.getComponent<ui::Image>()->color.a = 1.0f;  // the menu's buttons must not show through the text
    // The title is found by its place as the box's first child, so nothing may be put before it.
    popup.titulo = box.child(0);
    box.child(0)->getComponent<ui::Text>()->fontSize = 40.0f;

    // Offsets run down from the top centre of the box, so y is negative: the rows sit at 232, 380,
    // 462 and 580 in a height of 660.
    ui::Text& body = UiKit::text(world, box, "TextoGeneral", tr(world, kBody), 19.0f, glm::vec2(0.5f, 1.0f),
                                 glm::vec2(0.0f, -232.0f), glm::vec2(kPanelSize.x - 90.0f, 220.0f),
                                 ui::HorizontalAlignment::Left);
    body.lineSpacing = 1.1f;
    popup.texto_general = body.gameObject();
    popup.pregunta = UiKit::text(world, box, "Pregunta", tr(world, kQuestion), 27.0f, glm::vec2(0.5f, 1.0f),
                                 glm::vec2(0.0f, -380.0f), glm::vec2(kPanelSize.x - 90.0f, 44.0f),
                                 ui::HorizontalAlignment::Center, true)
                         .gameObject();

    // The two buttons are 350 apart from centre to centre and 310 wide, which leaves a gap of 40
    // between them.
    popup.rechazar = UiKit::button(world, box, "BotonRechazarGDPR", tr(world, kReject), glm::vec2(0.5f, 1.0f),
                                   glm::vec2(-175.0f, -462.0f), glm::vec2(310.0f, 72.0f), kRejectColour,
                                   [self] {
                                       if (self) self->clickRechazar();
                                   })
                         .gameObject();
    popup.aceptar = UiKit::button(world, box, "BotonAceptarGDPR", tr(world, kAccept), glm::vec2(0.5f, 1.0f),
                                  glm::vec2(175.0f, -462.0f), glm::vec2(310.0f, 72.0f), UiKit::Colours::green,
                                  [self] {
                                      if (self) self->clickAceptar();
                                  })
                        .gameObject();

    // The links sit in one centred row, however many of them the mediation claims.
    GameObject& links = UiKit::element(world, box, "LinksPoliticas", glm::vec2(0.5f, 1.0f),
                                       glm::vec2(0.0f, -580.0f), glm::vec2(kPanelSize.x - 40.0f, 50.0f));
    auto& row = links.addComponent<ui::GridLayoutGroup>();
    // Four cells of 236 and three gaps of 12 take 980 of the row's 1000. A fifth link would need
    // 1228, so raising kLinkButtons means narrowing the cells.
    row.cellSize = glm::vec2(236.0f, 44.0f);
    row.spacing = glm::vec2(12.0f, 0.0f);
    row.constraint = ui::GridLayoutGroup::Constraint::FixedRowCount;
    row.constraintCount = 1;
    row.childAlignment = ui::GridLayoutGroup::Alignment::MiddleCenter;
    for (int i = 0; i < kLinkButtons; ++i) {
        // The dash and the null handler are placeholders: a link has no text or action of its own
        // until it is claimed.
        ui::Button& link = UiKit::button(world, links, "LinkPoliticas" + std::to_string(i), "-", glm::vec2(0.5f),
                                         glm::vec2(0.0f), row.cellSize, kLinkColour, nullptr, 17.0f);
        link.gameObject().child(0)->getComponent<ui::Text>()->color = kLinkText;
        // Hidden one by one, so that showing the panel does not bring up unclaimed links.
        link.gameObject().setActive(false);
    }
    popup.contenedorLinks = links;

    // The panel alone is switched off. The root stays active and keeps carrying the component that
    // the rest of the game reaches the popup through.
    panel.setActive(false);
    return root;
}

}  // namespace hoyo
