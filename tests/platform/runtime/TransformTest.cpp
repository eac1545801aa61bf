// World matrices and change versions of a hierarchy against a plain model: whatever the order of moves,
// reparenting and reads, every descendant of a moved transform reads its new world pose, and its version
// differs from the one last read exactly when it or an ancestor moved since.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/World.h"

namespace {

struct Node {
    Transform* t = nullptr;
    int parent = -1;
    uint64_t lastRead = 0;
    bool movedSinceRead = false;
};

// Composes the locals up the model's parent chain.
Matrix4x4 ModelWorld(const std::vector<Node>& nodes, int i) {
    Matrix4x4 m =
        Matrix4x4::TRS(nodes[i].t->localPosition(), nodes[i].t->localRotation(), nodes[i].t->localScale());
    for (int p = nodes[i].parent; p >= 0; p = nodes[p].parent)
        m = Matrix4x4::TRS(nodes[p].t->localPosition(), nodes[p].t->localRotation(),
                           nodes[p].t->localScale()) *
            m;
    return m;
}

bool Below(const std::vector<Node>& nodes, int i, int ancestor) {
    for (int p = i; p >= 0; p = nodes[p].parent)
        if (p == ancestor) return true;
    return false;
}

void Moved(std::vector<Node>& nodes, int i) {
    for (size_t k = 0; k < nodes.size(); ++k)
        if (Below(nodes, static_cast<int>(k), i)) nodes[k].movedSinceRead = true;
}

TEST(Transform, EveryDescendantFollowsAndVersionsTickInAnyOrderOfMovesAndReads) {
    World world;
    std::vector<Node> nodes(14);
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].t = world.CreateGameObject("n" + std::to_string(i))->transform();
        nodes[i].lastRead = nodes[i].t->version();
    }
    // Two chains and a bush: 0-1-2-3-4-5, 6-7-8, 9 with children 10..13.
    auto attach = [&](int child, int parent) {
        nodes[child].t->SetParent(nodes[parent].t, false);
        nodes[child].parent = parent;
    };
    for (int i = 1; i <= 5; ++i)
        attach(i, i - 1);
    attach(7, 6);
    attach(8, 7);
    for (int i = 10; i <= 13; ++i)
        attach(i, 9);
    for (auto& n : nodes) {
        n.lastRead = n.t->version();
        n.movedSinceRead = false;
    }

    std::mt19937 rng(7);
    auto pick = [&] { return static_cast<int>(rng() % nodes.size()); };
    auto coord = [&] { return static_cast<float>(static_cast<int>(rng() % 200) - 100); };
    for (int step = 0; step < 4000; ++step) {
        const int i = pick();
        Transform* t = nodes[i].t;
        switch (rng() % 7) {
            case 0:
                t->SetLocalPosition({coord(), coord(), coord()});
                Moved(nodes, i);
                break;
            case 1:
                t->SetLocalEulerAngles({coord(), coord(), coord()});
                Moved(nodes, i);
                break;
            case 2:
                t->SetPosition({coord(), coord(), coord()});  // reads the parent's matrix first
                Moved(nodes, i);
                break;
            case 3: {
                const int p = step % 5 == 0 ? -1 : pick();
                const bool stays = rng() % 2 == 0;
                if (p == i || (p >= 0 && Below(nodes, p, i))) break;  // refused: a cycle
                if (nodes[i].parent == p) break;                      // no change
                t->SetParent(p >= 0 ? nodes[p].t : nullptr, stays);
                nodes[i].parent = p;
                Moved(nodes, i);
                break;
            }
            case 4:
            case 5: {
                const Matrix4x4 expected = ModelWorld(nodes, i);
                const Vector3 pos = t->position();
                const Vector3 want{expected.at(0, 3), expected.at(1, 3), expected.at(2, 3)};
                ASSERT_LT(Vector3::Distance(pos, want), 1e-2f * (1.0f + want.magnitude()))
                    << "node " << i << " at step " << step;
                break;
            }
            case 6: {
                const uint64_t v = t->version();
                ASSERT_EQ(v != nodes[i].lastRead, nodes[i].movedSinceRead)
                    << "node " << i << " at step " << step;
                nodes[i].lastRead = v;
                nodes[i].movedSinceRead = false;
                break;
            }
        }
    }
}

TEST(Transform, ALeafReadAloneStillSeesEveryLaterMoveOfItsAncestors) {
    World world;
    Transform* root = world.CreateGameObject("root")->transform();
    Transform* mid = world.CreateGameObject("mid", root)->transform();
    Transform* leaf = world.CreateGameObject("leaf", mid)->transform();
    leaf->SetLocalPosition({0, 0, 1});

    const uint64_t first = leaf->version();
    root->SetLocalPosition({10, 0, 0});
    root->SetLocalPosition({20, 0, 0});  // twice before any read
    const uint64_t second = leaf->version();
    EXPECT_NE(second, first);
    EXPECT_EQ(leaf->version(), second) << "nothing moved in between";
    EXPECT_NEAR(Vector3::Distance(leaf->position(), {20, 0, 1}), 0.0f, 1e-4f);

    // The middle one moves after the root's matrix was read but the middle's version never was.
    (void)root->position();
    mid->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NE(leaf->version(), second);
    EXPECT_NEAR(Vector3::Distance(leaf->position(), {21, 0, 0}), 0.0f, 1e-4f);

    // A subtree hung under a moved parent takes the parent's pose and a new version.
    Transform* other = world.CreateGameObject("other")->transform();
    other->SetLocalPosition({0, 5, 0});
    const uint64_t beforeMove = leaf->version();
    mid->SetParent(other, false);
    EXPECT_NE(leaf->version(), beforeMove);
    EXPECT_NEAR(Vector3::Distance(leaf->position(), {1, 5, 0}), 0.0f, 1e-4f);
}

}  // namespace
