/*
 * Times how the ad mediation takes in its configuration reply and how long one call of
 * cargarSiguienteIncentivado takes. Mediation builds a world holding one network that shows
 * nothing and a controller that lists it; a reply text then goes through procesarDatosApp whole,
 * or through leerRespuestaDatosApp and aplicarRespuestaDatosApp timed apart. The controller keeps
 * part of its state in class statics, so the fixture resets them before and after use, and the
 * benchmarks that apply a reply repeatedly also reset manejadoresRedes before each pass.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "ads/InControladorRedParent.h"
#include "ads/PubliController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "support/HostileReplies.h"

namespace hoyo {
namespace {

// A network that takes every request and shows nothing.
class QuietRed : public InControladorRedParent {
public:
    // This must match a name used in the network orders: "Admob" comes first both in the reply's
    // orden_redes and in the default "Admob-Nuestra". The fixture creates no object for the second
    // name.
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
            // The list is empty only for the first placement, so 100 entries get 99 commas. In the
            // raw strings below, the parenthesis before a closing quote ends the literal and is
            // not part of the text: the first id comes out as P-banner-1.
            if (!list.empty()) list += ",";
            list += std::string(R"({"id_ubicacion": "P-)") + formats[f] + "-" + std::to_string(k) +
                    R"(", "nombre_ubicacion": ")" + formats[f] +
                    R"(", "resolucion_ubicacion": "728x90px", "orden_redes": ["Admob", "Nuestra"], "descripcion": "x", "ignorarTiempos": false})";
        }
    // The JSON object is wrapped in a pair of round brackets that are part of the body; the
    // closing one is added after the list.
    return "(" + std::string(R"({"id": 1, "tiempo_entre_inter": 60, "tiempo_entre_inters": [30, 90], "categories": ["a", "b"], "ubicaciones": [)") +
           list + "]})";
}

// The world owns the objects and components, and pc only points into it. The destructor body runs
// before the members are destroyed, so the class state is reset while the world still exists.
struct Mediation {
    World world{WallClock::Mode::Manual};
    PubliController* pc = nullptr;

    Mediation() {
        // Statics outlive any one world, and the library may enter a benchmark function several
        // times while it looks for an iteration count, so each fixture starts by clearing them.
        PubliController::resetClassState();
        GameObject& net = world.createObject("RedAdmob");
        net.addComponent<QuietRed>();
        GameObject& m = world.createObject("PubliController");
        pc = &m.addComponent<PubliController>();
        pc->controladoresRedes = {Ref<GameObject>(net)};
        // One default order for each of the 25 placements a format has in the reply. These lists
        // and the network list are filled before the first frame, which is when the controller
        // starts.
        for (auto* orders : {&pc->ordenPorDefectoBanners, &pc->ordenPorDefectoInters, &pc->ordenPorDefectoIncentivados,
                             &pc->ordenPorDefectoNativos})
            orders->assign(25, "Admob-Nuestra");
        world.frame(1.0 / 60.0);  // start: default placements; no HTTP client, so the fetch ends at once
    }
    ~Mediation() { PubliController::resetClassState(); }
};

// Logging is part of every step; a sink that drops lines keeps the figure about the work.
struct QuietLog {
    // The id is kept so that the destructor can take the sink out again; otherwise one more would
    // stay behind each time a benchmark function is entered.
    int id = Log::addSink([](LogLevel, std::string_view) {});
    ~QuietLog() { Log::removeSink(id); }
};

void BM_ConfigurationReplyWith100Placements(benchmark::State& state) {
    QuietLog quiet;
    Mediation m;
    const std::string body = replyWith100Placements();
    for (auto _ : state) {
        // Drops the handlers left by the previous pass. Here the reset is inside the timing;
        // BM_ConfigurationReplyApply does it while paused.
        PubliController::manejadoresRedes.reset();
        bool ok = m.pc->procesarDatosApp(body);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the reply was refused");
    }
}
BENCHMARK(BM_ConfigurationReplyWith100Placements)->Unit(benchmark::kMicrosecond);

// The worst replies under the 1 MiB cap beside a normal one. Reading runs on a worker
// thread; applying is what the frame that ends the configuration step pays.
void BM_ConfigurationReplyRead(benchmark::State& state, std::string body) {
    for (auto _ : state) benchmark::DoNotOptimize(PubliController::leerRespuestaDatosApp(body));
    state.counters["bytes"] = static_cast<double>(body.size());
}

void BM_ConfigurationReplyApply(benchmark::State& state, std::string body) {
    QuietLog quiet;
    Mediation m;
    // Applying takes its argument by move, so the reply is read once and each pass consumes a
    // fresh copy, made while the timer is paused.
    const PubliController::RespuestaDatosApp leida = PubliController::leerRespuestaDatosApp(body);
    for (auto _ : state) {
        state.PauseTiming();
        PubliController::RespuestaDatosApp copia = leida;
        PubliController::manejadoresRedes.reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.pc->aplicarRespuestaDatosApp(std::move(copia)));
    }
}

// Registers a reading and an applying benchmark for the same reply. The body expression is
// evaluated as a call argument, before the timed loop begins. The last line has no semicolon
// because the use supplies it.
#define HOYO_REPLY_BENCHMARKS(name, body)                                                               \
    BENCHMARK_CAPTURE(BM_ConfigurationReplyRead, name, body)->Unit(benchmark::kMicrosecond);            \
    BENCHMARK_CAPTURE(BM_ConfigurationReplyApply, name, body)->Unit(benchmark::kMicrosecond)

HOYO_REPLY_BENCHMARKS(normal, test::hostile::normalReply());
HOYO_REPLY_BENCHMARKS(many_keys, test::hostile::manyKeys());
HOYO_REPLY_BENCHMARKS(many_placements, test::hostile::manyPlacements());
HOYO_REPLY_BENCHMARKS(categories_at_depth_limit, test::hostile::deepCategories(60));
HOYO_REPLY_BENCHMARKS(nested_past_the_limit,
                      test::hostile::reply("", test::hostile::onePlacement(), test::hostile::nested(400000)));

void BM_OneWaterfallStep(benchmark::State& state) {
    QuietLog quiet;
    Mediation m;
    m.pc->procesarDatosApp(replyWith100Placements());
    for (auto _ : state) {
        // Puts the index back so that each pass repeats the step from the head of the order,
        // instead of going on from where the last call left it.
        PubliController::indicesCascadaIncentivados[7] = 0;
        PubliController::cargarSiguienteIncentivado(7);
    }
}
BENCHMARK(BM_OneWaterfallStep)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();
