/*
 * Keeps a scene's navigation mesh, the crowd walking it and the list of registered agents in step.
 * Rebuild gathers surfaces and obstacles into a builder, takes the mesh from the bake file if that
 * fits the gathered input or builds it if not, then replaces the crowd and joins the agents to the
 * new one. Each LateFrame lets agents join or follow outside moves, updates the crowd and writes
 * the results back to the objects. While there is no crowd, LateFrame does nothing.
 */
#include "engine/nav/NavSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "engine/core/AppServices.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSerializer.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {
NavSystem::NavSystem(Scene& scene, NavMeshSettings settings) : _scene(scene), _settings(settings) {}

NavSystem::~NavSystem() {
    // Agents see this system as gone through their Ref; they need no handle into the dying crowd.
    for (NavAgent* agent : _agents) {
        agent->_systemIndex = -1;
        agent->_handle = {};
    }
}

NavSystem* NavSystem::Of(const World& world) {
    return world.FindSystem<NavSystem>();
}

Status NavSystem::Rebuild() {
    NavMeshBuilder builder(_settings);
    int surfaces = 0;
    for (SceneObject* root : _scene.RootObjects()) {
        if (root->IsDestroyRequested()) continue;
        for (NavMeshSurface* surface : root->GetComponentsInChildren<NavMeshSurface>()) {
            if (!surface->Enabled()) continue;
            surface->AddTo(builder);
            ++surfaces;
        }
        // Asks for components on inactive objects too, so the activity test has to be made in the
        // condition below.
        for (NavMeshObstacle* obstacle : root->GetComponentsInChildren<NavMeshObstacle>(true))
            if (obstacle->Enabled() &&
                (obstacle->IncludeWhileInactive() || obstacle->Object().IsActiveInHierarchy()))
                obstacle->AddTo(builder);
    }
    std::shared_ptr<NavMesh> mesh;
    bool fromBake = false;
    // Obstacles alone make no mesh: without a surface the mesh stays null and the previous one is
    // dropped below.
    if (surfaces > 0) {
        // The hash must be taken after the last AddTo, since it stands for everything the builder
        // was given.
        NavMeshResult baked = LoadBake(builder.InputHash());
        // A bake that is there but does not fit means a slower launch until it is baked again.
        if (!baked) {
            _scene.GetWorld().GetAppServices().GetLog().Warning(_bakeFile + ": " +
                                                                ReadFailureReason(baked.Error(), _bakeFile) +
                                                                "; the mesh is built from the scene instead");
        } else {
            mesh = std::move(*baked);
        }
        // A null mesh without an error means there was no bake to read, so the build below runs
        // without a warning.
        fromBake = mesh != nullptr;
        if (!mesh) {
            NavMeshResult built = builder.Build();
            // Returning before the members are touched leaves the old mesh, crowd and agents
            // working.
            if (!built) return built.ToStatus();
            mesh = std::move(*built);
        }
    }
    // Agents leave while the old crowd still exists, because their handles belong to it; on a
    // first build the pointer is null.
    for (NavAgent* agent : _agents) agent->Leave(_crowd.get());
    _crowd.reset();
    _mesh = std::move(mesh);
    _meshFromBake = fromBake;
    if (!_mesh) return Status::Ok();
    _crowd = std::make_unique<NavCrowd>(_mesh);
    RegisterAgentsOf(_scene);
    for (NavAgent* agent : _agents) agent->Join(*_crowd);
    return Status::Ok();
}

NavMeshResult NavSystem::LoadBake(std::uint64_t inputHash) const {
    if (_bakeFile.empty()) return std::shared_ptr<NavMesh>();
    // No bake is no news; one that is there but cannot be read is said, as one that does not fit.
    struct stat status {};
    // Only ENOENT counts as no bake. lstat looks at the path itself, so a dangling symlink goes on
    // to Read and is reported.
    if (::lstat(_bakeFile.c_str(), &status) != 0 && errno == ENOENT) return std::shared_ptr<NavMesh>();
    const Result<std::vector<std::uint8_t>> bytes = NavMeshBakeFile::Read(_bakeFile);
    if (!bytes) return bytes.ToStatus();
    return NavMeshSerializer::Deserialize(*bytes, inputHash);
}

void NavSystem::RegisterAgentsOf(Scene& scene) {
    for (SceneObject* root : scene.RootObjects())
        for (NavAgent* agent : root->GetComponentsInChildren<NavAgent>())
            if (agent->IsActiveAndEnabled() && !agent->_system) Register(*agent);
}

void NavSystem::Register(NavAgent& agent) {
    agent._system = this;
    agent._systemIndex = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
}

void NavSystem::Unregister(NavAgent& agent) {
    const int index = agent._systemIndex;
    if (index < 0 || index >= static_cast<int>(_agents.size()) || _agents[index] != &agent) return;
    agent.Leave(_crowd.get());
    // The last agent fills the gap, so order is not kept: removing A from A, B, C gives C, B, with
    // C's index now 0. When the agent is itself the last, the next line writes its own index, so
    // the reset to -1 must come after.
    _agents[index] = _agents.back();
    _agents[index]->_systemIndex = index;
    _agents.pop_back();
    agent._systemIndex = -1;
    agent._system = nullptr;
}

void NavSystem::LateFrame(float dt) {
    if (!_crowd) return;
    for (NavAgent* agent : _agents) {
        // An agent that could not join is tried again every frame.
        if (!_crowd->Contains(agent->_handle)) {
            agent->Join(*_crowd);
        } else {
            agent->FollowOutsideMove(*_crowd);
        }
    }
    _crowd->Update(dt);
    for (NavAgent* agent : _agents)
        if (_crowd->Contains(agent->_handle)) agent->WriteToObject(*_crowd, dt);
}

}  // namespace engine
