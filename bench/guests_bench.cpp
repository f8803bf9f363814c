/*
 * Compares the frame time of 100 and 1000 guests run by the engine's frame loop with that of as
 * many agents in a CrowdPark. GuestPark builds the ground, the rides and the guests and runs a
 * lead-in before the timed loop starts, and a Wanderer on each guest keeps it walking.
 * RatioReporter keeps the times by benchmark name as they are reported, so main prints the ratios
 * after the benchmarks have run through it.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "CrowdPark.h"
#include "bench/GameTypesAtStartUp.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "game/Parameters.h"
#include "guests/Guest.h"

// A frame of N walking guests (walker facing, animator and pose, nav glue and the crowd) against
// the same N agents walked by a bare NavCrowd on the same park. Both keep their walkers busy with
// a new random spot whenever one arrives.
namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr float ParkHalfWidth = 60.0f;
constexpr float ArrivalRadius = 0.5f;
const glm::vec3 Rides[] = {{-30, 1, -30}, {30, 1, -30}, {-30, 1, 30}, {30, 1, 30}};

// Stays 2 units inside the park's edge: with a half width of 60, x and z each fall between -58 and
// 58. The rides are not looked at, so a spot can land on one.
glm::vec3 RandomSpot(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-ParkHalfWidth + 2.0f, ParkHalfWidth - 2.0f);
    const float x = coordinate(random);
    const float z = coordinate(random);
    return {x, 0.0f, z};
}

// The crowd-only park's mesh: a 120 by 120 plane and the same ride boxes that GuestPark puts in
// its scene. Change the sizes in both places, or the two benchmarks walk different parks.
std::shared_ptr<engine::NavMesh> ParkMesh() {
    engine::NavMeshBuilder builder;
    builder.AddPlane({0, 0, 0}, {2.0f * ParkHalfWidth, 2.0f * ParkHalfWidth});
    for (glm::vec3 ride : Rides) builder.AddObstacle({ride, {10.0f, 2.0f, 6.0f}});
    return builder.Build().Value();
}

// Gives its guest a new spot whenever it arrives.
class Wanderer : public engine::Component {
public:
    explicit Wanderer(std::mt19937& random) : _random(random) {}
    void Update() override {
        Guest& guest = *Object().GetComponent<Guest>();
        if (guest.HasReachedDestination(ArrivalRadius)) guest.SetDestination(RandomSpot(_random), false);
    }

private:
    std::mt19937& _random;
};

struct GuestPark {
    explicit GuestPark(int count) {
        world.GetRandom().Seed(1);
        loop.SetRenderingEnabled(false);
        loop.AddSystem(nav);
        // Speed 3.5 and acceleration 8 are also the first two agent parameters BM_CrowdOnlyFrame
        // passes, so both kinds of walker move alike. They are set before any guest is created.
        Parameters& parameters = scene.CreateObject("Parameters").AddComponent<Parameters>();
        parameters._guestSpeed = 3.5f;
        parameters._guestAcceleration = 8.0f;
        auto& ground = scene.CreateObject("Ground").AddComponent<engine::NavMeshSurface>();
        ground.SetSize({2.0f * ParkHalfWidth, 1.0f, 2.0f * ParkHalfWidth});
        for (glm::vec3 ride : Rides) {
            auto& obstacle = scene.CreateObject("Ride").AddComponent<engine::NavMeshObstacle>();
            obstacle.SetSize({10.0f, 2.0f, 6.0f});
            obstacle.GetTransform().SetPosition(ride);
        }
        // Runs once the ground and all four rides are in the scene and before the guests are
        // added; a failure ends the program instead of timing guests without a mesh.
        if (const engine::Status rebuilt = nav.Rebuild(); !rebuilt) throw std::runtime_error(rebuilt.Error());
        for (int i = 0; i < count; ++i) {
            Guest* guest = Guest::Instantiate(scene);
            guest->GetTransform().SetPosition(RandomSpot(random));
            guest->GetTransform().SetLocalScale(glm::vec3(2.0f));
            guest->Object().AddComponent<Wanderer>(random);
        }
        // Let the path queue plan everyone's first route before measuring.
        for (int i = 0; i < 300; ++i) loop.RunFrame(Step);
    }
    // nav belongs to this struct, not to the world, and as the last member it is destroyed first.
    // Removing it here keeps the loop from listing a system that is already gone.
    ~GuestPark() { loop.RemoveSystem(nav); }

    // Comes before world so that it outlives the Wanderers, which hold a reference to it. The
    // order below matters too: scene and loop refer into world, and nav is built from scene.
    std::mt19937 random{12345};
    engine::World world;
    engine::Scene& scene = world.GetScene();
    engine::FrameLoop& loop = world.Loop();
    engine::NavSystem nav{scene};
};

void BM_GuestsFrame(benchmark::State& state) {
    GuestPark park(static_cast<int>(state.range(0)));
    for (auto _ : state) park.loop.RunFrame(Step);
    state.counters["agents"] = park.nav.Crowd()->AgentCount();
}
BENCHMARK(BM_GuestsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CrowdOnlyFrame(benchmark::State& state) {
    // As a guest of the templates joins: radius 0.2 and height 1 at scale 2.
    CrowdPark park(ParkMesh(), static_cast<int>(state.range(0)), {3.5f, 8.0f, 0.4f, 2.0f},
                   glm::vec2(2.0f * ParkHalfWidth - 4.0f));
    for (auto _ : state) park.Frame();
    state.counters["agents"] = park.crowd.AgentCount();
}
BENCHMARK(BM_CrowdOnlyFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then what a guest frame costs against a crowd-only frame.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median, reported after the single runs, wins.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                _microseconds[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    // Skips a count unless both benchmarks reported a time, as when a filter left one out. Guests
    // at 300 us against a crowd at 200 us print a ratio of 1.50.
    void PrintRatios() const {
        for (int count : {100, 1000}) {
            const auto guests = _microseconds.find("BM_GuestsFrame/" + std::to_string(count));
            const auto crowd = _microseconds.find("BM_CrowdOnlyFrame/" + std::to_string(count));
            if (guests == _microseconds.end() || crowd == _microseconds.end()) continue;
            std::printf("%5d walkers: guests %.1f us, crowd alone %.1f us per frame, ratio %.2f\n", count,
                        guests->second, crowd->second, guests->second / crowd->second);
        }
    }

private:
    // Keyed by run name, such as "BM_GuestsFrame/100", which is the same for single runs and their
    // median, so a later entry replaces an earlier one. The values are microseconds only because
    // both benchmarks are registered with that unit.
    std::map<std::string, double> _microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
