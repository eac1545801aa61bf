/*
 * Checks which graphic a pointer reaches, and whether a click then fires. HitFixture and Scene
 * both place a 200x200 front image over a 400x400 back image at the centre of a 1080x1920 screen,
 * so a hit on the back image there means that the front one let the pointer through. Raycast
 * answers from the latest Layout, so a change to the scene has to be laid out before it is
 * queried; HitAt does both steps. The test with a destroyed graphic leaves the second layout out
 * and queries the old one.
 */
#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

namespace {

struct HitFixture : ::testing::Test {
    // Must stay the first member: the images below are created under its root, and members are
    // initialised in the order of their declaration. Back is created before front, which makes
    // front the later sibling.
    UITestWorld t;
    Image* back = UIFactory::CreateImage("Back", t.root(), "White", Color::white(), {400, 400});
    Image* front = UIFactory::CreateImage("Front", t.root(), "White", Color::white(), {200, 200});
    const Vector2 centre{540, 960};
    // x = 690 is inside back, which spans 340 to 740, but past front, which ends at 640.
    const Vector2 backOnly{540 + 150, 960};

    // Lays out before the raycast, so changes made just before the call count. Returns null when
    // nothing is hit.
    GameObject* HitAt(Vector2 p) {
        t.ui->Layout();
        Graphic* g = t.ui->Raycast(p);
        return g ? g->gameObject() : nullptr;
    }
};

TEST_F(HitFixture, LaterSiblingsAreOnTopAndSetAsLastSiblingReorders) {
    EXPECT_EQ(HitAt(centre), front->gameObject());
    EXPECT_EQ(HitAt(backOnly), back->gameObject());
    EXPECT_EQ(HitAt({10, 10}), nullptr);
    back->rectTransform()->SetAsLastSibling();
    EXPECT_EQ(HitAt(centre), back->gameObject());
    t.ui->Layout();
    // The hits come topmost first: back now leads the list, so front is second.
    auto all = t.ui->RaycastAll(centre);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], front);
}

TEST_F(HitFixture, ChildrenAreAboveTheirParentAndHigherCanvasesAboveLower) {
    Image* child = UIFactory::CreateImage("Child", back->rectTransform(), "White", Color::white(), {50, 50});
    // Centred at x = 690 and 50 wide, the child covers backOnly and stays clear of front, so it
    // competes with its parent alone.
    child->rectTransform()->SetAnchoredPosition({150, 0});
    EXPECT_EQ(HitAt(backOnly), child->gameObject());
    // Order 10 puts the popup above the fixture's canvas, which has order 0.
    Canvas* popup = UIFactory::CreateCanvas(t.world, "Popup", 10);
    Image* cover =
        UIFactory::CreateImage("Cover", popup->rectTransform(), "White", Color::white(), {1000, 1000});
    EXPECT_EQ(HitAt(centre), cover->gameObject());
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(HitAt(centre), front->gameObject());
}

// The same pair of images as in HitFixture, but as a plain struct, so that the table test can
// build a fresh one for each case. The world must again be declared first.
struct Scene {
    UITestWorld t;
    Image* back = UIFactory::CreateImage("Back", t.root(), "White", Color::white(), {400, 400});
    Image* front = UIFactory::CreateImage("Front", t.root(), "White", Color::white(), {200, 200});
};

TEST(HitTest, WhatPointersPassThrough) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> apply;
        // True when the pointer should go through front and land on back.
        bool passes;
    };
    // The two kinds of transparency differ: a front image with a clear colour still blocks, while
    // a group alpha of zero lets the pointer through. Likewise, interactable has no effect on what
    // is hit; blocksRaycasts does.
    const std::vector<Case> cases = {
        {"not a raycast target", [](Scene& s) { s.front->raycastTarget = false; }, true},
        {"disabled graphic", [](Scene& s) { s.front->SetEnabled(false); }, true},
        {"inactive object", [](Scene& s) { s.front->gameObject()->SetActive(false); }, true},
        {"transparent colour still blocks", [](Scene& s) { s.front->color = Color::clear(); }, false},
        {"group not blocking",
         [](Scene& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
        {"group alpha zero", [](Scene& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; },
         true},
        {"group not interactable still blocks",
         [](Scene& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"parent group not blocking",
         [](Scene& s) {
             RectTransform* holder = UIFactory::CreateStretched("Holder", s.t.root());
             holder->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             s.front->rectTransform()->SetParent(holder);
         },
         true},
        {"parent group ignored by a child group",
         [](Scene& s) {
             // The holder is created after back, so front stays above back once it is moved
             // inside. Without that, a hit on front would not show that the parent group was
             // ignored.
             RectTransform* holder = UIFactory::CreateStretched("Holder", s.t.root());
             holder->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             s.front->rectTransform()->SetParent(holder);
             s.front->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case keeps one case's switches from affecting the next.
        Scene s;
        c.apply(s);
        s.t.ui->Layout();
        Graphic* hit = s.t.ui->Raycast({540, 960});
        EXPECT_EQ(hit, c.passes ? static_cast<Graphic*>(s.back) : static_cast<Graphic*>(s.front));
    }
}

TEST_F(HitFixture, NonInteractableGroupSwallowsTheClickWithoutFiringIt) {
    auto* frontButton = front->gameObject()->AddComponent<Button>();
    auto* backButton = back->gameObject()->AddComponent<Button>();
    int frontClicks = 0, backClicks = 0;
    frontButton->onClick.AddListener([&] { ++frontClicks; });
    backButton->onClick.AddListener([&] { ++backClicks; });
    t.Tap(centre);
    EXPECT_EQ(frontClicks, 1);
    // Front still takes the hit but its button no longer fires, so the second tap leaves the
    // counts at 1 and 0. Back gets nothing, because the pointer never reaches it.
    front->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    t.Tap(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // With blocking off as well, the pointer goes through front and the third tap clicks back.
    front->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    t.Tap(centre);
    EXPECT_EQ(backClicks, 1);
}

TEST_F(HitFixture, TextsDoNotBlockByDefaultAndLabelsHitTheirButton) {
    // Created last and larger than front, the label covers the centre on top of everything, so a
    // hit on front shows that the text was passed over.
    Text* label = UIFactory::CreateText("Label", t.root(), "没有足够金钱", 40, {300, 300});
    EXPECT_EQ(HitAt(centre), front->gameObject());
    Button* b = UIFactory::CreateButton("Btn", t.root(), "OK");
    b->rectTransform()->SetAnchoredPosition({0, -500});
    // The button's label is its first child. Making it a raycast target puts it in the pointer's
    // way, so the tap has to get from the label to the button on its parent.
    Graphic* labelGraphic = b->rectTransform()->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    labelGraphic->raycastTarget = true;
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The button sits 500 units below the centre: 960 - 500 = 460.
    t.Tap({540, 460});
    EXPECT_EQ(clicks, 1);
    (void)label;
}

TEST_F(HitFixture, MasksClipHitsAndANotEqualGraphicIsHitOnlyOutsideTheHole) {
    // A 200x200 viewport at the centre with a mask; a child sticks out to the right.
    RectTransform* view = front->rectTransform();
    view->gameObject()->AddComponent<Mask>();
    Image* inner = UIFactory::CreateImage("Inner", view, "White", Color::white(), {400, 100});
    // Inner is 400 wide and centred at x = 740, so it spans 540 to 940, while the mask ends at
    // 640. The point at 590 is inside both; the one at 690 is on inner but outside the mask.
    inner->rectTransform()->SetAnchoredPosition({200, 0});
    EXPECT_EQ(HitAt({540 + 50, 960}), inner->gameObject());
    EXPECT_EQ(HitAt({540 + 150, 960}), back->gameObject());  // outside the mask: the child is clipped
    // The screen transition: a full-screen cover drawn outside the hole only.
    Image* cover = UIFactory::CreateImage("Cover", view, "White", Color::black(), {4000, 4000});
    // As a later sibling the cover would otherwise win over inner everywhere. NotEqual reverses
    // the mask for it: it takes hits outside the viewport, even at (10, 10), and none inside.
    cover->stencilComparison = CompareFunction::NotEqual;
    EXPECT_EQ(HitAt({540 + 50, 960}), inner->gameObject());  // inside the hole: what is behind the cover
    EXPECT_EQ(HitAt({540 + 150, 960}), cover->gameObject());
    EXPECT_EQ(HitAt({10, 10}), cover->gameObject());
}

}  // namespace

namespace {

TEST(HitTest, ADestroyedGraphicIsNeverHitFromAnOlderLayout) {
    UITestWorld t;
    Image* back = UIFactory::CreateImage("Back", t.root(), "White", Color::white(), {400, 400});
    Image* front = UIFactory::CreateImage("Front", t.root(), "White", Color::white(), {200, 200});
    t.ui->Layout();
    t.world.Destroy(front->gameObject());
    t.world.Step(0.0f);  // freed at the end of the frame; no layout since
    // The last layout was made while front existed, so the raycast has to pass over it and go on
    // to back.
    EXPECT_EQ(t.ui->Raycast({540, 960}), back);
    EXPECT_TRUE(t.events->IsScreenPointOverUI({540, 960}));
}

}  // namespace

namespace {

// Overlapping screen canvases: the higher sorting order takes the tap, the later one on a tie, and a
// change of order counts from the next layout.
TEST(HitTest, TheTopCanvasFollowsTheSortingOrderAsItChanges) {
    UITestWorld t;  // its canvas, order 0, first
    Canvas* second = UIFactory::CreateCanvas(t.world, "Second", 0);
    Canvas* third = UIFactory::CreateCanvas(t.world, "Third", 0);
    // In order of creation, which settles ties. The same index picks the canvas, its image, its
    // entry in orders and the expected top.
    Canvas* canvases[] = {t.canvas, second, third};
    Image* images[3];
    for (int i = 0; i < 3; ++i)
        images[i] = UIFactory::CreateImage("Image", canvases[i]->rectTransform(), "White", Color::white(),
                                           {300, 300});
    struct Case {
        const char* name;
        int orders[3];
        int top;
    };
    // The cases run in turn on the same canvases, so each also checks a change from the previous
    // orders. With {5, 5, -1} the first two tie at 5 and the later one, index 1, wins; with {-3,
    // -2, -5} the highest is -2, again index 1.
    const Case cases[] = {
        {"all tied: the last made", {0, 0, 0}, 2},
        {"the first raised", {5, 0, 0}, 0},
        {"the second raised above it", {5, 6, 0}, 1},
        {"the third lowered, the first and second tied", {5, 5, -1}, 1},
        {"back to a tie at zero", {0, 0, 0}, 2},
        {"negative orders", {-3, -2, -5}, 1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            canvases[i]->sortingOrder = c.orders[i];
        t.ui->Layout();
        EXPECT_EQ(t.ui->Raycast({540, 960}), images[c.top]) << c.name;
    }
}

}  // namespace
