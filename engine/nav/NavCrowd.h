#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SlotMap.h"
#include "engine/nav/NavAgentHandle.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

// Walking agents on a NavMesh, steered by Detour's crowd: path finding spread over frames, path
// following, local avoidance and collisions between agents. The crowd keeps its mesh alive.
// Agents avoid each other while under way and walk the last two radii to their goal straight, so
// they reach goals on the mesh border and then stand still (zero velocity). Goals closer together
// than two radii make their agents push each other for ever: keep waiting spots that far apart.
//
// Capacity is not a limit: when the crowd is full it doubles, keeping every agent's position,
// velocity, path and parameters; only Detour's own ceiling of MaxCapacity agents refuses an agent.
// Per-agent calls require a live handle (asserted); RemoveAgent and Contains take any handle.
class NavCrowd {
public:
    // Detour's proximity grid numbers agents in 16 bits.
    static constexpr int MaxCapacity = 65535;

    explicit NavCrowd(std::shared_ptr<NavMesh> mesh, int initialCapacity = 64);
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    // Places a new agent on the walkable point nearest to `position` (radius as in SetParams).
    // Returns a default (gone) handle only when the mesh has no walkable point, MaxCapacity agents
    // exist or Detour cannot get the memory for more.
    NavAgentHandle AddAgent(glm::vec3 position, const NavAgentParams& params = {});
    // False when the handle was already gone.
    bool RemoveAgent(NavAgentHandle agent);
    bool Contains(NavAgentHandle agent) const;
    int AgentCount() const { return static_cast<int>(_slots.Size()); }
    // Every agent, in the order Detour updates them (for tools and benchmarks that look at the
    // whole crowd).
    std::vector<NavAgentHandle> Agents() const;
    int Capacity() const { return _capacity; }
    const NavMesh& Mesh() const { return *_mesh; }

    // A radius above LargestAgentRadius is walked as that radius.
    void SetParams(NavAgentHandle agent, const NavAgentParams& params);
    NavAgentParams Params(NavAgentHandle agent) const;
    // Four times the mesh's agent radius. Detour's neighbour grid is sized for agents up to this and
    // walks every grid cell an agent covers: a giant agent would stall every update.
    float LargestAgentRadius() const;

    // Starts walking to the walkable point nearest to `destination`; the route is found during the
    // following updates (see IsPathPending). Every call plans anew, also for the same point: callers
    // that set a destination every frame compare with Destination first. False if the mesh has no
    // walkable point.
    bool SetDestination(NavAgentHandle agent, glm::vec3 destination);
    // The point last given to SetDestination, as given (not snapped); none before the first one and
    // after a Warp.
    std::optional<glm::vec3> Destination(NavAgentHandle agent) const;
    // True from SetDestination until the crowd has planned the whole route (it may already walk the
    // first stretch meanwhile).
    bool IsPathPending(NavAgentHandle agent) const;
    // Length of the rest of the agent's route along its corridor, plus the straight gap from the
    // corridor's end to the walkable destination point. The gap is 0 for a complete route; for a
    // destination that cannot be reached (other island, blocked) the route ends short and the gap
    // keeps the distance large, so `remaining <= radius` never reports such an agent as arrived.
    // While a route is pending this is the same measure over the partial corridor. 0 when no
    // destination was set. Units.
    float RemainingDistance(NavAgentHandle agent) const;
    // Actual velocity, units per second.
    glm::vec3 Velocity(NavAgentHandle agent) const;
    glm::vec3 Position(NavAgentHandle agent) const;
    // Moves the agent to the walkable point nearest to `position` at rest, dropping its destination.
    // False (and nothing changes) if the mesh has no walkable point.
    bool Warp(NavAgentHandle agent, glm::vec3 position);

    // Advances all agents by `dt` seconds of game time; dt <= 0 does nothing.
    void Update(float dt);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct Slot {
        int crowdIndex = -1;  // the agent's index in the Detour crowd
        std::optional<glm::vec3> destination;
    };

    // Null when Detour cannot get the memory for it.
    std::unique_ptr<dtCrowd, CrowdDeleter> CreateDetourCrowd(int capacity) const;
    // Doubles the capacity, carrying the agents over; false, and nothing changes, when it cannot.
    bool Grow();
    Slot& Checked(NavAgentHandle agent) const { return _slots.Get(agent); }
    const dtCrowdAgent& Agent(NavAgentHandle agent) const;

    // Declared before the crowd: the crowd points into the mesh and must die first.
    std::shared_ptr<NavMesh> _mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;  // null when Detour could not make it: no agents
    SlotMap<Slot, NavAgentTag> _slots;
    int _capacity = 0;
};

}  // namespace engine
