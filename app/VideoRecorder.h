#pragma once

#include <cstdio>
#include <glm/vec2.hpp>
#include <string>

namespace engine {
struct Image;
}

// Pipes raw RGBA frames to the ffmpeg program, which encodes them into a video file at 60 frames a
// second.
class VideoRecorder {
public:
    static constexpr int FramesPerSecond = 60;

    // Full path of ffmpeg on PATH; empty when there is none.
    static std::string FindFfmpeg();

    VideoRecorder() = default;
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;
    ~VideoRecorder() { Discard(); }

    // Starts ffmpeg writing to a new file beside path; frames must then all be of this size. False
    // with error set.
    bool Open(const std::string& ffmpeg, const std::string& path, glm::ivec2 size, std::string& error);
    void Write(const engine::Image& frame);
    int FramesWritten() const { return _frames; }
    // Waits for ffmpeg to finish the file and puts it at path. False when it failed or a frame could
    // not be handed over; then, as when the recorder is dropped unclosed, no file is left.
    bool Close();
    // Stops ffmpeg and removes what it wrote.
    void Discard();

private:
    std::FILE* _pipe = nullptr;
    std::string _path, _temporary;
    glm::ivec2 _size{0};
    int _frames = 0;
    bool _failed = false;
};
