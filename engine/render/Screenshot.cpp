#include "engine/render/Screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/GlApi.h"

namespace {
// stb's own deflate is the slow part of writing a game frame; the PNGs go through zlib at its fastest
// level instead (the first frame of the main scene: 90 KB, against 70 KB at zlib's default level).
// The buffer is malloc'd: stb frees it.
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Image Screenshot::Capture(glm::ivec2 size) {
    Image image;
    image.width = std::max(size.x, 0);
    image.height = std::max(size.y, 0);
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * image.height);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int row = 0; row < image.height; ++row) {
        std::copy_n(&bottomUp[(image.height - 1 - row) * rowBytes], rowBytes, &image.pixels[row * rowBytes]);
    }
    return image;
}

Status Screenshot::WritePng(const Image& image, const std::string& path, DurableFile::WriteCall write) {
    if (image.width <= 0 || image.height <= 0)
        return Status::Fail(path + ": cannot be written (an empty frame)");
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0)
        return Status::Fail(path + ": cannot be written (the PNG could not be encoded)");
    return WriteFileDurably(path, png, write);
}

}  // namespace engine
