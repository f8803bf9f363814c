#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The fonts the UI draws with, rasterised at the pixel sizes the screen actually shows, so text
// stays crisp at phone resolutions. Sizes are rounded to buckets (whole pixels for small text, 6%
// steps above), and the atlas keeps the most recently used of them. The TrueType faces are read
// once at start, and nothing is baked until the first frame says which sizes it draws. A face that
// is missing or damaged (see CheckTrueTypeFont) never reaches ImGui: the regular one gives way to
// ImGui's own font, the bold one to the regular face, each with one warning line. Outlined text gets
// a face of its outlines too (GlyphOutline), drawn once under the glyphs; without TrueType faces
// there is none, and PickOutline finds none.
class UiFontAtlas {
public:
    // Where the build put the DejaVu faces: Debian's fonts on the desktop, the packaged copy on the web.
    static constexpr const char* DefaultFontDirectory = FERRIS_FONT_DIR;
    static constexpr int MaxBakedFonts = 16;

    // The atlas belongs to the caller and must outlive this.
    explicit UiFontAtlas(ImFontAtlas& atlas, const std::string& fontDirectory = DefaultFontDirectory);

    static float BakeBucket(float pixelSize);
    bool HasTrueTypeFaces() const { return !_regular.empty(); }
    // Why a face stands in for another, as the warning said; empty when both faces loaded.
    const std::string& FallbackReason() const { return _fallbackReason; }

    // Notes a size the coming frame will draw at.
    void Want(float pixelSize, bool bold);
    // Rebuilds the atlas when a wanted size is not baked yet. True when it did: the font texture
    // must be uploaded again before drawing. Also counts frames for the least-recently-used rule.
    bool RebuildIfWanted();
    // The outlines of the glyphs of a size, `outline` pixels wide at that size.
    void WantOutline(float pixelSize, bool bold, float outline);
    // The baked font of this weight nearest to the size. Valid until the next rebuild.
    ImFont* Pick(float pixelSize, bool bold);
    // The outlines baked for exactly this size, weight and width (rounded as Want rounds them), with
    // the advances of Pick's font of that size; null when none are.
    ImFont* PickOutline(float pixelSize, bool bold, float outline);
    int BakedCount() const { return static_cast<int>(_baked.size()); }

private:
    struct Face {
        float size;
        bool bold;
        long lastUsedFrame;
        ImFont* font = nullptr;
        float outline = 0.0f;  // pixels at `size`; 0: the glyphs themselves
    };
    // Where a glyph of a plain face lies, in its font's units and in atlas texels.
    struct GlyphBox {
        unsigned int codepoint;
        float x0, y0, x1, y1, advance;
        int width, height;  // texels
    };
    using FaceKey = std::pair<float, bool>;

    Face* Find(float size, bool bold, float outline = 0.0f);
    void Add(const Face& face);
    void DropLeastRecentlyUsed(size_t keep);
    void KeepPlainFacesOfOutlines();
    void Rebuild();
    void MeasureGlyphsOfOutlines();
    // `glyphRanges` as ImGui takes them (ImWchar); the default set when null.
    ImFont* AddFace(float size, bool bold, const unsigned short* glyphRanges = nullptr);
    ImFont* AddOutlineFace(const Face& face);
    void SpreadOutlines(const Face& face);

    // Glyph boxes of the plain faces whose outlines are wanted, measured by a build of their own.
    std::map<FaceKey, std::vector<GlyphBox>> _glyphBoxes;

    ImFontAtlas& _atlas;
    // Bytes of the TrueType files; the atlas borrows them on every rebuild.
    std::vector<unsigned char> _regular, _bold;
    std::string _fallbackReason;
    std::vector<Face> _baked;
    std::vector<Face> _wanted;
    long _frame = 0;
};

}  // namespace engine
