/*
 * Assembles the playing scene of one hole: sun, ball, camera rig, aim visuals, sounds and the 2D
 * screen. Components are created first and then wired to one another by reference, with the ball
 * carrying the level flow, the shot tracking and the shooting input. The screen is built after the
 * ball because its buttons call back into the ball's level controller, and the panels it makes are
 * then handed to that controller. The course itself is not laid here; only the ball's radius is
 * taken from the course builder.
 */
#include "scenes/JuegoScene.h"

#include <vector>

#include "game/BallFollower.h"
#include "game/DragMouseOrbit.h"
#include "game/EstrellasNiveles.h"
#include "game/GameNames.h"
#include "game/GlobalGameManager.h"
#include "game/ShotsLabel.h"
#include "game/ballController.h"
#include "game/mouseFollow.h"
#include "game/playerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/CourseBuilder.h"
#include "scenes/GameArt.h"
#include "scenes/Looks.h"
#include "scenes/UiKit.h"

namespace hoyo {
namespace {

// Adds a new source on every call, so one holder ends up with a source per clip and each sound has
// its own. Without a clip library the source is still created and returned with its clip left as
// it was, so callers get a usable reference either way.
Ref<AudioSource> sound(World& world, GameObject& holder, const char* clip) {
    auto& source = holder.addComponent<AudioSource>();
    if (auto* clips = world.service<ClipLibrary>()) source.clip = clips->find(clip);
    return Ref<AudioSource>(source);
}

// Unlit and without shadows, so an aim mark shows its given colour wherever the sun stands and
// never darkens the turf; the fourth component of the colour is its opacity.
Material overlay(glm::vec4 colour) {
    Material m;
    m.color = colour;
    m.lit = false;
    m.castShadows = false;
    m.receiveShadows = false;
    m.decal = true;  // over the turf on any slope, never on a wall or past the fairway
    return m;
}

// A flat shape on the ground plane, drawn along local +x (the aim visuals are scaled and
// turned by the shooting controller).
GameObject& flatShape(World& world, const char* name, const char* tag, MeshHandle mesh, glm::vec4 colour,
                      bool rendererOnChild) {
    // With rendererOnChild the tagged object stays empty and a child named with the suffix "Body"
    // carries the mesh, so "AimArrow" gets "AimArrowBody". The outer object is returned in both
    // cases.
    GameObject& o = world.createObject(name);
    o.setTag(tag);
    GameObject& drawn = rendererOnChild ? world.createObject(std::string(name) + "Body", &o) : o;
    if (rendererOnChild) drawn.setTag("aimArrowBody");
    drawn.addComponent<MeshFilter>(std::move(mesh));
    drawn.addComponent<MeshRenderer>(overlay(colour));
    return o;
}

// The points go round the edge in order; the aim shapes made with it end at x = 0.5, so a scale of
// s along x puts their far end at 0.5 * s.
MeshHandle outline(const std::vector<glm::vec2>& points) { return Meshes::extrude(points, 1.0f); }

// A flat ring on y = 0, facing up.
MeshHandle ring(float inner, float outer) {
    auto m = std::make_shared<MeshData>();
    const int n = 48;
    for (int k = 0; k < n; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / n;
        for (float r : {inner, outer}) {
            // Vertices go in pairs, inner then outer, so step k owns indices 2k and 2k + 1. The
            // triangles below rely on this order.
            m->positions.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({r == inner ? 0.0f : 1.0f, static_cast<float>(k) / n});
        }
    }
    // Two triangles per step, wound so that their face normal points to +y like the stored
    // normals. The modulo closes the ring: at k = 47 the next pair is 0 and 1, so the last step
    // joins the first without duplicate vertices.
    for (std::uint32_t k = 0; k < n; ++k) {
        std::uint32_t i0 = 2 * k, o0 = 2 * k + 1, i1 = 2 * ((k + 1) % n), o1 = 2 * ((k + 1) % n) + 1;
        m->indices.insert(m->indices.end(), {i0, i1, o1, i0, o1, o0});
    }
    return m;
}

// Carries what buildScreen made back to the scene builder, which copies the pointers into the
// controller and the label. It owns nothing. The stars run from left to right.
struct Panels {
    GameObject* ganar = nullptr;
    GameObject* perder = nullptr;
    GameObject* pausa = nullptr;
    GameObject* botonPausa = nullptr;
    std::array<ui::Image*, 3> stars{};
    ui::Text* shots = nullptr;
};

// Builds the shots bar, the pause button and the three panels, and wires every button to a method
// of the level controller.
Panels buildScreen(World& world, ballController& level) {
    using namespace UiKit;
    Panels p;
    GameObject& canvas = UiKit::canvas(world, "Canvas");
    Ref<ballController> flow(level);
    // Turns a controller method into a button callback. The reference is captured by value because
    // these locals are gone when a button is pressed, and it is tested on each press so that a
    // controller that no longer exists is not called.
    auto call = [flow](void (ballController::*handler)()) {
        return [flow, handler] {
            if (flow) (flow.get()->*handler)();
        };
    };

    GameObject& bar = element(world, canvas, "Barra", {0.0f, 1.0f}, {250.0f, -40.0f}, {460.0f, 56.0f});
    image(bar, Colours::panel, 22.0f);
    p.shots = &text(world, bar, "Tiros", "", 28.0f, glm::vec2(0.5f), glm::vec2(0.0f), {440.0f, 56.0f},
                    ui::HorizontalAlignment::Center, true);
    p.botonPausa = &button(world, canvas, "BotonPausa", "II", {1.0f, 1.0f}, {-56.0f, -44.0f}, {72.0f, 64.0f},
                           Colours::blue, call(&ballController::PausaPulsado), 32.0f)
                        .gameObject();

    GameObject& win = panel(world, canvas, "PanelGanar", tr(world, "LEVEL COMPLETE"), {620.0f, 430.0f});
    GameArt art = GameArt::of(world);
    const float xs[] = {-150.0f, 0.0f, 150.0f};
    const float ys[] = {20.0f, 45.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject& star = element(world, win, "Estrella" + std::to_string(i + 1), glm::vec2(0.5f),
                                   {xs[i], ys[i]}, glm::vec2(i == 1 ? 150.0f : 120.0f));
        // Each star starts with the locked picture; the id of the won picture goes to the
        // controller separately. The middle one, i = 1, is larger (150 against 120) and sits
        // higher (45 against 20).
        auto& img = image(star, Colours::white);
        img.texture = art.starLocked;
        p.stars[static_cast<std::size_t>(i)] = &img;
    }
    button(world, win, "GanarInicio", tr(world, "Home"), {0.5f, 0.0f}, {-190.0f, 70.0f}, {170.0f, 72.0f}, Colours::blue,
           call(&ballController::HomeClick));
    button(world, win, "GanarReiniciar", tr(world, "Retry"), {0.5f, 0.0f}, {0.0f, 70.0f}, {170.0f, 72.0f},
           Colours::orange, call(&ballController::RestartClick));
    button(world, win, "GanarSiguiente", tr(world, "Next"), {0.5f, 0.0f}, {190.0f, 70.0f}, {170.0f, 72.0f},
           Colours::green, call(&ballController::NextLevelClick));
    // The widgets hang on the object panel() returns, but the one kept for showing and hiding is
    // its parent, so whatever lies between the two is switched along with them. The other two
    // panels do the same.
    p.ganar = win.parent();

    GameObject& lose = panel(world, canvas, "PanelPerder", tr(world, "OUT OF SHOTS"), {560.0f, 340.0f});
    text(world, lose, "Mensaje", tr(world, "No shots left on this hole."), 28.0f, glm::vec2(0.5f), {0.0f, 20.0f},
         {500.0f, 60.0f});
    button(world, lose, "PerderInicio", tr(world, "Home"), {0.5f, 0.0f}, {-110.0f, 70.0f}, {190.0f, 72.0f},
           Colours::blue, call(&ballController::HomeClick));
    button(world, lose, "PerderReiniciar", tr(world, "Retry"), {0.5f, 0.0f}, {110.0f, 70.0f}, {190.0f, 72.0f},
           Colours::orange, call(&ballController::RestartClick));
    p.perder = lose.parent();

    GameObject& pause = panel(world, canvas, "PanelPausa", tr(world, "PAUSED"), {520.0f, 420.0f});
    button(world, pause, "PausaContinuar", tr(world, "Continue"), glm::vec2(0.5f), {0.0f, 40.0f}, {300.0f, 72.0f},
           Colours::green, call(&ballController::PausaCerrado));
    button(world, pause, "PausaReiniciar", tr(world, "Retry"), glm::vec2(0.5f), {0.0f, -50.0f}, {300.0f, 72.0f},
           Colours::orange, call(&ballController::RestartClick));
    // "Levels" runs the same handler as the "Home" buttons of the other panels.
    button(world, pause, "PausaInicio", tr(world, "Levels"), glm::vec2(0.5f), {0.0f, -140.0f}, {300.0f, 72.0f},
           Colours::blue, call(&ballController::HomeClick));
    p.pausa = pause.parent();

    // Play starts with the three panels hidden, while the shots bar and the pause button stay
    // showing.
    for (GameObject* hidden : {p.ganar, p.perder, p.pausa}) hidden->setActive(false);
    return p;
}

}  // namespace

void buildJuegoScene(World& world) {
    GameObject& sun = world.createObject("Directional Light");
    // Normalised, the direction has y of about -0.83, which is some 56 degrees below the
    // horizontal.
    sun.addComponent<Light>().setDirection(glm::normalize(glm::vec3(-0.4f, -1.0f, 0.55f)));

    GameObject& ball = world.createObject("Ball");
    ball.setTag(names::kTagPlayer);
    auto& flow = ball.addComponent<ballController>();
    auto& tracker = ball.addComponent<GlobalGameManager>();
    ball.addComponent<EstrellasNiveles>();
    auto& shooter = ball.addComponent<playerController>();
    auto& collider = ball.addComponent<SphereCollider>();
    // The collider and the drawn sphere share this constant; if they differed, the ball would
    // appear to float or sink.
    collider.radius = CourseBuilder::kBallRadius;
    collider.material = Looks::ballSurface();
    auto& body = ball.addComponent<Rigidbody>();
    body.mass = 1.0f;
    body.drag = 1.6f;
    body.angularDrag = 0.4f;
    ball.addComponent<MeshFilter>(Meshes::sphere(CourseBuilder::kBallRadius, 24, 12));
    ball.addComponent<MeshRenderer>(Looks::ball());

    GameObject& rig = world.createObject("CameraRig");
    // The rig is not a child of the ball, so the ball's rolling cannot turn the camera or the aim
    // pivot, both of which hang under the rig.
    rig.addComponent<BallFollower>().ball = ball;
    // The camera re-aims along the line from its parent's origin to the hole, and a line
    // that rises is read as the steepest pitch: hung this far above the ball, the line
    // falls toward any hole but one high above the ball, so the view faces the hole.
    GameObject& mount = world.createObject("CameraMount", &rig);
    mount.transform().setLocalPosition({0.0f, 2.5f, 0.0f});
    GameObject& cameraObject = world.createObject("Main Camera", &mount);
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setLocalEulerAngles({34.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 300.0f;
    auto& orbit = cameraObject.addComponent<DragMouseOrbit>();
    orbit.target = ball;
    // Starting values should lie within their limits: the distance of 8 is between 3 and 12, and
    // the camera's initial pitch of 34 degrees is between 20 and 80.
    orbit.distance = 8.0f;
    orbit.distanceMin = 3.0f;
    orbit.distanceMax = 12.0f;
    orbit.yMinLimit = 20.0f;
    orbit.yMaxLimit = 80.0f;

    GameObject& helperBegin = world.createObject("MouseHelperBegin");
    // The aim objects are not assigned to the shooter here, unlike the sounds and the camera.
    // Their tags and names are all that mark them out, so keep these strings in step with any
    // lookup.
    helperBegin.setTag("mouseHelperBegin");
    helperBegin.addComponent<mouseFollow>().bola = ball;
    world.createObject("MouseHelperEnd").setTag("mouseHelperEnd");
    GameObject& pivot = world.createObject("AimPivot", &rig);
    pivot.setTag("aimPivot");
    // With the rig at the ball's centre, this drops the pivot to the ball's underside and lifts it
    // 0.01, which keeps flat shapes from lying exactly in the ground's plane. A radius of 0.1
    // would give -0.09.
    pivot.transform().setLocalPosition({0.0f, -CourseBuilder::kBallRadius + 0.01f, 0.0f});
    flatShape(world, "ArrowPlane", "helperArrow", outline({{0.0f, -0.05f}, {0.5f, -0.05f}, {0.5f, 0.05f}, {0.0f, 0.05f}}),
              {1.0f, 1.0f, 1.0f, 0.45f}, false);
    flatShape(world, "ShootCircle", "shootCircle", ring(0.22f, 0.25f), {1.0f, 1.0f, 1.0f, 0.6f}, false);
    // The shaft begins at x = 0.12, leaving a gap around the origin, and the head widens at 0.38
    // before narrowing to its tip at 0.5.
    flatShape(world, "AimArrow", "aimArrow",
              outline({{0.12f, -0.04f}, {0.38f, -0.04f}, {0.38f, -0.1f}, {0.5f, 0.0f}, {0.38f, 0.1f},
                       {0.38f, 0.04f}, {0.12f, 0.04f}}),
              {1.0f, 0.85f, 0.2f, 0.9f}, true);

    GameObject& sounds = world.createObject("Sonidos", &ball);
    shooter.sonidoGolpe = {sound(world, sounds, "hit_soft"), sound(world, sounds, "hit_hard")};
    shooter.gameController = ball;
    shooter.camara = cameraObject;
    tracker.pelota = ball;
    tracker.rbBola = body;
    tracker.cam = camera;

    flow.pelotaDeVerdad = ball;
    flow.click = sound(world, sounds, "click");
    flow.sonidoWin = sound(world, sounds, "win");
    flow.sonidoPerder = sound(world, sounds, "lose");
    flow.bolaFuera = sound(world, sounds, "splash");
    flow.bolaChoca = sound(world, sounds, "border");
    flow.sonidoEstrellas = {sound(world, sounds, "star1"), sound(world, sounds, "star2"), sound(world, sounds, "star3")};

    // The controller's panel fields are still unset at this point; buildScreen needs only a
    // reference to it, and the fields are filled straight afterwards.
    Panels panels = buildScreen(world, flow);
    flow.panelGanar = panels.ganar;
    flow.panelPerder = panels.perder;
    flow.panelPausa = panels.pausa;
    flow.botonPausa = panels.botonPausa;
    flow.estrella1bloq = panels.stars[0];
    flow.estrella2bloq = panels.stars[1];
    flow.estrella3bloq = panels.stars[2];
    flow.estrellanormal = GameArt::of(world).starWon;

    auto& label = world.createObject("TirosLabel").addComponent<ShotsLabel>();
    label.level = flow;
    label.label = panels.shots;
}

}  // namespace hoyo
