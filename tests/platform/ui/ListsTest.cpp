#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "UITestWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"

namespace {

// A row that remembers what it was asked to show, like a leaderboard row.
class RankRow : public Component, public IRecyclingItem {
public:
    int shown = -1;
    void onUpdateItem(int index) override { shown = index; }
};

struct ListFixture : ::testing::Test {
    UITestWorld t;
    Image* view = UIFactory::CreateImage("View", t.root(), "White", Color::white(), {800, 1000});
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RecyclingList* list = view->gameObject()->AddComponent<RecyclingList>();
    std::vector<int> asked;

    void SetUp() override {
        RectTransform* content = UIFactory::CreateElement("Content", view->rectTransform(), {0, 0});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        list->itemSize = 100;
        list->createRow = [](RectTransform* parent) {
            Text* text = UIFactory::CreateText("Row", parent, "", 30, {0, 100});
            text->gameObject()->AddComponent<RankRow>();
            return text->rectTransform();
        };
        list->onUpdateItem.AddListener([this](int index, RectTransform* row) {
            asked.push_back(index);
            row->GetComponent<Text>()->text = std::to_string(index + 1);
        });
    }
    std::vector<int> Visible() {
        auto v = list->ShownIndexes();
        std::erase(v, -1);
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i)
            v.push_back(i);
        return v;
    }
};

TEST_F(ListFixture, RowsAreAskedForTheVisibleIndexesAndRecycledOnScroll) {
    list->SetCount(250);
    EXPECT_EQ(list->poolSize(), 11u);  // a 1000-unit viewport of 100-unit rows, plus one
    EXPECT_EQ(Visible(), Range(0, 11));
    EXPECT_NEAR(scroll->content->size().y, 25000, 1e-2f);
    asked.clear();
    // Scrolling 2.5 rows recycles exactly the two rows that left the top to the bottom.
    scroll->SetScrollOffset(250);
    list->LateUpdate();
    EXPECT_EQ(Visible(), Range(2, 13));
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<int>{11, 12}));
    // Each row sits where its item belongs, and its own component heard the same index.
    RectTransform* row12 = list->RowFor(12);
    ASSERT_NE(row12, nullptr);
    EXPECT_NEAR(row12->anchoredPosition().y, -1200, 1e-3f);
    EXPECT_EQ(row12->GetComponent<RankRow>()->shown, 12);
    EXPECT_EQ(row12->GetComponent<Text>()->text, "13");
    // The end of the list: the last rows, none past the count.
    scroll->SetNormalizedPosition(1);
    list->LateUpdate();
    EXPECT_EQ(Visible(), Range(239, 250));
}

TEST_F(ListFixture, ShrinkingTheCountHidesRowsAndRefreshAsksAgain) {
    list->SetCount(100);
    scroll->SetScrollOffset(5000);
    list->LateUpdate();
    list->SetCount(5);
    EXPECT_EQ(scroll->scrollOffset(), 0);
    EXPECT_EQ(Visible(), Range(0, 5));
    asked.clear();
    list->Refresh();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, Range(0, 5));
    list->SetCount(0);
    EXPECT_TRUE(Visible().empty());
}

TEST_F(ListFixture, DraggingTheListScrollsIt) {
    list->SetCount(50);
    t.ui->Layout();
    t.Drag({540, 800}, {540, 1100}, 6);
    list->LateUpdate();
    EXPECT_NEAR(scroll->scrollOffset(), 300, 0.5f);
    EXPECT_EQ(Visible(), Range(3, 14));
}

TEST(ScrollSnap, ASwipeMovesOnePageAndReportsTheCentredPage) {
    UITestWorld t;
    Image* frame = UIFactory::CreateImage("Carousel", t.root(), "White", Color::white(), {600, 400});
    auto* snap = frame->gameObject()->AddComponent<ScrollSnap>();
    RectTransform* content = UIFactory::CreateElement("Content", frame->rectTransform(), {600, 400});
    for (int i = 0; i < 3; ++i)
        UIFactory::CreateImage("Map" + std::to_string(i), content, "Rounded", Color::white(), {500, 350});
    snap->content = content;
    std::vector<int> pages;
    snap->onPageChange.AddListener([&](int p) { pages.push_back(p); });
    t.world.Step(1.0f / 60);  // Start lays the pages out
    EXPECT_EQ(snap->CurrentPage(), 0);
    // A short, slow drag to the left (30 % of a page) goes on to the next page.
    t.DragFrames({700, 960}, {520, 960}, 6);
    EXPECT_EQ(snap->targetPage(), 1);
    t.world.StepSeconds(1.0f);
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_NEAR(-content->anchoredPosition().x, 600, 0.01f);
    // A tiny drag snaps back.
    t.DragFrames({700, 960}, {660, 960}, 4);
    t.world.StepSeconds(1.0f);
    EXPECT_EQ(snap->CurrentPage(), 1);
    // Past the last page it stays on the last one.
    snap->NextScreen();
    snap->NextScreen();
    t.world.StepSeconds(1.0f);
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2}));
}

}  // namespace
