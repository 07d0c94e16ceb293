/*
 * Measures the processor cost of the UI in two parts: laying out a long wrapped text, and turning
 * a tree of UI objects into 2D quads. Both build their input before the timed loop and repeat only
 * the layout or draw call. No window is opened and nothing is rendered; the second benchmark stops
 * at the quads collected in the canvas. Results are passed to DoNotOptimize so that the work
 * cannot be dropped, and the counters report how much was produced.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace {

using hoyo::ui::Font;
using hoyo::ui::TextLayout;

// 1,050 visible glyphs of Spanish dialog text, wrapped in a dialog-sized box.
std::string thousandGlyphs() {
    // The trailing space matters: it keeps the repeated copies from joining into one long word,
    // "nivel.¿Quieres", where a line could not wrap.
    const std::string sentence = "¿Quieres ver un vídeo y conseguir tres tiros más? Después podrás seguir jugando al nivel. ";
    std::string text;
    for (int i = 0; i < 14; ++i) text += sentence;  // 75 visible glyphs each
    return text;
}

// Loaded on first use and then kept, so each layout run works on the same Font and finds the
// glyphs that earlier runs rasterised.
Font& font() {
    static Font f("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return f;
}

void BM_LayoutThousandGlyphs(benchmark::State& state) {
    std::string text = thousandGlyphs();
    TextLayout layout;
    TextLayout::Settings settings;
    settings.pixelSize = 24;
    settings.horizontal = hoyo::ui::HorizontalAlignment::Center;
    hoyo::ui::Rect box{{0, 0}, {900, 2000}};
    layout.run(font(), text, settings, box);  // rasterises the glyphs once
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout.run(font(), text, settings, box).data());
    }
    // Read from the layout's latest run, which had the same input as the others, so the count does
    // not depend on the number of iterations.
    state.counters["glyphs"] = static_cast<double>(layout.glyphs().size());
    state.counters["lines"] = layout.lineCount();
}
BENCHMARK(BM_LayoutThousandGlyphs)->Unit(benchmark::kMicrosecond);

// One frame of UI drawing for the level grid under an open dialog: 60 buttons with a
// label each, then a panel with a title, a message and two buttons.
void BM_DrawLevelGridWithDialog(benchmark::State& state) {
    using namespace hoyo;
    using namespace hoyo::ui;
    World world(WallClock::Mode::Manual);
    Screen screen;
    Canvas2D canvas2d;
    UiSystem ui(world);
    world.setService<Screen>(&screen);
    world.setService<Canvas2D>(&canvas2d);
    world.setService<UiSystem>(&ui);
    GameObject& grid = world.createObject("Canvas");
    grid.addComponent<Canvas>();
    GameObject& spacer = world.createObject("Spacer", &grid);
    spacer.addComponent<RectTransform>().stretch(40, 40, 40, 40);
    auto& layout = spacer.addComponent<GridLayoutGroup>();
    layout.cellSize = {110, 90};
    layout.spacing = {10, 10};
    // Ten fixed columns put the 60 buttons in 6 rows: 10 x 110 + 9 x 10 = 1190 wide and 6 x 90 + 5
    // x 10 = 590 high.
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 10;
    for (int i = 0; i < 60; ++i) {
        GameObject& b = world.createObject("Level (" + std::to_string(i) + ")", &spacer);
        b.addComponent<RectTransform>();
        // Image needs its ui:: here because both namespaces are opened above and hoyo has an Image
        // of its own.
        b.addComponent<ui::Image>().cornerRadius = 12;
        b.addComponent<Button>();
        GameObject& label = world.createObject("Nivel", &b);
        label.addComponent<RectTransform>().stretch();
        // Labels run from 1 to 60, while the object names run from 0 to 59.
        auto& t = label.addComponent<Text>(std::to_string(i + 1));
        t.horizontalAlignment = HorizontalAlignment::Center;
        t.verticalAlignment = VerticalAlignment::Middle;
    }
    GameObject& dialogs = world.createObject("Dialogs");
    // The explicit order places this canvas over the level grid, whose canvas keeps the default.
    dialogs.addComponent<Canvas>().sortOrder = 10;
    GameObject& panel = world.createObject("Panel", &dialogs);
    panel.addComponent<RectTransform>().sizeDelta = {600, 360};
    panel.addComponent<ui::Image>().cornerRadius = 24;
    GameObject& message = world.createObject("Message", &panel);
    message.addComponent<RectTransform>().stretch(30, 100, 30, 30);
    message.addComponent<Text>("¿Quieres ver un vídeo para conseguir tres tiros más y seguir jugando?");
    for (int i = 0; i < 2; ++i) {
        GameObject& b = world.createObject(i ? "No" : "Yes", &panel);
        auto& rt = b.addComponent<RectTransform>();
        // Equal minimum and maximum anchors pin the button to a point instead of stretching it, so
        // sizeDelta is its actual size. On the 600-wide panel the points are at 150 for Yes and
        // 450 for No.
        rt.anchorMin = rt.anchorMax = {i ? 0.75f : 0.25f, 0.0f};
        rt.anchoredPosition = {0, 50};
        rt.sizeDelta = {200, 60};
        b.addComponent<ui::Image>().cornerRadius = 16;
        // Only No (i == 1) is interactable, so the frame holds one enabled and one disabled dialog
        // button.
        b.addComponent<Button>().interactable = i == 1;
    }
    for (auto _ : state) {
        // Without the clear, the quads of every iteration would pile up, making later ones slower
        // and the quads counter meaningless.
        canvas2d.clear();
        ui.draw(world);
        benchmark::DoNotOptimize(canvas2d.quads().data());
    }
    state.counters["quads"] = static_cast<double>(canvas2d.quads().size());
}
BENCHMARK(BM_DrawLevelGridWithDialog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
