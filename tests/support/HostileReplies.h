#pragma once

#include <cstddef>
#include <string>

// Configuration reply bodies an ad server we do not control could send, each as large as
// the HTTP client's cap allows. Shared by the tests and the benchmarks.
namespace hoyo::test::hostile {

inline constexpr std::size_t kReplyCap = 1 << 20;

// The members every valid reply needs, with `extra` placed first and `placements` as the
// "ubicaciones" list; wrapped in the two characters the reader drops.
inline std::string reply(const std::string& extra, const std::string& placements,
                         const std::string& categories = R"(["a"])") {
    return "(" + std::string("{") + extra + R"("tiempo_entre_inter": 60, "tiempo_entre_inters": [30], "categories": )" +
           categories + R"(, "ubicaciones": [)" + placements + "]})";
}

inline std::string onePlacement() {
    return R"({"id_ubicacion": "P-1", "nombre_ubicacion": "interstitial", "resolucion_ubicacion": "720x1080px", "orden_redes": ["Admob", "Nuestra"]})";
}

// A normal reply: one placement of each format.
inline std::string normalReply() {
    std::string list;
    for (const char* f : {"banner", "interstitial", "incentivado", "nativo"}) {
        if (!list.empty()) list += ",";
        list += std::string(R"({"id_ubicacion": "P-1", "nombre_ubicacion": ")") + f +
                R"(", "resolucion_ubicacion": "320x50px", "orden_redes": ["Admob", "Nuestra"], "descripcion": "x", "ignorarTiempos": false})";
    }
    return reply("", list);
}

// `open` nested `depth` times around `inner`, closed again: "[[[1]]]".
inline std::string nested(std::size_t depth, const std::string& inner = "1", char open = '[') {
    char close = open == '[' ? ']' : '}';
    std::string prefix = open == '[' ? "[" : "{\"k\":";
    std::string out;
    out.reserve(depth * (prefix.size() + 1) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) out += prefix;
    out += inner;
    out.append(depth, close);
    return out;
}

// An unused first member holding as many distinct keys as fit under the cap.
inline std::string manyKeys(std::size_t budget = kReplyCap - 512) {
    std::string keys = "\"unused\": {";
    for (std::size_t i = 0; keys.size() + 24 < budget; ++i) {
        if (i) keys += ",";
        keys += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return reply(keys + "}, ", onePlacement());
}

// As many placements as fit under the cap; "video" is a format the reader keeps but ignores,
// so the reply stays valid however many there are.
inline std::string manyPlacements(std::size_t budget = kReplyCap - 512) {
    std::string list = onePlacement();
    const std::string ignored = R"(,{"id_ubicacion": "V-1", "nombre_ubicacion": "video", "orden_redes": ["Admob"]})";
    while (list.size() + ignored.size() < budget) list += ignored;
    return reply("", list);
}

// Categories that are each an array nested `depth` deep, as many as fit under the cap.
inline std::string deepCategories(std::size_t depth, std::size_t budget = kReplyCap - 512) {
    std::string one = nested(depth);
    std::string list = "[" + one;
    while (list.size() + one.size() + 2 < budget) list += "," + one;
    return reply("", onePlacement(), list + "]");
}

}  // namespace hoyo::test::hostile
