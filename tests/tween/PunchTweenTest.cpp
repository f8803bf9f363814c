/*
 * Tests the punch animation, a swing out from a start value that dies down and returns to it. The
 * first tests look at the bare curve, PunchTween::Offset, as a function of the time fraction, the
 * vibrations and the elasticity. The later ones run scale and position punches on transforms
 * through the frame loop. They check that a punch ends exactly where it began, also when it is cut
 * short and started again.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/PunchTween.h"
#include "engine/tween/Tweens.h"
#include "tween/TweenWorld.h"

using engine::Ease;
using engine::PunchTween;
using engine::Transform;
namespace Tweens = engine::Tweens;

namespace {
class PunchTweenTest : public TweenWorld {};

// One extreme of the curve: u is the fraction of the duration at which it occurs, offset the
// signed share of the full punch.
struct Swing {
    float u;
    float offset;
};

// The extreme of every half-swing, sampled finely.
std::vector<Swing> SwingPeaks(int vibrations, float elasticity) {
    std::vector<Swing> peaks;
    constexpr int Samples = 20000;
    Swing best{0, 0};
    float sign = 1;
    // Starts at 1 and stops short of Samples, leaving out both ends, where the curve is zero.
    for (int i = 1; i < Samples; ++i) {
        float u = static_cast<float>(i) / Samples;
        float offset = PunchTween::Offset(u, vibrations, elasticity);
        // A change of sign ends a half-swing: its extreme is stored, and this sample opens the
        // next one with the expected sign flipped. The comparison is strict, so a sample of
        // exactly zero ends nothing.
        if (offset * sign < 0) {
            peaks.push_back(best);
            best = {u, offset};
            sign = -sign;
        } else if (std::abs(offset) > std::abs(best.offset)) {
            best = {u, offset};
        }
    }
    // No sign change follows the last half-swing, so it is stored here.
    peaks.push_back(best);
    return peaks;
}
}  // namespace

TEST(PunchCurve, IsZeroAtBothEndsAndBeyond) {
    for (int vibrations : {1, 3, 10})
        for (float elasticity : {0.0f, 0.5f, 1.0f})
            for (float u : {-0.5f, 0.0f, 1.0f, 1.5f})
                EXPECT_EQ(PunchTween::Offset(u, vibrations, elasticity), 0.0f);
}

TEST(PunchCurve, SwingsOutOncePerVibrationAndBackByTheElasticity) {
    struct Case {
        int vibrations;
        float elasticity;
    };
    // Elasticity 0 is left out because the curve then never turns negative, and SwingPeaks would
    // find one peak instead of two per vibration.
    for (Case c : std::vector<Case>{{1, 1.0f}, {3, 1.0f}, {10, 1.0f}, {4, 0.5f}}) {
        std::vector<Swing> peaks = SwingPeaks(c.vibrations, c.elasticity);
        // Each vibration is one swing out and one back, so 3 vibrations give 6 peaks, with even
        // indices out and odd ones back.
        ASSERT_EQ(peaks.size(), static_cast<size_t>(2 * c.vibrations)) << c.vibrations << " vibrations";
        EXPECT_NEAR(peaks[0].offset, 1.0f, 1e-3f) << "the first swing reaches the full punch";
        for (int k = 0; k < c.vibrations; ++k) {
            float out = peaks[2 * k].offset;
            float back = peaks[2 * k + 1].offset;
            EXPECT_GT(out, 0.0f);
            EXPECT_NEAR(back, -c.elasticity * out, 1e-3f) << "back-swing " << k;
            if (k > 0) {
                EXPECT_LT(out, peaks[2 * k - 2].offset) << "swings die down";
            }
        }
    }
}

TEST(PunchCurve, NoElasticityNeverSwingsPastTheStart) {
    for (int i = 0; i <= 1000; ++i) EXPECT_GE(PunchTween::Offset(i / 1000.0f, 5, 0.0f), 0.0f);
}

TEST_F(PunchTweenTest, ScalePunchSwingsOutAndEndsExactlyOnItsStartValue) {
    Transform& label = Make("money label").GetTransform();
    // A start value other than 1 would expose a punch that returns to the default scale instead of
    // its own start.
    label.SetLocalScale(glm::vec3(1.2f));
    Tweens::PunchScale(label, glm::vec3(0.1f), 0.15f, 10, 1.0f);
    float widest = 0, narrowest = 10;
    for (int frame = 0; frame < 8; ++frame) {  // 0.133 s, still within the punch
        RunFrames(1);
        widest = std::max(widest, label.LocalScale().x);
        narrowest = std::min(narrowest, label.LocalScale().x);
    }
    // The full punch would reach 1.3, but frames sample the curve only every sixtieth of a second
    // and can miss the top, so the bounds are loose.
    EXPECT_GT(widest, 1.21f);
    EXPECT_LT(narrowest, 1.19f);
    RunFrames(2);  // 0.167 s
    EXPECT_EQ(label.LocalScale(), glm::vec3(1.2f));
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(PunchTweenTest, PositionPunchMovesOnlyAlongThePunchAndComesBack) {
    Transform& t = Make("a").GetTransform();
    t.SetLocalPosition({1, 2, 3});
    // With linear easing, elapsed time maps straight to the curve: 0.1 s of 0.4 s is u = 0.25,
    // where y is 2 + 0.5.
    Tweens::PunchPosition(t, {0, 0.5f, 0}, 0.4f, 1, 1.0f).SetEase(Ease::Linear);
    RunFrames(1, 0.1f);  // a quarter: the top of the first swing
    EXPECT_NEAR(t.LocalPosition().y, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 3.0f);
    RunFrames(1, 0.2f);  // three quarters: the back-swing as far past the start
    EXPECT_NEAR(t.LocalPosition().y, 1.5f, 1e-4f);
    RunFrames(1, 0.1f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(PunchTweenTest, RepeatedPressesCompletingThePreviousPunchNeverDriftFromRest) {
    Transform& button = Make("button").GetTransform();
    auto press = [&] {
        // Completing the old punch puts the scale back at rest before the new one starts. Without
        // it a new punch would begin from a scale in mid-swing and return there.
        Tweens::KillAll(button, true);
        Tweens::PunchScale(button, glm::vec3(-0.1f), 0.15f, 1, 1.0f).SetEase(Ease::OutQuad);
    };
    press();
    press();  // same frame: the first punch never stepped
    for (int i = 0; i < 5; ++i) {
        // Runs 2 to 6 frames, at most 0.1 s of the 0.15 s punch, so each press interrupts it at a
        // different point.
        RunFrames(2 + i);
        EXPECT_NE(button.LocalScale(), glm::vec3(1)) << "the punch should be under way";
        press();
        // The old punch has been completed and the new one has not stepped yet, so the scale is
        // exactly at rest.
        EXPECT_EQ(button.LocalScale(), glm::vec3(1));
    }
    RunSeconds(0.2f);
    EXPECT_EQ(button.LocalScale(), glm::vec3(1));
}
