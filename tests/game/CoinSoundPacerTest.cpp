/*
 * Feeds the coin sound pacer fares at chosen times and checks which of them get a coin, and with
 * what pitch and gain. Times are plain numbers passed to NextCoin, so no clock or scene is
 * involved. The pacer remembers earlier coins from call to call, so each test builds its own and
 * passes times in rising order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/CoinSoundPacer.h"

namespace {
// Inverse of pitch = 2^(semitones / 12): a ratio of 2 gives 12.
float Semitones(float pitch) {
    return 12.0f * std::log2(pitch);
}

CoinSoundPacer::Settings Exact() {
    CoinSoundPacer::Settings settings;
    settings.minInterval = 0.1f;
    settings.runGap = 0.5f;
    settings.stepSemitones = 2.0f;
    settings.maxSteps = 3;
    // No random part, so the pitches of a run can be worked out by hand.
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
    // Fares at 0, 0.1 and so on up to 0.9 s sound; the three between each pair are dropped, not
    // saved for later.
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
        std::optional<CoinSoundPacer::Coin> coin = pacer.NextCoin(time, random);
        ASSERT_TRUE(coin) << time;
        EXPECT_NEAR(Semitones(coin->pitch), semitones, 1e-4f) << time;
        EXPECT_EQ(coin->gain, 1.0f) << "no crowd set: every coin at full gain";
    }
}

TEST(CoinSoundPacer, JitterStaysWithinItsBoundAndFollowsTheSeed) {
    CoinSoundPacer::Settings settings = Exact();
    settings.jitterSemitones = 0.5f;
    auto run = [&] {
        // A fresh generator and pacer per call, so the two runs share nothing but the seed and the
        // settings.
        engine::Random random;
        random.Seed(7);
        CoinSoundPacer pacer(settings);
        std::vector<float> pitches;
        for (int i = 0; i < 50; ++i)
            pitches.push_back(pacer.NextCoin(i * 1.0, random)->pitch);  // each its own run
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
    // The allowed range is 1 semitone wide; a jitter stuck at one value would pass the two bounds
    // above.
    EXPECT_GT(high - low, 0.5f);  // it does vary
}

TEST(CoinSoundPacer, CoinsThatCrowdTogetherShareTheLoudnessOfOne) {
    engine::Random random;
    CoinSoundPacer::Settings settings = Exact();
    settings.crowdSeconds = 0.35f;
    CoinSoundPacer pacer(settings);
    // Coins 0.1 s apart: the fourth finds three within 0.35 s before it; after a pause it is alone again.
    const std::pair<double, int> coins[] = {{0.0, 1}, {0.1, 2}, {0.2, 3}, {0.3, 4},
                                            {0.4, 4}, {0.5, 4}, {2.0, 1}};
    double energy = 0.0;
    for (const auto& [time, crowd] : coins) {
        std::optional<CoinSoundPacer::Coin> coin = pacer.NextCoin(time, random);
        ASSERT_TRUE(coin) << time;
        EXPECT_NEAR(coin->gain, 1.0f / std::sqrt(static_cast<float>(crowd)), 1e-6f) << time;
        if (time >= 0.3 && time < 1.0) energy += coin->gain * coin->gain;
    }
    // The coins at 0.3, 0.4 and 0.5 s have gain 1/sqrt(4) = 0.5 each, an energy of 0.25 apiece.
    EXPECT_NEAR(energy, 0.75, 1e-6) << "a steady stream's coins add up to one coin per crowd window";
}
