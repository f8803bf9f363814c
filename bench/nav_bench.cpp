/*
 * Times the navigation library on a synthetic park without scene or components: building the mesh,
 * stepping a crowd, and the two queries for remaining distance and nearest walkable point. The
 * crowd benchmarks share one mesh from ParkMesh and start from Walkers, which has already run 300
 * frames, so the first rush of route planning is not timed. Fixed random seeds repeat the same
 * spots in each run.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr float ParkHalfWidth = 60.0f;

// A 120 x 120 park: open ground, four ride foundations and two long hedges.
engine::NavMeshBuilder Park(float cellSize) {
    engine::NavMeshSettings settings;
    settings.cellSize = cellSize;
    engine::NavMeshBuilder builder(settings);
    builder.AddPlane({0.0f, 0.0f, 0.0f}, {2.0f * ParkHalfWidth, 2.0f * ParkHalfWidth});
    for (glm::vec3 ride :
         {glm::vec3(-30, 1, -30), glm::vec3(30, 1, -30), glm::vec3(-30, 1, 30), glm::vec3(30, 1, 30)}) {
        builder.AddObstacle({ride, {10.0f, 2.0f, 6.0f}});
    }
    builder.AddObstacle({{0.0f, 0.5f, -10.0f}, {60.0f, 1.0f, 1.0f}});
    builder.AddObstacle({{0.0f, 0.5f, 10.0f}, {60.0f, 1.0f, 1.0f}});
    return builder;
}

std::shared_ptr<engine::NavMesh> ParkMesh() {
    // Built on the first call and shared from then on; callers fetch it ahead of their timed
    // loops, so the build is not measured there.
    static const std::shared_ptr<engine::NavMesh> mesh = Park(0.25f).Build().Value();
    return mesh;
}

glm::vec3 RandomSpot(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-ParkHalfWidth + 2.0f, ParkHalfWidth - 2.0f);
    const float x = coordinate(random);
    const float z = coordinate(random);
    return {x, 0.0f, z};
}

// Agents that walk between random spots of the park, given a new spot when they arrive.
struct Walkers {
    explicit Walkers(int count) : crowd(ParkMesh(), 64) {
        for (int i = 0; i < count; ++i) {
            agents.push_back(crowd.AddAgent(RandomSpot(random)));
            crowd.SetDestination(agents.back(), RandomSpot(random));
        }
        // Let the path queue plan everyone's first route before measuring.
        for (int i = 0; i < 300; ++i) Frame();
    }

    void Frame() {
        for (engine::NavAgentHandle agent : agents) {
            // The pending test comes first, so the distance is read only once a route has been
            // planned. Without it, an agent still waiting for its route could be taken for one
            // that has arrived.
            if (!crowd.IsPathPending(agent) && crowd.RemainingDistance(agent) <= 0.5f) {
                crowd.SetDestination(agent, RandomSpot(random));
            }
        }
        crowd.Update(Step);
    }

    std::mt19937 random{12345};
    engine::NavCrowd crowd;
    std::vector<engine::NavAgentHandle> agents;
};

void BM_BuildParkMesh(benchmark::State& state) {
    // Benchmark arguments are whole numbers, so the cell size is passed in hundredths: 25 gives
    // 0.25, the size ParkMesh uses.
    const engine::NavMeshBuilder park = Park(static_cast<float>(state.range(0)) / 100.0f);
    int polygons = 0;
    for (auto _ : state) {
        engine::NavMeshResult result = park.Build();
        polygons = result.Value()->PolygonCount();
        benchmark::DoNotOptimize(result);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildParkMesh)->Arg(20)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

// One frame: arrival checks, new destinations for arrivals, and the crowd update.
void BM_CrowdFrame(benchmark::State& state) {
    Walkers walkers(static_cast<int>(state.range(0)));
    for (auto _ : state) walkers.Frame();
    // Counted once after the timed loop, so it describes the last frame: agents moving faster than
    // 0.1 units per second.
    int walking = 0;
    for (engine::NavAgentHandle agent : walkers.agents) {
        walking += glm::length(walkers.crowd.Velocity(agent)) > 0.1f ? 1 : 0;
    }
    state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The crowd update alone.
void BM_CrowdUpdate(benchmark::State& state) {
    Walkers walkers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The untimed Frame hands new destinations to arrivals, which keeps the crowd busy. It
        // also updates the crowd, so each iteration moves the walkers two steps and times the
        // second.
        state.PauseTiming();
        walkers.Frame();
        state.ResumeTiming();
        walkers.crowd.Update(Step);
    }
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RemainingDistance(benchmark::State& state) {
    // The crowd is not updated inside the loop, so each pass asks the same 1000 questions of
    // agents standing still.
    Walkers walkers(1000);
    for (auto _ : state) {
        for (engine::NavAgentHandle agent : walkers.agents) {
            benchmark::DoNotOptimize(walkers.crowd.RemainingDistance(agent));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(walkers.agents.size()));
}
BENCHMARK(BM_RemainingDistance)->Unit(benchmark::kMicrosecond);

void BM_NearestWalkablePoint(benchmark::State& state) {
    const std::shared_ptr<engine::NavMesh> mesh = ParkMesh();
    std::mt19937 random{7};
    std::vector<glm::vec3> points;
    // Drawn beforehand to keep the random generator out of the timing; the loop goes round the
    // 1024 points, starting again at the first.
    for (int i = 0; i < 1024; ++i) points.push_back(RandomSpot(random));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mesh->NearestWalkablePoint(points[i++ % points.size()]));
}
BENCHMARK(BM_NearestWalkablePoint);

}  // namespace

BENCHMARK_MAIN();
