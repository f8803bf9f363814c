#include "VideoRecorder.h"

#include <unistd.h>

#include <csignal>
#include <sstream>

#include "engine/core/DurableFile.h"
#include "engine/render/Image.h"

namespace {
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
}  // namespace

std::string VideoRecorder::FindFfmpeg() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        std::string candidate = folder + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

engine::Status VideoRecorder::Open(const std::string& ffmpeg, const std::string& path, glm::ivec2 size) {
    // A dying encoder must show up as a failed write, not end the game by signal.
    std::signal(SIGPIPE, SIG_IGN);
    // ffmpeg picks the container by the name's ending, so the temporary keeps it.
    const size_t dot = path.rfind('.');
    const std::string ending = dot != std::string::npos && path.find('/', dot) == std::string::npos
                                   ? path.substr(dot)
                                   : std::string();
    engine::Result<std::string> temporary = engine::CreateFileBeside(path, ending);
    if (!temporary) return temporary.ToStatus();
    _temporary = std::move(*temporary);
    _writtenName = _temporary;
    _path = path;
    // ffmpeg's complaints are kept for the one error line rather than printed.
    _log = std::tmpfile();
    std::ostringstream command;
    // H.264 in yuv420p needs even sides; the scale filter trims an odd pixel.
    command << Quote(ffmpeg) << " -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt rgba -s "
            << size.x << "x" << size.y << " -r " << FramesPerSecond
            << " -i - -vf 'scale=trunc(iw/2)*2:trunc(ih/2)*2' -c:v libx264 -preset veryfast -pix_fmt yuv420p "
            << Quote(_temporary);
    if (_log) command << " 2>&" << fileno(_log);
    _pipe = popen(command.str().c_str(), "w");
    if (!_pipe) {
        ::unlink(_temporary.c_str());
        _temporary.clear();
        return engine::Status::Fail("cannot start " + ffmpeg);
    }
    _size = size;
    return engine::Status::Ok();
}

void VideoRecorder::Write(const engine::Image& frame) {
    if (!_pipe || _failed) return;
    if (frame.width != _size.x || frame.height != _size.y) {
        _failed = true;
        return;
    }
    if (std::fwrite(frame.pixels.data(), 1, frame.pixels.size(), _pipe) != frame.pixels.size())
        _failed = true;
    ++_frames;
}

std::string VideoRecorder::FfmpegSaid() const {
    if (!_log) return "";
    std::rewind(_log);
    std::string last;
    char line[512];
    while (std::fgets(line, sizeof line, _log))
        if (std::string text = line; text.find_first_not_of(" \r\n") != std::string::npos) last = text;
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    // It names the file it wrote, which is the temporary one.
    for (size_t at; !_writtenName.empty() && (at = last.find(_writtenName)) != std::string::npos;)
        last.replace(at, _writtenName.size(), _path);
    return last;
}

bool VideoRecorder::Close() {
    if (_pipe) {
        if (pclose(_pipe) != 0) _failed = true;
        _pipe = nullptr;
    }
    if (_failed && _log) _ffmpegSaid = FfmpegSaid();
    if (_log) std::fclose(_log);
    _log = nullptr;
    if (_temporary.empty()) return !_failed;
    const std::string temporary = std::move(_temporary);
    _temporary.clear();
    if (_failed || _frames == 0) {
        // Never published: a recording that failed, or one the run ended before.
        ::unlink(temporary.c_str());
        return !_failed;
    }
    if (!engine::PublishFile(temporary, _path)) _failed = true;
    return !_failed;
}

void VideoRecorder::Discard() {
    _failed = true;
    Close();
}
