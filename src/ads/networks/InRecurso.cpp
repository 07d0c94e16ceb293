/*
 * Stores a creative's four strings as given, with no check.
 */
#include "ads/networks/InRecurso.h"

#include <utility>

namespace hoyo {

// In the body, these names would mean the moved-from parameters.
InRecurso::InRecurso(std::string id, std::string url, std::string tipo, std::string plataforma)
    : id(std::move(id)), url(std::move(url)), tipo(std::move(tipo)), plataforma(std::move(plataforma)) {}

}  // namespace hoyo
