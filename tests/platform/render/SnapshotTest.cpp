// One real frame of a small scene drawn in a hidden window. Needs a display (xvfb-run in CI) or another
// video driver SDL can use; skips without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/render/Camera.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/ViewFrustum.h"
#include "platform/render/Window.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/ScratchFolder.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Color At(int x, int yFromTop) const {
        size_t i = (static_cast<size_t>(yFromTop) * w + x) * 4;
        return Color::FromBytes(px[i], px[i + 1], px[i + 2]);
    }
};

Picture Load(const std::filesystem::path& file) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.w, &p.h, &n, 4);
    if (data) {
        p.px.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(data);
    }
    return p;
}

TEST(Snapshot, ALitCapsuleAndTheInterfaceAreDrawn) {
    World world;
    world.MakeCurrent();
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color(0.45f, 0.62f, 0.85f);
    camGo->transform()->SetPosition({0, 3, -6});
    camGo->transform()->LookAt(Vector3{0, 1, 0});
    GameObject* sun = world.CreateGameObject("Sun");
    sun->AddComponent<Light>()->shadows = Light::Shadows::Hard;
    sun->transform()->SetEulerAngles({45, 90, 0});
    auto* ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = MeshFactory::Plane(20, 20);
    ground->SetSharedMaterial(Material::Toon(Color(0.35f, 0.7f, 0.3f)));
    GameObject* hero = world.CreateGameObject("Hero");
    hero->transform()->SetPosition({0, 1, 0});
    auto* body = hero->AddComponent<MeshRenderer>();
    body->mesh = MeshFactory::Capsule(0.5f, 2);
    body->SetSharedMaterial(Material::Toon(Color(0.95f, 0.45f, 0.1f)));
    auto* label = world.CreateGameObject("Label")->AddComponent<WorldText>();
    label->transform()->SetPosition({0, 2.4f, 0});
    label->text = "Brawnix";
    // A glowing, half-dissolved second body, a burst of sparks and a path line on the ground.
    GameObject* ghost = world.CreateGameObject("Ghost");
    ghost->transform()->SetPosition({-1.4f, 1, 2});
    auto* ghostBody = ghost->AddComponent<MeshRenderer>();
    ghostBody->mesh = MeshFactory::Capsule(0.5f, 2);
    auto ghostMat = Material::Toon(Color(0.3f, 0.5f, 0.95f));
    ghostMat->SetColor("_IridescenceColor", Color(1, 0, 0, 0.6f));
    ghostMat->SetFloat("_IridescenceSize", 0.5f);
    ghostMat->SetFloat("_DissolveAmount", 0.35f);
    ghostBody->SetSharedMaterial(ghostMat);
    GameObject* sparks = world.CreateGameObject("Sparks");
    sparks->transform()->SetPosition({1.1f, 0.3f, -1});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startColor = Color(1, 0.85f, 0.2f);
    ps->startSize = 0.25f;
    ps->shapeAngle = 40;
    ps->Emit(40);
    ps->Simulate(0.15f);
    auto* path = world.CreateGameObject("Path")->AddComponent<LineRenderer>();
    path->SetPositions({{-1.2f, 0.02f, -0.5f}, {0.8f, 0.02f, 0.5f}, {1.5f, 0.02f, 2}});
    path->alignment = LineRenderer::Alignment::Local;
    path->startWidth = path->endWidth = 0.2f;
    path->startColor = Color(1, 1, 0.3f);
    path->endColor = Color(1, 0.3f, 0.1f);
    // A health bar over the head: a world canvas.
    GameObject* barGo = world.CreateGameObject("HpBar", hero->transform());
    barGo->transform()->SetLocalPosition({0, 1.3f, 0});
    barGo->transform()->SetLocalScale({0.006f, 0.006f, 0.006f});
    EnsureRectTransform(barGo)->SetSizeDelta({200, 30});
    auto* barCanvas = barGo->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    Image* barBack =
        UIFactory::CreateImage("Back", barCanvas->rectTransform(), "RoundedSmall", Color::black(), {200, 30});
    Image* hp =
        UIFactory::CreateImage("Hp", barBack->rectTransform(), "RoundedSmall", Color::red(), {190, 20});
    hp->type = Image::Type::Filled;
    hp->fillMethod = Image::FillMethod::Horizontal;
    hp->SetFillAmount(0.6f);

    Canvas* canvas = UIFactory::CreateCanvas(world, "Canvas");
    Image* ring = UIFactory::CreateImage("Cooldown", canvas->rectTransform(), "Circle",
                                         Color(0.9f, 0.2f, 0.6f), {300, 300});
    ring->type = Image::Type::Filled;
    ring->SetFillAmount(0.7f);
    ring->rectTransform()->SetAnchoredPosition({-300, 650});
    Button* button = UIFactory::CreateButton("Buy", canvas->rectTransform(), "购买", "Rounded", {400, 150});
    button->rectTransform()->SetAnchoredPosition({250, 650});
    Text* notice = UIFactory::CreateText("Notice", canvas->rectTransform(), "没有足够金钱", 72, {900, 120});
    notice->rectTransform()->SetAnchoredPosition({0, -330});
    notice->color = Color::white();
    notice->outline = true;
    // The icons the game flies to its counters, and the plain shapes.
    const char* icons[] = {"IconMoney", "IconGem", "IconShard", "IconExp", "Ring", "Star", "Diamond"};
    for (int i = 0; i < 7; ++i)
        UIFactory::CreateImage(icons[i], canvas->rectTransform(), icons[i], Color::white(), {120, 120})
            ->rectTransform()
            ->SetAnchoredPosition({-450.0f + 150.0f * i, -470});
    // A transition hole: black outside a circle, the scene inside.
    Image* hole =
        UIFactory::CreateImage("Hole", canvas->rectTransform(), "Circle", Color::white(), {500, 500});
    hole->rectTransform()->SetAnchoredPosition({0, -700});
    hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Image* cover =
        UIFactory::CreateImage("Cover", hole->rectTransform(), "White", Color::black(), {800, 300});
    cover->stencilComparison = CompareFunction::NotEqual;

    const ScratchFolder scratch("brawnix-render");
    const std::filesystem::path out = scratch.path / "snapshot.png";
    if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    Picture pic = Load(out);
    ASSERT_EQ(pic.w, 540);
    ASSERT_EQ(pic.h, 960);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pic.px.size(); i += 4)
        colours.insert(pic.px[i] << 16 | pic.px[i + 1] << 8 | pic.px[i + 2]);
    EXPECT_GT(colours.size(), 100u);
    // The capsule's orange where the camera sees it.
    Vector3 s = cam->WorldToScreenPoint({0, 1, 0});
    Color c = pic.At(static_cast<int>(s.x), 960 - static_cast<int>(s.y));
    EXPECT_GT(c.r, c.b + 0.2f);
    EXPECT_GT(c.r, 0.4f);
    // The notice's row is not flat: text was drawn.
    std::set<uint32_t> rowColours;
    int textY = 960 / 2 + 165;  // 330 canvas units below the centre at half scale
    for (int y = textY - 15; y < textY + 15; ++y)
        for (int x = 60; x < 480; ++x) {
            Color p = pic.At(x, y);
            rowColours.insert(static_cast<uint32_t>(p.r * 255) << 16 | static_cast<uint32_t>(p.g * 255) << 8 |
                              static_cast<uint32_t>(p.b * 255));
        }
    EXPECT_GT(rowColours.size(), 20u);
    // The cover is black outside the hole's circle and shows the scene inside it.
    Color covered = pic.At(100, 830);
    EXPECT_LT(covered.r + covered.g + covered.b, 0.05f);
    Color throughHole = pic.At(270, 830);
    EXPECT_GT(throughHole.g, 0.3f);
}

// A camera looking at a wall with a text behind it and one in the open beside it.
constexpr Vector3 kTextBehind{-1.5f, 0, 3};
constexpr Vector3 kTextInTheOpen{1.8f, 0, 3};

Camera* BuildTextBehindAWall(World& world) {
    world.MakeCurrent();
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color(0.1f, 0.1f, 0.4f);
    camGo->transform()->SetPosition({0, 0, -8});
    world.CreateGameObject("Sun")->AddComponent<Light>();
    GameObject* wallGo = world.CreateGameObject("Wall");
    wallGo->transform()->SetPosition({-1.5f, 0, 0});
    auto* wall = wallGo->AddComponent<MeshRenderer>();
    wall->mesh = MeshFactory::Box({3, 4, 0.5f});
    wall->SetSharedMaterial(Material::Toon(Color(0.9f, 0.3f, 0.1f)));
    for (Vector3 at : {kTextBehind, kTextInTheOpen}) {
        auto* t = world.CreateGameObject("Text")->AddComponent<WorldText>();
        t->transform()->SetPosition(at);
        t->text = "WWWW";
        t->fontSize = 1.0f;
    }
    return cam;
}

// White pixels in a box around where `at` lands on a 540x960 picture.
int WhiteAround(const Picture& pic, const Camera& cam, Vector3 at) {
    Vector3 s = cam.WorldToScreenPoint(at);
    int n = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -50; dx <= 50; ++dx) {
            int x = static_cast<int>(s.x) + dx, y = 960 - static_cast<int>(s.y) + dy;
            if (x < 0 || y < 0 || x >= 540 || y >= 960) continue;
            Color c = pic.At(x, y);
            n += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    return n;
}

// Texts are painted over the picture: one behind a wall must not show through it, one in the open must.
TEST(Snapshot, AWorldTextBehindAWallIsHidden) {
    World world;
    Camera* cam = BuildTextBehindAWall(world);
    const ScratchFolder scratch("brawnix-render");
    const std::filesystem::path out = scratch.path / "hidden-text.png";
    if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    Picture pic = Load(out);
    ASSERT_EQ(pic.w, 540);
    EXPECT_GT(WhiteAround(pic, *cam, kTextInTheOpen), 50) << "the text in the open is drawn";
    EXPECT_EQ(WhiteAround(pic, *cam, kTextBehind), 0) << "the text behind the wall shows through";
}

// In a window that presents, a frame is shown (and its depth read for the world texts) only when the
// next one begins; a text behind a wall is still hidden, the one in the open still drawn, and a screenshot
// is the frame just drawn.
TEST(Snapshot, APresentedWindowShowsEachFrameAtTheNextAndStillHidesTextsBehindWalls) {
    Window::Options o;
    o.width = 540;
    o.height = 960;
    o.hidden = true;
    o.vsync = false;
    o.fpsCap = 0;
    auto window = Window::Create(o);
    if (!window) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    World world;
    Camera* cam = BuildTextBehindAWall(world);
    RenderSystem* rs = RenderSystem::Of(world);
    rs->SetScreenSize(540, 960);
    const ScratchFolder scratch("brawnix-render");
    const std::filesystem::path out = scratch.path / "presented.png";
    {
        GLRenderBackend backend(*window);
        for (int i = 0; i < 3; ++i)
            backend.DrawFrame(world, *rs);
        ASSERT_TRUE(backend.SaveScreenshot(out));
    }
    Picture pic = Load(out);
    ASSERT_EQ(pic.w, 540);
    EXPECT_GT(WhiteAround(pic, *cam, kTextInTheOpen), 50) << "the text in the open is drawn";
    EXPECT_EQ(WhiteAround(pic, *cam, kTextBehind), 0) << "the text behind the wall shows through";
    EXPECT_NEAR(pic.At(270, 40).b, 0.4f, 0.02f) << "the camera's background";
}

// The moving casters' map draws only casters whose shadow may fall into the view; one standing out of
// view up-light still darkens the floor the camera sees. Sizes as in the game (a pillar 8 m tall).
TEST(Snapshot, APillarOutOfViewStillThrowsItsShadowIntoIt) {
    World world;
    world.MakeCurrent();
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->farClipPlane = 5000.0f;
    camGo->transform()->SetPosition({0, 1000, -1});
    camGo->transform()->LookAt(Vector3{0, 0, 0}, Vector3::forward());  // straight down, +z up the screen
    GameObject* sun = world.CreateGameObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->shadows = Light::Shadows::Hard;
    light->shadowDistance = 2500.0f;
    sun->transform()->SetEulerAngles({45, 0, 0});  // travelling down and towards +z
    auto* ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = MeshFactory::Plane(4000, 4000);
    ground->castShadows = false;
    ground->SetSharedMaterial(Material::Toon(Color(0.5f, 0.5f, 0.5f)));
    GameObject* pillarGo = world.CreateGameObject("Pillar");
    pillarGo->transform()->SetPosition({0, 400, -900});
    auto* pillar = pillarGo->AddComponent<MeshRenderer>();
    pillar->mesh = MeshFactory::Box({100, 800, 100});
    pillar->SetSharedMaterial(Material::Toon(Color(0.9f, 0.2f, 0.2f)));
    ViewFrustum view(cam->projectionMatrix() * cam->worldToCameraMatrix());
    ASSERT_FALSE(view.Intersects(
        ViewFrustum::ToWorld(pillar->mesh->bounds(), pillarGo->transform()->localToWorldMatrix())))
        << "the pillar itself must be out of view";

    std::filesystem::path out =
        std::filesystem::temp_directory_path() / "brawnix-render-offscreen-caster.png";
    if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    Picture pic = Load(out);
    ASSERT_EQ(pic.w, 540);
    auto brightness = [&](Vector3 at) {
        Vector3 s = cam->WorldToScreenPoint(at);
        Color c = pic.At(static_cast<int>(s.x), 960 - static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    float shadowed = brightness({0, 0, -300}), open = brightness({250, 0, -300});
    EXPECT_LT(shadowed, open * 0.8f) << "shadowed " << shadowed << ", open floor " << open;
}

// A body drawn small on screen uses its low-detail mesh and a near one its full mesh; its shadow always
// comes from its shadow mesh (drawn keeping the faces turned away from the light). The three meshes here
// differ on purpose: full a narrow post, low a wide one, shadow a small slab held out in front of them.
// Game sizes (a body is scaled 100 to the metre).
TEST(Snapshot, ABodyIsDrawnAtTheDetailOfItsSizeOnScreenAndShadowedByItsShadowMesh) {
    World world;
    world.MakeCurrent();
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->farClipPlane = 5000.0f;
    GameObject* sun = world.CreateGameObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->shadows = Light::Shadows::Hard;
    light->shadowDistance = 2500.0f;
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    auto* ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = MeshFactory::Plane(4000, 4000);
    ground->castShadows = false;
    ground->SetSharedMaterial(Material::Toon(Color(0.5f, 0.5f, 0.5f)));
    GameObject* body = world.CreateGameObject("Body");
    body->transform()->SetLocalScale({100, 100, 100});
    GameObject* bone = world.CreateGameObject("Hips", body->transform());
    bone->transform()->SetLocalPosition({0, 1, 0});
    auto weighted = [](MeshPtr m) {
        m->boneWeights.assign(m->vertices.size(), BoneWeight{});
        m->bindposes = {Matrix4x4::identity()};
        return m;
    };
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = weighted(MeshFactory::Box({0.4f, 1.2f, 0.4f}));
    auto slab = std::make_shared<Mesh>();
    slab->Append(*MeshFactory::Box({0.6f, 0.2f, 0.6f}), Matrix4x4::Translate({0, 0, -0.8f}));
    skin->SetLowDetailMeshes(weighted(MeshFactory::Box({1.2f, 1.2f, 0.4f})), weighted(slab));
    skin->SetBones({bone->transform()});
    skin->rootBone = bone->transform();
    skin->SetSharedMaterial(Material::Toon(Color(0.9f, 0.1f, 0.1f)));

    const ScratchFolder scratch("brawnix-render");
    struct Case {
        const char* name;
        float pixelsPerMetre;  // at the body
        bool wide;             // the low-detail mesh is drawn
    };
    for (const Case& c : {Case{"near", 250.0f, false}, Case{"far", 80.0f, true}}) {
        SCOPED_TRACE(c.name);
        float distance = 960.0f * 100.0f / (2 * std::tan(30.0f * Mathf::Deg2Rad) * c.pixelsPerMetre);
        Vector3 target{0, 80, 0};
        camGo->transform()->SetPosition(target + Vector3{0, 0.5f, -1}.normalized() * distance);
        camGo->transform()->LookAt(target);
        const std::filesystem::path out = scratch.path / (std::string(c.name) + ".png");
        if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
        Picture pic = Load(out);
        ASSERT_EQ(pic.w, 540);
        auto at = [&](Vector3 p) {
            Vector3 s = cam->WorldToScreenPoint(p);
            return pic.At(static_cast<int>(s.x), 960 - static_cast<int>(s.y));
        };
        auto red = [](Color k) { return k.r > 0.4f && k.g < 0.25f && k.b < 0.25f; };
        EXPECT_TRUE(red(at({0, 100, -20}))) << "the body's middle";
        EXPECT_EQ(red(at({45, 100, -20})), c.wide) << "beside the narrow post, within the wide one";
        Color shadowed = at({0, 0, -80}), open = at({60, 0, -80});
        EXPECT_LT(shadowed.r + shadowed.g + shadowed.b, (open.r + open.g + open.b) * 0.8f)
            << "the floor under the shadow slab";
    }
}

// With no camera (a loading screen is only interface) the frame is still cleared to the frame's colour, and
// the interface's masks still work on a clean stencil.
TEST(Snapshot, AFrameWithoutACameraIsClearedToTheFrameColour) {
    World world;
    world.MakeCurrent();
    RenderSystem::Of(world)->clearColor[0] = 0.0f;
    RenderSystem::Of(world)->clearColor[1] = 0.5f;
    RenderSystem::Of(world)->clearColor[2] = 0.0f;
    Canvas* canvas = UIFactory::CreateCanvas(world, "Canvas");
    Image* hole =
        UIFactory::CreateImage("Hole", canvas->rectTransform(), "White", Color::white(), {400, 400});
    hole->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    UIFactory::CreateImage("Inside", hole->rectTransform(), "White", Color::red(), {1000, 1000});

    std::filesystem::path out = std::filesystem::temp_directory_path() / "brawnix-render-no-camera.png";
    if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    Picture pic = Load(out);
    ASSERT_EQ(pic.w, 540);
    Color corner = pic.At(10, 10);
    EXPECT_NEAR(corner.g, 0.5f, 0.02f);
    EXPECT_LT(corner.r + corner.b, 0.02f);
    Color middle = pic.At(270, 480);
    EXPECT_GT(middle.r, 0.9f) << "the masked image shows inside its mask";
    EXPECT_LT(middle.g, 0.1f);
}

}  // namespace
