/*
 * Builds the whole WAV file in memory: a 44-byte header, then each sample as a signed 16-bit
 * number, all written lowest byte first by one helper.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

std::string EncodeWav(const AudioClip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size leaves out the first 8 bytes, the tag and itself: 44 - 8 = 36.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<uint32_t>(clip.sampleRate), 4);
    Put(out, static_cast<uint32_t>(clip.sampleRate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float sample : clip.samples) {
        // Clamping first keeps the result within int16_t: 2.0 becomes 32767 and -1.0 becomes
        // -32767.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<uint16_t>(value), 2);
    }
    return out;
}

}  // namespace engine
