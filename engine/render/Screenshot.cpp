/*
 * Copies the finished frame out of GL into an Image and writes an Image to disk as a PNG.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>

#include "engine/render/GlApi.h"
#include "engine/render/PngEncoder.h"

namespace engine {

Image Screenshot::Capture(glm::ivec2 size) {
    Image image;
    image.width = std::max(size.x, 0);
    image.height = std::max(size.y, 0);
    // Widened before multiplying so the byte count is not computed in int. A width of 3 gives 12
    // bytes a row.
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    image.pixels.resize(rowBytes * image.height);
    glFinish();
    // Rows must arrive without padding to match rowBytes; an alignment of 8 would stretch a
    // 12-byte row to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Turned top-down in place: a second frame-sized buffer would only raise the peak memory.
    for (int row = 0; row < image.height / 2; ++row) {
        // With 5 rows, 0 swaps with 4 and 1 with 3, while the middle row stays put.
        auto top = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        auto bottom = image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - row) * rowBytes);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowBytes), bottom);
    }
    return image;
}

Status Screenshot::WritePng(const Image& image, const std::string& path, DurableFile::WriteCall write) {
    if (image.width <= 0 || image.height <= 0)
        return Status::Fail(path + ": cannot be written (an empty frame)");
    // Encoding finishes before the file is touched, so a failed encode leaves the file at path as
    // it was.
    const std::string png = PngEncoder::Encode(image);
    if (png.empty()) return Status::Fail(path + ": cannot be written (the PNG could not be encoded)");
    return WriteFileDurably(path, png, write);
}

}  // namespace engine
