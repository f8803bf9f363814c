#include "field/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

namespace {
constexpr float MinDepth = 0.5f;  // world units in front of the camera
constexpr int WidthPasses = 4;

struct Axes {
    glm::vec3 right, up, forward;
};

// Heights of the band's edges as slopes (up over forward) of the rays through them.
std::optional<glm::vec3> FitHeight(glm::vec3 start, const Axes& axes, float tanHalf,
                                   std::span<const glm::vec3> subject, float bandBottom, float bandTop) {
    const float slopeTop = bandTop * tanHalf, slopeBottom = bandBottom * tanHalf;
    if (!(slopeTop - slopeBottom > 1e-6f)) return std::nullopt;
    // The camera moves by a along up and b along forward; a point at (u, w) in the start camera's up
    // and forward then sits at slope (u - a) / (w - b). Which points end on the edges depends only
    // weakly on the move, so the extreme points seen from the start are used.
    float bestTop = -std::numeric_limits<float>::infinity(),
          bestBottom = std::numeric_limits<float>::infinity();
    glm::vec2 top{}, bottom{};
    for (glm::vec3 point : subject) {
        const glm::vec3 d = point - start;
        const float u = glm::dot(d, axes.up), w = glm::dot(d, axes.forward);
        if (w <= MinDepth) return std::nullopt;
        if (u / w > bestTop) bestTop = u / w, top = {u, w};
        if (u / w < bestBottom) bestBottom = u / w, bottom = {u, w};
    }
    // u_top - a = slopeTop (w_top - b) and u_bottom - a = slopeBottom (w_bottom - b).
    const float b =
        (slopeTop * top.y - slopeBottom * bottom.y - (top.x - bottom.x)) / (slopeTop - slopeBottom);
    const float a = top.x - slopeTop * (top.y - b);
    for (glm::vec3 point : subject)
        if (glm::dot(point - start, axes.forward) - b <= MinDepth) return std::nullopt;
    return start + axes.up * a + axes.forward * b;
}

// How many times wider than the band's sides allow the subject looks from `eye`.
float WidthOverflow(glm::vec3 eye, const Axes& axes, float tanHalfWide, std::span<const glm::vec3> subject,
                    ScreenBand band) {
    // The nearer side decides: whether screen x runs along the camera's right or against it is the
    // projection's business, and the check does not depend on it.
    const float halfWidth = std::min(band.right, -band.left);
    if (!(halfWidth > 0.0f)) return std::numeric_limits<float>::infinity();
    float overflow = 0.0f;
    for (glm::vec3 point : subject) {
        const glm::vec3 d = point - eye;
        const float x = glm::dot(d, axes.right) / (glm::dot(d, axes.forward) * tanHalfWide);
        overflow = std::max(overflow, std::abs(x) / halfWidth);
    }
    return overflow;
}
}  // namespace

std::optional<glm::vec3> FitCameraToBand(glm::vec3 start, glm::quat rotation, float verticalFovDegrees,
                                         float aspect, std::span<const glm::vec3> subject, ScreenBand band,
                                         float spareBelow) {
    if (subject.empty() || !(aspect > 0.0f)) return std::nullopt;
    const Axes axes{rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0),
                    rotation * glm::vec3(0, 0, 1)};
    const float tanHalf = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
    const float bandHeight = band.top - band.bottom;
    const float above = 1.0f - std::clamp(spareBelow, 0.0f, 1.0f);
    float height = bandHeight;  // of the subject on screen
    std::optional<glm::vec3> eye;
    for (int pass = 0; pass < WidthPasses; ++pass) {
        const float top = band.top - above * (bandHeight - height);
        eye = FitHeight(start, axes, tanHalf, subject, top - height, top);
        if (!eye) return std::nullopt;
        const float overflow = WidthOverflow(*eye, axes, tanHalf * aspect, subject, band);
        if (overflow <= 1.0f) break;
        // Seen smaller by the overflow, the subject fits the sides; perspective makes that nearly exact,
        // and the next pass measures again.
        height /= overflow * 1.001f;
    }
    return eye;
}
