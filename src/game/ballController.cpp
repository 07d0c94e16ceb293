/*
 * Runs an attempt from building the course to storing the result. Setup fixes the shot limit from
 * the level's goals; each update then compares it with the shots taken and may offer a video for
 * three more. Trigger contacts drive the rest: the hole ends the attempt and starts the star
 * sequence, while water puts the ball back where the last shot began. The video's outcome comes
 * back through handlers registered in start and removed in onDestroy. Saved prefs carry the chosen
 * level, unlocks and stars from one scene load to the next.
 */
#include "game/ballController.h"

#include <string>

#include "ads/ControladorIncentivado.h"
#include "ads/IncentivadoEventArgs.h"
#include "ads/PubliController.h"
#include "analytics/MyAnalytic.h"
#include "game/EstrellasNiveles.h"
#include "game/GameNames.h"
#include "game/GlobalGameManager.h"
#include "game/playerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "shell/dialogs/DialogController.h"

namespace hoyo {

const char* ballController::sceneryFor(int level, const char** label) {
    struct Row {
        int upTo;
        const char* resource;
        const char* label;
    };
    static const Row rows[] = {
        {15, names::kSceneryGrass, "Escenario 1: Cesped"},
        {30, names::kSceneryWater, "Escenario 2: Agua"},
        {45, names::kSceneryDesert, "Escenario 3: Desierto"},
    };
    // Rows must stay in ascending order, because the first limit not below the level wins: 15
    // still gets grass, 16 gets water, and 46 or more falls through to the beach. Zero or a
    // negative level lands on grass.
    for (const Row& r : rows)
        if (level <= r.upTo) {
            if (label) *label = r.label;
            return r.resource;
        }
    if (label) *label = "Escenario 4: Playa";
    return names::kSceneryBeach;
}

void ballController::play(const Ref<AudioSource>& source) {
    if (source) source->play();
}

void ballController::awake() {
    // Without pelotaDeVerdad these three refs stay empty, so later code tests each one before
    // using it.
    if (pelotaDeVerdad) {
        globalGameManager = pelotaDeVerdad->getComponent<GlobalGameManager>();
        estrellasNiveles = pelotaDeVerdad->getComponent<EstrellasNiveles>();
        playerController_ = pelotaDeVerdad->getComponent<playerController>();
    }
    passed = false;
    areahoyo = false;
    dontShowDialog = false;
    Prefs& prefs = world().prefs();
    nivelActual = prefs.getInt("nivel", 0);

    GameObject* course = world().instantiate(names::courseResource(nivelActual));
    Log::info(str("Se ha cargado el Nivel ", nivelActual));
    courseLoaded_ = course != nullptr;
    if (!course) {
        // Nothing to play: say which course is missing, and go back to the grid (a
        // headless run has nobody to choose another level, so it ends).
        if (world().headless() || !world().scenes().has(names::kSceneLevels)) {
            Log::error(str("the course of level ", nivelActual, " (", names::courseResource(nivelActual),
                           ") is missing; ending the run"));
            world().quit(1);
        } else {
            Log::error(str("the course of level ", nivelActual, " (", names::courseResource(nivelActual),
                           ") is missing; back to the level grid"));
            world().scenes().load(names::kSceneLevels);
        }
        return;
    }
    if (GameObject* spawn = course->find(names::kCourseSpawn)) transform().setPosition(spawn->transform().position());

    const char* label = nullptr;
    const char* scenery = sceneryFor(nivelActual, &label);
    world().instantiate(scenery);
    Log::info(label);

    if (estrellasNiveles) {
        // The limit is copied only after the goals have been updated for this level. ExtraLives
        // later raises this copy, not the one in estrellasNiveles.
        estrellasNiveles->ActualizaObjetivos(nivelActual);
        tirosMax = estrellasNiveles->tirosMax;
    }
    Log::info(str("Tiros maximos del nivel:  ", tirosMax));
    estrellasOld = prefs.getInt("estrellas" + std::to_string(nivelActual), 0);
}

void ballController::start() {
    // An exception while registering is logged and swallowed so that the level can still be
    // played. If the first call throws, the second handler is not registered either.
    try {
        PubliController::publiController->add_DarRecompensaIncentivado(
            PubliController::IncentivadoHandler::bind(this, &ballController::ExtraLives));
        PubliController::publiController->add_OnIncentivadoCerrado(
            PubliController::IncentivadoHandler::bind(this, &ballController::IncentivadoCanceled));
    } catch (const std::exception& ex) {
        Log::info(ex.what());
    }
}

void ballController::onDestroy() {
    // The handlers are bound to this object, so they must not stay registered after it is gone.
    // The manager may have been destroyed first, hence the test.
    if (PubliController* publi = PubliController::publiController.get()) {
        publi->remove_DarRecompensaIncentivado(PubliController::IncentivadoHandler::bind(this, &ballController::ExtraLives));
        publi->remove_OnIncentivadoCerrado(
            PubliController::IncentivadoHandler::bind(this, &ballController::IncentivadoCanceled));
    }
}

void ballController::comprobarTiros() {
    GlobalGameManager* t = globalGameManager.get();
    // Reaching the limit counts only once the ball rests, so the last shot can still roll into the
    // hole. With tirosMax 5, the fifth shot makes tirosHechos 5, but managePostShoot has cleared
    // bolaquieta by then and this returns until the ball stops. After a win, finJuego ends the
    // check.
    if (!t || t->tirosHechos < tirosMax || !t->bolaquieta || finJuego) return;
    // This runs every frame, so dontShowDialog keeps the offer from opening again and again.
    // Inside the area around the hole the offer is held back.
    if (!dontShowDialog && !areahoyo) {
        dontShowDialog = true;
        std::string title = tr(world(), "WATCH A VIDEO");
        std::string content = tr(world(), "Watch a video to get 3 more shoots.");
        // The answer may come after the scene has changed, so the handler keeps a Ref and tests it
        // instead of relying on a bare this.
        Ref<ballController> self(this);
        // Accepting only asks for the video; the shots are added in ExtraLives when the reward
        // arrives.
        auto onYes = [] {
            if (PubliController* publi = PubliController::publiController.get()) publi->mostrarIncentivado(0);
        };
        auto onNo = [self] {
            if (self) self.get()->juegoPerdido();
        };
        if (DialogController* dialogs = DialogController::instance.get())
            dialogs->ShowIncenDialog(title, content, onYes, onNo, DialogShow::REPLACE_CURRENT);
        else
            Log::error("the extra-shots offer has no dialog controller to show it");
    }
    // Set on each frame that gets this far, with or without a dialog; playerController then
    // ignores drags and releases.
    if (playerController_) playerController_->pauseGame = true;
}

void ballController::ExtraLives(PubliController*, const IncentivadoEventArgs&) {
    // Clearing the flag lets the offer return once the raised limit is used up: a limit of 5
    // becomes 8, and the eighth shot can bring it up again.
    dontShowDialog = false;
    tirosMax += 3;
    if (playerController_) playerController_->pauseGame = false;
    ControladorIncentivado::recargarIncentivados();
}

void ballController::IncentivadoCanceled(PubliController*, const IncentivadoEventArgs&) {
    if (playerController_) playerController_->pauseGame = false;
    ControladorIncentivado::recargarIncentivados();
}

void ballController::update() {
    comprobarTiros();
    const Input* input = world().service<Input>();
    if (input && input->getKey("back")) world().scenes().load(names::kSceneMenu);
    // Copied each frame so that onTriggerEnter has the spot the last shot was taken from.
    if (globalGameManager) lastPosition = globalGameManager->ultimaPos();
}

void ballController::onTriggerEnter(GameObject& other) {
    // The passed flag makes the hole count once per attempt; a ball that left the trigger and fell
    // back in would otherwise repeat the award, the star sequence and the analytics event.
    if (other.compareTag(names::kTagHoyo) && gameObject().compareTag(names::kTagPlayer) && !passed) {
        passed = true;
        juegoFin();
    }
    // Water has no effect while the ball is inside the area around the hole. Elsewhere the ball
    // goes back, but the shot stays counted, since tirosHechos is not touched.
    if (other.compareTag(names::kTagOcean) && !areahoyo) {
        play(bolaFuera);
        if (pelotaDeVerdad) {
            pelotaDeVerdad->transform().setPosition({lastPosition.x, lastPosition.y + 0.01f, lastPosition.z});
            // The spin goes too: a ball put back still turning would roll off on its own.
            if (auto* body = pelotaDeVerdad->getComponent<Rigidbody>()) {
                body->setVelocity(glm::vec3(0.0f));
                body->setAngularVelocity(glm::vec3(0.0f));
            }
        }
    }
    if (other.compareTag(names::kTagAreaHoyo)) areahoyo = true;
    if (other.compareTag(names::kTagBorde)) play(bolaChoca);
}

void ballController::onTriggerExit(GameObject& other) {
    if (other.compareTag(names::kTagAreaHoyo)) areahoyo = false;
}

void ballController::juegoFin() {
    // Winning unlocks the following level: finishing level 7 sets LP_level-8.
    world().prefs().setInt("LP_level-" + std::to_string(nivelActual + 1), 1);
    // The award comes before the star sequence, which picks its branch from estrellas. Setting
    // finJuego then keeps comprobarTiros from offering more shots on a won level.
    darEstrellas();
    startCoroutine(Stars());
    finJuego = true;
    MyAnalytic::LevelFinished(nivelActual);
    Log::info(str("Estrellas ganadas: ", estrellas));
}

void ballController::darEstrellas() {
    Prefs& prefs = world().prefs();
    int s = globalGameManager ? globalGameManager->tirosHechos : 0;
    const std::string n = std::to_string(nivelActual);
    int won;
    // Tests run from the strictest goal down. With goals of 3 and 5 and a limit of 8, 3 shots win
    // three stars, 4 or 5 win two, and 6 to 8 win one. Above the limit it returns with nothing
    // stored and estrellas unchanged. A goal missing from the prefs reads as 0, which one shot
    // already exceeds.
    if (s <= prefs.getInt("tiros3estrellas" + n, 0))
        won = 3;
    else if (s <= prefs.getInt("tiros2estrellas" + n, 0))
        won = 2;
    else if (s > tirosMax)
        return;
    else
        won = 1;
    // The saved value only goes up: a stored 3 survives a later 1, while estrellas still holds
    // this attempt's result for the win panel.
    if (prefs.getInt("estrellas" + n, 0) < won) prefs.setInt("estrellas" + n, won);
    estrellas = won;
}

// The sound argument must be 0 to 2, as it indexes sonidoEstrellas directly. Without an image only
// the picture change is skipped.
void ballController::showStar(const Ref<ui::Image>& star, int sound, const char* line) {
    if (star) star->texture = estrellanormal;
    play(sonidoEstrellas[static_cast<std::size_t>(sound)]);
    Log::info(line);
}

// The waits add up: three stars appear about 1.41, 1.91 and 2.24 seconds after the start, two at
// 1.25 and 1.58, a single one at 1.25.
Routine ballController::Stars() {
    co_await seconds(0.75);
    play(sonidoWin);
    if (panelGanar) panelGanar->setActive(true);
    switch (estrellas) {
        case 3:
            co_await seconds(0.66);
            showStar(estrella1bloq, 0, "1-3");
            co_await seconds(0.5);
            showStar(estrella2bloq, 1, "2-3");
            co_await seconds(0.33);
            showStar(estrella3bloq, 2, "3-3");
            break;
        case 2:
            co_await seconds(0.5);
            showStar(estrella1bloq, 0, "1-2");
            co_await seconds(0.33);
            showStar(estrella2bloq, 1, "2-2");
            break;
        case 1:
            co_await seconds(0.5);
            showStar(estrella1bloq, 0, "1-1");
            break;
        // Reached when estrellas is still 0, as after darEstrellas returns early for too many
        // shots; the win panel is already open by then.
        default: Log::info("Has roto algo en el ballController, manejador de estrellas."); break;
    }
}

// Called when the player declines the extra shots. It writes no prefs, so earlier stars and
// unlocks stay.
void ballController::juegoPerdido() {
    if (playerController_) playerController_->pauseGame = false;
    play(sonidoPerder);
    if (botonPausa) botonPausa->setActive(false);
    if (panelPerder) panelPerder->setActive(true);
}

void ballController::RestartClick() {
    play(click);
    // The "nivel" pref is left alone, so awake loads the same level again.
    world().scenes().load(names::kSceneJuego);
}

void ballController::HomeClick() {
    play(click);
    world().scenes().load(names::kSceneLevels);
}

void ballController::NextLevelClick() {
    play(click);
    // Level 59 stores 60 and reloads the play scene, whose awake reads the pref, so it must be
    // written before the load. From level 60 on, the button leads to the grid and the pref keeps
    // its value.
    if (nivelActual >= 60) {
        world().scenes().load(names::kSceneLevels);
        return;
    }
    world().prefs().setInt("nivel", nivelActual + 1);
    world().scenes().load(names::kSceneJuego);
}

void ballController::PausaPulsado() {
    play(click);
    if (panelPausa) panelPausa->setActive(true);
    if (botonPausa) botonPausa->setActive(false);
}

void ballController::PausaCerrado() {
    play(click);
    if (panelPausa) panelPausa->setActive(false);
    if (botonPausa) botonPausa->setActive(true);
}

// Despite its name it lets the player aim again, as the play scene's buttons expect: the
// pause panel neither stops time nor blocks aiming. Intended; do not make it pause.
void ballController::PauseGame() {
    if (playerController_) playerController_->pauseGame = false;
}

}  // namespace hoyo
