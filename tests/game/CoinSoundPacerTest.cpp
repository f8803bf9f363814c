/*
 * Checks when the pacer lets a fare sound a coin and at which pitch, with times made up by the
 * test instead of a running game. NextCoin gives a pitch, or nothing if the last coin is too
 * recent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/CoinSoundPacer.h"

namespace {
// Twelve semitones double the pitch: a ratio of 1 gives 0 and a ratio of 2 gives 12.
float Semitones(float pitch) {
    return 12.0f * std::log2(pitch);
}

// No jitter, so pitches can be foretold: three steps of 2 semitones top out at 6.
CoinSoundPacer::Settings Exact() {
    CoinSoundPacer::Settings settings;
    settings.minInterval = 0.1f;
    settings.runGap = 0.5f;
    settings.stepSemitones = 2.0f;
    settings.maxSteps = 3;
    settings.jitterSemitones = 0.0f;
    return settings;
}
}  // namespace

TEST(CoinSoundPacer, ABurstOfFaresGivesOneCoinPerInterval) {
    engine::Random random;
    CoinSoundPacer pacer(Exact());
    int coins = 0;
    // Forty riders paying within one second, one every 25 ms.
    for (int i = 0; i < 40; ++i) coins += pacer.NextCoin(i * 0.025, random).has_value();
    // Four gaps of 25 ms fill the 0.1 s interval, so one fare in four sounds: 40 / 4 = 10.
    EXPECT_EQ(coins, 10);
}

TEST(CoinSoundPacer, CoinsOfARunRiseAndStartLowAgainAfterTheTopOrAPause) {
    engine::Random random;
    CoinSoundPacer pacer(Exact());
    const std::pair<double, float> fares[] = {
        {0.0, 0}, {0.1, 2}, {0.2, 4}, {0.3, 6},  // up to maxSteps
        {0.4, 0},  // over the top: low again
        {0.5, 2}, {1.2, 0},  // a pause longer than runGap ends the run
    };
    for (const auto& [time, semitones] : fares) {
        std::optional<float> pitch = pacer.NextCoin(time, random);
        ASSERT_TRUE(pitch) << time;
        EXPECT_NEAR(Semitones(*pitch), semitones, 1e-4f) << time;
    }
}

TEST(CoinSoundPacer, JitterStaysWithinItsBoundAndFollowsTheSeed) {
    CoinSoundPacer::Settings settings = Exact();
    settings.jitterSemitones = 0.5f;
    auto run = [&] {
        // A fresh generator and pacer for each run, so equal results can come only from the seed.
        engine::Random random;
        random.Seed(7);
        CoinSoundPacer pacer(settings);
        std::vector<float> pitches;
        for (int i = 0; i < 50; ++i) pitches.push_back(*pacer.NextCoin(i * 1.0, random));  // each its own run
        return pitches;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
    float low = 1e9f, high = -1e9f;
    for (float pitch : first) {
        low = std::min(low, Semitones(pitch));
        high = std::max(high, Semitones(pitch));
    }
    EXPECT_GE(low, -0.5f - 1e-4f);
    EXPECT_LE(high, 0.5f + 1e-4f);
    EXPECT_GT(high - low, 0.5f);  // it does vary
}
