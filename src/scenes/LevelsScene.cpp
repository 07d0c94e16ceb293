/*
 * Builds the level-select screen entirely in code: a canvas with background, a top bar, the level
 * buttons and a hidden popup. One manager object carries the grid controller, the click sound and
 * the message controller, and the builder connects them as the parts appear. Each button is handed
 * over in the look of a locked level, and what changes later is done by the controllers, not here.
 * The buttons are created under "Botones", apart from the "Spacer" object that holds the grid
 * layout.
 */
#include "scenes/LevelsScene.h"

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/device/AppConfig.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameArt.h"
#include "scenes/UiKit.h"
#include "shell/ActivarEnTiempo.h"
#include "shell/LevelButton.h"
#include "shell/LevelManager.h"
#include "shell/LinkJuegosComercial.h"
#include "shell/MensajesController.h"
#include "shell/MoreAppsIOSController.h"

namespace hoyo {
namespace {

using namespace UiKit;

// The key under which the message template is registered and which the message controller is
// given; both uses must stay the same string.
constexpr const char* kMensajeAnimo = "Prefabs/MensajeAnimo";
// Size of a level button and also the grid's cell size, so a button keeps its proportions once
// laid out.
constexpr glm::vec2 kCelda{96.0f, 80.0f};
constexpr glm::vec4 kFondo{0.14f, 0.42f, 0.30f, 1.0f};
constexpr glm::vec4 kBoton{0.20f, 0.52f, 0.88f, 1.0f};
constexpr glm::vec4 kCandado{0.06f, 0.09f, 0.16f, 0.62f};
constexpr glm::vec4 kMensaje{1.0f, 0.86f, 0.32f, 1.0f};
constexpr glm::vec4 kTinta{0.16f, 0.12f, 0.05f, 1.0f};

// Turns a member function into a button callback. The component is held through a Ref that is
// tested at the moment of the click, so a callback whose target is gone does nothing.
template <class C>
std::function<void()> call(C& component, void (C::*handler)()) {
    Ref<C> target(component);
    return [target, handler] {
        if (target) (target.get()->*handler)();
    };
}

// A decorative sprite. It is not a raycast target, so a tap on it is left to the button it sits
// on.
GameObject& picture(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size, int texture, bool active) {
    GameObject& o = element(world, parent, name, anchor, at, size);
    auto& img = image(o, Colours::white);
    img.texture = texture;
    img.raycastTarget = false;
    o.setActive(active);
    return o;
}

// One level button as the grid expects it: the groups it activates start inactive
// (stars, star background, marker), the ones it deactivates start active (lock, number).
GameObject& botonNivel(World& world, GameObject& parent, int j, const GameArt& art) {
    // The name comes from LevelManager, so builder and controller agree on it; j counts from 0
    // here.
    GameObject& b = element(world, parent, LevelManager::nombreBoton(j), glm::vec2(0.5f), glm::vec2(0.0f), kCelda);
    image(b, kBoton, 18.0f);
    b.addComponent<ui::Button>();
    auto& level = b.addComponent<LevelButton>();

    // "0" is only a placeholder, since the builder never writes the level's number into it.
    text(world, b, "Nivel", "0", 36.0f, glm::vec2(0.5f), {0.0f, 10.0f}, {kCelda.x, 48.0f},
         ui::HorizontalAlignment::Center, true);
    GameObject& fondo = element(world, b, "FondoEstrellas", {0.5f, 0.0f}, {0.0f, 15.0f}, {80.0f, 24.0f});
    image(fondo, glm::vec4(0.0f, 0.0f, 0.0f, 0.28f), 12.0f).raycastTarget = false;
    fondo.setActive(false);
    // Stars are 22 wide and 24 apart, so neighbours leave a gap of 2 and the row spans 70 of the
    // background's 80. The middle one sits 3 higher, giving a slight arc.
    const std::array<float, 3> xs{-24.0f, 0.0f, 24.0f};
    const std::array<float, 3> ys{14.0f, 17.0f, 14.0f};
    // Each place gets two pictures, locked and won, at the same spot and both inactive. Only the
    // won ones go into level.stars, in order, so index 0 is "Star1".
    for (std::size_t k = 0; k < 3; ++k) {
        std::string n = std::to_string(k + 1);
        picture(world, b, "Star" + n + "Bloqued", {0.5f, 0.0f}, {xs[k], ys[k]}, glm::vec2(22.0f), art.starLocked,
                false);
        GameObject& won = picture(world, b, "Star" + n, {0.5f, 0.0f}, {xs[k], ys[k]}, glm::vec2(22.0f), art.starWon,
                                  false);
        level.stars.emplace_back(won);
    }
    // Must follow the loop that creates "Star1", because the result of find is dereferenced at
    // once.
    level.star = b.find("Star1")->getComponent<ui::Image>();

    // Every button gets a marker, whether or not its level is a milestone; buildLevelsScene looks
    // it up by this name.
    GameObject& activador = element(world, b, "Activador", {1.0f, 1.0f}, {-4.0f, -4.0f}, glm::vec2(30.0f));
    image(activador, Colours::gold, 15.0f).raycastTarget = false;
    picture(world, activador, "Banderin", glm::vec2(0.5f), {1.0f, 0.0f}, {16.0f, 24.0f}, art.pinFlag, true);
    activador.setActive(false);

    // Stretched over the whole button and left active. The cover is translucent and takes no taps,
    // so the button below still receives them.
    GameObject& candado = world.createObject("Candado", &b);
    candado.addComponent<ui::RectTransform>().stretch();
    image(candado, kCandado, 18.0f).raycastTarget = false;
    picture(world, candado, "Icono", glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(44.0f), art.lockIcon, true);
    return b;
}

// The message template: a gold pill with one label, filled in by the message controller.
void registrarMensaje(World& world) {
    // The lambda runs when the template is instantiated, not now, so the label is translated at
    // that time. The root stretches to fill whatever parent it is given.
    world.resources().add(kMensajeAnimo, [](World& w, GameObject& root) {
        root.addComponent<ui::RectTransform>().stretch();
        image(root, kMensaje, 26.0f).raycastTarget = false;
        text(w, root, "Texto", tr(w, "You're doing well!"), 24.0f, glm::vec2(0.5f), glm::vec2(0.0f), {350.0f, 56.0f},
             ui::HorizontalAlignment::Center, true, kTinta);
    });
}

void barraSuperior(World& world, GameObject& canvas, LevelManager& grid) {
    GameObject& bar = band(world, canvas, "Barra", 1.0f, 100.0f);
    image(bar, Colours::panel);
    text(world, bar, "Titulo", tr(world, "SELECT LEVEL"), 44.0f, glm::vec2(0.5f), {-50.0f, 0.0f}, {460.0f, 80.0f},
         ui::HorizontalAlignment::Center, true, Colours::gold);
    button(world, bar, "Volver", tr(world, "BACK"), {0.0f, 0.5f}, {100.0f, 0.0f}, {160.0f, 64.0f}, Colours::orange,
           call(grid, &LevelManager::Volver), 28.0f);
    // The place for the encouragement message: at 370 by 60 it leaves a small margin around the
    // template's 350 by 56 label. The tag lets it be found without a reference being passed on.
    GameObject& mensajes = element(world, bar, "PanelMensajes", {1.0f, 0.5f}, {-200.0f, 0.0f}, {370.0f, 60.0f});
    mensajes.setTag("panelMensajes");
}

GameObject& rejilla(World& world, GameObject& canvas) {
    // The size follows from the cells: ten columns take 10 * 96 + 9 * 14 = 1086 of the 1100 width,
    // and six rows take 6 * 80 + 5 * 8 = 520, the full height. Changing the cell, spacing or
    // column count means redoing this sum.
    GameObject& spacer = element(world, canvas, "Spacer", glm::vec2(0.5f), {0.0f, -5.0f}, {1100.0f, 520.0f});
    auto& grid = spacer.addComponent<ui::GridLayoutGroup>();
    grid.cellSize = kCelda;
    grid.spacing = {14.0f, 8.0f};
    grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 10;
    grid.childAlignment = ui::GridLayoutGroup::Alignment::MiddleCenter;
    return spacer;
}

// Shown by the message controller once the last milestone is reached. Its store buttons
// wait 2 seconds, so a tap meant for the grid does not open a store page.
GameObject& popUpApps(World& world, GameObject& canvas) {
    GameObject& box = panel(world, canvas, "PopUpApps", tr(world, "MORE GAMES"), {660.0f, 430.0f});
    // panel() returns the inner box; its parent is the whole popup. The components and the active
    // switch belong on that parent, so that hiding it hides everything.
    GameObject& root = *box.parent();
    text(world, box, "Texto", tr(world, "You finished every hole! Try our other games:"), 26.0f, glm::vec2(0.5f),
         {0.0f, 85.0f}, {600.0f, 80.0f});
    auto& links = root.addComponent<LinkJuegosComercial>();
    if (const AppConfig* config = world.service<AppConfig>()) links.aplicarAjustes(*config);
    auto& espera = root.addComponent<ActivarEnTiempo>();
    // Entry i is the handler of button "App" i + 1, so this order decides which link each button
    // opens.
    const std::array<void (LinkJuegosComercial::*)(), 3> abrir{
        &LinkJuegosComercial::AplicacionUno, &LinkJuegosComercial::AplicacionDos, &LinkJuegosComercial::AplicacionTres};
    const std::array<glm::vec4, 3> colores{Colours::green, Colours::blue, Colours::orange};
    // The x offsets come out as -200, 0 and 200; with buttons 180 wide that leaves gaps of 20.
    for (std::size_t i = 0; i < 3; ++i) {
        auto& app = button(world, box, "App" + std::to_string(i + 1), tr(world, "GAME {0}", {std::to_string(i + 1)}),
                           glm::vec2(0.5f), {-200.0f + 200.0f * static_cast<float>(i), -10.0f}, {180.0f, 90.0f},
                           colores[i], call(links, abrir[i]), 28.0f);
        app.gameObject().addComponent<MoreAppsIOSController>();
        // Only the store buttons join the wait; the close button below is not in the list.
        espera.botones.emplace_back(app);
    }
    // The click handler outlives this function, so it keeps a checked Ref instead of the local
    // reference.
    Ref<GameObject> self(root);
    button(world, box, "CerrarApps", tr(world, "CLOSE"), {0.5f, 0.0f}, {0.0f, 62.0f}, {240.0f, 70.0f}, Colours::red,
           [self] {
               if (self) self->setActive(false);
           },
           28.0f);
    root.setActive(false);
    return root;
}

// Without a clip library the source is still created and returned, just with no clip assigned.
Ref<AudioSource> sonidoClick(World& world, GameObject& holder) {
    auto& source = holder.addComponent<AudioSource>();
    if (auto* clips = world.service<ClipLibrary>()) source.clip = clips->find("click");
    return Ref<AudioSource>(source);
}

}  // namespace

void buildLevelsScene(World& world) {
    // Registered first, so the key already has a template when the message controller receives it.
    registrarMensaje(world);
    GameArt art = GameArt::of(world);
    GameObject& canvas = UiKit::canvas(world, "Canvas");
    fill(world, canvas, "Fondo", kFondo).getComponent<ui::Image>()->raycastTarget = false;

    // The grid's controller starts before the message controller, which reads the markers
    // the grid activates.
    GameObject& manager = world.createObject("LevelManager");
    auto& grid = manager.addComponent<LevelManager>();
    grid.click = sonidoClick(world, manager);
    auto& mensajes = manager.addComponent<MensajesController>();
    mensajes.mensajeAnimo = kMensajeAnimo;

    barraSuperior(world, canvas, grid);
    rejilla(world, canvas);
    GameObject& botones = world.createObject("Botones", &canvas);
    botones.addComponent<ui::RectTransform>().stretch();
    // j is the zero-based button index while tieneActivador takes a level number from 1, hence j +
    // 1. The markers are therefore collected in ascending level order.
    for (int j = 0; j < LevelManager::kLevels; ++j) {
        GameObject& b = botonNivel(world, botones, j, art);
        if (LevelManager::tieneActivador(j + 1)) mensajes.activadores.emplace_back(b.find("Activador"));
    }
    mensajes.popUpApps = popUpApps(world, canvas);
}

}  // namespace hoyo
