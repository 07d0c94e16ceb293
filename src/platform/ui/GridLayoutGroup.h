#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace hoyo::ui {

// Places the active children that have a RectTransform in cells, in child order, row by
// row from the top left. The UI system applies it whenever it walks the tree (drawing and
// hit tests), so children moved under it take their cell at once.
class GridLayoutGroup : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Padding padding;
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Alignment childAlignment = Alignment::UpperLeft;

    // `size` is this element's rectangle size in reference units.
    void applyLayout(glm::vec2 size);
    // Columns used for `childCount` children in a rectangle `width` units wide; never more
    // than there are children, so a short last grid still aligns as a block.
    int columns(int childCount, float width) const;
};

}  // namespace hoyo::ui
