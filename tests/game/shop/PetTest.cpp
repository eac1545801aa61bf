// Pets through the running game: none by default, one bought in the shop raising the hero's hit points,
// the follower's shoulder swap at a Magic station, the jump to the shoulder after a teleport, and the
// shop's pet preview.
#include <string>

#include "combat/CharacterStats.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "meta/pets/PetManager.h"
#include "meta/pets/PetShopManager.h"
#include "meta/shop/ShopCharacterManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingZoneTrigger.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

// Adds the hero's pet follower to the shop fixture. Pets are bought through the shop's own tiles,
// so the tests cover the path from the tap to the model and the hit points.
class PetTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        pets = hero->GetComponent<PetManager>();
        ASSERT_NE(pets, nullptr) << "the hero has its pet follower";
    }
    // Buys pet `id` in the shop with exactly its price and closes the shop.
    void BuyPet(int id) {
        const ShopInfo& row = DataController::i->shopData.Pets[id];
        Open(TypeItem::Pets);
        // Grants the price in the pet's own currency and zeroes the others, so the purchase cannot
        // be paid another way. A gem or shard pet gets 0 coins, even if its row also holds a coin
        // price.
        SetBalances(row.canBuyWithGem || row.canUnlockWithShard ? 0 : row.coinPrice,
                    row.canBuyWithGem ? row.gemPrice : 0, row.canUnlockWithShard ? row.shardsRequired : 0);
        game->StepFrames(1);
        ASSERT_TRUE(TapBuy(TypeItem::Pets, id));
        Close();
    }
    // Measured to the current target, so after a shoulder swap the distance is to the new
    // shoulder.
    float PetToTarget() const {
        return Vector3::Distance(pets->petHolder->position(), pets->targetToMove->position());
    }
    // Goes through hero on each call, so it reads the new hero's stats once Relaunch has replaced
    // the pointer.
    const BaseStats& Stats() const { return hero->playerStats->baseStats; }

    // Belongs to the current hero; a test that relaunches must fetch it again before using it.
    PetManager* pets = nullptr;
};

TEST_F(PetTest, WithoutAPetThereIsNoModelNoBonusAndTheShopPreviewsPetZero) {
    // -1 stands for no pet, since 0 is a real row of the table and is for sale like the others.
    EXPECT_EQ(pets->currentId, -1);
    EXPECT_EQ(pets->PetModelObject(), nullptr);
    EXPECT_EQ(pets->petInfo.hpBonus, 0.0f);
    EXPECT_EQ(Stats().hpBuffAmount, 0.0);
    EXPECT_EQ(Stats().hpMax, Stats().hpBase);
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(SavedKeys::CurrentIdPet))) << "nothing saved for no pet";
    Open(TypeItem::Pets);
    PetShopManager* preview = shop->shopCharacterManager->petShopManager;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->gameObject()->activeInHierarchy());
    EXPECT_EQ(preview->shownId, 0);
    EXPECT_NE(preview->pet.get(), nullptr);
    ASSERT_TRUE(TapItem(TypeItem::Pets, 4));
    EXPECT_EQ(preview->shownId, 4) << "tapping a pet previews it";
    EXPECT_EQ(pets->currentId, -1) << "without equipping it";
}

TEST_F(PetTest, APetWithAFifthOfTheBaseRaisesMaximumHitPointsByTwentyPercent) {
    ASSERT_FLOAT_EQ(DataController::i->pet.pets[3].hpBonus, 0.2f);
    // A copy taken before the purchase, to show that the bonus raises hpMax and leaves hpBase
    // alone.
    const double base = Stats().hpBase;
    BuyPet(3);
    EXPECT_EQ(pets->currentId, 3);
    EXPECT_EQ(game->SavedInt(SavedKeys::CurrentIdPet), 3);
    EXPECT_EQ(game->SavedInt(SavedKeys::IsUsingItemShop(TypeItem::Pets)), 3);
    ASSERT_NE(pets->PetModelObject(), nullptr);
    EXPECT_EQ(pets->PetModelObject()->name(), "Pet_Robot");
    EXPECT_EQ(Stats().hpBase, base);
    // The bonus is a float, and 0.2f widened to double is about 0.200000003. With a base of 100, a
    // plain 0.2 would be off by about 3e-7, far beyond the tolerance of 1e-9.
    EXPECT_NEAR(Stats().hpMax, base * (1.0 + static_cast<double>(0.2f)), 1e-9);
    EXPECT_DOUBLE_EQ(Stats().hpCurrent, Stats().hpMax) << "a fresh computation starts full";
    // Kept over a relaunch, and swapped for another pet, whose bonus replaces the first.
    Relaunch();
    // The relaunch built a new hero, so the old pointer must not be used past this point.
    pets = hero->GetComponent<PetManager>();
    EXPECT_EQ(pets->currentId, 3);
    EXPECT_NEAR(Stats().hpMax, Stats().hpBase * (1.0 + static_cast<double>(0.2f)), 1e-9);
    BuyPet(1);
    EXPECT_EQ(pets->PetModelObject()->name(), "Pet_Cat");
    EXPECT_EQ(pets->petHolder->childCount(), 1) << "the old model is gone";
    // Bonuses replace each other and do not add up: a base of 100 gives 110 here, not 130.
    EXPECT_NEAR(Stats().hpMax, Stats().hpBase * (1.0 + static_cast<double>(0.1f)), 1e-9);
}

TEST_F(PetTest, ThePetTakesTheOtherShoulderAtAMagicStationAndComesBack) {
    BuyPet(0);
    game->Step(1.0f);
    // Kept so that the end of the test can demand the very same target, not just any other
    // shoulder.
    Transform* right = pets->targetToMove;
    EXPECT_LT(PetToTarget(), 2.0f) << "hovering at the shoulder";
    GameObject* station = game->world().Find("Hub/Stations/Magic1");
    ASSERT_NE(station, nullptr);
    auto* zone = station->GetComponent<TrainingZoneTrigger>();
    auto* training = hero->GetComponent<PlayerTraining>();
    hero->Teleport(zone->enterPos->position() + Vector3(45, 0, 0));
    // Waits up to 600 frames for the station to take the hero in and stops at the first frame of
    // training; the ASSERT after the loop tells success from running out of frames.
    for (int frame = 0; frame < 600 && !training->isTraining; ++frame)
        game->StepFrames(1);
    ASSERT_TRUE(training->isTraining);
    EXPECT_EQ(pets->targetToMove, pets->targetSwitchShoulder);
    EXPECT_TRUE(pets->leftShoulder);
    game->Step(2.0f);
    EXPECT_LT(PetToTarget(), 2.0f) << "it flew across";
    training->GoBack();
    for (int frame = 0; frame < 600 && training->isTraining; ++frame)
        game->StepFrames(1);
    ASSERT_FALSE(training->isTraining);
    EXPECT_EQ(pets->targetToMove, right);
    EXPECT_FALSE(pets->leftShoulder);
    game->Step(2.0f);
    EXPECT_LT(PetToTarget(), 2.0f);
}

TEST_F(PetTest, AfterALongJumpThePetIsAtTheShoulderAtOnce) {
    BuyPet(2);
    game->Step(0.5f);
    struct Case {
        float distance;
        bool atOnce;
    };
    // Beyond the snap distance the pet is placed; a short hop is flown.
    for (const Case c : {Case{5000.0f, true}, Case{1500.0f, true}, Case{300.0f, false}}) {
        const Vector3 from = hero->transform()->position();
        hero->Teleport(from + Vector3(c.distance, 0, 0));
        game->StepFrames(2);
        EXPECT_EQ(PetToTarget() < 1.0f, c.atOnce) << c.distance << " away";
        game->Step(1.0f);
        EXPECT_LT(PetToTarget(), 2.0f) << "it arrives either way";
        // Goes back and lets the pet settle, so that the next case starts with the pet at the
        // shoulder and covers its full distance.
        hero->Teleport(from);
        game->Step(1.0f);
    }
}

TEST_F(PetTest, APetIdOutsideTheTableIsLoggedAndNoPetFollows) {
    // A valid pet comes first, so the bad id has a model and a bonus to clear away.
    pets->ChangePet(3);
    ASSERT_NE(pets->PetModelObject(), nullptr);
    pets->ChangePet(17);
    EXPECT_EQ(pets->currentId, -1);
    EXPECT_EQ(pets->PetModelObject(), nullptr);
    EXPECT_EQ(Stats().hpMax, Stats().hpBase);
    EXPECT_TRUE(game->log().Contains("[pets] pet 17 is not a row of pets.json"));
}

}  // namespace
