/*
 * Arranges child rectangles in a grid by writing their anchors, size and position. applyLayout()
 * gathers the eligible children, takes the column count from columns(), derives the rows and
 * aligns the whole block inside the padding. Whatever a child had in those fields is overwritten
 * on each call.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hoyo::ui {
namespace {

// Alignment as fractions: x from the left, y from the top.
glm::vec2 alignmentFractions(GridLayoutGroup::Alignment a) {
    // Relies on the enumerators' order, three per row: MiddleRight is 5, giving x = 2 * 0.5 = 1
    // and y = 1 * 0.5 = 0.5.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

int GridLayoutGroup::columns(int childCount, float width) const {
    if (childCount <= 0) return 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::clamp(constraintCount, 1, childCount);
        case Constraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            return (childCount + rows - 1) / rows;
        }
        case Constraint::Flexible:
            break;
    }
    // The last column has no spacing after it, so one is added before dividing: width 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small term below absorbs rounding just
    // under a whole number.
    float room = width - padding.left - padding.right + spacing.x;
    float step = cellSize.x + spacing.x;
    int fit = step > 0.0f ? static_cast<int>(std::floor(room / step + 1e-4f)) : childCount;
    return std::clamp(fit, 1, childCount);
}

void GridLayoutGroup::applyLayout(glm::vec2 size) {
    std::vector<RectTransform*> cells;
    for (GameObject* child : gameObject().children())
        if (child->activeSelf() && !child->pendingDestroy())
            if (auto* rt = child->getComponent<RectTransform>()) cells.push_back(rt);
    if (cells.empty()) return;
    int count = static_cast<int>(cells.size());
    int cols = columns(count, size.x);
    int rows = (count + cols - 1) / cols;
    glm::vec2 step = cellSize + spacing;
    glm::vec2 block{static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                    static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    glm::vec2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    glm::vec2 start = glm::vec2(padding.left, padding.top) + (room - block) * alignmentFractions(childAlignment);
    for (int i = 0; i < count; ++i) {
        RectTransform& rt = *cells[static_cast<std::size_t>(i)];
        glm::vec2 cell = start + glm::vec2(static_cast<float>(i % cols), static_cast<float>(i / cols)) * step;
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.sizeDelta = cellSize;
        // Cells are measured downwards from the top-left anchor but positions go up, hence the
        // minus sign. The pivot's share is added: the first 100x100 cell with a centred pivot
        // lands at (50, -50).
        rt.anchoredPosition = {cell.x + rt.pivot.x * cellSize.x, -(cell.y + (1.0f - rt.pivot.y) * cellSize.y)};
    }
}

}  // namespace hoyo::ui
