#include <string>

#include <benchmark/benchmark.h>

#include "ads/networks/InNuestraController.h"
#include "platform/engine/World.h"
#include "platform/json/JsonNode.h"

namespace hoyo {
namespace {

// 200 campaigns as the server sends them, each with one creative of every format.
std::string replyWith200Campaigns() {
    std::string list;
    for (int k = 0; k < 200; ++k) {
        if (!list.empty()) list += ",";
        list += R"({"_id": "5f1e0c)" + std::to_string(k) + R"(", "id_app": )" + std::to_string(100 + k) +
                R"(, "nombre": "Campanya )" + std::to_string(k) + R"(", "recursos": [)";
        const char* tipos[] = {"Banner", "Interstitial", "Nativo", "Incentivado"};
        for (int t = 0; t < 4; ++t)
            list += std::string(t ? "," : "") + R"({"id": "r)" + std::to_string(k * 4 + t) +
                    R"(", "url": "https://www.hoyo-games.example/publi/campanyas/)" + std::to_string(k) + "/" +
                    tipos[t] + R"(.html", "tipo": ")" + tipos[t] + R"(", "plataforma": "Android"})";
        list += "]}";
    }
    return "[" + list + "]";
}

// Reading the reply body into campaign slots: the parse and the decoding, as the request does.
void BM_CampaignReplyWith200Campaigns(benchmark::State& state) {
    const std::string body = replyWith200Campaigns();
    for (auto _ : state) {
        std::string error;
        std::optional<JsonNode> node = JsonNode::parse(body, error);
        auto campanyas = InNuestraController::GetCampanyasFromJson(*node);
        benchmark::DoNotOptimize(campanyas);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_CampaignReplyWith200Campaigns)->Unit(benchmark::kMicrosecond);

// One creative search over the 200 campaigns: the usual case, a draw from the first tried.
void BM_OneCreativeSearch(benchmark::State& state) {
    World world{WallClock::Mode::Manual};
    auto& n = world.createObject("Nuestra").addComponent<InNuestraController>();
    std::string error;
    n.campanyas = InNuestraController::GetCampanyasFromJson(*JsonNode::parse(replyWith200Campaigns(), error));
    for (auto _ : state) benchmark::DoNotOptimize(n.buscarRecurso(InNuestraController::Formato::Banner));
}
BENCHMARK(BM_OneCreativeSearch)->Unit(benchmark::kNanosecond);

// The worst search: no campaign has the format, so every one is drawn from once, the first twice.
void BM_CreativeSearchThatTriesEveryCampaign(benchmark::State& state) {
    World world{WallClock::Mode::Manual};
    auto& n = world.createObject("Nuestra").addComponent<InNuestraController>();
    std::string reply = replyWith200Campaigns();
    for (std::size_t at; (at = reply.find(R"("tipo": "Interstitial")")) != std::string::npos;)
        reply.replace(at, 22, R"("tipo": "Otro")");
    std::string error;
    n.campanyas = InNuestraController::GetCampanyasFromJson(*JsonNode::parse(reply, error));
    for (auto _ : state) benchmark::DoNotOptimize(n.buscarRecurso(InNuestraController::Formato::Interstitial));
}
BENCHMARK(BM_CreativeSearchThatTriesEveryCampaign)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace hoyo

BENCHMARK_MAIN();
