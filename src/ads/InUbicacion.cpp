/*
 * Builds a placement record and derives its 0-based index from the number that ends its id.
 */
#include "ads/InUbicacion.h"

#include <charconv>
#include <string_view>

namespace hoyo {

InUbicacion::InUbicacion(std::string id, std::string tipo, int w, int h, Orden orden, std::string descripcion,
                         bool ignorarTiempos)
    : id(std::move(id)),
      tipo(std::move(tipo)),
      width(w),
      heigth(h),
      orden(std::move(orden)),
      descripcion(std::move(descripcion)),
      ignorarTiempos(ignorarTiempos) {}

int InUbicacion::getIndiceUbicacion() const {
    std::string_view last(id);
    if (auto dash = last.rfind('-'); dash != std::string_view::npos) last.remove_prefix(dash + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    if (!last.empty() && last.front() == '+') last.remove_prefix(1);
    int number = 0;
    // from_chars accepts no plus sign, hence the removal above, and all of the text must be used.
    // "Banner-2" leaves "2" and gives 1; "Banner-2b" stops at the b and gives -1; "Banner-0" also
    // gives -1, through the subtraction.
    auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), number);
    if (last.empty() || ec != std::errc() || end != last.data() + last.size()) return -1;
    return number - 1;
}

}  // namespace hoyo
