/*
 * Adds children under a 500 x 300 object that carries a grid layout, runs a frame and compares
 * where they end up with positions worked out by hand. The fixture sets the cell size, spacing,
 * padding and a limit of three columns, and cell() repeats that arithmetic independently, so
 * changing one means changing the other. The column test skips the frame and asks columns()
 * directly.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <vector>

#include "UiFixture.h"

namespace hoyo::ui::test {
namespace {

class GridLayout : public UiFixture {
protected:
    GridLayout() : spacer(makeElement("Spacer", makeCanvas(), {0, 0}, {500, 300})) {
        grid = &spacer.addComponent<GridLayoutGroup>();
        grid->cellSize = {100, 80};
        grid->spacing = {10, 20};
        grid->padding.left = 5;
        grid->padding.top = 5;
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
    }
    std::vector<GameObject*> addCells(int n) {
        std::vector<GameObject*> cells;
        for (int i = 0; i < n; ++i) {
            GameObject& c = world.createObject("Level (" + std::to_string(i) + ")", &spacer);
            c.addComponent<RectTransform>();
            cells.push_back(&c);
        }
        return cells;
    }
    static Rect rectOf(GameObject* o) { return o->getComponent<RectTransform>()->screenRect(); }
    // The cell at column/row from the grid's top-left corner.
    Rect cell(int col, int row) const {
        // The step is cell plus spacing, 110 across and 100 down, and y grows upwards, so rows
        // count down from 300 - 5 = 295. cell(1, 1) gives (115, 115) to (215, 195).
        glm::vec2 min{5.0f + static_cast<float>(col) * 110.0f, 295.0f - static_cast<float>(row) * 100.0f - 80.0f};
        return {min, min + glm::vec2(100, 80)};
    }

    GameObject& spacer;
    GridLayoutGroup* grid = nullptr;
};

TEST_F(GridLayout, PlacesChildrenRowByRowInChildOrder) {
    auto cells = addCells(7);
    frame();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rectOf(cells[static_cast<std::size_t>(i)]), cell(i % 3, i / 3)) << "child " << i;
}

TEST_F(GridLayout, SkipsInactiveChildrenAndTakesChildrenMovedUnderIt) {
    auto cells = addCells(3);
    cells[1]->setActive(false);
    GameObject& moved = world.createObject("moved");
    auto& rt = moved.addComponent<RectTransform>();
    rt.pivot = {0.2f, 0.9f};  // the cell does not depend on the child's pivot
    // The new child comes last in child order. With cells[1] inactive, cells[2] moves up to column
    // 1 and this one takes column 2.
    moved.setParent(&spacer, false);
    frame();
    EXPECT_EQ(rectOf(cells[0]), cell(0, 0));
    EXPECT_EQ(rectOf(cells[2]), cell(1, 0));
    EXPECT_EQ(rectOf(&moved), cell(2, 0));
}

TEST_F(GridLayout, ColumnsFromTheConstraint) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count, children;
        float width;
        int expected;
    };
    using C = GridLayoutGroup::Constraint;
    // A fixed row count rounds up: 10 children in 3 rows need 4 columns, 9 need 3. The width of 10
    // plays no part there.
    const Case cases[] = {
        {C::FixedColumnCount, 4, 60, 10, 4},
        {C::FixedColumnCount, 4, 2, 10, 2},
        {C::FixedRowCount, 3, 10, 10, 4},
        {C::FixedRowCount, 3, 9, 10, 3},
        {C::Flexible, 0, 60, 500, 4},  // (500 - 5 + 10) / 110
        {C::Flexible, 0, 2, 500, 2},   // never more columns than children
        {C::Flexible, 0, 5, 50, 1},    // at least one, even when a cell does not fit
    };
    for (const Case& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        EXPECT_EQ(grid->columns(c.children, c.width), c.expected) << static_cast<int>(c.constraint) << " " << c.children;
    }
}

TEST_F(GridLayout, CentresTheBlockWhenAskedTo) {
    // Without padding the free space is split evenly: (500 - 210) / 2 = 145 and (300 - 80) / 2 =
    // 110. The third column allowed by the constraint stays unused and is not counted.
    grid->padding = {};
    grid->childAlignment = GridLayoutGroup::Alignment::MiddleCenter;
    auto cells = addCells(2);
    frame();
    // Two cells and one spacing: 210 x 80 in the middle of 500 x 300.
    EXPECT_EQ(rectOf(cells[0]), (Rect{{145, 110}, {245, 190}}));
    EXPECT_EQ(rectOf(cells[1]), (Rect{{255, 110}, {355, 190}}));
}

}  // namespace
}  // namespace hoyo::ui::test
