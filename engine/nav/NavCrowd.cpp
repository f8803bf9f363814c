#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// Longest corridor Detour's crowd keeps (its m_maxPathResult), and so the most corners a straight
// path over it can have, with start and end.
constexpr int MaxCorridorPolygons = 256;
constexpr int MaxStraightPoints = MaxCorridorPolygons + 2;

// Within this many radii of the end of its route an agent stops avoiding (see Update).
constexpr float FinalApproachRadii = 2.0f;

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

dtCrowdAgentParams ToDetour(NavAgentParams p, float largestRadius) {
    p.radius = std::min(p.radius, largestRadius);
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // Ranges as Detour's own demo sizes them: neighbours within 12 radii are avoided (see the grid
    // in CreateDetourCrowd), corridors are shortcut by visibility up to 30 radii ahead.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    // No separation push: guests waiting in a line stand closer than its range and would drift apart.
    d.separationWeight = 0.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

NavAgentParams FromDetour(const dtCrowdAgentParams& d) {
    return NavAgentParams{d.maxSpeed, d.maxAcceleration, d.radius, d.height};
}

bool IsPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Re-creates `old` in `crowd` where it stands, mid-walk: same velocity, corridor and target.
int CarryOver(const dtCrowdAgent& old, dtCrowd& crowd) {
    const int index = crowd.addAgent(old.npos, &old.params);
    dtCrowdAgent& agent = *crowd.getEditableAgent(index);
    dtVcopy(agent.vel, old.vel);
    dtVcopy(agent.nvel, old.nvel);
    dtVcopy(agent.dvel, old.dvel);
    agent.desiredSpeed = old.desiredSpeed;
    if (agent.state == DT_CROWDAGENT_STATE_WALKING && old.corridor.getPathCount() > 0) {
        agent.corridor.setCorridor(old.corridor.getTarget(), old.corridor.getPath(),
                                   old.corridor.getPathCount());
    }
    if (IsPending(old.targetState)) {
        // The old crowd's path queue goes away with it; ask again.
        crowd.requestMoveTarget(index, old.targetRef, old.targetPos);
    } else if (old.targetState != DT_CROWDAGENT_TARGET_NONE) {
        agent.targetState = old.targetState;
        agent.targetRef = old.targetRef;
        dtVcopy(agent.targetPos, old.targetPos);
        agent.partial = old.partial;
        agent.targetReplanTime = old.targetReplanTime;
    }
    return index;
}

bool OnFinalApproach(const dtCrowdAgent& agent) {
    if (agent.ncorners == 0) return true;
    const int last = agent.ncorners - 1;
    if ((agent.cornerFlags[last] & DT_STRAIGHTPATH_END) == 0) return false;
    const float reach = FinalApproachRadii * agent.params.radius;
    return dtVdist2DSqr(agent.npos, &agent.cornerVerts[3 * last]) < reach * reach;
}

float StraightPathLength(const dtNavMeshQuery& query, const dtCrowdAgent& agent) {
    const dtPathCorridor& corridor = agent.corridor;
    const glm::vec3 start = ToVec(agent.npos);
    if (corridor.getPathCount() == 0) return glm::distance(start, ToVec(corridor.getTarget()));
    float points[MaxStraightPoints * 3];
    int count = 0;
    const dtStatus status =
        query.findStraightPath(agent.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                               points, nullptr, nullptr, &count, MaxStraightPoints);
    if (dtStatusFailed(status) || count == 0) return glm::distance(start, ToVec(corridor.getTarget()));
    float length = glm::distance(start, ToVec(points));
    for (int i = 1; i < count; ++i) {
        length += glm::distance(ToVec(points + 3 * (i - 1)), ToVec(points + 3 * i));
    }
    return length;
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, int initialCapacity)
    : _mesh(std::move(mesh)), _capacity(std::clamp(initialCapacity, 1, MaxCapacity)) {
    FERRIS_ASSERT(_mesh != nullptr, "a crowd walks on a navmesh");
    _crowd = CreateDetourCrowd(_capacity);
}

NavCrowd::~NavCrowd() = default;

std::unique_ptr<dtCrowd, NavCrowd::CrowdDeleter> NavCrowd::CreateDetourCrowd(int capacity) const {
    // Detour sizes its neighbour grid cells to three times this "largest radius". Four agent radii
    // make a cell as wide as the neighbour range (12 radii) instead of a hundred cells per query,
    // which takes a third off the update; placement searches only grow with it.
    const float gridRadius = LargestAgentRadius();
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, gridRadius, _mesh->DetourMesh())) return nullptr;
    // Detour's default avoidance samples very finely; this coarser adaptive pattern looks the same
    // for guests at a fraction of the cost.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

bool NavCrowd::Grow() {
    const int capacity = std::min(_capacity * 2, MaxCapacity);
    std::unique_ptr<dtCrowd, CrowdDeleter> grown = CreateDetourCrowd(capacity);
    if (!grown) return false;
    _slots.ForEach([&](NavAgentHandle, Slot& slot) {
        slot.crowdIndex = CarryOver(*_crowd->getAgent(slot.crowdIndex), *grown);
    });
    _crowd = std::move(grown);
    _capacity = capacity;
    return true;
}

float NavCrowd::LargestAgentRadius() const {
    return 4.0f * _mesh->AgentShape().radius;
}

NavAgentHandle NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params) {
    const std::optional<NavMeshPoint> start = _mesh->FindNearest(position);
    if (!start || !_crowd) return {};
    if (AgentCount() == _capacity && (_capacity == MaxCapacity || !Grow())) return {};
    const dtCrowdAgentParams detourParams = ToDetour(params, LargestAgentRadius());
    const int crowdIndex = _crowd->addAgent(&start->position.x, &detourParams);
    if (crowdIndex < 0) return {};
    auto slot = std::make_unique<Slot>();
    slot->crowdIndex = crowdIndex;
    return _slots.Insert(std::move(slot));
}

bool NavCrowd::RemoveAgent(NavAgentHandle agent) {
    const std::unique_ptr<Slot> removed = _slots.Remove(agent);
    if (!removed) return false;
    _crowd->removeAgent(removed->crowdIndex);
    return true;
}

std::vector<NavAgentHandle> NavCrowd::Agents() const {
    std::vector<std::pair<int, NavAgentHandle>> byIndex;
    byIndex.reserve(_slots.Size());
    _slots.ForEach(
        [&](NavAgentHandle handle, const Slot& slot) { byIndex.emplace_back(slot.crowdIndex, handle); });
    std::sort(byIndex.begin(), byIndex.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<NavAgentHandle> agents;
    agents.reserve(byIndex.size());
    for (const auto& entry : byIndex) agents.push_back(entry.second);
    return agents;
}

bool NavCrowd::Contains(NavAgentHandle agent) const {
    return _slots.Contains(agent);
}

const dtCrowdAgent& NavCrowd::Agent(NavAgentHandle agent) const {
    return *_crowd->getAgent(Checked(agent).crowdIndex);
}

void NavCrowd::SetParams(NavAgentHandle agent, const NavAgentParams& params) {
    const dtCrowdAgentParams detourParams = ToDetour(params, LargestAgentRadius());
    _crowd->updateAgentParameters(Checked(agent).crowdIndex, &detourParams);
}

NavAgentParams NavCrowd::Params(NavAgentHandle agent) const {
    return FromDetour(Agent(agent).params);
}

bool NavCrowd::SetDestination(NavAgentHandle agent, glm::vec3 destination) {
    Slot& slot = Checked(agent);
    const std::optional<NavMeshPoint> goal = _mesh->FindNearest(destination);
    if (!goal || !_crowd->requestMoveTarget(slot.crowdIndex, goal->polygon, &goal->position.x)) return false;
    slot.destination = destination;
    return true;
}

std::optional<glm::vec3> NavCrowd::Destination(NavAgentHandle agent) const {
    return Checked(agent).destination;
}

bool NavCrowd::IsPathPending(NavAgentHandle agent) const {
    return IsPending(Agent(agent).targetState);
}

float NavCrowd::RemainingDistance(NavAgentHandle agent) const {
    const dtCrowdAgent& a = Agent(agent);
    if (a.targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
    const float along = StraightPathLength(*_crowd->getNavMeshQuery(), a);
    return along + glm::distance(ToVec(a.corridor.getTarget()), ToVec(a.targetPos));
}

glm::vec3 NavCrowd::Velocity(NavAgentHandle agent) const {
    return ToVec(Agent(agent).vel);
}

glm::vec3 NavCrowd::Position(NavAgentHandle agent) const {
    return ToVec(Agent(agent).npos);
}

bool NavCrowd::Warp(NavAgentHandle agent, glm::vec3 position) {
    Slot& slot = Checked(agent);
    const std::optional<NavMeshPoint> spot = _mesh->FindNearest(position);
    if (!spot) return false;
    const dtCrowdAgentParams params = _crowd->getAgent(slot.crowdIndex)->params;
    _crowd->removeAgent(slot.crowdIndex);
    // Takes the Detour slot just freed, so it cannot fail.
    slot.crowdIndex = _crowd->addAgent(&spot->position.x, &params);
    slot.destination.reset();
    return true;
}

void NavCrowd::Update(float dt) {
    if (dt <= 0.0f || !_crowd) return;
    // Detour's avoidance treats the mesh border as a wall to keep a radius from, although the mesh
    // is already shrunk by the radius: near its goal an avoiding agent stops short of a goal on the
    // border and keeps trembling in front of it. Agents therefore avoid only while under way, and
    // walk their last stretch (with the corners of the previous update) straight in.
    _slots.ForEach([&](NavAgentHandle, const Slot& slot) {
        dtCrowdAgent& agent = *_crowd->getEditableAgent(slot.crowdIndex);
        if (OnFinalApproach(agent)) {
            agent.params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        } else {
            agent.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        }
    });
    _crowd->update(dt, nullptr);
}

}  // namespace engine
