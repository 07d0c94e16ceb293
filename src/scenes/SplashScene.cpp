/*
 * Builds the opening menu as one object tree: a drawn landscape, the title, a main panel and a
 * settings panel under a single canvas. A separate controller object carries the menu logic, the
 * sound manager and the click sound they share. It has to exist before the canvas is filled,
 * because each button binds to one of those components as it is created. Control then runs the
 * other way: the finished panels and the two sound buttons are handed back to the components that
 * switch them.
 */
#include "scenes/SplashScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/device/AppConfig.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameArt.h"
#include "scenes/UiKit.h"
#include "shell/LocalizarImagen.h"
#include "shell/SonidoManager.h"
#include "shell/splashController.h"

namespace hoyo {
namespace {

using namespace UiKit;

constexpr glm::vec4 kSky{0.42f, 0.72f, 0.95f, 1.0f};
constexpr glm::vec4 kHillBack{0.36f, 0.66f, 0.30f, 1.0f};
constexpr glm::vec4 kHillFront{0.27f, 0.56f, 0.24f, 1.0f};
constexpr glm::vec4 kShadow{0.05f, 0.12f, 0.25f, 0.45f};

// Turns a component's method without arguments into a button callback. It captures a Ref and tests
// it at each press, not when binding, so a press does nothing once the Ref is empty.
template <class C>
std::function<void()> call(C& component, void (C::*handler)()) {
    Ref<C> target(component);
    return [target, handler] {
        if (target) (target.get()->*handler)();
    };
}

// A disc of the landscape: an element whose corner radius is half its size. Scenery takes
// no presses.
GameObject& disc(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                 float diameter, glm::vec4 colour) {
    GameObject& o = element(world, parent, name, anchor, at, glm::vec2(diameter));
    // Both sides equal the diameter, so a radius of half that leaves no straight edge: 90 across
    // gives 45.
    image(o, colour, diameter / 2.0f).raycastTarget = false;
    return o;
}

// Sky, two rolling greens, a pin in its cup and a ball waiting on the fairway.
void paisaje(World& world, GameObject& canvas, const GameArt& art) {
    GameObject& sky = fill(world, canvas, "Cielo", kSky);
    sky.getComponent<ui::Image>()->raycastTarget = false;
    // Each pair of discs merges into one cloud while 4% of the canvas width stays below the sum of
    // their radii, 45 + 60 = 105 on the left and 50 + 38 = 88 on the right.
    disc(world, canvas, "Nube1", {0.12f, 0.84f}, {0.0f, 0.0f}, 90.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    disc(world, canvas, "Nube2", {0.16f, 0.84f}, {0.0f, 10.0f}, 120.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    disc(world, canvas, "Nube3", {0.86f, 0.78f}, {0.0f, 0.0f}, 100.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    disc(world, canvas, "Nube4", {0.90f, 0.78f}, {0.0f, -8.0f}, 76.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    // The hills are huge discs centred below the bottom edge, so only their caps show: -560 + 750
    // puts the back crest at 190, and -580 + 700 the front one at 120.
    disc(world, canvas, "ColinaFondo", {0.78f, 0.0f}, {0.0f, -560.0f}, 1500.0f, kHillBack);
    disc(world, canvas, "ColinaFrente", {0.12f, 0.0f}, {0.0f, -580.0f}, 1400.0f, kHillFront);
    auto& flag = image(element(world, canvas, "Banderin", {0.86f, 0.0f}, {0.0f, 240.0f}, {96.0f, 144.0f}),
                       UiKit::Colours::white);
    flag.texture = art.pinFlag;
    flag.raycastTarget = false;
    // The ball's underside is at 136 - 17 = 119, level with the front hill's crest at 120, so
    // moving or resizing that hill means moving the ball too.
    disc(world, canvas, "Bola", {0.16f, 0.0f}, {0.0f, 136.0f}, 34.0f, UiKit::Colours::white);
}

void titulo(World& world, GameObject& canvas) {
    // The same text in the same box, 6 units right of and below the gold one; change both together
    // or the shadow stops matching.
    text(world, canvas, "TituloSombra", "HOYO", 150.0f, {0.5f, 1.0f}, {6.0f, -156.0f}, {900.0f, 180.0f},
         ui::HorizontalAlignment::Center, true, kShadow);
    text(world, canvas, "Titulo", "HOYO", 150.0f, {0.5f, 1.0f}, {0.0f, -150.0f}, {900.0f, 180.0f},
         ui::HorizontalAlignment::Center, true, UiKit::Colours::gold);
    text(world, canvas, "Subtitulo", "M I N I G O L F", 34.0f, {0.5f, 1.0f}, {0.0f, -252.0f}, {900.0f, 50.0f},
         ui::HorizontalAlignment::Center, true, UiKit::Colours::white);
}

// The panel has a stretched rectangle and no image of its own, so it only groups the buttons and
// the controller can switch them as one.
GameObject& panelPrincipal(World& world, GameObject& canvas, splashController& menu) {
    GameObject& panel = world.createObject("PanelSplash", &canvas);
    panel.addComponent<ui::RectTransform>().stretch();
    Ref<splashController> target(menu);
    button(world, panel, "Jugar", tr(world, "PLAY"), {0.5f, 0.5f}, {0.0f, -30.0f}, {380.0f, 110.0f},
           UiKit::Colours::green,
           [target] {
               // OnClick takes an argument, which call() cannot pass, so this button repeats the
               // Ref test by hand.
               if (target) target->OnClick(0);
           },
           52.0f);
    button(world, panel, "Ajustes", tr(world, "SETTINGS"), {0.5f, 0.5f}, {0.0f, -150.0f}, {380.0f, 82.0f},
           UiKit::Colours::blue, call(menu, &splashController::OpenCloseSettingsPanel), 34.0f);
    // The bottom row is spaced 250 apart with buttons 220 wide, leaving gaps of 30; longer labels
    // need a smaller font, not a wider button.
    button(world, panel, "Compartir", tr(world, "SHARE"), {0.5f, 0.0f}, {-250.0f, 70.0f}, {220.0f, 70.0f},
           UiKit::Colours::orange, call(menu, &splashController::shareApp), 28.0f);
    button(world, panel, "Valorar", tr(world, "RATE US"), {0.5f, 0.0f}, {0.0f, 70.0f}, {220.0f, 70.0f},
           UiKit::Colours::orange, call(menu, &splashController::RateUs), 28.0f);
    button(world, panel, "MasJuegos", tr(world, "MORE GAMES"), {0.5f, 0.0f}, {250.0f, 70.0f}, {220.0f, 70.0f},
           UiKit::Colours::orange, call(menu, &splashController::moreapps), 26.0f);
    return panel;
}

// Two faces of one toggle in the same place; the sound manager shows one of them.
void botonSonido(World& world, GameObject& box, SonidoManager& sonido) {
    auto& on = button(world, box, "SonidoON", tr(world, "SOUND: ON"), {0.5f, 0.5f}, {0.0f, 95.0f}, {400.0f, 76.0f},
                      UiKit::Colours::green, call(sonido, &SonidoManager::MutePressed), 32.0f);
    auto& off = button(world, box, "SonidoOFF", tr(world, "SOUND: OFF"), {0.5f, 0.5f}, {0.0f, 95.0f}, {400.0f, 76.0f},
                       UiKit::Colours::red, call(sonido, &SonidoManager::MutePressed), 32.0f);
    // Both faces call MutePressed and both are still active here; the manager needs the two
    // objects to swap them.
    sonido.btnSonidoON = on.gameObject();
    sonido.btnSonidoOFF = off.gameObject();
}

GameObject& panelAjustes(World& world, GameObject& canvas, splashController& menu, SonidoManager& sonido,
                         const GameArt& art) {
    GameObject& box = panel(world, canvas, "PanelSettings", tr(world, "SETTINGS"), {640.0f, 540.0f});
    botonSonido(world, box, sonido);
    button(world, box, "Politicas", tr(world, "PRIVACY POLICY"), {0.5f, 0.5f}, {0.0f, 5.0f}, {400.0f, 76.0f},
           UiKit::Colours::blue, call(menu, &splashController::policy), 30.0f);
    button(world, box, "AjustesAnuncios", tr(world, "AD SETTINGS"), {0.5f, 0.5f}, {0.0f, -85.0f}, {400.0f, 76.0f},
           UiKit::Colours::blue, call(menu, &splashController::AdSettings), 30.0f);
    GameObject& flag = element(world, box, "Idioma", {0.0f, 1.0f}, {70.0f, -60.0f}, {60.0f, 36.0f});
    auto& picture = image(flag, UiKit::Colours::white);
    picture.raycastTarget = false;
    auto& localiza = flag.addComponent<LocalizarImagen>();
    // No texture is set on the picture here; both flags go to the component instead.
    localiza.imIng = art.flagEnglish;
    localiza.imEsp = art.flagSpanish;
    // Uses the same handler as the main panel's settings button, so opening and closing are one
    // toggle.
    button(world, box, "CerrarAjustes", tr(world, "BACK"), {0.5f, 0.0f}, {0.0f, 62.0f}, {260.0f, 72.0f},
           UiKit::Colours::orange, call(menu, &splashController::OpenCloseSettingsPanel), 30.0f);
    // The caller hides what is returned, so it gets the box's parent, which takes the box and its
    // buttons with it.
    return *box.parent();
}

// The source is added even without a clip library; it then has no clip, but callers still get a
// Ref to a real component.
Ref<AudioSource> sonidoClick(World& world, GameObject& holder) {
    auto& source = holder.addComponent<AudioSource>();
    if (auto* clips = world.service<ClipLibrary>()) source.clip = clips->find("click");
    return Ref<AudioSource>(source);
}

}  // namespace

void buildSplashScene(World& world) {
    GameArt art = GameArt::of(world);
    GameObject& controller = world.createObject("SplashController");
    auto& menu = controller.addComponent<splashController>();
    // The configuration is optional: without that service the controller keeps its own defaults.
    if (const AppConfig* config = world.service<AppConfig>()) menu.aplicarAjustes(*config);
    menu.click = sonidoClick(world, controller);
    auto& sonido = controller.addComponent<SonidoManager>();
    sonido.click = menu.click;

    GameObject& canvas = UiKit::canvas(world, "Canvas");
    paisaje(world, canvas, art);
    titulo(world, canvas);
    menu.panelSplash = panelPrincipal(world, canvas, menu);
    GameObject& ajustes = panelAjustes(world, canvas, menu, sonido, art);
    // The menu starts with the main panel showing and settings hidden, the state the first toggle
    // starts from.
    ajustes.setActive(false);
    menu.panelSettings = ajustes;
}

}  // namespace hoyo
