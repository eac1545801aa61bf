/*
 * Turns images into vertices without a window and compares their bounds with rectangles worked out
 * by hand. The PaintProbe fixture keeps an ImGui frame open around each of its tests; its Paint
 * method sends one image through a UIPainter into a temporary draw list and measures the result.
 * The first test needs none of that and asks the image directly for its fill, size and draw
 * rectangle. The last test goes through BuildOverlay instead, so that a camera and a world-space
 * canvas take part. ImGui's y grows downwards, so vertex heights are flipped before they are
 * compared.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "UITestWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIPainter.h"

namespace {

TEST(Image, FillAmountIsClampedAndNativeSizeAndAspectFollowTheSprite) {
    UITestWorld t;
    Image* img = UIFactory::CreateImage("Bar", t.root(), "Rounded", Color::white(), {10, 10});
    img->type = Image::Type::Filled;
    // One value below the range, one inside it and one above: -0.5 reads back as 0, 0.25 is kept
    // and 1.5 reads back as 1.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{-0.5f, 0}, {0.25f, 0.25f}, {1.5f, 1}}) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out);
    }
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), SpriteLibrary::Get("Rounded")->nativeSize);
    // A 200x120 sprite in a 400x400 box keeps its aspect, centred by the pivot.
    img->rectTransform()->SetSizeDelta({400, 400});
    img->preserveAspect = true;
    // The width sets the scale: 400 / 200 = 2, so the height is 120 * 2 = 240. The rectangle is
    // measured from the pivot, which puts its lower edge at -240 / 2 = -120.
    Rect r = img->DrawRect();
    EXPECT_NEAR(r.width, 400, 1e-3f);
    EXPECT_NEAR(r.height, 240, 1e-3f);
    EXPECT_NEAR(r.y, -120, 1e-3f);
}

// Paints one image headless into a draw list and reports the screen bounds of what was drawn.
struct PaintProbe : ::testing::Test {
    ImGuiContext* ctx = nullptr;
    void SetUp() override {
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {1080, 1920};
        unsigned char* pixels;
        int w, h;
        // Asking for the pixels builds the font atlas, which NewFrame requires here. The pixels
        // themselves are not used.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx);
    }
    // Bounds in screen pixels, y up.
    Rect Paint(Image* img) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        // Gives the new list its first draw command. The clip and texture pushes below modify the
        // current command, so they must come after this.
        list._ResetForNewFrame();
        list.PushClipRect({-1e7f, -1e7f}, {1e7f, 1e7f});
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        UIPainter painter(list, ImGui::GetFont(), 1920);
        painter.SetTransform(img->transform()->localToWorldMatrix());
        img->Paint(painter, Color::white());
        // With no vertices the bounds would keep their inverted starting values, so an empty Rect
        // stands for "nothing drawn". The zero-fill check relies on it.
        if (list.VtxBuffer.Size == 0) return {};
        Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
        for (auto& v : list.VtxBuffer) {
            // Flips y back to upwards: a vertex at 760 from the top is at 1920 - 760 = 1160. The
            // 1920 must match the height given to the painter.
            mn = {std::min(mn.x, v.pos.x), std::min(mn.y, 1920 - v.pos.y)};
            mx = {std::max(mx.x, v.pos.x), std::max(mx.y, 1920 - v.pos.y)};
        }
        return Rect::MinMax(mn, mx);
    }
};

TEST_F(PaintProbe, FilledImagesCoverTheFilledPartOnly) {
    UITestWorld t;
    // A 400x400 white square centred at (540, 960).
    Image* img = UIFactory::CreateImage("Fill", t.root(), "White", Color::white(), {400, 400});
    img->type = Image::Type::Filled;
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Given as x, y, width, height in screen pixels, with y up from the bottom.
        Rect expected;
    };
    // The whole square spans x 340 to 740 and y 760 to 1160. The radial amounts are whole
    // quarters, so the swept area is itself a rectangle and its bounds describe it fully. Half a
    // turn clockwise from the bottom passes the left side and ends at the top, which gives x 340
    // to 540.
    const std::vector<Case> cases = {
        {"horizontal from the left",
         Image::FillMethod::Horizontal,
         Image::Left,
         true,
         0.25f,
         {340, 760, 100, 400}},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         Image::Right,
         true,
         0.5f,
         {540, 760, 200, 400}},
        {"vertical from the bottom",
         Image::FillMethod::Vertical,
         Image::Bottom,
         true,
         0.75f,
         {340, 760, 400, 300}},
        {"radial quarter clockwise from the top",
         Image::FillMethod::Radial360,
         Image::OriginTop,
         true,
         0.25f,
         {540, 960, 200, 200}},
        {"radial quarter anticlockwise from the top",
         Image::FillMethod::Radial360,
         Image::OriginTop,
         false,
         0.25f,
         {340, 960, 200, 200}},
        {"radial half clockwise from the bottom",
         Image::FillMethod::Radial360,
         Image::OriginBottom,
         true,
         0.5f,
         {340, 760, 200, 400}},
        {"radial full", Image::FillMethod::Radial360, Image::OriginTop, true, 1.0f, {340, 760, 400, 400}},
    };
    // One image serves the whole table, so every case sets method, origin, direction and amount;
    // otherwise a setting would carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        ExpectRect(Paint(img), c.expected, 1.0f);
    }
    img->SetFillAmount(0);
    EXPECT_EQ(Paint(img), Rect{});
}

TEST_F(PaintProbe, RotatedAndScaledElementsPaintWhereTheyAre) {
    UITestWorld t;
    Image* img = UIFactory::CreateImage("Spin", t.root(), "White", Color::white(), {400, 100});
    // Turning 400x100 about its centre (540, 960) swaps the sides: x starts at 540 - 50 = 490 and
    // y at 960 - 200 = 760.
    img->transform()->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(Paint(img), {490, 760, 100, 400}, 1.0f);
    img->transform()->SetLocalEulerAngles({0, 0, 0});
    // The rotation is undone first, so this measures scale alone: 200x50 about the same centre,
    // starting at (540 - 100, 960 - 25).
    img->rectTransform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(Paint(img), {440, 935, 200, 50}, 1.0f);
}

}  // namespace

namespace {

TEST_F(PaintProbe, AWorldCanvasIsPaintedWhereItsCameraSeesItAndTakesNoPointers) {
    UITestWorld t(540, 960);
    GameObject* camGo = t.world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 2, -10});
    // An overhead bar: 200 x 40 units at a hundredth of a unit each, over a head at (1, 2, 0).
    GameObject* barGo = t.world.CreateGameObject("HpBar");
    barGo->transform()->SetPosition({1, 2, 0});
    barGo->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    EnsureRectTransform(barGo)->SetSizeDelta({200, 40});
    auto* canvas = barGo->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    // The anchors set next stretch the image between the bar's corners, and its size is added to
    // that span, so zero makes it fill the bar exactly.
    Image* fill = UIFactory::CreateImage("Fill", canvas->rectTransform(), "White", Color::red(), {0, 0});
    fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    t.canvas->gameObject()->SetActive(false);  // only the bar

    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    t.ui->BuildOverlay(t.world, list, 540, 960);
    ASSERT_GT(list.VtxBuffer.Size, 0);
    Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (auto& v : list.VtxBuffer) {
        mn = {std::min(mn.x, v.pos.x), std::min(mn.y, 960 - v.pos.y)};
        mx = {std::max(mx.x, v.pos.x), std::max(mx.y, 960 - v.pos.y)};
    }
    // The bar is 200 * 0.01 = 2 units wide and 40 * 0.01 = 0.4 high around (1, 2), so it runs from
    // (0, 1.8) to (2, 2.2). It lies flat at z = 0, so two opposite corners are enough to give its
    // screen bounds.
    Vector3 lo = cam->WorldToScreenPoint({0, 1.8f, 0}), hi = cam->WorldToScreenPoint({2, 2.2f, 0});
    ExpectRect(Rect::MinMax(mn, mx), Rect::MinMax({lo.x, lo.y}, {hi.x, hi.y}), 1.0f);
    // Laying out first means that the null below comes from the world canvas being passed over,
    // not from a stale layout.
    t.ui->Layout();
    Vector3 centre = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_EQ(t.ui->Raycast({centre.x, centre.y}), nullptr);
    // Behind the camera it is not painted at all.
    camGo->transform()->SetPosition({0, 2, 10});
    ImDrawList behind(ImGui::GetDrawListSharedData());
    behind._ResetForNewFrame();
    t.ui->BuildOverlay(t.world, behind, 540, 960);
    EXPECT_EQ(behind.VtxBuffer.Size, 0);
}

}  // namespace
