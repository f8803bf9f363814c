#pragma once

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The fonts the UI draws with, rasterised at the pixel sizes the screen actually shows, so text
// stays crisp at phone resolutions. Sizes are rounded to buckets (whole pixels for small text, 6%
// steps above), and the atlas keeps the most recently used of them. The TrueType faces are read
// once at start, and nothing is baked until the first frame says which sizes it draws. A face that
// is missing or damaged (see CheckTrueTypeFont) never reaches ImGui: the regular one gives way to
// ImGui's own font, the bold one to the regular face, each with one warning line.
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
    // The baked font of this weight nearest to the size. Valid until the next rebuild.
    ImFont* Pick(float pixelSize, bool bold);
    int BakedCount() const { return static_cast<int>(_baked.size()); }

private:
    struct Face {
        float size;
        bool bold;
        long lastUsedFrame;
        ImFont* font = nullptr;
    };

    Face* Find(float size, bool bold);
    void DropLeastRecentlyUsed(size_t keep);
    void Rebuild();
    ImFont* AddFace(float size, bool bold);

    ImFontAtlas& _atlas;
    // Bytes of the TrueType files; the atlas borrows them on every rebuild.
    std::vector<unsigned char> _regular, _bold;
    std::string _fallbackReason;
    std::vector<Face> _baked;
    std::vector<Face> _wanted;
    long _frame = 0;
};

}  // namespace engine
