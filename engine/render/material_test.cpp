/*
 * Checks material lookup by name, per-renderer material copies and the renderer list, in a
 * headless world that SetUp fills with two in-memory material files. The tests enter through
 * Material::Find or through a MeshRenderer whose slot names a material. They compare the results
 * by pointer as well as by colour, because the question is often whether two holders see the same
 * object. The last test loads its object from scene text instead and follows it to the
 * RenderSystem.
 */
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_components.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

class MaterialTest : public ::testing::Test {
protected:
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    // Runs before each test on a new fixture, so a colour changed in one test can't reach another
    // through this world. Component types are registered before a test creates or loads one.
    void SetUp() override {
        RegisterRenderComponents();
        hw.AddFile("materials/Red.json", R"({"shader": "Standard", "colors": {"_Color": [1, 0, 0, 1]},
            "floats": {"_Glossiness": 0.25}, "textures": {"_MainTex": "rust"}, "keywords": ["_EMISSION"]})");
        hw.AddFile("materials/Lit.json", R"({"shader": "Lit", "colors": {"_BaseColor": {"r": 0, "g": 1, "b": 0}}})");
    }
    MeshRenderer* Renderer(const char* name, const char* material) {
        auto* r = w.CreateObject(name)->AddComponent<MeshRenderer>();
        r->SetMaterialNames({material});
        return r;
    }
};

TEST_F(MaterialTest, ContentMaterialCarriesItsProperties) {
    auto m = Material::Find(w, "Red");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, "Standard");
    EXPECT_EQ(m->Color(), kRed);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    ASSERT_TRUE(m->MainTexture());
    EXPECT_EQ(m->MainTexture()->name, "rust");
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    // The main colour of a material with a base colour is that one.
    auto lit = Material::Find(w, "Lit");
    // The file gives no alpha for this colour, so the expected 1 is the default.
    EXPECT_EQ(lit->Color(), glm::vec4(0, 1, 0, 1));
    lit->SetColor(kBlue);
    EXPECT_EQ(lit->GetColor("_BaseColor"), kBlue);
    EXPECT_FALSE(lit->HasProperty("_Color"));
}

TEST_F(MaterialTest, MissingMaterialIsOneErrorAndNull) {
    LogCapture cap;
    EXPECT_EQ(Material::Find(w, "Nope"), nullptr);
    EXPECT_EQ(Material::Find(w, "Nope"), nullptr);
    // The count covers both lookups, so the repeated miss has to stay silent.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST_F(MaterialTest, WritingTheRenderersMaterialLeavesTheSharedOneAlone) {
    MeshRenderer* a = Renderer("a", "Red");
    MeshRenderer* b = Renderer("b", "Red");
    // Taken before GetMaterial is called, because after that a's slot no longer leads to the
    // shared asset.
    auto shared = Material::Find(w, "Red");
    EXPECT_EQ(a->GetSharedMaterial(), shared);

    auto own = a->GetMaterial();
    own->SetColor(kBlue);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a->GetSharedMaterial(), own) << "the copy replaces the slot";
    EXPECT_TRUE(a->IsMaterialInstanced());
    EXPECT_EQ(shared->Color(), kRed);
    EXPECT_EQ(b->GetSharedMaterial()->Color(), kRed);
    EXPECT_EQ(own->name, "Red (Instance)");

    // Assigning a shared asset again ends the copy.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->IsMaterialInstanced());
    EXPECT_EQ(a->GetSharedMaterial()->Color(), kRed);
}

TEST_F(MaterialTest, CopiesOfARendererShareItsRunTimeMaterial) {
    MeshRenderer* a = Renderer("a", "Red");
    auto own = a->GetMaterial();
    own->SetColor(kBlue);
    GameObject* copy = w.Instantiate(a->GetGameObject());
    auto* b = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(b->GetSharedMaterial(), own);
    // b's slot points at the same object as a's, but b did not make that copy itself, so it does
    // not count as an instance here.
    EXPECT_FALSE(b->IsMaterialInstanced());
}

TEST_F(MaterialTest, SceneFileRendererDrawsABuiltInMeshWithItsMaterials) {
    w.LoadSceneFromText(R"({"objects": [{"id": 1, "name": "Box", "position": {"x": 10, "y": 0, "z": 0},
        "scale": {"x": 2, "y": 4, "z": 2}, "components": [
          {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
          {"type": "MeshRenderer", "fields": {"materials": ["Red", "Lit"]}}]}]})",
                        "Boxes");
    auto* r = w.Find("Box")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->GetSharedMaterials().size(), 2u);
    EXPECT_EQ(r->GetSharedMaterials()[1]->shader, "Lit");
    const BoundingBox b = r->Bounds();
    EXPECT_NEAR(b.center.x, 10.f, 1e-5f);
    // The cube is 1 high and the object's y scale is 4, so the world box is 4 high.
    EXPECT_NEAR(b.Size().y, 4.f, 1e-5f);
    // Listed for a front end while enabled.
    EXPECT_EQ(RenderSystem::Of(w).renderers.Items().size(), 1u);
    r->SetEnabled(false);
    EXPECT_EQ(RenderSystem::Of(w).renderers.Items().size(), 0u);
}

}  // namespace
}  // namespace engine
