#pragma once

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <stdexcept>
#include <vector>

#include "LoadRecording.h"

// Recorded agents walked by DetourCrowd's own objects (dtCrowd over the recorded dtNavMesh, with a
// dtNavMeshQuery for placement and route lengths) and nothing of the engine in between. It asks
// Detour what the engine's crowd asks for the same agents: the same placement search, agent
// parameters, avoidance settings, route lengths and straight final approach, so both walk their
// agents the same way; only the engine's handles and bookkeeping are missing.
class RawDetourCrowd {
public:
    // `capacity`: Detour's agent slots, enough for the most agents the recording ever has at once.
    RawDetourCrowd(const LoadRecording& recording, int capacity)
        : _mesh(*recording.mesh->DetourMesh()),
          _shape(recording.mesh->AgentShape()),
          _arrivalRadius(recording.arrivalRadius),
          _crowd(dtAllocCrowd()),
          _query(dtAllocNavMeshQuery()) {
        // The neighbour grid cells three times four agent radii, as the game's crowd sizes them.
        if (!_crowd->init(capacity, LargestRadius(), &_mesh) || dtStatusFailed(_query->init(&_mesh, 64)))
            throw std::runtime_error("RawDetourCrowd: Detour could not make a crowd");
        dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        _crowd->setObstacleAvoidanceParams(0, &avoidance);
        const dtMeshHeader& header = *static_cast<const dtNavMesh&>(_mesh).getTile(0)->header;
        _boundsMin = {header.bmin[0], header.bmin[1], header.bmin[2]};
        _boundsMax = {header.bmax[0], header.bmax[1], header.bmax[2]};
        _walking.assign(static_cast<std::size_t>(capacity), 0);
    }

    void Join(const LoadRecording::Agent& agent) {
        Nearest start;
        if (!FindNearest(agent.position, start)) return;
        const dtCrowdAgentParams params = Params(agent.params);
        const int index = _crowd->addAgent(start.position, &params);
        if (index < 0) return;
        if (agent.key >= _indexOfKey.size()) _indexOfKey.resize(agent.key + 1, -1);
        _indexOfKey[agent.key] = index;
        _walking[static_cast<std::size_t>(index)] = 0;
        if (agent.destination) Send(agent.key, *agent.destination);
    }

    void Leave(LoadRecording::AgentKey key) {
        _crowd->removeAgent(_indexOfKey[key]);
        _indexOfKey[key] = -1;
    }

    void Send(LoadRecording::AgentKey key, const glm::vec3& destination) {
        const int index = _indexOfKey[key];
        Nearest goal;
        if (FindNearest(destination, goal)) _crowd->requestMoveTarget(index, goal.polygon, goal.position);
        _walking[static_cast<std::size_t>(index)] = 1;
    }

    // Every walker with its whole route planned is asked whether it has arrived.
    void CheckArrivals() {
        const int count = _crowd->getAgentCount();
        for (int i = 0; i < count; ++i) {
            const dtCrowdAgent& agent = *_crowd->getAgent(i);
            if (!agent.active || !_walking[static_cast<std::size_t>(i)] || IsPending(agent.targetState))
                continue;
            _walking[static_cast<std::size_t>(i)] = RemainingDistance(agent) > _arrivalRadius;
        }
    }

    void Update(float seconds) {
        if (seconds <= 0.0f) return;
        // Near the end of its route an agent stops avoiding and walks straight in, as the game's do.
        const int count = _crowd->getAgentCount();
        for (int i = 0; i < count; ++i) {
            dtCrowdAgent& agent = *_crowd->getEditableAgent(i);
            if (!agent.active) continue;
            if (OnFinalApproach(agent)) {
                agent.params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
            } else {
                agent.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            }
        }
        _crowd->update(seconds, nullptr);
    }

    int AgentCount() const {
        int active = 0;
        for (int i = 0; i < _crowd->getAgentCount(); ++i) active += _crowd->getAgent(i)->active ? 1 : 0;
        return active;
    }

    // Where the agent that joined as `key` stands; false when it is not in the crowd.
    bool PositionOf(LoadRecording::AgentKey key, glm::vec3& position) const {
        if (key >= _indexOfKey.size() || _indexOfKey[key] < 0) return false;
        const float* p = _crowd->getAgent(_indexOfKey[key])->npos;
        position = {p[0], p[1], p[2]};
        return true;
    }

private:
    struct Nearest {
        float position[3];
        dtPolyRef polygon = 0;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    float LargestRadius() const { return 4.0f * _shape.radius; }

    dtCrowdAgentParams Params(const engine::NavAgentParams& walker) const {
        dtCrowdAgentParams d{};
        d.radius = std::min(walker.radius, LargestRadius());
        d.height = walker.height;
        d.maxAcceleration = walker.acceleration;
        d.maxSpeed = walker.speed;
        d.collisionQueryRange = d.radius * 12.0f;
        d.pathOptimizationRange = d.radius * 30.0f;
        d.separationWeight = 0.0f;
        d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        d.obstacleAvoidanceType = 0;
        d.queryFilterType = 0;
        return d;
    }

    static bool IsPending(unsigned char targetState) {
        return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    bool FindNearestWithin(const glm::vec3& point, const glm::vec3& halfExtents, Nearest& found) const {
        const dtStatus status =
            _query->findNearestPoly(&point.x, &halfExtents.x, &_filter, &found.polygon, found.position);
        return !dtStatusFailed(status) && found.polygon != 0;
    }

    // The walkable point nearest to `point`, searched in a growing box as the game searches.
    bool FindNearest(const glm::vec3& point, Nearest& found) const {
        const glm::vec3 farCorner = glm::max(glm::abs(point - _boundsMin), glm::abs(point - _boundsMax));
        const float reach = glm::length(farCorner);
        float extent = std::max(2.0f * _shape.radius, 1.0f);
        for (;;) {
            const glm::vec3 box{extent, std::max(extent, _shape.height), extent};
            if (FindNearestWithin(point, box, found)) {
                const float distance =
                    glm::distance(glm::vec3(found.position[0], found.position[1], found.position[2]), point);
                if (distance <= extent) return true;
                Nearest exact;
                if (FindNearestWithin(point, glm::vec3(distance), exact)) found = exact;
                return true;
            }
            if (extent >= reach) return false;
            extent = std::min(extent * 4.0f, reach);
        }
    }

    static bool OnFinalApproach(const dtCrowdAgent& agent) {
        if (agent.ncorners == 0) return true;
        const int last = agent.ncorners - 1;
        if ((agent.cornerFlags[last] & DT_STRAIGHTPATH_END) == 0) return false;
        const float reach = 2.0f * agent.params.radius;
        return dtVdist2DSqr(agent.npos, &agent.cornerVerts[3 * last]) < reach * reach;
    }

    // Along the corridor's straight path, plus the gap from its end to the goal.
    float RemainingDistance(const dtCrowdAgent& agent) const {
        if (agent.targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
        const dtPathCorridor& corridor = agent.corridor;
        const float* target = corridor.getTarget();
        float along = 0.0f;
        int count = 0;
        if (corridor.getPathCount() == 0 ||
            dtStatusFailed(_query->findStraightPath(agent.npos, target, corridor.getPath(),
                                                    corridor.getPathCount(), _straight, nullptr, nullptr,
                                                    &count, MaxStraightPoints)) ||
            count == 0) {
            along = Distance(agent.npos, target);
        } else {
            along = Distance(agent.npos, _straight);
            for (int i = 1; i < count; ++i) along += Distance(_straight + 3 * (i - 1), _straight + 3 * i);
        }
        return along + Distance(target, agent.targetPos);
    }

    static float Distance(const float* a, const float* b) {
        return glm::distance(glm::vec3(a[0], a[1], a[2]), glm::vec3(b[0], b[1], b[2]));
    }

    static constexpr int MaxStraightPoints = 256 + 2;

    dtNavMesh& _mesh;
    engine::NavMeshAgentShape _shape;
    float _arrivalRadius;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    dtQueryFilter _filter;
    glm::vec3 _boundsMin{0.0f}, _boundsMax{0.0f};
    std::vector<int> _indexOfKey;  // crowd index of each agent key, -1 once it has left
    std::vector<unsigned char> _walking;  // by crowd index: sent somewhere and not yet there
    mutable float _straight[MaxStraightPoints * 3];
};
