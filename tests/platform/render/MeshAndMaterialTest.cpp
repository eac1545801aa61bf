/*
 * Checks generated meshes, material properties and copies, bone deformation and sprite
 * rasterising. The mesh tests compare sizes and face directions with known values. The material
 * test shows that editing through one renderer makes private copies, while the skinning tests move
 * bones and read back deformed vertices. The sprite test samples pixels where a shape should be
 * solid or empty. Skinning relies on bones, bind poses and bone indices sharing one order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/World.h"

namespace {

TEST(MeshFactory, ClosedShapesAreValidWithOutwardClockwiseFaces) {
    struct Case {
        const char* name;
        std::function<MeshPtr()> make;
        Vector3 extents;
    };
    // The expected extents are half sizes, so a box of (2, 1, 4) gives (1, 0.5, 2). The capsule's
    // height of 2 includes its round ends, hence a y extent of 1.
    const std::vector<Case> cases = {
        {"box",
         [] {
             return MeshFactory::Box({2, 1, 4});
         },
         {1, 0.5f, 2}},
        {"sphere", [] { return MeshFactory::Sphere(0.5f); }, {0.5f, 0.5f, 0.5f}},
        {"capsule", [] { return MeshFactory::Capsule(0.5f, 2); }, {0.5f, 1, 0.5f}},
        {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2); }, {0.5f, 1, 0.5f}},
        {"rounded box",
         [] {
             return MeshFactory::RoundedBox({1, 2, 1}, 0.2f);
         },
         {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        ASSERT_TRUE(m->IsValid());
        ASSERT_FALSE(m->triangles.empty());
        Bounds b = m->bounds();
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-3f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-3f);
        EXPECT_NEAR(b.extents.z, c.extents.z, 1e-3f);
        int inward = 0;
        for (size_t i = 0; i < m->triangles.size(); i += 3) {
            Vector3 a = m->vertices[m->triangles[i]], p = m->vertices[m->triangles[i + 1]],
                    q = m->vertices[m->triangles[i + 2]];
            // With this vertex order the cross product points out of the face's front.
            Vector3 n = Vector3::Cross(p - a, q - a);
            // A triangle without area has no usable direction, so its sign would be arbitrary.
            if (n.sqrMagnitude() < 1e-12f) continue;  // degenerate pole triangles
            // The shapes are convex, so an outward normal agrees with the direction from the
            // bounds' centre to the triangle's centroid. A negative dot product means the winding
            // is reversed.
            if (Vector3::Dot(n, (a + p + q) / 3 - b.center) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (auto& n : m->normals)
            EXPECT_NEAR(n.magnitude(), 1, 1e-3f);
    }
    // Flat shapes face up.
    for (MeshPtr flat : {MeshFactory::Plane(2, 2), MeshFactory::Ring(0.4f, 0.5f)}) {
        ASSERT_TRUE(flat->IsValid());
        // Only the first triangle is examined, as a sample of the winding.
        Vector3 a = flat->vertices[flat->triangles[0]], p = flat->vertices[flat->triangles[1]],
                q = flat->vertices[flat->triangles[2]];
        EXPECT_GT(Vector3::Cross(p - a, q - a).y, 0);
    }
    EXPECT_TRUE(MeshFactory::Ring(0.4f, 0.5f, 0.2f)->IsValid());
    EXPECT_TRUE(MeshFactory::Extrude({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2)->IsValid());
}

TEST(Material, ToonPropertiesAndPerRendererCopies) {
    auto shared = Material::Toon(Color::red());
    EXPECT_FLOAT_EQ(shared->GetFloat("_IridescenceSize"), 5.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_DissolveAmount"), 0.0f);
    EXPECT_TRUE(shared->HasProperty("_RimColor"));
    EXPECT_TRUE(shared->HasProperty("_RimSize"));
    EXPECT_FALSE(shared->HasProperty("_Nope"));
    // Reading a colour that does not exist yields clear instead of failing.
    EXPECT_EQ(shared->GetColor("_Nope"), Color::clear());

    World world;
    world.MakeCurrent();
    auto* a = world.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* b = world.CreateGameObject("B")->AddComponent<MeshRenderer>();
    // The same material fills both slots, so the loop below also shows that each slot of this
    // renderer receives the change.
    a->SetSharedMaterials({shared, shared});
    b->SetSharedMaterial(shared);
    // One character's glow leaves the others alone.
    for (auto& m : a->materials()) {
        m->SetColor("_IridescenceColor", Color(1, 0, 0, 0.6f));
        m->SetFloat("_IridescenceSize", 0.0f);
    }
    EXPECT_FLOAT_EQ(shared->GetFloat("_IridescenceSize"), 5.0f);
    // After the copying, sharedMaterials() on this renderer returns the copies too, so the edit is
    // visible there.
    EXPECT_FLOAT_EQ(a->sharedMaterials()[1]->GetFloat("_IridescenceSize"), 0.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), a->materials()[0]);  // the copy is made once
}

TEST(SkinnedMeshRenderer, VerticesFollowTheirBonesAndBonesRemapByName) {
    World world;
    world.MakeCurrent();
    // Builds a root with Hips at its origin and LeftHand one unit along x. Both skeletons use the
    // same bone names, which is what remapping matches on.
    auto makeSkeleton = [&](const char* rootName) {
        GameObject* root = world.CreateGameObject(rootName);
        world.CreateGameObject("Hips", root->transform());
        GameObject* hand = world.CreateGameObject("LeftHand", root->transform());
        hand->transform()->SetLocalPosition({1, 0, 0});
        return root;
    };
    GameObject* body = makeSkeleton("Body");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
    mesh->normals = {{0, 1, 0}, {0, 1, 0}};
    mesh->boneWeights.resize(2);
    // Only the indices are set. The default weights put the full influence on the first slot, so
    // vertex 0 follows bone 0 and vertex 1 follows bone 1.
    mesh->boneWeights[0].boneIndex = {0, 0, 0, 0};
    mesh->boneWeights[1].boneIndex = {1, 0, 0, 0};
    // A bind pose takes a vertex from mesh space into its bone's resting space. For the hand, (1,
    // 0, 0) becomes the origin, and the bone's own offset of +1 brings it back to (1, 0, 0).
    mesh->bindposes = {Matrix4x4::identity(), Matrix4x4::Translate({-1, 0, 0})};
    auto* skin = world.CreateGameObject("Arm", body->transform())->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    // The order must match the bone indices and bind poses above: Hips is 0 and LeftHand is 1.
    skin->SetBones({body->transform()->Find("Hips"), body->transform()->Find("LeftHand")});
    Mesh baked;
    skin->BakeMesh(baked);
    EXPECT_EQ(baked.vertices[1], Vector3(1, 0, 0));
    body->transform()->Find("LeftHand")->SetLocalPosition({1, 2, 0});
    skin->BakeMesh(baked);
    // The hand rose by 2 and takes vertex 1 with it, while vertex 0 stays with the hips.
    EXPECT_NEAR(baked.vertices[1].y, 2, 1e-4f);
    EXPECT_NEAR(baked.vertices[0].y, 0, 1e-4f);
    // Moved onto another skeleton of the same bone names.
    GameObject* other = makeSkeleton("Other");
    other->transform()->Find("LeftHand")->SetLocalPosition({1, -3, 0});
    // The return value counts the bones that were matched, here both of them.
    EXPECT_EQ(skin->RemapBones(other->transform()), 2);
    skin->BakeMesh(baked);
    EXPECT_NEAR(baked.vertices[1].y, -3 - 0.0f, 1e-4f);
}

// The coarser meshes belong to the mesh they were made for; a blended vertex is deformed by both its bones.
TEST(SkinnedMeshRenderer, CoarseMeshesStayWithTheirMeshAndDeformLikeIt) {
    World world;
    world.MakeCurrent();
    GameObject* body = world.CreateGameObject("Body");
    GameObject* hand = world.CreateGameObject("Hand", body->transform());
    hand->transform()->SetLocalPosition({0, 2, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 0, 0}};
    mesh->normals = {{1, 0, 0}, {1, 0, 0}};
    mesh->boneWeights.resize(2);
    mesh->boneWeights[0].boneIndex = {1, 0, 0, 0};  // wholly the hand
    mesh->boneWeights[1].boneIndex = {0, 1, 0, 0};  // half body, half hand
    mesh->boneWeights[1].weight = {0.5f, 0.5f, 0, 0};
    // Identity bind poses place both vertices at their bones' origins. The hand sits at y = 2, so
    // the first vertex lands at 2 and the blended one at 0.5 * 0 + 0.5 * 2 = 1.
    mesh->bindposes = {Matrix4x4::identity(), Matrix4x4::identity()};
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->SetBones({body->transform(), hand->transform()});
    // Separate copies with equal contents, so the pointer comparisons below can tell which mesh
    // was returned.
    auto low = std::make_shared<Mesh>(*mesh), shadow = std::make_shared<Mesh>(*mesh);

    skin->SetLowDetailMeshes(low);
    EXPECT_EQ(skin->lowDetailMesh(), low);
    EXPECT_EQ(skin->shadowMesh(), low) << "the low-detail mesh throws the shadow when none is given";
    skin->SetLowDetailMeshes(low, shadow);
    EXPECT_EQ(skin->shadowMesh(), shadow);
    std::vector<Vector3> positions, normals;
    skin->Deform(*skin->lowDetailMesh(), positions, normals);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_NEAR(positions[0].y, 2, 1e-4f);
    EXPECT_NEAR(positions[1].y, 1, 1e-4f);
    // Normals must come out at unit length even when two bones are blended.
    EXPECT_NEAR(normals[1].magnitude(), 1, 1e-4f);

    // The new mesh has identical contents but is another object, so the match goes by identity and
    // not by vertex data.
    skin->sharedMesh = std::make_shared<Mesh>(*mesh);  // another look: the old coarse meshes no longer fit
    EXPECT_EQ(skin->lowDetailMesh(), nullptr);
    EXPECT_EQ(skin->shadowMesh(), nullptr);
    // Having no mesh at all must also yield no coarse mesh, rather than returning the one stored
    // earlier.
    skin->sharedMesh.reset();
    EXPECT_EQ(skin->lowDetailMesh(), nullptr);
}

TEST(Sprites, LibraryShapesRasteriseWithTransparentSurroundings) {
    auto circle = Texture2D::FromSprite(*SpriteLibrary::Get("Circle"), 32, 32);
    EXPECT_GT(circle->GetPixel(16, 16).a, 0.99f);
    EXPECT_LT(circle->GetPixel(0, 0).a, 0.01f);
    for (const char* icon : {"IconMoney", "IconGem", "IconShard", "IconExp", "Rounded", "Ring"}) {
        SCOPED_TRACE(icon);
        ASSERT_TRUE(SpriteLibrary::Has(icon));
        EXPECT_FALSE(SpriteLibrary::Get(icon)->layers.empty());
    }
    auto ring = Texture2D::FromSprite(*SpriteLibrary::Get("Ring"), 64, 64);
    EXPECT_LT(ring->GetPixel(32, 32).a, 0.01f);  // the hole
    // This pixel is 29 of 32 pixels from the centre, about 0.9 of the half width, where the ring's
    // band must be.
    EXPECT_GT(ring->GetPixel(32, 61).a, 0.5f);
    // An unknown name yields the White sprite instead of null, so a caller can dereference the
    // result.
    EXPECT_EQ(SpriteLibrary::Get("NoSuchSprite")->name, "White");
}

}  // namespace
