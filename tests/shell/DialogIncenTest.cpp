/*
 * Checks the dialog that offers a video: whether its yes button takes clicks, what its labels say,
 * and that it can be left when no video is ready. SetUpWorld() must run before the dialog is
 * shown, because the dialog takes the device's language and the number of loaded videos from the
 * world at that point. The parameterized test varies both, while the derived fixture opens the
 * offer with zero videos and then tries a late video, the no button and the back key.
 */
#include <memory>
#include <optional>

#include <gmock/gmock.h>

#include "DialogFixture.h"
#include "ads/ControladorIncentivado.h"
#include "platform/device/DeviceBridge.h"
#include "platform/ui/Image.h"

namespace hoyo::test {
namespace {

struct OfferCase {
    const char* name;
    // None and 0 are different situations, a world without the tracker object and a tracker with
    // nothing loaded, but both must leave yes disabled.
    std::optional<int> readyVideos;  // none: no tracker at all
    const char* locale;
    bool yesTakesClicks;
    const char* yesLabel;
};

class IncenOffer : public DialogWorld, public ::testing::WithParamInterface<OfferCase> {
protected:
    void SetUpWorld(const OfferCase& c) {
        bridge = std::make_unique<DeviceBridge>(DeviceBridge::Settings{{}, c.locale, ""},
                                                [](const std::string&) { return std::optional<std::string>(); });
        world.setService<DeviceBridge>(bridge.get());
        if (c.readyVideos) {
            tracker = &world.createObject("ControladorIncentivado").addComponent<ControladorIncentivado>();
            tracker->incentivados_cargados = *c.readyVideos;
            frames(1);
        }
    }
    IncenDialog& offer() { return dynamic_cast<IncenDialog&>(*controller->current); }

    std::unique_ptr<DeviceBridge> bridge;
    ControladorIncentivado* tracker = nullptr;
    int yes = 0, no = 0;
};

TEST_P(IncenOffer, EnablesYesOnlyWithAReadyVideoAndLabelsItInTheDevicesLanguage) {
    const OfferCase& c = GetParam();
    SetUpWorld(c);
    controller->ShowIncenDialog("T", "M", [&] { ++yes; }, [&] { ++no; }, DialogShow::REPLACE_CURRENT);
    frames(1);
    IncenDialog& dialog = offer();
    EXPECT_EQ(dialog.buttonYes->interactable, c.yesTakesClicks);
    // click() reports whether the button accepted the press, so this checks the behaviour behind
    // the flag and not just the flag.
    EXPECT_EQ(dialog.buttonYes->click(), c.yesTakesClicks);
    if (!c.yesTakesClicks) {
        // Unavailable is drawn as white at half opacity.
        EXPECT_EQ(dialog.buttonYes->getComponent<ui::Image>()->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    }
    EXPECT_TRUE(dialog.buttonNo->interactable);
    // "es_ES" gives "SI", while "fr_FR" falls back to the English "YES". The other label is "NO"
    // in both languages.
    EXPECT_EQ(dialog.textYes->text, c.yesLabel);
    EXPECT_EQ(dialog.textNo->text, "NO");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, IncenOffer,
                         ::testing::Values(OfferCase{"NoTracker", std::nullopt, "en_US", false, "YES"},
                                           OfferCase{"NoVideo", 0, "en_US", false, "YES"},
                                           OfferCase{"ReadyVideo", 1, "en_US", true, "YES"},
                                           OfferCase{"SpanishDevice", 2, "es_ES", true, "SI"},
                                           OfferCase{"FrenchDevice", 0, "fr_FR", false, "YES"}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

// Supplies its own case in SetUp() and never calls GetParam(), which is why its tests can be plain
// TEST_F although the base is parameterized.
class IncenOfferWithoutVideo : public IncenOffer {
protected:
    void SetUp() override {
        SetUpWorld({"", 0, "en_US", false, ""});
        controller->ShowIncenDialog("T", "M", [&] { ++yes; }, [&] { ++no; }, DialogShow::REPLACE_CURRENT);
        dialog = Ref<Dialog>(controller->current);
        settle();
    }
    Ref<Dialog> dialog;
};

TEST_F(IncenOfferWithoutVideo, AVideoThatBecomesReadyLaterDoesNotEnableYes) {
    // The count goes from 0 to 1 with the offer already open. Even after 40 frames yes stays
    // disabled, since availability is decided when the dialog is shown.
    tracker->incentivados_cargados = 1;
    settle();
    EXPECT_FALSE(offer().buttonYes->interactable);
}

TEST_F(IncenOfferWithoutVideo, NoStillCloses) {
    EXPECT_TRUE(offer().buttonNo->click());
    settle();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(dialog);
}

TEST_F(IncenOfferWithoutVideo, BackStillCloses) {
    pressBack();
    settle();
    // Back closes the dialog without counting as an answer, so the no callback must not have run.
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(dialog);
}

}  // namespace
}  // namespace hoyo::test
