#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Status.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavAgent;
class NavCrowd;
class NavMesh;
class Scene;
class World;

// Navigation for one scene: its mesh and the one crowd that walks it. Rebuild builds the mesh from
// the scene's NavMeshSurface and NavMeshObstacle components; building takes tens of milliseconds,
// so it is done on purpose (after loading), never per frame. Each LateFrame the crowd advances
// and writes its agents' positions to their objects.
class NavSystem : public FrameSystem, public Object {
public:
    explicit NavSystem(Scene& scene, NavMeshSettings settings = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // The system in the world's frame loop, or null.
    static NavSystem* Of(const World& world);

    // Builds the mesh from the active surfaces and obstacles of the scene (and the inactive obstacles
    // that ask to be included) and puts every agent on
    // it where its object stands, keeping destinations. A scene without surfaces has no mesh, and
    // its agents wait off the mesh; that is not an error. Fails with why Recast could not build;
    // the previous mesh, if any, stays in use then.
    Status Rebuild();
    // A file that may hold this scene's baked mesh (see NavMeshBakeFile). Rebuild loads it instead
    // of building when it was baked from the same surfaces, obstacles and settings; a missing,
    // corrupt or stale bake is passed over and the mesh is built.
    void SetBakeFile(std::string path) { _bakeFile = std::move(path); }
    // Whether the mesh in use came from the bake file rather than from Recast.
    bool MeshCameFromBake() const { return _meshFromBake; }

    bool HasMesh() const { return _mesh != nullptr; }
    const NavMesh* Mesh() const { return _mesh.get(); }
    // The mesh to share with another crowd (a tool or a benchmark walking the same ground).
    const std::shared_ptr<NavMesh>& SharedMesh() const { return _mesh; }
    NavCrowd* Crowd() const { return _crowd.get(); }
    const NavMeshSettings& Settings() const { return _settings; }
    int AgentCount() const { return static_cast<int>(_agents.size()); }

    void LateFrame(float dt) override;

private:
    friend class NavAgent;

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void RegisterAgentsOf(Scene& scene);
    // The bake file's mesh if it was baked from input with this hash; a null mesh when there is no
    // bake to read, and a failure naming the fault when the bake does not fit.
    NavMeshResult LoadBake(std::uint64_t inputHash) const;

    Scene& _scene;
    NavMeshSettings _settings;
    std::shared_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::string _bakeFile;
    bool _meshFromBake = false;
    // Enabled agents of the scene, joined or waiting to join. An agent removes itself when it is
    // disabled or destroyed; this system dying first leaves them waiting off the mesh.
    std::vector<NavAgent*> _agents;
};

}  // namespace engine
