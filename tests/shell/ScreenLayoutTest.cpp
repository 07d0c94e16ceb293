#include <algorithm>
#include <sstream>

#include "ShellFixture.h"
#include "game/GlobalGameManager.h"
#include "game/ballController.h"
#include "platform/engine/Screen.h"
#include "platform/sdk/SdkAdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/FPSDisplay.h"

namespace hoyo::test {
namespace {

using ui::Rect;

// Phones from 16:9 to 21:9, a 4:3 tablet, a square-ish and a portrait window, in the
// device's language (Spanish texts run longer).
struct Shape {
    int width, height;
    const char* language = "English";
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.width << "x" << s.height << " " << s.language; }

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
}

bool intersects(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;  // rounding of whole-pixel text positions
    return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
           b.min.y < a.max.y - kSlack;
}

bool contains(const Rect& outer, const Rect& inner) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// What a player can read or press on screen: a button, a text's ink, or a panel (an image
// that takes presses). Backdrops (an image covering its parent: a shade, a page) and
// decoration that takes no presses are left out.
struct Element {
    GameObject* object = nullptr;
    Rect rect;         // on screen: a text's glyphs, else the element's rectangle
    Rect box;          // the element's rectangle on screen
    bool pressable = false;
    bool isText = false;
};

std::optional<Rect> ink(const ui::Text& text) {
    const auto& glyphs = text.layout().glyphs();
    if (text.text.empty() || glyphs.empty()) return std::nullopt;
    Rect r{glyphs.front().min, glyphs.front().max};
    for (const auto& g : glyphs) {
        if (g.max.x <= g.min.x || g.max.y <= g.min.y) continue;  // a space
        r.min = glm::min(r.min, g.min);
        r.max = glm::max(r.max, g.max);
    }
    return r;
}

std::optional<Element> elementOf(GameObject& o) {
    auto* rt = o.getComponent<ui::RectTransform>();
    if (!rt) return std::nullopt;
    Element e;
    e.object = &o;
    e.box = rt->screenRect();
    if (auto* b = o.getComponent<ui::Button>(); b && b->enabled()) {
        e.rect = e.box;
        e.pressable = true;
        return e;
    }
    if (auto* t = o.getComponent<ui::Text>(); t && t->enabled()) {
        std::optional<Rect> glyphs = ink(*t);
        if (!glyphs) return std::nullopt;
        e.rect = *glyphs;
        e.isText = true;
        return e;
    }
    if (auto* img = o.getComponent<ui::Image>(); img && img->enabled() && img->raycastTarget) {
        GameObject* parent = o.parent();
        auto* prt = parent ? parent->getComponent<ui::RectTransform>() : nullptr;
        Rect parentRect = prt ? prt->screenRect() : Rect{{0, 0}, ui::Canvas::screenSize(o.world())};
        if (contains(e.box, parentRect)) return std::nullopt;  // a backdrop
        e.rect = e.box;
        return e;
    }
    return std::nullopt;
}

// Every screen of the game, in one window shape, checked as a player would look at it.
class ScreenLayout : public ShellTest, public ::testing::WithParamInterface<Shape> {
protected:
    ScreenLayout() : ShellTest(GetParam().language) {
        Screen* screen = world->service<Screen>();
        screen->width = GetParam().width;
        screen->height = GetParam().height;
    }

    // Lays the screen out (one drawn frame) and checks it.
    void check(const std::string& what) {
        SCOPED_TRACE(what);
        frames();
        world->service<ui::UiSystem>()->draw(*world);  // the texts' layouts of this very frame
        const Rect screen{{0, 0}, ui::Canvas::screenSize(*world)};
        const Rect fps = FPSDisplay::box(screen.max);
        int checked = 0;
        for (ui::Canvas* canvas : world->service<ui::UiSystem>()->canvases()) {
            walk(canvas->gameObject(), screen, fps, checked);
        }
        EXPECT_GT(checked, 0) << "nothing on screen";
        world->service<Canvas2D>()->clear();
    }

    void walk(GameObject& parent, const Rect& screen, const Rect& fps, int& checked) {
        std::vector<Element> siblings;
        for (GameObject* child : parent.children()) {
            if (!child->activeInHierarchy() || child->pendingDestroy()) continue;
            if (std::optional<Element> e = elementOf(*child)) {
                ++checked;
                EXPECT_TRUE(contains(screen, e->rect))
                    << child->path() << " is off the screen: " << describe(e->rect);
                if (e->isText) {
                    EXPECT_TRUE(contains(e->box, e->rect))
                        << child->path() << "'s text runs out of its box " << describe(e->box) << ": "
                        << describe(e->rect);
                }
                EXPECT_FALSE(intersects(e->rect, fps)) << child->path() << " lies under the --fps read-out";
                siblings.push_back(*e);
            }
            walk(*child, screen, fps, checked);
        }
        // Side by side in one parent: two things to read or press never overlap, and a
        // panel holds whatever lies on it whole.
        for (std::size_t i = 0; i < siblings.size(); ++i)
            for (std::size_t j = i + 1; j < siblings.size(); ++j) {
                const Element& a = siblings[i];
                const Element& b = siblings[j];
                if (!intersects(a.rect, b.rect) || dropShadow(a, b)) continue;
                bool onPanel = !(a.pressable || a.isText) ? contains(a.rect, b.rect)
                                                          : !(b.pressable || b.isText) && contains(b.rect, a.rect);
                EXPECT_TRUE(onPanel) << a.object->path() << " " << describe(a.rect) << " overlaps "
                                     << b.object->path() << " " << describe(b.rect);
            }
    }

    // A text's drop shadow repeats its words a few units away, under it.
    static bool dropShadow(const Element& a, const Element& b) {
        return a.isText && b.isText &&
               a.object->getComponent<ui::Text>()->text == b.object->getComponent<ui::Text>()->text;
    }
    GameObject* inFrontDialog(const std::string& name) const {
        Dialog* d = DialogController::instance ? DialogController::instance->current.get() : nullptr;
        return d ? d->gameObject().find(name) : nullptr;
    }

    void showPanel(const std::string& name) {
        GameObject* panel = findAny(name);
        ASSERT_NE(panel, nullptr) << name;
        panel->setActive(true);
    }
    void hidePanel(const std::string& name) {
        if (GameObject* panel = findAny(name)) panel->setActive(false);
    }
};

TEST_P(ScreenLayout, EveryScreenShowsWholeWithNothingOverlapping) {
    startApp();
    check("main menu");
    ASSERT_TRUE(click("Ajustes"));
    check("settings panel");
    ASSERT_TRUE(click("CerrarAjustes"));
    ASSERT_TRUE(click("Compartir"));
    seconds(0.5);  // the dialog's opening
    check("share notice");

    InAnaliticaController::pais = "ES";
    PubliController::publiController->procesarDatosApp(
        R"(({"id": 7, "nombre": "hoyo", "tiempo_entre_inter": 60, "tiempo_entre_inters": [],
            "categories": [], "ubicaciones": [{"id_ubicacion": "B-1", "nombre_ubicacion": "banner",
            "resolucion_ubicacion": "728x90px", "orden_redes": ["Nuestra"]}]}))");
    frames();
    ASSERT_TRUE(InGDPRPopup::esta);
    InGDPRPopup::esta->mostrarPopupGDPR();
    check("consent popup");
    InGDPRPopup::esta->panel()->setActive(false);

    ASSERT_TRUE(InNuestraController::esta);
    InNuestraController::esta->mostrarURL("http://127.0.0.1:9/page.html");
    check("house interstitial");
    InNuestraController::esta->clickCerrarInter();
    GameObject* rewarded = InNuestraController::esta->gameObject().child(2);
    rewarded->setActive(true);
    InNuestraController::esta->ajustarBotonCerrar();
    check("house rewarded page");
    rewarded->setActive(false);

    open("Levels");
    check("level grid");
    showPanel("PopUpApps");
    check("more-games popup");

    prefs->setInt("nivel", 1);
    open("Juego");
    check("play screen");
    ASSERT_TRUE(click("BotonPausa"));
    check("pause panel");
    ASSERT_TRUE(click("PausaContinuar"));
    for (const char* panel : {"PanelGanar", "PanelPerder"}) {
        showPanel(panel);
        check(panel);
        hidePanel(panel);
    }

    auto* flow = world->find("Ball")->getComponent<ballController>();
    seconds(3.0);  // the ball settles on the tee
    flow->tirosMax = flow->tracker()->tirosHechos;
    seconds(0.5);  // the offer and its opening
    ASSERT_TRUE(DialogController::instance->current) << "no offer on screen";
    check("extra-shots offer");
    // The line under a yes button that takes no clicks (whether a video is ready here or not).
    GameObject* reason = inFrontDialog("Window/Panel/YesReason");
    ASSERT_NE(reason, nullptr);
    reason->setActive(true);
    check("extra-shots offer without a video");

    auto* overlay = world->service<SdkAdOverlay>();
    world->setHeadless(false);  // the stand-ins draw their test ads only in a window run
    overlay->show("admob", "banner", "b1", {});
    check("SDK banner");
    overlay->show("admob", "interstitial", "i1", {});
    check("SDK interstitial");
    overlay->close();
    overlay->show("kestrel", "rewarded", "r1", {});
    check("SDK rewarded video");
    world->setHeadless(true);
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + info.param.language;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         ::testing::Values(Shape{1280, 720}, Shape{1810, 900}, Shape{2340, 1080}, Shape{2520, 1080},
                                           Shape{1024, 768}, Shape{768, 900}, Shape{720, 1280},
                                           Shape{1024, 768, "Spanish"}, Shape{2520, 1080, "Spanish"},
                                           Shape{720, 1280, "Spanish"}),
                         shapeName);

}  // namespace
}  // namespace hoyo::test
