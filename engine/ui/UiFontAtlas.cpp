#include "engine/ui/UiFontAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/ui/TrueTypeCheck.h"

namespace engine {
namespace {
constexpr float MinBakeSize = 8.0f;
constexpr float MaxBakeSize = 160.0f;  // larger text is drawn scaled up from this
constexpr float WholePixelLimit = 24.0f;
constexpr float BucketStep = 1.06f;
constexpr float FirstBakeSize = 32.0f;

// The bytes of a whole, undamaged face, or why there are none.
Result<std::vector<unsigned char>> ReadFace(const std::string& path) {
    const Result<std::string> bytes = ReadRegularFile(path);
    if (!bytes) return bytes.ToStatus();
    std::vector<unsigned char> face(bytes->begin(), bytes->end());
    if (const Status font = CheckTrueTypeFont(face); !font)
        return Status::Fail(path + ": not a usable font (" + font.Error() + ")");
    return face;
}
}  // namespace

UiFontAtlas::UiFontAtlas(ImFontAtlas& atlas, const std::string& fontDirectory) : _atlas(atlas) {
    // The texture is as tall as its glyphs need, not the next power of two: up to half of it would be
    // empty rows kept in memory three times over (ImGui's two copies and the GL texture).
    _atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    Result<std::vector<unsigned char>> regular = ReadFace(fontDirectory + "/DejaVuSans.ttf");
    if (!regular) {
        _fallbackReason = regular.Error() + "; the text is drawn in ImGui's own pixel font";
        Log::Warning(_fallbackReason);
        return;
    }
    _regular = std::move(*regular);
    Result<std::vector<unsigned char>> bold = ReadFace(fontDirectory + "/DejaVuSans-Bold.ttf");
    if (bold) {
        _bold = std::move(*bold);
    } else {
        _fallbackReason = bold.Error() + "; bold text is drawn in the regular face";
        Log::Warning(_fallbackReason);
        _bold = _regular;
    }
}

float UiFontAtlas::BakeBucket(float pixelSize) {
    float size = std::clamp(pixelSize, MinBakeSize, MaxBakeSize);
    if (size <= WholePixelLimit) return std::round(size);
    float steps = std::round(std::log(size / WholePixelLimit) / std::log(BucketStep));
    return std::min(std::round(WholePixelLimit * std::pow(BucketStep, steps)), MaxBakeSize);
}

UiFontAtlas::Face* UiFontAtlas::Find(float size, bool bold) {
    for (Face& face : _baked)
        if (face.size == size && face.bold == bold) return &face;
    return nullptr;
}

void UiFontAtlas::Want(float pixelSize, bool bold) {
    float size = BakeBucket(pixelSize);
    if (Face* face = Find(size, bold)) {
        face->lastUsedFrame = _frame;
        return;
    }
    for (const Face& face : _wanted)
        if (face.size == size && face.bold == bold) return;
    _wanted.push_back({size, bold, _frame});
}

bool UiFontAtlas::RebuildIfWanted() {
    ++_frame;
    // Nothing is baked before the first frame says what it shows; a first frame without text still
    // gets fonts, since ImGui draws nothing without a built atlas.
    if (_baked.empty() && _wanted.empty())
        _wanted = {{FirstBakeSize, false, _frame}, {FirstBakeSize, true, _frame}};
    if (_wanted.empty()) return false;
    size_t keep = _wanted.size() >= MaxBakedFonts ? 0 : MaxBakedFonts - _wanted.size();
    DropLeastRecentlyUsed(keep);
    // A frame that wants more sizes than fit still gets them all; the next one trims again.
    _baked.insert(_baked.end(), _wanted.begin(), _wanted.end());
    _wanted.clear();
    Rebuild();
    return true;
}

void UiFontAtlas::DropLeastRecentlyUsed(size_t keep) {
    if (_baked.size() <= keep) return;
    std::sort(_baked.begin(), _baked.end(),
              [](const Face& a, const Face& b) { return a.lastUsedFrame > b.lastUsedFrame; });
    _baked.resize(keep);
}

void UiFontAtlas::Rebuild() {
    _atlas.Clear();
    for (Face& face : _baked) face.font = AddFace(face.size, face.bold);
    _atlas.Build();
    // ImGui keeps a copy of the TrueType file per face (about 0.7 MB each) that only a build reads;
    // the next rebuild adds the faces again from our own bytes.
    _atlas.ClearInputData();
}

ImFont* UiFontAtlas::AddFace(float size, bool bold) {
    ImFontConfig config;
    config.SizePixels = size;
    config.OversampleH = 2;
    config.OversampleV = 1;
    if (!HasTrueTypeFaces()) return _atlas.AddFontDefault(&config);
    std::vector<unsigned char>& bytes = bold ? _bold : _regular;
    // The atlas only borrows the bytes; they stay ours across rebuilds.
    config.FontDataOwnedByAtlas = false;
    return _atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), size, &config,
                                       _atlas.GetGlyphRangesDefault());
}

ImFont* UiFontAtlas::Pick(float pixelSize, bool bold) {
    float size = BakeBucket(pixelSize);
    Face* best = nullptr;
    float bestDistance = INFINITY;
    for (Face& face : _baked) {
        // Distance as a ratio: 20 px drawn from 22 px is as good as 100 px from 110 px.
        float distance = std::abs(std::log(face.size / size)) + (face.bold == bold ? 0.0f : 10.0f);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &face;
        }
    }
    if (!best) return nullptr;
    best->lastUsedFrame = _frame;
    return best->font;
}

}  // namespace engine
