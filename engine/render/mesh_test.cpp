/*
 * Tests mesh generation and JSON loading through the public Mesh interface. For each primitive it
 * measures the bounds and then walks every triangle, comparing its winding with the stored
 * normals. The JSON test pairs one accepted mesh with two malformed ones that must come back null.
 */
#include "engine/render/mesh.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"

namespace engine {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    glm::vec3 size;
};

TEST(Mesh, PrimitivesHaveTheirSizesAndOutwardClockwiseFaces) {
    const PrimitiveCase cases[] = {
        {PrimitiveType::Cube, "Cube", {1, 1, 1}},         {PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
        {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}}, {PrimitiveType::Capsule, "Capsule", {1, 2, 1}},
        {PrimitiveType::Plane, "Plane", {10, 0, 10}},     {PrimitiveType::Quad, "Quad", {1, 1, 0}},
    };
    for (const auto& c : cases) {
        auto m = Mesh::CreatePrimitive(c.type);
        ASSERT_EQ(Mesh::PrimitiveFromName(c.name), c.type);
        const glm::vec3 size = m->Bounds().Size();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 1e-4f) << c.name << " axis " << i;
        const auto& t = m->GetTriangles(0);
        // Without this an empty mesh would pass, as the loop below would have nothing to check.
        ASSERT_GT(t.size(), 0u) << c.name;
        ASSERT_EQ(t.size() % 3, 0u);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const glm::vec3 a = m->vertices[t[i]], b = m->vertices[t[i + 1]], cc = m->vertices[t[i + 2]];
            const glm::vec3 face = glm::cross(b - a, cc - a);
            // The face's normal agrees with the surface normal and, for closed shapes, points away from the centre.
            EXPECT_GT(glm::dot(face, m->normals[t[i]]), 0.f) << c.name << " triangle " << i / 3;
            // The plane and the quad lie in a plane through the origin, so this dot product would
            // be 0 for them and fail the strict comparison.
            if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
                EXPECT_GT(glm::dot(face, (a + b + cc) / 3.f), 0.f) << c.name << " triangle " << i / 3;
            }
        }
    }
    // The quad faces a camera that looks along +Z.
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Quad)->normals[0], glm::vec3(0, 0, -1));
}

TEST(Mesh, JsonMeshIsCheckedAndMeasured) {
    auto ok = Mesh::FromJson(Json::parse(R"({"vertices": [0,0,0, 1,0,0, 0,2,0], "triangles": [0, 2, 1]})"), "tri");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->vertices.size(), 3u);
    EXPECT_EQ(ok->normals.size(), 3u) << "normals are worked out when missing";
    EXPECT_NEAR(ok->Bounds().Size().y, 2.f, 1e-6f);

    LogCapture cap;
    // With one vertex only index 0 is valid, so index 1 is the first to be refused.
    EXPECT_FALSE(Mesh::FromJson(Json::parse(R"({"vertices": [0,0,0], "triangles": [0, 1, 2]})"), "bad"));
    EXPECT_TRUE(cap.ContainsError("outside the 1 vertices"));
    // Two numbers do not make a group of three.
    EXPECT_FALSE(Mesh::FromJson(Json::parse(R"({"vertices": [0,0]})"), "short"));
}

}  // namespace
}  // namespace engine
