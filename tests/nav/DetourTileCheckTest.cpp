/*
 * Damages a good nav mesh bake in one place at a time and checks that loading it is refused for
 * the intended reason, then checks that tiles straight from the builder pass. Sections turns the
 * counts in the tile header into byte offsets, and the Edit helpers use those to copy a struct
 * out, change it and write it back. After each edit the bake must be resealed, or the load could
 * fail before the tile's structure is looked at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/nav/DetourTileCheck.h"
#include "engine/nav/NavMeshSerializer.h"
#include "nav/NavTestWorld.h"
#include "nav/TamperedBake.h"

using engine::NavMeshSerializer;

namespace {

// Where Detour's sections start in a bake, found from the tile header as Detour lays them out.
struct Sections {
    // Offsets count from the start of the whole bake, so the bake's own header comes first. Each
    // section begins where the one before it ends, which means a wrong count shifts everything
    // behind it.
    explicit Sections(const dtMeshHeader& h) {
        // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
        auto align = [](std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; };
        verts = navtest::BakeHeaderSize + align(sizeof(dtMeshHeader));
        // A vertex is three floats, 12 bytes.
        polys = verts + align(12 * static_cast<std::size_t>(h.vertCount));
        const std::size_t links = polys + align(sizeof(dtPoly) * h.polyCount);
        detailMeshes = links + align(sizeof(dtLink) * h.maxLinkCount);
        detailVerts = detailMeshes + align(sizeof(dtPolyDetail) * h.detailMeshCount);
        detailTris = detailVerts + align(12 * static_cast<std::size_t>(h.detailVertCount));
        bvTree = detailTris + align(4 * static_cast<std::size_t>(h.detailTriCount));
    }
    std::size_t verts, polys, detailMeshes, detailVerts, detailTris, bvTree;
};

template <typename T>
T ReadAt(const std::vector<std::uint8_t>& bake, std::size_t at) {
    // Copied with memcpy because an offset into a byte vector need not be aligned for T, and
    // reading through a cast pointer would break the aliasing rules.
    T value;
    std::memcpy(&value, bake.data() + at, sizeof(T));
    return value;
}

template <typename T>
void WriteAt(std::vector<std::uint8_t>& bake, std::size_t at, const T& value) {
    std::memcpy(bake.data() + at, &value, sizeof(T));
}

// Applies `edit` to polygon 0.
void EditFirstPolygon(std::vector<std::uint8_t>& bake,
                      const std::function<void(dtPoly&, const dtMeshHeader&)>& edit) {
    const dtMeshHeader h = navtest::TileHeaderOf(bake);
    const std::size_t at = Sections(h).polys;
    auto poly = ReadAt<dtPoly>(bake, at);
    edit(poly, h);
    WriteAt(bake, at, poly);
}

// Applies `edit` to the first tree node that is a leaf (or not), returning false when none is.
bool EditFirstNode(std::vector<std::uint8_t>& bake, bool leaf,
                   const std::function<void(dtBVNode&, const dtMeshHeader&)>& edit) {
    const dtMeshHeader h = navtest::TileHeaderOf(bake);
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const std::size_t at = Sections(h).bvTree + sizeof(dtBVNode) * n;
        auto node = ReadAt<dtBVNode>(bake, at);
        // The sign of `i` tells the kinds apart: a leaf holds a polygon index, zero or more, and
        // an inner node holds a negated count of nodes to skip.
        if ((node.i >= 0) != leaf) continue;
        edit(node, h);
        WriteAt(bake, at, node);
        return true;
    }
    return false;
}

void EditHeader(std::vector<std::uint8_t>& bake, const std::function<void(dtMeshHeader&)>& edit) {
    // This is a copy, so the edit reaches the bake only through WriteTileHeader.
    dtMeshHeader h = navtest::TileHeaderOf(bake);
    edit(h);
    navtest::WriteTileHeader(bake, h);
}

}  // namespace

// Every edit below keeps the bake's size and checksum right, so only the tile's structure can
// show it; loaded, each would have Detour read or write outside the tile or divide by zero.
TEST(DetourTileCheck, RefusesTilesWhoseStructureDetourWouldTrustWithoutLooking) {
    // The builder is kept because its input hash is needed again for each load; with a matching
    // hash, a stale bake cannot be the reason for a refusal.
    const engine::NavMeshBuilder builder = navtest::GroundWithObstacle();
    const std::vector<std::uint8_t> good = NavMeshSerializer::Serialize(*builder.Build().Value());
    ASSERT_GT(navtest::TileHeaderOf(good).polyCount, 1) << "the fixture needs a tree with inner nodes";
    // NaN makes every ordered comparison false, so a range test can miss it unless it is written
    // with that in mind.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* error;
    };
    const Case cases[] = {
        {"polygon count raised", [](auto& b) { EditHeader(b, [](auto& h) { h.polyCount += 1; }); },
         "counts do not fill"},
        {"polygon count raised and the tile grown to match",
         [](auto& b) {
             // Read before the insert, while the count still matches the layout; the new polygon's
             // zero bytes go right behind the last real one.
             const dtMeshHeader h = navtest::TileHeaderOf(b);
             b.insert(
                 b.begin() + static_cast<std::ptrdiff_t>(Sections(h).polys + sizeof(dtPoly) * h.polyCount),
                 sizeof(dtPoly), 0);
             EditHeader(b, [](auto& header) {
                 header.polyCount += 1;
                 // Detour takes polygons from offMeshBase on as off-mesh links. Raising it with
                 // the count keeps the added polygon an ordinary one, so the case gets as far as
                 // the detail mesh check.
                 header.offMeshBase += 1;
             });
         },
         "detail mesh count differs"},
        {"negative count", [](auto& b) { EditHeader(b, [](auto& h) { h.detailTriCount = -1; }); },
         "negative count"},
        {"no links", [](auto& b) { EditHeader(b, [](auto& h) { h.maxLinkCount = 0; }); },
         "no room for links"},
        {"off-mesh links", [](auto& b) { EditHeader(b, [](auto& h) { h.offMeshBase = 0; }); },
         "off-mesh links"},
        {"another tile", [](auto& b) { EditHeader(b, [](auto& h) { h.x = 1; }); }, "single tile"},
        {"empty bounds", [](auto& b) { EditHeader(b, [](auto& h) { h.bmax[0] = h.bmin[0]; }); }, "bounds"},
        {"quantisation not a number",
         [NaN](auto& b) { EditHeader(b, [NaN](auto& h) { h.bvQuantFactor = NaN; }); }, "bounds"},
        {"walker radius not a number",
         [NaN](auto& b) { EditHeader(b, [NaN](auto& h) { h.walkableRadius = NaN; }); }, "walker size"},
        {"vertex not a number",
         [NaN](auto& b) { WriteAt(b, Sections(navtest::TileHeaderOf(b)).verts + 4, NaN); },
         "vertex not a number"},
        {"polygon vertex past the last vertex",
         [](auto& b) {
             // Indices start at 0, so the vertex count itself is the first index out of range.
             EditFirstPolygon(
                 b, [](auto& p, auto& h) { p.verts[1] = static_cast<unsigned short>(h.vertCount); });
         },
         "polygon vertex index"},
        {"polygon with seven corners",
         [](auto& b) { EditFirstPolygon(b, [](auto& p, auto&) { p.vertCount = 7; }); }, "corner count"},
        {"neighbour past the last polygon",
         [](auto& b) {
             // Detour stores a neighbour as its index plus one, with 0 for none. With 5 polygons,
             // 5 names the last one and 6 is the first bad value.
             EditFirstPolygon(
                 b, [](auto& p, auto& h) { p.neis[0] = static_cast<unsigned short>(h.polyCount + 1); });
         },
         "neighbour index"},
        {"polygon that claims to be an off-mesh link",
         [](auto& b) {
             EditFirstPolygon(b, [](auto& p, auto&) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); });
         },
         "another type"},
        {"detail vertices past the last one",
         [](auto& b) {
             const dtMeshHeader h = navtest::TileHeaderOf(b);
             auto detail = ReadAt<dtPolyDetail>(b, Sections(h).detailMeshes);
             // A base equal to the count does no harm while the polygon has no detail vertices of
             // its own, so vertCount is set to 1 to make the range run past the end.
             detail.vertBase = static_cast<unsigned>(h.detailVertCount);
             detail.vertCount = 1;
             WriteAt(b, Sections(h).detailMeshes, detail);
         },
         "detail vertices"},
        {"detail triangle corner past the polygon's vertices",
         [](auto& b) { b[Sections(navtest::TileHeaderOf(b)).detailTris] = 200; }, "detail triangle corner"},
        {"tree leaf past the last polygon",
         [](auto& b) { ASSERT_TRUE(EditFirstNode(b, true, [](auto& n, auto& h) { n.i = h.polyCount; })); },
         "tree leaf"},
        {"tree escape past the tree's end",
         [](auto& b) {
             // The first inner node is the root, at 0. With a node count of 8 it gets -9, a jump
             // to 9, beyond the end at 8.
             ASSERT_TRUE(EditFirstNode(b, false, [](auto& n, auto& h) { n.i = -(h.bvNodeCount + 1); }));
         },
         "tree escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so damage does not add up.
        std::vector<std::uint8_t> bytes = good;
        c.edit(bytes);
        navtest::Reseal(bytes);
        const engine::NavMeshResult result = NavMeshSerializer::Deserialize(bytes, builder.InputHash());
        EXPECT_FALSE(result);
        // The first text shows that the tile check refused the bake and not some other step of
        // loading; the second shows that the intended rule did.
        EXPECT_NE(result.Error().find("Detour tile refused"), std::string::npos) << result.Error();
        EXPECT_NE(result.Error().find(c.error), std::string::npos) << result.Error();
    }
    // The control for the loop above: if resealing spoiled a bake, or loading refused everything,
    // the cases could fail for the wrong reason.
    std::vector<std::uint8_t> resummed = good;
    navtest::Reseal(resummed);
    EXPECT_EQ(resummed, good) << "resealing an untouched bake changes nothing";
    EXPECT_TRUE(NavMeshSerializer::Deserialize(good, builder.InputHash())) << "a real bake passes";
}

TEST(DetourTileCheck, PassesEveryTileTheBuilderMakes) {
    // A small square, a larger one and a long strip, to vary the tile's counts and proportions.
    for (glm::vec2 size : {glm::vec2(10.0f, 10.0f), glm::vec2(40.0f, 40.0f), glm::vec2(300.0f, 20.0f)}) {
        engine::NavMeshBuilder builder;
        builder.AddPlane({0.0f, 0.0f, 0.0f}, size);
        // The obstacle grows with the ground: 20 x 10 on the 40 x 40 one.
        builder.AddObstacle({{0.0f, 1.0f, 0.0f}, {0.5f * size.x, 2.0f, 0.25f * size.y}});
        const auto mesh = builder.Build().Value();
        ASSERT_NE(mesh, nullptr);
        const std::vector<std::uint8_t> bytes = NavMeshSerializer::Serialize(*mesh);
        // Check takes the tile alone, so the bake's header is cut off first. An empty error means
        // the tile passed.
        EXPECT_EQ(engine::DetourTileCheck::Check(std::span(bytes).subspan(navtest::BakeHeaderSize)).Error(),
                  "")
            << size.x << " x " << size.y;
    }
}
