/*
 * Lays out the debug screen in code: a canvas with a coin counter and four buttons, each with an
 * image, a click action and a caption as its child. The builder only wires things up; the work
 * happens later in the click actions, which call the ad controllers or the saved-state component.
 * The reward button starts inactive and is handed to the coin counter.
 */
#include "scenes/DebugScene.h"

#include <functional>
#include <string>

#include "ads/CoinsController.h"
#include "game/savedStateDebug.h"
#include "ads/ControladorIncentivado.h"
#include "ads/PubliController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/RewardedTracker.h"

namespace hoyo {
namespace {

ui::RectTransform& place(GameObject& o, glm::vec2 position, glm::vec2 size) {
    auto& rect = o.addComponent<ui::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

ui::Text& label(GameObject& o, const std::string& text, float size) {
    auto& t = o.addComponent<ui::Text>(text);
    t.fontSize = size;
    t.horizontalAlignment = ui::HorizontalAlignment::Center;
    t.verticalAlignment = ui::VerticalAlignment::Middle;
    return t;
}

// Returns the button object rather than its caption, so that a caller can hide it or pass it on,
// as happens with the reward button.
GameObject& button(World& world, GameObject& canvas, const std::string& name, const std::string& text,
                   glm::vec2 position, std::function<void()> action) {
    GameObject& o = world.createObject(name, &canvas);
    place(o, position, {560.0f, 90.0f});
    o.addComponent<ui::Image>().color = {0.16f, 0.45f, 0.27f, 1.0f};
    o.addComponent<ui::Button>().onClick.addListener(std::move(action));
    GameObject& caption = world.createObject("Texto", &o);
    caption.addComponent<ui::RectTransform>().stretch();
    label(caption, text, 26.0f).color = {1.0f, 1.0f, 1.0f, 1.0f};
    return o;
}

// The controller is looked up at each press, so a press while there is none logs an error instead
// of dereferencing null.
void showRewardedVideo() {
    if (PubliController* pc = PubliController::publiController.get())
        pc->mostrarIncentivado(0);
    else
        Log::error("Debug: there is no mediation object to ask for a rewarded video");
}

}  // namespace

void buildDebugScene(World& world) {
    buildRewardedTracker(world);  // one per run, shared with "Menu"

    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    canvas.addComponent<ui::RectTransform>().stretch();

    // Buttons are 90 high and stand 120 apart, which leaves gaps of 30.
    GameObject& reward = button(world, canvas, "BotonRecompensa", "Mostrar Incentivado Admob (+1 Coin)",
                                {0.0f, 20.0f}, showRewardedVideo);
    button(world, canvas, "BotonRecargar", "Recargar incentivados", {0.0f, -100.0f},
           [] { ControladorIncentivado::recargarIncentivados(); });
    reward.setActive(false);

    GameObject& coins = world.createObject("Coins", &canvas);
    place(coins, {0.0f, 180.0f}, {560.0f, 80.0f});
    label(coins, "Coins: 0", 40.0f);
    coins.addComponent<CoinsController>().botonRecompensa = reward;

    // The saved-state debug operations: unlock the first ten levels, or wipe the store.
    auto& saved = world.createObject("SavedStateDebug").addComponent<savedStateDebug>();
    // The button caption below repeats this 10, so change both together.
    saved.nivel = 10;
    // The click actions run after this function has returned, so they copy this Ref and test it at
    // each press.
    Ref<savedStateDebug> debug(saved);
    button(world, canvas, "BotonAnyadirNiveles", "Desbloquear 10 niveles", {0.0f, -220.0f}, [debug] {
        if (debug) debug.get()->anyadolevel();
    });
    button(world, canvas, "BotonBorrarDatos", "Borrar datos guardados", {0.0f, -340.0f}, [debug] {
        if (debug) debug.get()->resetPrefs();
    });
}

}  // namespace hoyo
