/*
 * Checks what gym-goers wear after the crowd has been built in a running hub, and what happens
 * when one is dressed again with other ids. The fixture supplies the goers; the tests then set
 * fields of a RandomSkinNPC and call Dress or LoadBodyData themselves. Expected parts come from
 * the loaded tables, so the tests follow the data when it grows.
 */
#include <gtest/gtest.h>

#include "core/data/DataController.h"
#include "meta/crowd/RandomSkinNPC.h"
#include "tests/game/crowd/CrowdFixture.h"

namespace {

class CrowdDressTest : public CrowdFixture {
protected:
    RandomSkinNPC* Skin(size_t n = 0) { return goers.at(n)->GetComponent<RandomSkinNPC>(); }
    static bool UnderHolder(RandomSkinNPC* skin, const Ref<GameObject>& part) {
        return part && skin->skinHolder && part->transform()->IsChildOf(skin->skinHolder.get());
    }
};

TEST_F(CrowdDressTest, EveryGymGoerWearsOneItemOfEachPartOnItsSkeleton) {
    ASSERT_TRUE(DataController::TablesLoaded());
    for (size_t n = 0; n < goers.size(); ++n) {
        RandomSkinNPC* skin = Skin(n);
        // at() throws when idBody lies outside the list, so a bad pick fails the test and doesn't
        // read past the end.
        const BodyData& set = DataController::Tables().skin.brawnixBody.at(static_cast<size_t>(skin->idBody));
        struct Case {
            const char* part;
            const Ref<GameObject>& attached;
            bool authored;
        } cases[] = {{"hair", skin->hair, !set.hair.empty()},
                     {"shirt", skin->shirt, !set.shirt.empty()},
                     {"hands", skin->hands, !set.hands.empty()},
                     {"pants", skin->pants, !set.pants.empty()},
                     {"shoes", skin->shoes, !set.shoes.empty()}};
        for (const Case& c : cases) {
            // A part must be present exactly when its list has items: an empty shoes list means no
            // shoes, not a failure.
            EXPECT_EQ(static_cast<bool>(c.attached), c.authored) << skin->name() << " " << c.part;
            if (c.authored) {
                EXPECT_TRUE(UnderHolder(skin, c.attached)) << skin->name() << " " << c.part;
            }
        }
    }
}

TEST_F(CrowdDressTest, AFixedIdBeyondAListKeepsThatPartAndAValidOneReplacesIt) {
    RandomSkinNPC* skin = Skin();
    ASSERT_TRUE(skin->hair);
    const GameObject* before = skin->hair.get();
    skin->useId = true;
    // Past the end whatever the list's length: 12 hair items give id 17, while the last valid one
    // is 11.
    skin->idSkin = static_cast<int>(skin->data.hair.size()) + 5;
    skin->Dress();
    game.StepFrames(1);
    EXPECT_EQ(skin->hair.get(), before);

    skin->idSkin = 0;
    skin->Dress();
    game.StepFrames(1);
    ASSERT_TRUE(skin->hair);
    EXPECT_NE(skin->hair.get(), before);
    EXPECT_TRUE(UnderHolder(skin, skin->hair));
    EXPECT_EQ(skin->hair->name(), skin->data.hair.front().name);
}

TEST_F(CrowdDressTest, ABodyKindWithoutDataOrAMissingSetIsLoggedAndLeftUndressed) {
    // Set 999 is beyond the brawnix list. The invicible kind has a single set and not a list, so
    // idBody 7 doesn't stop it from loading.
    struct Case {
        TypeBody type;
        int idBody;
        bool loads;
    } cases[] = {{TypeBody::boss, 0, false},
                 {TypeBody::brawnix, 999, false},
                 {TypeBody::brawnixEnemy, 0, true},
                 {TypeBody::invicible, 7, true}};
    RandomSkinNPC* skin = Skin();
    for (const Case& c : cases) {
        skin->type = c.type;
        skin->idBody = c.idBody;
        // Cleared per case, or the message of an earlier failure would count for a later one.
        game.log().Clear();
        EXPECT_EQ(skin->LoadBodyData(), c.loads) << static_cast<int>(c.type) << "/" << c.idBody;
        EXPECT_EQ(game.log().Contains("[crowd]"), !c.loads) << static_cast<int>(c.type) << "/" << c.idBody;
    }
}

}  // namespace
