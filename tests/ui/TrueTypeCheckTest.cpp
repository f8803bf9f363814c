/*
 * Takes a whole font file, damages a copy of it in one way at a time and checks that the font
 * check names the matching reason. The undamaged face has to pass first, or the failures that
 * follow would prove nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/TrueTypeCheck.h"
#include "engine/ui/UiFontAtlas.h"
#include "support/FileContents.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Unsigned bytes matter here: the table count is put together by shifting, which a negative char
// would spoil. The test takes an empty result to mean that the font is not installed.
Bytes ShippedFace() {
    const std::string text =
        FileContents(std::string(engine::UiFontAtlas::DefaultFontDirectory) + "/DejaVuSans.ttf");
    return {text.begin(), text.end()};
}

struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    const char* reason;
};
}  // namespace

TEST(TrueTypeCheck, AWholeFontPassesAndEveryDamageIsNamed) {
    const Bytes face = ShippedFace();
    if (face.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    EXPECT_EQ(engine::CheckTrueTypeFont(face).Error(), "");
    const Damage damages[] = {
        {"emptied", [](Bytes& b) { b.clear(); }, "too short for a font"},
        {"cut after its directory", [](Bytes& b) { b.resize(400); }, "runs past the end of the file"},
        {"cut in the middle", [](Bytes& b) { b.resize(b.size() / 2); }, "runs past the end of the file"},
        {"bytes of another kind of file",
         [](Bytes& b) {
             // Thirteen bytes, one more than the 12-byte font header, so the reason expected is
             // the kind of file and not its length.
             b.assign({'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         "not a TrueType font"},
        {"a directory of more tables than the file holds", [](Bytes& b) { b[4] = 0xff; },
         "its table directory runs past the end of the file"},
        {"one flipped byte in the middle", [](Bytes& b) { b[b.size() / 2] ^= 0x40; }, "fails its checksum"},
        {"one flipped byte in the last word", [](Bytes& b) { b.back() ^= 0x01; }, "fails its checksum"},
        {"a table renamed away",
         [](Bytes& b) {
             // Table records start at byte 12 and take 16 bytes each, tag first; bytes 4 and 5
             // hold their number, high byte first. Three tables would put tags at 12, 28 and 44.
             for (size_t at = 12; at + 4 <= 12 + 16 * size_t(b[4] << 8 | b[5]); at += 16)
                 if (std::string(b.begin() + at, b.begin() + at + 4) == "glyf") b[at] = 'x';
         },
         "it has no 'glyf' table"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each damage works on a fresh copy, so that none adds to the one before.
        Bytes damaged = face;
        damage.apply(damaged);
        const engine::Status checked = engine::CheckTrueTypeFont(damaged);
        EXPECT_NE(checked.Error().find(damage.reason), std::string::npos) << checked.Error();
    }
}
