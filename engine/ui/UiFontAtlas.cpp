#include "engine/ui/UiFontAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/ui/GlyphOutline.h"
#include "engine/ui/TrueTypeCheck.h"

namespace engine {
namespace {
constexpr float MinBakeSize = 8.0f;
constexpr float MaxBakeSize = 160.0f;  // larger text is drawn scaled up from this
constexpr float WholePixelLimit = 24.0f;
constexpr float BucketStep = 1.06f;
constexpr float FirstBakeSize = 32.0f;
// Texels per pixel across and down: glyphs are rasterised twice as finely across.
constexpr int OversampleH = 2;
constexpr int OversampleV = 1;
// Outlined text is printed with the visible ASCII characters; the outlines' own face holds only the
// space, the rest of its glyphs are the spread copies.
constexpr ImWchar SpaceOnly[] = {0x20, 0x20, 0};
static_assert(std::is_same_v<ImWchar, unsigned short>, "glyph ranges cross the header as unsigned short");

// Half-pixel steps: a tween growing a label keeps one outline face.
float OutlineBucket(float width) {
    return std::max(0.5f, std::round(width * 2.0f) * 0.5f);
}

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

UiFontAtlas::Face* UiFontAtlas::Find(float size, bool bold, float outline) {
    for (Face& face : _baked)
        if (face.size == size && face.bold == bold && face.outline == outline) return &face;
    return nullptr;
}

void UiFontAtlas::Add(const Face& wanted) {
    if (Face* face = Find(wanted.size, wanted.bold, wanted.outline)) {
        face->lastUsedFrame = _frame;
        return;
    }
    for (const Face& face : _wanted)
        if (face.size == wanted.size && face.bold == wanted.bold && face.outline == wanted.outline) return;
    _wanted.push_back(wanted);
}

void UiFontAtlas::Want(float pixelSize, bool bold) {
    Add({BakeBucket(pixelSize), bold, _frame});
}

void UiFontAtlas::WantOutline(float pixelSize, bool bold, float outline) {
    if (!HasTrueTypeFaces()) return;
    const float size = BakeBucket(pixelSize);
    Want(pixelSize, bold);
    Add({size, bold, _frame, nullptr, OutlineBucket(outline * size / pixelSize)});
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
    KeepPlainFacesOfOutlines();
    Rebuild();
    return true;
}

// Outlines are spread from their plain face's glyphs, so that face is baked beside them.
void UiFontAtlas::KeepPlainFacesOfOutlines() {
    for (size_t i = 0; i < _baked.size(); ++i) {
        const Face outlined = _baked[i];
        if (outlined.outline > 0.0f && !Find(outlined.size, outlined.bold))
            _baked.push_back({outlined.size, outlined.bold, outlined.lastUsedFrame});
    }
}

void UiFontAtlas::DropLeastRecentlyUsed(size_t keep) {
    if (_baked.size() <= keep) return;
    std::sort(_baked.begin(), _baked.end(),
              [](const Face& a, const Face& b) { return a.lastUsedFrame > b.lastUsedFrame; });
    _baked.resize(keep);
}

void UiFontAtlas::Rebuild() {
    MeasureGlyphsOfOutlines();
    _atlas.Clear();
    for (Face& face : _baked) face.font = face.outline > 0.0f ? nullptr : AddFace(face.size, face.bold);
    for (Face& face : _baked)
        if (face.outline > 0.0f) face.font = AddOutlineFace(face);
    _atlas.Build();
    for (const Face& face : _baked)
        if (face.outline > 0.0f) SpreadOutlines(face);
    // ImGui keeps a copy of the TrueType file per face (about 0.7 MB each) that only a build reads;
    // the next rebuild adds the faces again from our own bytes.
    _atlas.ClearInputData();
}

// An outline face reserves a box per glyph before the build that places them, so the glyphs' own
// boxes must be known first: a build of just the plain faces measures them, once per face.
void UiFontAtlas::MeasureGlyphsOfOutlines() {
    std::map<FaceKey, std::vector<GlyphBox>> kept;
    std::vector<std::pair<FaceKey, ImFont*>> unmeasured;
    _atlas.Clear();
    for (const Face& face : _baked) {
        const FaceKey key{face.size, face.bold};
        if (face.outline <= 0.0f || kept.count(key)) continue;
        if (auto known = _glyphBoxes.find(key); known != _glyphBoxes.end())
            kept.emplace(key, std::move(known->second));
        else if (std::none_of(unmeasured.begin(), unmeasured.end(),
                              [&](const auto& u) { return u.first == key; }))
            unmeasured.emplace_back(key, AddFace(face.size, face.bold));
    }
    if (!unmeasured.empty()) _atlas.Build();
    for (const auto& [key, font] : unmeasured) {
        std::vector<GlyphBox>& boxes = kept[key];
        for (const ImFontGlyph& g : font->Glyphs)
            if (g.Visible && g.Codepoint > 0x20 && g.Codepoint < 0x7F)
                boxes.push_back(
                    {g.Codepoint, g.X0, g.Y0, g.X1, g.Y1, g.AdvanceX,
                     static_cast<int>(std::lround((g.U1 - g.U0) * static_cast<float>(_atlas.TexWidth))),
                     static_cast<int>(std::lround((g.V1 - g.V0) * static_cast<float>(_atlas.TexHeight)))});
    }
    _glyphBoxes = std::move(kept);
}

ImFont* UiFontAtlas::AddOutlineFace(const Face& face) {
    ImFont* font = AddFace(face.size, face.bold, SpaceOnly);
    const glm::ivec2 margin =
        GlyphOutline::Margin(GlyphOutline::Offsets(face.outline, {OversampleH, OversampleV}));
    for (const GlyphBox& box : _glyphBoxes[{face.size, face.bold}]) {
        const ImVec2 corner(box.x0 - static_cast<float>(margin.x) / OversampleH,
                            box.y0 - static_cast<float>(margin.y) / OversampleV);
        _atlas.AddCustomRectFontGlyph(font, static_cast<ImWchar>(box.codepoint), box.width + 2 * margin.x,
                                      box.height + 2 * margin.y, box.advance, corner);
    }
    return font;
}

// Fills the outline face's boxes from its plain face's glyphs, and gives its glyphs the size on screen
// of their texels (ImGui takes a custom box's texels for pixels).
void UiFontAtlas::SpreadOutlines(const Face& face) {
    const ImFont* plain = Find(face.size, face.bold)->font;
    const std::vector<glm::ivec2> offsets = GlyphOutline::Offsets(face.outline, {OversampleH, OversampleV});
    const glm::ivec2 margin = GlyphOutline::Margin(offsets);
    const glm::vec2 texture(static_cast<float>(_atlas.TexWidth), static_cast<float>(_atlas.TexHeight));
    for (const ImFontAtlasCustomRect& box : _atlas.CustomRects) {
        const ImFontGlyph* glyph =
            box.Font == face.font ? plain->FindGlyphNoFallback(static_cast<ImWchar>(box.GlyphID)) : nullptr;
        if (!glyph) continue;
        const glm::ivec2 source(static_cast<int>(std::lround(glyph->U0 * texture.x)),
                                static_cast<int>(std::lround(glyph->V0 * texture.y)));
        unsigned char* pixels = _atlas.TexPixelsAlpha8;
        GlyphOutline::Spread(pixels + source.y * _atlas.TexWidth + source.x, _atlas.TexWidth,
                             glm::ivec2(box.Width, box.Height) - 2 * margin, offsets,
                             pixels + box.Y * _atlas.TexWidth + box.X, _atlas.TexWidth);
    }
    for (ImFontGlyph& glyph : face.font->Glyphs) {
        glyph.X1 = glyph.X0 + (glyph.U1 - glyph.U0) * texture.x / OversampleH;
        glyph.Y1 = glyph.Y0 + (glyph.V1 - glyph.V0) * texture.y / OversampleV;
    }
}

ImFont* UiFontAtlas::AddFace(float size, bool bold, const ImWchar* glyphRanges) {
    ImFontConfig config;
    config.SizePixels = size;
    config.OversampleH = OversampleH;
    config.OversampleV = OversampleV;
    if (!HasTrueTypeFaces()) return _atlas.AddFontDefault(&config);
    std::vector<unsigned char>& bytes = bold ? _bold : _regular;
    // The atlas only borrows the bytes; they stay ours across rebuilds.
    config.FontDataOwnedByAtlas = false;
    return _atlas.AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), size, &config,
                                       glyphRanges ? glyphRanges : _atlas.GetGlyphRangesDefault());
}

ImFont* UiFontAtlas::Pick(float pixelSize, bool bold) {
    float size = BakeBucket(pixelSize);
    Face* best = nullptr;
    float bestDistance = INFINITY;
    for (Face& face : _baked) {
        if (face.outline > 0.0f) continue;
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

ImFont* UiFontAtlas::PickOutline(float pixelSize, bool bold, float outline) {
    const float size = BakeBucket(pixelSize);
    Face* face = Find(size, bold, OutlineBucket(outline * size / pixelSize));
    if (!face || !face->font) return nullptr;
    face->lastUsedFrame = _frame;
    return face->font;
}

}  // namespace engine
