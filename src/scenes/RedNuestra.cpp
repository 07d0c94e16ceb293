#include "scenes/RedNuestra.h"

#include "ads/networks/InNuestraController.h"
#include "platform/device/AppConfig.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HiddenWhileActive.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"

namespace hoyo {
namespace {

// Over the dialogs too: an ad page covers the whole game while it is open.
constexpr int kAdsSortOrder = 200;
constexpr glm::vec4 kBar{0.05f, 0.07f, 0.11f, 0.96f};
constexpr glm::vec4 kCloseButton{0.16f, 0.19f, 0.25f, 1.0f};
// The pages leave the top sixteenth of the screen free, and the controller sizes the close
// buttons from the screen's height in pixels to fill it.
constexpr float kStrip = 1.0f / 16.0f;

// The controller sizes and places the buttons from the screen height; these are only
// their anchors: the top left corner, in the free strip above the page.
ui::Button& closeButton(World& world, GameObject& parent, const std::string& name, std::function<void()> onClick) {
    return UiKit::button(world, parent, name, "", glm::vec2(0.0f, 1.0f), glm::vec2(0.0f), glm::vec2(45.0f),
                         kCloseButton, std::move(onClick));
}

// A white cross that stays the last child, so the countdown is the first text below
// the rewarded button.
GameObject& cross(World& world, GameObject& button) {
    GameObject& x = world.createObject("Cruz", &button);
    x.addComponent<ui::RectTransform>().stretch();
    auto& t = x.addComponent<ui::Text>("\u2715");
    t.fontSize = 26.0f;
    t.color = UiKit::Colours::white;
    t.horizontalAlignment = ui::HorizontalAlignment::Center;
    t.verticalAlignment = ui::VerticalAlignment::Middle;
    return x;
}

void bar(World& world, GameObject& object, const std::string& title) {
    auto& rt = object.addComponent<ui::RectTransform>();
    // The strip the page leaves free: a sixteenth of the screen's height.
    rt.anchorMin = glm::vec2(0.0f, 1.0f - kStrip);
    rt.anchorMax = glm::vec2(1.0f, 1.0f);
    rt.pivot = glm::vec2(0.5f, 1.0f);
    rt.anchoredPosition = glm::vec2(0.0f);
    rt.sizeDelta = glm::vec2(0.0f);
    UiKit::image(object, kBar);
    UiKit::text(world, object, "Titulo", title, 20.0f, glm::vec2(1.0f, 0.5f), glm::vec2(-150.0f, 0.0f),
                glm::vec2(280.0f, 40.0f), ui::HorizontalAlignment::Right, false,
                glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
}

}  // namespace

GameObject& buildRedNuestra(World& world, const std::filesystem::path& assetDir) {
    if (InNuestraController* kept = InNuestraController::esta.get()) return kept->gameObject();

    GameObject& root = UiKit::canvas(world, "RedNuestra", kAdsSortOrder);
    // One unit a pixel: the controller works out the buttons' sizes in screen pixels.
    root.getComponent<ui::Canvas>()->scaleWithScreenSize = false;
    auto& controller = root.addComponent<InNuestraController>();
    if (const AppConfig* config = world.service<AppConfig>()) controller.aplicarAjustes(*config);
    controller.carpetaAssets = assetDir;

    // 0: the interstitial panel; its view holder is the strip above the page.
    GameObject& inter = world.createObject("PanelInterstitial", &root);
    inter.addComponent<ui::RectTransform>().stretch();
    GameObject& holder = world.createObject("Vista", &inter);
    bar(world, holder, tr(world, "Ad"));
    Ref<InNuestraController> red(&controller);
    ui::Button& cerrarInter = closeButton(world, inter, "BotonCerrarInterstitial", [red] {
        if (red) red->clickCerrarInter();
    });
    cross(world, cerrarInter.gameObject());
    inter.setActive(false);

    // 1: the banner panel, switched off whenever banners are hidden.
    GameObject& banner = world.createObject("PanelBanner", &root);
    banner.addComponent<ui::RectTransform>().stretch();
    banner.setActive(false);

    // 2: the rewarded panel; the countdown sits on the close button until the lock ends.
    GameObject& rewarded = world.createObject("PanelIncentivado", &root);
    rewarded.addComponent<ui::RectTransform>().stretch();
    GameObject& strip = world.createObject("Barra", &rewarded);
    bar(world, strip, tr(world, "Reward: 3 more shots"));
    ui::Button& cerrarIncentivado = closeButton(world, rewarded, "BotonCerrarIncentivado", [red] {
        if (red) red->clickCerrarIncentivado();
    });
    GameObject& boton = cerrarIncentivado.gameObject();
    world.createObject("Borde", &boton).addComponent<ui::RectTransform>().stretch();
    GameObject& contador = UiKit::element(world, boton, "Contador", glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(45.0f));
    UiKit::image(contador, UiKit::Colours::orange, 22.0f);
    auto& cuenta = contador.addComponent<ui::Text>("15");
    cuenta.fontSize = 22.0f;
    cuenta.color = UiKit::Colours::white;
    cuenta.fontStyle = ui::FontStyle::Bold;
    cuenta.horizontalAlignment = ui::HorizontalAlignment::Center;
    cuenta.verticalAlignment = ui::VerticalAlignment::Middle;
    contador.setActive(false);
    cross(world, boton).addComponent<ui::HiddenWhileActive>().other = contador;
    rewarded.setActive(false);

    return root;
}

}  // namespace hoyo
