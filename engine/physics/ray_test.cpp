/*
 * Checks both ray functions against directions worked out by hand from the field of view. The
 * first test runs a table of pixels through the pixel form and requires the viewport form to
 * agree; the second moves the camera and repeats its checks with a finite and an infinite far
 * plane.
 */
#include "engine/physics/ray.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PhysicsRayTest, PixelsMapThroughTheFrustumFromTheBottomLeft) {
    // 90 degree field of view on a square screen: the corners lie at 45 degrees.
    glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    glm::mat4 view(1.0f);
    struct Case {
        glm::vec2 pixel;
        glm::vec3 direction;
    };
    // Pixel (800, 400) is viewport (1, 0.5), hence x 1 and y 0 after scaling to -1..1; the tangent
    // of 45 degrees is 1, so x grows as fast as depth.
    const Case cases[] = {
        {{400, 400}, {0, 0, -1}},
        {{0, 0}, glm::normalize(glm::vec3(-1, -1, -1))},
        {{800, 800}, glm::normalize(glm::vec3(1, 1, -1))},
        {{800, 400}, glm::normalize(glm::vec3(1, 0, -1))},
        {{400, 0}, glm::normalize(glm::vec3(0, -1, -1))},
    };
    for (const Case& c : cases) {
        Ray ray = ScreenPointToRay(view, proj, c.pixel, {800, 800});
        ExpectVec(ray.direction, c.direction);
        EXPECT_NEAR(ray.origin.z, -0.1f, 1e-4f);  // on the near plane
        Ray same = ViewportPointToRay(view, proj, c.pixel / 800.0f);
        ExpectVec(same.direction, ray.direction);
        ExpectVec(same.origin, ray.origin);
    }
}

TEST(PhysicsRayTest, FollowsTheCameraAndCopesWithAnInfiniteFarPlane) {
    glm::vec3 eye(3, 2, 5);
    glm::vec3 target(3, 2, -10);
    glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
    for (glm::mat4 proj : {glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 500.0f),
                           glm::infinitePerspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f)}) {
        Ray centre = ViewportPointToRay(view, proj, {0.5f, 0.5f});
        ExpectVec(centre.direction, {0, 0, -1});
        // The near plane lies 0.05 before the eye: the origin is (3, 2, 4.95), and two units
        // further is z 2.95.
        ExpectVec(centre.origin, eye + glm::vec3(0, 0, -0.05f));
        ExpectVec(centre.GetPoint(2.0f), eye + glm::vec3(0, 0, -2.05f));
        Ray top = ViewportPointToRay(view, proj, {0.5f, 1.0f});
        // Half of the 60 degree vertical field, whatever the aspect ratio.
        EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, centre.direction))), 30.0f, 1e-2f);
        EXPECT_GT(top.direction.y, 0.0f);
    }
}

}  // namespace
}  // namespace engine
