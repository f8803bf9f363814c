#pragma once

#include <cstdio>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Status.h"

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

    // Starts ffmpeg writing to a new file beside path; frames must then all be of this size.
    engine::Status Open(const std::string& ffmpeg, const std::string& path, glm::ivec2 size);
    void Write(const engine::Image& frame);
    int FramesWritten() const { return _frames; }
    // Whether ffmpeg stopped taking frames or failed; no more frames will be written then.
    bool Failed() const { return _failed; }
    // ffmpeg's last words once it failed and was closed, naming the video's path; may be empty.
    const std::string& FfmpegError() const { return _ffmpegSaid; }
    // Waits for ffmpeg to finish the file and puts it at path. False when it failed or a frame could
    // not be handed over; then, as when the recorder is dropped unclosed, no file is left.
    bool Close();
    // Stops ffmpeg and removes what it wrote.
    void Discard();

private:
    std::string FfmpegSaid() const;

    std::FILE* _pipe = nullptr;
    std::FILE* _log = nullptr;  // ffmpeg's stderr
    std::string _path, _temporary, _writtenName, _ffmpegSaid;
    glm::ivec2 _size{0};
    int _frames = 0;
    bool _failed = false;
};
