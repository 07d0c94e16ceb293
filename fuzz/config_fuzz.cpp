// The configuration step on arbitrary reply bodies: read as the worker thread reads them,
// then applied to a mediation with two placements of each format, as the main thread does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/PubliController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

struct Mediation {
    hoyo::World world{hoyo::WallClock::Mode::Manual};
    hoyo::PubliController* pc = nullptr;
    int quiet = hoyo::Log::addSink([](hoyo::LogLevel, std::string_view) {});

    Mediation() {
        hoyo::PubliController::resetClassState();
        pc = &world.createObject("PubliController").addComponent<hoyo::PubliController>();
        for (auto* orders : {&pc->ordenPorDefectoBanners, &pc->ordenPorDefectoInters, &pc->ordenPorDefectoIncentivados,
                             &pc->ordenPorDefectoNativos})
            orders->assign(2, "Admob-Nuestra");
        world.frame(1.0 / 60.0);  // start: default placements; no HTTP client
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Mediation m;
    std::string body(reinterpret_cast<const char*>(data), size);
    hoyo::PubliController::RespuestaDatosApp leida = hoyo::PubliController::leerRespuestaDatosApp(body);
    hoyo::PubliController::manejadoresRedes.reset();
    m.pc->aplicarRespuestaDatosApp(std::move(leida));
    // The size rule: the tables never grow, whatever the reply says.
    if (hoyo::PubliController::ubicacionesInters.size() != 2 || m.pc->ordenInters.size() != 2) __builtin_trap();
    return 0;
}
