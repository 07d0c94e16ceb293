#include "shell/dialogs/DialogTemplates.h"

#include <functional>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/dialogs/DialogController.h"
#include "shell/dialogs/IncenDialog.h"
#include "shell/dialogs/OkDialog.h"
#include "shell/dialogs/YesNoDialog.h"
#include "shell/dialogs/YesNoShopDialog.h"

namespace hoyo {
namespace {

// Above every screen of the game, so an open dialog covers it and takes its presses.
constexpr int kDialogSortOrder = 100;
constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.2f;

constexpr float kPanelWidth = 820.0f;
constexpr float kPanelRadius = 34.0f;
constexpr float kHeaderHeight = 112.0f;
constexpr float kButtonHeight = 96.0f;
constexpr float kButtonGap = 26.0f;
constexpr float kButtonBottom = 34.0f;

// The colours of the game's own screens, so dialogs look like the rest of it.
struct Palette {
    static constexpr glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.35f};
    static constexpr glm::vec4 panel{0.10f, 0.18f, 0.31f, 1.0f};
    static constexpr glm::vec4 rim{1.0f, 1.0f, 1.0f, 0.16f};
    static constexpr glm::vec4 header{0.20f, 0.52f, 0.88f, 1.0f};
    static constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 body{0.90f, 0.93f, 0.98f, 1.0f};
    static constexpr glm::vec4 gold{1.0f, 0.83f, 0.25f, 1.0f};
    static constexpr glm::vec4 green{0.26f, 0.70f, 0.33f, 1.0f};
    static constexpr glm::vec4 red{0.86f, 0.27f, 0.25f, 1.0f};
    static constexpr glm::vec4 orange{0.96f, 0.58f, 0.16f, 1.0f};
};

GameObject& element(World& world, GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size) {
    GameObject& o = world.createObject(name, &parent);
    auto& rt = o.addComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

ui::Image& image(GameObject& object, glm::vec4 colour, float radius = 0.0f) {
    auto& img = object.addComponent<ui::Image>();
    img.color = colour;
    img.cornerRadius = radius;
    return img;
}

ui::Text& label(World& world, GameObject& parent, const std::string& name, const std::string& value, float size,
                glm::vec2 at, glm::vec2 box, glm::vec4 colour, bool bold) {
    GameObject& o = element(world, parent, name, {0.5f, 0.5f}, at, box);
    auto& text = o.addComponent<ui::Text>(value);
    text.fontSize = size;
    text.color = colour;
    text.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    text.horizontalAlignment = ui::HorizontalAlignment::Center;
    text.verticalAlignment = ui::VerticalAlignment::Middle;
    return text;
}

// The press sound lives on the controller's object, which outlasts the dialog it closes.
void playClick() {
    DialogController* controller = DialogController::instance.get();
    if (!controller) return;
    if (auto* source = controller->getComponent<AudioSource>()) source->play();
}

struct DialogButton {
    ui::Button& button;
    ui::Text& text;
};

// Where the button `index` of a row of `count` sits along the panel's bottom edge: as wide
// as 250 units, narrower when three share the row; `bottom` above the panel's edge.
struct Slot {
    int index;
    int count;
    float bottom = kButtonBottom;

    float width() const {
        float fit = (kPanelWidth - 60.0f - kButtonGap * static_cast<float>(count - 1)) / static_cast<float>(count);
        return fit < 250.0f ? fit : 250.0f;
    }
    glm::vec2 centre() const {
        float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * (width() + kButtonGap);
        return {x, bottom + kButtonHeight * 0.5f};
    }
};

// A big rounded button with a soft shadow under it and a bold label.
DialogButton button(World& world, GameObject& panel, const std::string& name, const std::string& caption, Slot slot,
                    glm::vec4 colour, std::function<void()> onClick) {
    glm::vec2 size{slot.width(), kButtonHeight};
    GameObject& shadow = element(world, panel, name + "Shadow", {0.5f, 0.0f}, slot.centre() + glm::vec2(0.0f, -7.0f), size);
    image(shadow, Palette::shadow, kButtonHeight * 0.5f).raycastTarget = false;
    GameObject& face = element(world, panel, name, {0.5f, 0.0f}, slot.centre(), size);
    image(face, colour, kButtonHeight * 0.5f);
    auto& b = face.addComponent<ui::Button>();
    b.onClick.addListener(playClick);
    b.onClick.addListener(std::move(onClick));
    ui::Text& text = label(world, face, "Text", caption, 38.0f, {0.0f, 2.0f}, size, Palette::white, true);
    return {b, text};
}

struct Frame {
    GameObject& panel;
    GameObject& title;
    GameObject& message;
};

// The dialog's root: its own canvas over the game, a shade over the whole screen that
// takes every press, and the panel with its header and body text. The animator sits on
// "Window", between the canvas and the rest, so the pop-in scales the panel and fades the
// shade; the shade reaches far past the screen so it covers it at every scale of the clips.
Frame frame(World& world, GameObject& root, Dialog& dialog, float height, float messageTop,
            float buttonBottom = kButtonBottom) {
    root.addComponent<ui::Canvas>().sortOrder = kDialogSortOrder;
    root.addComponent<ui::RectTransform>().stretch();

    GameObject& window = world.createObject("Window", &root);
    window.addComponent<ui::RectTransform>().stretch();
    ui::DialogAnimation::Clips clips = ui::DialogAnimation::standardClips(kShowSeconds, kHideSeconds);
    auto& animator = window.addComponent<ui::Animator>(ui::DialogAnimation::controller(clips));
    dialog.anim = Ref<ui::Animator>(animator);
    dialog.hidingAnimation = clips.hiding;

    GameObject& shade = world.createObject("Shade", &window);
    shade.addComponent<ui::RectTransform>().stretch(-600.0f, -400.0f, -600.0f, -400.0f);
    image(shade, Palette::shade);

    glm::vec2 size{kPanelWidth, height};
    GameObject& shadow = element(world, window, "PanelShadow", {0.5f, 0.5f}, {0.0f, -12.0f}, size);
    image(shadow, Palette::shadow, kPanelRadius).raycastTarget = false;
    GameObject& rim = element(world, window, "PanelRim", {0.5f, 0.5f}, {0.0f, 0.0f}, size + glm::vec2(8.0f));
    image(rim, Palette::rim, kPanelRadius + 4.0f).raycastTarget = false;
    GameObject& panel = element(world, window, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    image(panel, Palette::panel, kPanelRadius);
    GameObject& header = element(world, panel, "Header", {0.5f, 1.0f}, {0.0f, -kHeaderHeight * 0.5f},
                                 {kPanelWidth, kHeaderHeight});
    image(header, Palette::header, kPanelRadius);
    // Squares off the header's lower corners where it meets the body.
    GameObject& seam = element(world, header, "HeaderBase", {0.5f, 0.0f}, {0.0f, kPanelRadius * 0.5f},
                               {kPanelWidth, kPanelRadius});
    image(seam, Palette::header).raycastTarget = false;

    ui::Text& title = label(world, header, "Title", "", 46.0f, {0.0f, 0.0f}, {kPanelWidth - 60.0f, kHeaderHeight},
                            Palette::white, true);
    dialog.title = Ref<GameObject>(title.gameObject());

    float bodyTop = height * 0.5f - kHeaderHeight - messageTop;
    float bodyBottom = -height * 0.5f + buttonBottom + kButtonHeight + 16.0f;
    ui::Text& body = label(world, panel, "Message", "", 34.0f, {0.0f, (bodyTop + bodyBottom) * 0.5f},
                           {kPanelWidth - 70.0f, bodyTop - bodyBottom}, Palette::body, false);
    body.lineSpacing = 1.15f;
    dialog.message = Ref<GameObject>(body.gameObject());
    return {panel, title.gameObject(), body.gameObject()};
}

template <class Kind>
Ref<Kind> self(Kind& dialog) {
    return Ref<Kind>(dialog);
}

void buildYesNo(World& world, GameObject& root) {
    auto& dialog = root.addComponent<YesNoDialog>();
    Frame f = frame(world, root, dialog, 420.0f, 16.0f);
    Ref<YesNoDialog> d = self(dialog);
    auto yes = button(world, f.panel, "YesButton", tr(world, "YES"), {0, 2}, Palette::green,
                      [d] { if (d) d->OnYesClick(); });
    auto no = button(world, f.panel, "NoButton", tr(world, "NO"), {1, 2}, Palette::red, [d] { if (d) d->OnNoClick(); });
    dialog.yestext = Ref<GameObject>(yes.text.gameObject());
    dialog.notext = Ref<GameObject>(no.text.gameObject());
}

void buildYesNoShop(World& world, GameObject& root) {
    auto& dialog = root.addComponent<YesNoShopDialog>();
    Frame f = frame(world, root, dialog, 420.0f, 16.0f);
    Ref<YesNoShopDialog> d = self(dialog);
    auto yes = button(world, f.panel, "YesButton", tr(world, "YES"), {0, 3}, Palette::green,
                      [d] { if (d) d->OnYesClick(); });
    button(world, f.panel, "ShopButton", tr(world, "SHOP"), {1, 3}, Palette::orange, [d] { if (d) d->OnShopClick(); });
    auto no = button(world, f.panel, "NoButton", tr(world, "NO"), {2, 3}, Palette::red, [d] { if (d) d->OnNoClick(); });
    dialog.yestext = Ref<GameObject>(yes.text.gameObject());
    dialog.notext = Ref<GameObject>(no.text.gameObject());
}

void buildOk(World& world, GameObject& root) {
    auto& dialog = root.addComponent<OkDialog>();
    Frame f = frame(world, root, dialog, 380.0f, 16.0f);
    Ref<OkDialog> d = self(dialog);
    button(world, f.panel, "OkButton", tr(world, "OK"), {0, 1}, Palette::green, [d] { if (d) d->OnOkClick(); });
}

// The offer carries a play badge above its text, so it reads as "watch a video". Its
// buttons stand higher than other dialogs' to leave a line under the yes button for the
// reason it takes no clicks.
void buildIncen(World& world, GameObject& root) {
    auto& dialog = root.addComponent<IncenDialog>();
    const float height = 500.0f;
    const float buttonBottom = kButtonBottom + 30.0f;
    Frame f = frame(world, root, dialog, height, 104.0f, buttonBottom);
    float badgeY = height * 0.5f - kHeaderHeight - 56.0f;
    GameObject& badge = element(world, f.panel, "Badge", {0.5f, 0.5f}, {0.0f, badgeY}, {84.0f, 84.0f});
    image(badge, Palette::gold, 42.0f).raycastTarget = false;
    label(world, badge, "Play", "\u25B6", 40.0f, {4.0f, 0.0f}, {84.0f, 84.0f}, Palette::panel, true);
    Ref<IncenDialog> d = self(dialog);
    const Slot yesSlot{0, 2, buttonBottom};
    auto yes = button(world, f.panel, "YesButton", tr(world, "YES"), yesSlot, Palette::green,
                      [d] { if (d) d->OnYesClick(); });
    auto no = button(world, f.panel, "NoButton", tr(world, "NO"), {1, 2, buttonBottom}, Palette::red,
                     [d] { if (d) d->OnNoClick(); });
    // Under the yes button (and its shadow), shown by the dialog when no video is ready; as
    // wide as the panel leaves on the button's outer side, so a longer language stays on
    // one line.
    const float reasonHeight = buttonBottom - 14.0f;
    const float reasonWidth = 2.0f * (kPanelWidth * 0.5f - 20.0f + yesSlot.centre().x);
    ui::Text& reason = label(world, f.panel, IncenDialog::kYesReason, tr(world, "No video ready"), 22.0f,
                             {yesSlot.centre().x, -height * 0.5f + reasonHeight * 0.5f + 2.0f},
                             {reasonWidth, reasonHeight}, Palette::gold, true);
    reason.gameObject().setActive(false);
    dialog.buttonYes = Ref<ui::Button>(yes.button);
    dialog.buttonNo = Ref<ui::Button>(no.button);
    dialog.textYes = Ref<ui::Text>(yes.text);
    dialog.textNo = Ref<ui::Text>(no.text);
}

Ref<Dialog> makeTemplate(World& world, GameObject& controller, const char* resource) {
    GameObject* made = world.instantiate(resource, &controller);
    if (!made) return {};
    std::string name = resource;
    made->setName(name.substr(name.rfind('/') + 1));
    return Ref<Dialog>(made->getComponent<Dialog>());
}

// Templates and their copies start inactive: a copy is set up when it is first shown.
Resources::Builder inactive(void (*build)(World&, GameObject&)) {
    return [build](World& world, GameObject& root) {
        root.setActive(false);
        build(world, root);
    };
}

}  // namespace

void DialogTemplates::registerResources(World& world) {
    world.resources().add(kYesNo, inactive(buildYesNo));
    world.resources().add(kYesNoShop, inactive(buildYesNoShop));
    world.resources().add(kOk, inactive(buildOk));
    world.resources().add(kIncen, inactive(buildIncen));
}

GameObject& buildDialogController(World& world) {
    DialogTemplates::registerResources(world);
    GameObject& object = world.createObject("DialogController");
    auto& controller = object.addComponent<DialogController>();
    auto& click = object.addComponent<AudioSource>();
    if (auto* clips = world.service<ClipLibrary>()) click.clip = clips->find("click");
    // In the order of the kinds' values.
    for (const char* resource : {DialogTemplates::kYesNo, DialogTemplates::kYesNoShop, DialogTemplates::kOk,
                                 DialogTemplates::kIncen})
        controller.baseDialogs.push_back(makeTemplate(world, object, resource));
    return object;
}

}  // namespace hoyo
