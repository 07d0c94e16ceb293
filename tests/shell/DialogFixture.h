/*
 * Gives the dialog tests a small world in which dialogs can be opened, animated and closed frame
 * by frame without the real prefabs. The constructor registers builders for bare templates,
 * creates the controller, fills its template list and subscribes to its events. Tests then set
 * hideSeconds if they want a hiding clip, open dialogs through make(), show() or the controller,
 * advance time with frames() or settle(), and read the outcome from stack(), currentName(),
 * stateOf() and count().
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DialogAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/dialogs/DialogController.h"
#include "shell/dialogs/IncenDialog.h"
#include "shell/dialogs/OkDialog.h"
#include "shell/dialogs/YesNoDialog.h"
#include "shell/dialogs/YesNoShopDialog.h"

namespace hoyo::test {

// At this step the 40 frames of settle() last about 0.67 s, longer than the 0.25 s showing clip
// and a 0.2 s hiding clip together.
constexpr double kDialogFrame = 1.0 / 60.0;

// A headless world with a controller whose templates are bare dialogs: an animator on the
// dialog's own object, the title and message labels, and a hiding clip of `hideSeconds`
// (none at 0), read whenever a copy is made. Events of the controller go to `events`.
class DialogWorld : public ::testing::Test {
protected:
    DialogWorld() : world(WallClock::Mode::Manual) {
        world.setService<Input>(&input);
        registerTemplates();
        GameObject& object = world.createObject("DialogController");
        controller = &object.addComponent<DialogController>();
        // The order matters: the controller's list is indexed by the number of the DialogType, so
        // Incen has to land at index 3. The templates are made as children of the controller's
        // object and so stay with it when a scene load removes other objects.
        for (const char* path : {"Test/YesNo", "Test/YesNoShop", "Test/Ok", "Test/Incen"}) {
            GameObject* made = world.instantiate(path, &object);
            controller->baseDialogs.push_back(Ref<Dialog>(made->getComponent<Dialog>()));
        }
        controller->onDialogsOpened.subscribe(record<>("opened"));
        controller->onDialogsClosed.subscribe(record<>("closed"));
    }

    // Input is cleared after each frame, so a key press counts as new in one frame only and is not
    // seen again by the next.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.frame(kDialogFrame);
            input.clearFrameState();
        }
    }
    // Enough frames for any clip of these tests to have played.
    void settle() { frames(40); }
    // The key is released after its frame, so a later pressBack() is a new press and not a key
    // still held.
    void pressBack() {
        input.pressKey("back");
        frames(1);
        input.releaseKey("back");
    }

    // A new dialog of the kind, named so that stacks read well in failures.
    template <class Kind = Dialog>
    Kind* make(const std::string& name, DialogType type = DialogType::Ok) {
        // Null when the kind has no usable template; the result is also null when the dialog made
        // is not a Kind.
        Dialog* dialog = controller->GetDialog(type);
        if (!dialog) return nullptr;
        dialog->gameObject().setName(name);
        return dynamic_cast<Kind*>(dialog);
    }
    Ref<Dialog> show(const std::string& name, DialogShow option, DialogType type = DialogType::Ok) {
        Dialog* dialog = make(name, type);
        controller->ShowDialog(dialog, option);
        return Ref<Dialog>(dialog);
    }

    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        // A dead entry is kept in the list under a marker, so a stack that failed to drop a
        // destroyed dialog differs from the expected names instead of crashing the test.
        for (const Ref<Dialog>& d : controller->dialogs) names.push_back(d ? d->gameObject().name() : "(destroyed)");
        return names;
    }
    std::string currentName() const { return controller->current ? controller->current->gameObject().name() : "none"; }
    static std::string stateOf(const Ref<Dialog>& dialog) {
        return dialog && dialog->anim ? dialog->anim->currentStateName() : "(none)";
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }

    // Makes a listener of any signature that ignores its arguments and logs a word. The key goes
    // up with each call, so two listeners of this fixture never share the same owner and key.
    template <class... Args>
    Delegate<Args...> record(std::string what) {
        return Delegate<Args...>::keyed(this, nextKey++, [this, what](Args...) { events.push_back(what); });
    }

    // The world goes first, while what its objects may still call into is alive.
    Input input;
    float hideSeconds = 0.0f;
    std::vector<std::string> events;
    std::uintptr_t nextKey = 1;
    // Members are destroyed in reverse order of declaration, so this has to stay below the input,
    // hideSeconds and events.
    World world;
    DialogController* controller = nullptr;

private:
    template <class Kind>
    void bare(World& w, GameObject& root) {
        // Copies start inactive and become visible only when they are shown.
        root.setActive(false);
        auto& dialog = root.addComponent<Kind>();
        // The clip lengths are read here, at build time. Setting hideSeconds to 0.2 therefore
        // changes the dialogs made afterwards, not those already open.
        auto clips = ui::DialogAnimation::standardClips(0.25f, hideSeconds);
        root.addComponent<ui::Animator>(ui::DialogAnimation::controller(clips));
        // Must come from the same set of clips as the animator above, so that the dialog and its
        // animator agree on whether there is a hiding clip.
        dialog.hidingAnimation = clips.hiding;
        dialog.title = Ref<GameObject>(w.createObject("Title", &root));
        dialog.title->template addComponent<ui::Text>();
        dialog.message = Ref<GameObject>(w.createObject("Message", &root));
        dialog.message->template addComponent<ui::Text>();
    }
    void registerTemplates() {
        world.resources().add("Test/YesNo", [this](World& w, GameObject& r) { bare<YesNoDialog>(w, r); });
        world.resources().add("Test/YesNoShop", [this](World& w, GameObject& r) {
            bare<YesNoShopDialog>(w, r);
            // Each of the two fields gets a label object of its own, so a test can tell the yes
            // text from the no text.
            for (auto* field : {&r.getComponent<YesNoShopDialog>()->yestext, &r.getComponent<YesNoShopDialog>()->notext}) {
                *field = Ref<GameObject>(w.createObject("Label", &r));
                (*field)->addComponent<ui::Text>();
            }
        });
        world.resources().add("Test/Ok", [this](World& w, GameObject& r) { bare<OkDialog>(w, r); });
        world.resources().add("Test/Incen", [this](World& w, GameObject& r) {
            bare<IncenDialog>(w, r);
            auto* dialog = r.getComponent<IncenDialog>();
            // The click listeners hold this reference to the copy being built, so each copy's
            // buttons act on that copy and not on the template.
            Ref<IncenDialog> self(dialog);
            GameObject& yes = w.createObject("YesButton", &r);
            // The image gives the dialog a colour to fade when yes is not available; the no button
            // has none because it stays enabled.
            yes.addComponent<ui::Image>();
            dialog->buttonYes = Ref<ui::Button>(yes.addComponent<ui::Button>());
            dialog->buttonYes->onClick.addListener([self] { self->OnYesClick(); });
            dialog->textYes = Ref<ui::Text>(w.createObject("Text", &yes).addComponent<ui::Text>());
            GameObject& no = w.createObject("NoButton", &r);
            dialog->buttonNo = Ref<ui::Button>(no.addComponent<ui::Button>());
            dialog->buttonNo->onClick.addListener([self] { self->OnNoClick(); });
            dialog->textNo = Ref<ui::Text>(w.createObject("Text", &no).addComponent<ui::Text>());
        });
    }
};

}  // namespace hoyo::test
