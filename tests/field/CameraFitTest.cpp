/*
 * Checks the function that finds where a camera must stand for a set of points to fill a given
 * band of the screen. Each successful fit is tested by moving a real camera to the returned
 * position and projecting the points again, so the formula is compared with the engine's
 * projection and not with itself. Bands are given in normalised device coordinates, from -1 to +1
 * on both axes. The rotation and field of view stay fixed; only the position is solved for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "field/CameraFit.h"
#include "support/TestWorld.h"

namespace {
// A 10 x 20 upright board standing on the ground 40 units ahead, seen by a camera pitched down 7
// degrees, through the engine's own projection.
class CameraFitTest : public TestWorld {
protected:
    CameraFitTest() {
        // The same 540 and 960 appear in NdcX, NdcY and the aspect ratio passed to the fit, so
        // they must change together.
        screen().SetSize(540, 960);
        camera = &Make("Camera").AddComponent<engine::Camera>();
        camera->SetFieldOfView(42.0f);
        camera->GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(7, 0, 0))));
        camera->GetTransform().SetPosition({0, 10, -40});
    }

    // Screen y of a point as normalised device coordinates, +1 at the top.
    float NdcY(glm::vec3 point) const {
        // Screen y counts down from the top: 0 gives +1, 480 gives 0 and 960 gives -1.
        return 1.0f - 2.0f * camera->WorldToScreenPoint(point).position.y / 960.0f;
    }
    float NdcX(glm::vec3 point) const {
        return 2.0f * camera->WorldToScreenPoint(point).position.x / 540.0f - 1.0f;
    }

    // Starts from the camera's present pose and does not move it. The result is empty when no fit
    // exists.
    std::optional<glm::vec3> Fit(const std::vector<glm::vec3>& subject, ScreenBand band) const {
        const engine::Transform& t = camera->GetTransform();
        return FitCameraToBand(t.Position(), t.Rotation(), camera->FieldOfView(), 540.0f / 960.0f, subject,
                               band);
    }

    engine::Camera* camera = nullptr;
    // The middles of the board's four edges, enough to measure its height and width.
    const glm::vec3 top{0, 20, 0}, bottom{0, 0, 0}, left{-5, 10, 0}, right{5, 10, 0};
};
}  // namespace

TEST_F(CameraFitTest, PutsTheSubjectsTopAndBottomOnTheBandsEdges) {
    const ScreenBand band{.bottom = -0.6f, .top = 0.7f, .left = -1.0f, .right = 1.0f};
    std::optional<glm::vec3> eye = Fit({top, bottom, left, right}, band);
    ASSERT_TRUE(eye);
    EXPECT_NEAR(eye->x, 0.0f, 1e-5f) << "the camera moves only in its up/forward plane";
    camera->GetTransform().SetPosition(*eye);
    EXPECT_NEAR(NdcY(top), band.top, 1e-3f);
    EXPECT_NEAR(NdcY(bottom), band.bottom, 1e-3f);
    // The sides are left wide open in this band, so the height decides the distance and the width
    // has room to spare.
    EXPECT_LT(NdcX(right), 1.0f);
}

TEST_F(CameraFitTest, ASubjectTooWideForTheSidesMovesBackAndKeepsItsTopOnTheBand) {
    // Sixty units wide against twenty high, so on an upright screen the sides set the distance.
    const glm::vec3 farLeft{-30, 10, 0}, farRight{30, 10, 0};
    const ScreenBand band{.bottom = -0.6f, .top = 0.7f, .left = -0.9f, .right = 0.9f};
    std::optional<glm::vec3> eye = Fit({top, bottom, farLeft, farRight}, band);
    ASSERT_TRUE(eye);
    camera->GetTransform().SetPosition(*eye);
    // The larger of the two sides counts, as the subject need not be exactly centred.
    const float widest = std::max(std::abs(NdcX(farLeft)), std::abs(NdcX(farRight)));
    EXPECT_LE(widest, 0.9f + 1e-3f) << "inside the sides";
    EXPECT_GT(widest, 0.85f) << "and not much smaller than they allow";
    EXPECT_NEAR(NdcY(top), band.top, 1e-3f);
    EXPECT_GT(NdcY(bottom), band.bottom + 0.05f) << "the room left lies below";
}

TEST_F(CameraFitTest, ABandWithNoHeightOrASubjectBehindTheCameraCannotBeFitted) {
    EXPECT_FALSE(Fit({top, bottom}, {.bottom = 0.2f, .top = 0.2f}));
    EXPECT_FALSE(Fit({top, bottom}, {.bottom = 0.5f, .top = -0.5f}));
    // The camera stands at z = -40 looking towards +Z, which puts this point 40 units behind it.
    EXPECT_FALSE(Fit({{0, 10, -80}}, {}));
    EXPECT_FALSE(Fit({}, {}));
}

// The height a wide subject leaves free is shared out above and below it as asked.
TEST_F(CameraFitTest, TheRoomAWideSubjectLeavesIsSharedAboveAndBelowIt) {
    const glm::vec3 farLeft{-30, 10, 0}, farRight{30, 10, 0};
    const ScreenBand band{.bottom = -0.6f, .top = 0.7f, .left = -0.9f, .right = 0.9f};
    for (float below : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << below << " of the room below");
        const engine::Transform& t = camera->GetTransform();
        // Called directly because Fit does not pass on the share of free height that goes below
        // the subject.
        std::optional<glm::vec3> eye = FitCameraToBand(t.Position(), t.Rotation(), camera->FieldOfView(),
                                                       540.0f / 960.0f, {{top, bottom, farLeft, farRight}}, band,
                                                       below);
        ASSERT_TRUE(eye);
        camera->GetTransform().SetPosition(*eye);
        const float roomAbove = band.top - NdcY(top), roomBelow = NdcY(bottom) - band.bottom;
        // Without free height the next check would compare zero with zero and pass for any share.
        EXPECT_GT(roomAbove + roomBelow, 0.2f) << "the subject is limited by the sides";
        // With 0.8 free and a share of 0.25, for instance, 0.2 should lie below and 0.6 above. A
        // share of 0 puts the bottom on the band's lower edge, and 1 puts the top on the upper
        // one.
        EXPECT_NEAR(roomBelow, below * (roomAbove + roomBelow), 0.01f);
        EXPECT_LE(std::max(std::abs(NdcX(farLeft)), std::abs(NdcX(farRight))), 0.9f + 1e-3f);
        // Back to the starting place, so that each share is fitted from the same pose.
        camera->GetTransform().SetPosition({0, 10, -40});
    }
}
