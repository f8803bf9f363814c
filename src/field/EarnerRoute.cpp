/*
 * Turns a ring of corners into a path that can be read by fraction of its length. SetCorners
 * stores the positions and builds the length tables, which GetPosition uses to go from time to
 * place and FindClosestPointAsTime to go from place to time. The tables are not updated elsewhere,
 * so both queries need SetCorners, normally through Awake, to have run first.
 */
#include "field/EarnerRoute.h"

#include <glm/geometric.hpp>
#include <limits>

#include "engine/assets/FieldVisitor.h"
#include "util/MiscUtil.h"

void EarnerRoute::Reflect(engine::FieldVisitor& visitor) {
    visitor.ReferenceList("_vertices", _vertices, {.min = 2, .required = true});
}

void EarnerRoute::Awake() {
    std::vector<glm::vec3> positions;
    for (const auto& vertex : _vertices)
        if (vertex) positions.push_back(vertex->Position());
    SetCorners(positions);
}

void EarnerRoute::SetCorners(const std::vector<glm::vec3>& worldPositions) {
    _worldPositions = worldPositions;
    const size_t n = _worldPositions.size();
    _lengths.assign(n, 0.0f);
    // The leading zero gives n + 1 entries, so entry k + 1 exists even for the closing edge back
    // to the first corner.
    _cumulativeLengths.assign(1, 0.0f);
    // Both sums run in double precision in the same order, so the last cumulative entry equals the
    // total exactly after rounding.
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        _lengths[i] = glm::distance(_worldPositions[i], _worldPositions[(i + 1) % n]);
        total += _lengths[i];
        _cumulativeLengths.push_back(static_cast<float>(total));
    }
    _totalLength = static_cast<float>(total);
}

glm::vec3 EarnerRoute::GetPosition(float t) const {
    const int n = static_cast<int>(_worldPositions.size());
    if (n == 0) return glm::vec3(0.0f);
    float d = MiscUtil::Mod01(t) * _totalLength;
    // On a square with sides of 10 the table is 0, 10, 20, 30, 40; t = 0.375 gives d = 15, so k =
    // 1 and f = 0.5, halfway along the second side.
    int k = d > 0.0f ? MiscUtil::SearchSorted(_cumulativeLengths, d) - 1 : 0;
    k = std::clamp(k, 0, n - 1);
    float start = _cumulativeLengths[k];
    float span = _cumulativeLengths[k + 1] - start;
    // Two corners at the same place make an edge of no length, which would otherwise divide by
    // zero.
    float f = span > 0.0f ? std::clamp((d - start) / span, 0.0f, 1.0f) : 0.0f;
    glm::vec3 a = _worldPositions[k];
    return a + (_worldPositions[(k + 1) % n] - a) * f;
}

float EarnerRoute::FindClosestPointAsTime(glm::vec3 position) const {
    const size_t n = _worldPositions.size();
    float best = std::numeric_limits<float>::infinity();
    float result = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 a = _worldPositions[i];
        glm::vec3 b = _worldPositions[(i + 1) % n];
        float length = glm::distance(a, b);
        glm::vec3 dir = length > 0.0f ? (b - a) / length : glm::vec3(0.0f);
        // Clamping the projection keeps the candidate on this edge, at a corner if the position
        // lies beyond its ends.
        float s = std::clamp(glm::dot(position - a, dir), 0.0f, length);
        glm::vec3 q = a + dir * s;
        glm::vec3 offset = q - position;
        float e = glm::dot(offset, offset);
        // Strictly less, so on a tie the earlier edge wins.
        if (e < best) {
            best = e;
            result = (_cumulativeLengths[i] + s) / _totalLength;
        }
    }
    return result;
}
