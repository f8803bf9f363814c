#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFontAtlas.h"
#include "field/FieldCameraRig.h"
#include "field/ProfitEffect.h"
#include "field/ProfitEffectContainer.h"
#include "guests/ExitGuestsController.h"
#include "support/ShippedSceneWorld.h"

// The fare texts of the shipped scene as a player sees them on a 390x844 phone, every gondola of
// a full wheel paying out on each field: how many of the texts on screen together overlap so much
// that they read as one amount.
namespace {
struct ScreenBox {
    glm::vec2 min, max;  // pixels, top-left origin
    float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
};

float OverlapArea(const ScreenBox& a, const ScreenBox& b) {
    return ScreenBox{glm::max(a.min, b.min), glm::min(a.max, b.max)}.Area();
}

struct PairTally {
    int pairs = 0;  // pairs of texts that were on screen at the same time
    int overlapping = 0;  // of those, pairs that at some moment overlapped by more than a third
    double Share() const { return pairs > 0 ? static_cast<double>(overlapping) / pairs : 0.0; }
};

class ShippedFareTextsTest : public ShippedSceneWorld, public testing::WithParamInterface<uint64_t> {
protected:
    static constexpr glm::ivec2 Phone{390, 844};

    ShippedFareTextsTest() { screen().SetSize(Phone.x, Phone.y); }

    // The shown text's own box, not its label's rectangle: the glyphs' advance by the line height,
    // with the outline around them, at the text's present scale.
    std::optional<ScreenBox> BoxOf(const ProfitEffect& effect) {
        const engine::Text* label = effect.Label();
        if (!label || !effect.Object().IsActiveInHierarchy() || label->Alpha() <= 0.0f) return std::nullopt;
        auto* rect = label->Object().GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = engine::Canvas::Of(label->Object());
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        for (glm::vec3 corner : rect->WorldCorners()) {
            const glm::vec2 point = canvas->WorldToScreenPoint(corner)->position;
            lo = glm::min(lo, point);
            hi = glm::max(hi, point);
        }
        const glm::vec2 size = rect->Rect().size;
        if (size.x <= 0.0f || hi.x <= lo.x) return std::nullopt;
        const float pixelsPerUnit = (hi.x - lo.x) / size.x;  // the canvas scale times the pop
        const glm::vec2 shown = glm::vec2(TextWidth(*label) + 2.0f * label->OutlineWidth(),
                                          label->FontSize() + 2.0f * label->OutlineWidth()) *
                                pixelsPerUnit;
        const glm::vec2 centre = 0.5f * (lo + hi);  // the shipped label is centred in its rectangle
        const ScreenBox box{centre - 0.5f * shown, centre + 0.5f * shown};
        const bool onScreen = box.max.x > 0 && box.max.y > 0 && box.min.x < Phone.x && box.min.y < Phone.y;
        return onScreen ? std::optional(box) : std::nullopt;
    }

    float TextWidth(const engine::Text& label) {
        fonts.Want(label.FontSize(), label.Bold());
        fonts.RebuildIfWanted();
        return fonts.Pick(label.FontSize(), label.Bold())
            ->CalcTextSizeA(label.FontSize(), FLT_MAX, 0.0f, label.GetText().c_str())
            .x;
    }

    // Plays `seconds`, tapping once a second for the first `tappedSeconds`, and tallies every pair
    // of texts on screen at once.
    PairTally Watch(float seconds, float tappedSeconds) {
        std::map<std::pair<const void*, const void*>, bool> pairs;  // by life token: addresses are reused
        std::map<const void*, std::shared_ptr<void>> alive;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (frame % 60 == 0 && frame < tappedSeconds * 60.0f) game->Boost();
            RunFrames(1);
            std::vector<std::pair<const void*, ScreenBox>> shown;
            for (ProfitEffect* text :
                 ProfitEffectContainer::I(*scene)->Object().GetComponentsInChildren<ProfitEffect>()) {
                if (std::optional<ScreenBox> box = BoxOf(*text)) {
                    std::shared_ptr<void> token = text->Object().LifeToken().lock();
                    alive[token.get()] = token;
                    shown.emplace_back(token.get(), *box);
                }
            }
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const ScreenBox& a = shown[i].second;
                    const ScreenBox& b = shown[j].second;
                    const float smaller = std::min(a.Area(), b.Area());
                    bool& overlapped = pairs[std::minmax(shown[i].first, shown[j].first)];
                    overlapped = overlapped || (smaller > 0.0f && OverlapArea(a, b) > smaller / 3.0f);
                }
        }
        PairTally tally;
        for (const auto& [pair, overlapped] : pairs) {
            ++tally.pairs;
            tally.overlapping += overlapped;
        }
        return tally;
    }

    ImFontAtlas atlas;
    engine::UiFontAtlas fonts{atlas};
};
}  // namespace

// Each field's wheel full, played with a tap a second and then without: at most one pair in twenty of the
// texts on screen together overlaps by more than a third. The first wheel's four gondolas pay a few texts
// at a time, so it plays longer for a steady count.
TEST_P(ShippedFareTextsTest, FewPairsOfFareTextsOnScreenTogetherOverlapByMoreThanAThirdOnEveryField) {
    if (!fonts.HasTrueTypeFaces()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    random().Seed(GetParam());
    StartShippedGame();
    for (int field = 0; field < 3; ++field) {
        FillField(field);
        RunSeconds(game->IncomeWindowSeconds() + 2.0f);  // every gondola round once, the camera settled
        const float seconds = field == 0 ? 120.0f : 40.0f;
        const PairTally tally = Watch(seconds, seconds / 2.0f);
        std::printf("seed %d field %d: %d of %d pairs overlap by more than a third (%.1f%%)\n",
                    static_cast<int>(GetParam()), field + 1, tally.overlapping, tally.pairs, 100.0 * tally.Share());
        EXPECT_GT(tally.pairs, 20) << "field " << field + 1 << ": texts showed together";
        EXPECT_LE(tally.Share(), 0.05) << "field " << field + 1;
    }
}

// A gondola that took the riders of two merged ones lets twelve off at once; five such arrivals.
TEST_F(ShippedFareTextsTest, TheTwelveRidersOfAMergedGondolaRarelyCoverEachOthersFares) {
    if (!fonts.HasTrueTypeFaces()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    random().Seed(1);
    StartShippedGame();
    PairTally all;
    for (int arrival = 0; arrival < 5; ++arrival) {
        scene->FindObjectOfType<ExitGuestsController>()->ExitGondola(12);
        const PairTally tally = Watch(8.0f, 0.0f);
        EXPECT_GT(tally.pairs, 10) << "the texts showed together";
        all.pairs += tally.pairs;
        all.overlapping += tally.overlapping;
    }
    EXPECT_LE(all.Share(), 0.05) << all.overlapping << " of " << all.pairs;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedFareTextsTest, testing::Values(1u, 2u, 3u, 4u, 5u));
