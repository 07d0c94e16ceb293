#include "platform/ui/NineSlice.h"

#include <algorithm>

namespace hoyo::ui {
namespace {

// How much borders must shrink so that both fit in `length`.
float fit(float first, float second, float length) {
    float sum = first + second;
    return sum > length && sum > 0.0f ? std::max(length, 0.0f) / sum : 1.0f;
}

}  // namespace

void NineSlice::emit(Canvas2D& canvas, const Rect& screen, glm::vec4 screenBorder, glm::vec4 uvBorder,
                     const Quad2D& whole) {
    float fx = fit(screenBorder.x, screenBorder.z, screen.width());
    float fy = fit(screenBorder.y, screenBorder.w, screen.height());
    // Screen x and y edges, left to right and bottom to top.
    float xs[4] = {screen.min.x, screen.min.x + screenBorder.x * fx, screen.max.x - screenBorder.z * fx, screen.max.x};
    float ys[4] = {screen.min.y, screen.min.y + screenBorder.y * fy, screen.max.y - screenBorder.w * fy, screen.max.y};
    // Texture coordinates run the same way as the screen (v up), so cells map one to one.
    float us[4] = {whole.uvMin.x, whole.uvMin.x + uvBorder.x, whole.uvMax.x - uvBorder.z, whole.uvMax.x};
    float vs[4] = {whole.uvMin.y, whole.uvMin.y + uvBorder.y, whole.uvMax.y - uvBorder.w, whole.uvMax.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            Quad2D q = whole;
            q.min = {xs[col], ys[row]};
            q.max = {xs[col + 1], ys[row + 1]};
            q.uvMin = {us[col], vs[row]};
            q.uvMax = {us[col + 1], vs[row + 1]};
            canvas.add(q);
        }
    }
}

}  // namespace hoyo::ui
