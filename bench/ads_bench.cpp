#include <string>

#include <benchmark/benchmark.h>

#include "ads/InControladorRedParent.h"
#include "ads/PubliController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace hoyo {
namespace {

// A network that takes every request and shows nothing.
class QuietRed : public InControladorRedParent {
public:
    QuietRed() { red = "Admob"; }
    void inicializar(PubliController&) override {}
    void mostrarBanner(int) override {}
    void ocultarBanner() override {}
    void mostrarInterstitial(int) override {}
    void cargarIncentivado() override {}
    bool isIncentivadoListo(int) override { return false; }
    void mostrarIncentivado(int) override {}
};

// 100 placements: 25 of each format, each with a two-network order.
std::string replyWith100Placements() {
    const char* formats[] = {"banner", "interstitial", "incentivado", "nativo"};
    std::string list;
    for (int f = 0; f < 4; ++f)
        for (int k = 1; k <= 25; ++k) {
            if (!list.empty()) list += ",";
            list += std::string(R"({"id_ubicacion": "P-)") + formats[f] + "-" + std::to_string(k) +
                    R"(", "nombre_ubicacion": ")" + formats[f] +
                    R"(", "resolucion_ubicacion": "728x90px", "orden_redes": ["Admob", "Nuestra"], "descripcion": "x", "ignorarTiempos": false})";
        }
    return "(" + std::string(R"({"id": 1, "tiempo_entre_inter": 60, "tiempo_entre_inters": [30, 90], "categories": ["a", "b"], "ubicaciones": [)") +
           list + "]})";
}

struct Mediation {
    World world{WallClock::Mode::Manual};
    PubliController* pc = nullptr;

    Mediation() {
        PubliController::resetClassState();
        GameObject& net = world.createObject("RedAdmob");
        net.addComponent<QuietRed>();
        GameObject& m = world.createObject("PubliController");
        pc = &m.addComponent<PubliController>();
        pc->controladoresRedes = {Ref<GameObject>(net)};
        for (auto* orders : {&pc->ordenPorDefectoBanners, &pc->ordenPorDefectoInters, &pc->ordenPorDefectoIncentivados,
                             &pc->ordenPorDefectoNativos})
            orders->assign(25, "Admob-Nuestra");
        world.frame(1.0 / 60.0);  // start: default placements; no HTTP client, so the fetch ends at once
    }
    ~Mediation() { PubliController::resetClassState(); }
};

// Logging is part of every step; a sink that drops lines keeps the figure about the work.
struct QuietLog {
    int id = Log::addSink([](LogLevel, std::string_view) {});
    ~QuietLog() { Log::removeSink(id); }
};

void BM_ConfigurationReplyWith100Placements(benchmark::State& state) {
    QuietLog quiet;
    Mediation m;
    const std::string body = replyWith100Placements();
    for (auto _ : state) {
        PubliController::manejadoresRedes.reset();
        bool ok = m.pc->procesarDatosApp(body);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the reply was refused");
    }
}
BENCHMARK(BM_ConfigurationReplyWith100Placements)->Unit(benchmark::kMicrosecond);

void BM_OneWaterfallStep(benchmark::State& state) {
    QuietLog quiet;
    Mediation m;
    m.pc->procesarDatosApp(replyWith100Placements());
    for (auto _ : state) {
        PubliController::indicesCascadaIncentivados[7] = 0;
        PubliController::cargarSiguienteIncentivado(7);
    }
}
BENCHMARK(BM_OneWaterfallStep)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();
