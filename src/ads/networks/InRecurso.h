#pragma once

#include <string>

namespace hoyo {

// One creative of a house-ads campaign: a web page for one format. Set once, never changed.
class InRecurso {
public:
    InRecurso(std::string id, std::string url, std::string tipo, std::string plataforma);

    std::string id;    // reported in the tracking query
    std::string url;   // the page
    std::string tipo;  // "Banner", "Interstitial", "Nativo", "Incentivado"; anything else is kept but belongs to no format
    std::string plataforma;  // as the server sends it; nothing reads it
};

}  // namespace hoyo
