#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/LayoutGroup.h"

namespace {

// Child rectangles relative to the group's top-left corner, y down, for easy reading.
Rect Placed(RectTransform* group, RectTransform* child) {
    Rect g = group->WorldRect(), c = child->WorldRect();
    return {c.x - g.x, g.yMax() - c.yMax(), c.width, c.height};
}

struct GroupFixture : ::testing::Test {
    UITestWorld t;
    RectTransform* box = UIFactory::CreateElement("Box", t.root(), {600, 400});
    std::vector<RectTransform*> kids;
    LayoutGroup* Make(LayoutGroup::Kind kind, std::vector<Vector2> sizes) {
        auto* g = box->gameObject()->AddComponent<LayoutGroup>(kind);
        g->padding = {10, 20, 30, 40};
        for (size_t i = 0; i < sizes.size(); ++i)
            kids.push_back(UIFactory::CreateElement("Kid" + std::to_string(i), box, sizes[i]));
        return g;
    }
};

TEST_F(GroupFixture, AColumnStacksChildrenWithSpacingAndAlignment) {
    LayoutGroup* g = Make(LayoutGroup::Kind::Vertical, {{100, 50}, {200, 60}, {150, 70}});
    g->spacing = {0, 5};
    kids[1]->SetPivot({0, 0});  // pivots do not move the boxes
    t.ui->Layout();
    ExpectRect(Placed(box, kids[0]), {10, 30, 100, 50});
    ExpectRect(Placed(box, kids[1]), {10, 85, 200, 60});
    ExpectRect(Placed(box, kids[2]), {10, 150, 150, 70});
    // Centred: the column's block in the middle of the padded area, each child centred in it.
    g->childAlignment = TextAnchor::MiddleCenter;
    t.ui->Layout();
    float blockTop = 30 + (400 - 30 - 40 - 190) * 0.5f;
    float blockLeft = 10 + (600 - 30 - 200) * 0.5f;
    ExpectRect(Placed(box, kids[0]), {blockLeft + 50, blockTop, 100, 50});
    // Hidden children leave no gap; fitting the content sizes the box to the column.
    kids[1]->gameObject()->SetActive(false);
    g->childAlignment = TextAnchor::UpperLeft;
    g->fitContent = true;
    t.ui->Layout();
    ExpectRect(Placed(box, kids[2]), {10, 85, 150, 70});
    EXPECT_NEAR(box->size().y, 30 + 50 + 5 + 70 + 40, 1e-3f);
}

TEST_F(GroupFixture, ARowCanStretchChildrenAcrossIt) {
    LayoutGroup* g = Make(LayoutGroup::Kind::Horizontal, {{100, 50}, {80, 50}});
    g->spacing = {12, 0};
    g->controlChildCrossSize = true;
    t.ui->Layout();
    ExpectRect(Placed(box, kids[0]), {10, 30, 100, 330});
    ExpectRect(Placed(box, kids[1]), {122, 30, 80, 330});
}

TEST_F(GroupFixture, AGridFillsRowsOfFixedOrFittingColumns) {
    LayoutGroup* g = Make(LayoutGroup::Kind::Grid, std::vector<Vector2>(7, Vector2{1, 1}));
    g->cellSize = {100, 80};
    g->spacing = {10, 10};
    t.ui->Layout();
    // 570 units across fit five 100-unit cells with 10-unit gaps.
    ExpectRect(Placed(box, kids[4]), {10 + 4 * 110, 30, 100, 80});
    ExpectRect(Placed(box, kids[5]), {10, 120, 100, 80});
    g->constraintCount = 3;
    g->fitContent = true;
    t.ui->Layout();
    ExpectRect(Placed(box, kids[6]), {10, 30 + 2 * 90, 100, 80});
    EXPECT_NEAR(box->size().y, 30 + 3 * 80 + 2 * 10 + 40, 1e-3f);
}

}  // namespace
