#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigServer.h"
#include "LogLines.h"
#include "ads/ControladorIncentivado.h"
#include "ads/InControladorRedParent.h"
#include "ads/PubliController.h"
#include "platform/device/DeviceBridge.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"

namespace hoyo::test {

constexpr double kFrame = 1.0 / 60.0;

// Every call a fake network receives, as "Key.operation index".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> calls;
    return calls;
}

// A network controller that does what a test tells it: serve, hand the request back at
// once, or fail.
class FakeRed : public InControladorRedParent {
public:
    explicit FakeRed(std::string key) {
        red = std::move(key);
        nombrePublico = red + " Ads";
        linkPoliticas = "http://127.0.0.1/politicas/" + red;
    }
    bool handsBack = false;
    bool fails = false;
    bool failsToStart = false;
    Ref<PubliController> iac;

    void awake() override { world().dontDestroyOnLoad(gameObject()); }
    void inicializar(PubliController& p) override {
        note("inicializar");
        if (failsToStart) throw std::runtime_error("sdk refused to start");
        iac = &p;
    }
    void mostrarBanner(int i) override {
        note("mostrarBanner", i);
        failIfAsked();
        if (handsBack) iac->cargarSiguienteBanner(i);
    }
    void ocultarBanner() override {
        note("ocultarBanner");
        failIfAsked();
    }
    void mostrarInterstitial(int i) override {
        note("mostrarInterstitial", i);
        failIfAsked();
        if (handsBack) PubliController::cargarSiguienteInter(i);
    }
    void cargarIncentivado() override {
        note("cargarIncentivado");
        failIfAsked();
    }
    bool isIncentivadoListo(int) override { return false; }
    void mostrarIncentivado(int i) override {
        note("mostrarIncentivado", i);
        failIfAsked();
        if (handsBack) PubliController::cargarSiguienteIncentivado(i);
    }

private:
    void note(const std::string& what, int i = -1) {
        journal().push_back(red + "." + what + (i >= 0 ? " " + std::to_string(i) : ""));
    }
    void failIfAsked() {
        if (fails) throw std::runtime_error(red + " is broken");
    }
};

// A small configuration reply, wrapped in the two characters the server adds.
inline std::string wrapped(const std::string& object) { return "(" + object + ")"; }

inline std::string replyWith(const std::string& ubicaciones, const std::string& extra = "") {
    return wrapped(R"({"id": 7, "nombre": "hoyo", "tiempo_entre_inter": 60, "tiempo_entre_inters": [],
        "categories": ["deportes"], )" +
                   extra + R"("ubicaciones": )" + ubicaciones + "}");
}

// The world, services and class-wide state of one mediation run.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PubliController::resetClassState();  // every class-wide value of the ads layer
        journal().clear();
        world.setPrefs(&prefs);
        useLocale("es_ES");
        world.setService<HttpClient>(&http);
        world.addSystem(http);
        world.clock().set(1'700'000'000);
    }
    void TearDown() override {
        PubliController::resetClassState();
    }

    // Registers a scene "name" holding the mediation (set up by `configure`) and one fake
    // network per key, in registry order.
    void addMediationScene(const std::string& name, std::vector<std::string> keys,
                           std::function<void(PubliController&)> configure = {}) {
        world.scenes().add(name, [this, keys, configure](World& w) {
            std::vector<Ref<GameObject>> objects;
            for (const std::string& key : keys) {
                GameObject& o = w.createObject("Red" + key);
                o.addComponent<FakeRed>(key);
                objects.emplace_back(o);
            }
            GameObject& m = w.createObject("PubliController");
            auto& pc = m.addComponent<PubliController>();
            pc.servidorPubli = server ? server->base() : "http://127.0.0.1:9/";
            pc.idApp = 42;
            pc.versionApp = "1.0";
            pc.escenasConBanners = "Menu,Juego";
            pc.escenasSinInters = "Menu,Splash";
            pc.controladoresRedes = objects;
            if (configure) configure(pc);
        });
    }
    void addPlainScene(const std::string& name) {
        world.scenes().add(name, [](World& w) { w.createObject("Suelo"); });
    }

    // Frames until the configuration step has ended one way or the other.
    bool runUntilConfigured() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            world.frame(kFrame);
            if (PubliController::manejadoresRedes || log.contains("Error leyendo los datos de la app")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Starts a run whose configuration reply is `body`.
    void startWith(const std::string& body, std::vector<std::string> keys = {"Admob", "Nuestra"},
                   std::function<void(PubliController&)> configure = {}) {
        server = std::make_unique<ConfigServer>(body);
        addMediationScene("Menu", std::move(keys), std::move(configure));
        world.loadSceneNow("Menu");
        ASSERT_TRUE(runUntilConfigured()) << "the configuration step never ended";
    }

    // A device bridge that reads only the given locale, never the machine's.
    void useLocale(const std::string& locale) {
        device = std::make_unique<DeviceBridge>(DeviceBridge::Settings{{}, locale, ""},
                                                [](const std::string&) { return std::optional<std::string>(); });
        world.setService<DeviceBridge>(device.get());
    }

    PubliController& pc() { return *PubliController::publiController; }
    FakeRed& red(const std::string& key) { return *world.find("Red" + key)->getComponent<FakeRed>(); }

    // Services first: the world refers to them until it is gone.
    LogCapture log;
    Prefs prefs;
    std::unique_ptr<DeviceBridge> device;
    std::unique_ptr<ConfigServer> server;
    HttpClient http;
    World world{WallClock::Mode::Manual};
};

}  // namespace hoyo::test
