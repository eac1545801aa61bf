/*
 * Checks how the hero's hands evolve with its level, and how saved parts and shop purchases dress
 * it. A level is turned into a row of infoHands. A new row is saved at once, while DelayChangeHand
 * swaps the model two seconds later, shows the banner and brings the music back. The saved ids are
 * read when the hero starts, so a test writes its preferences before it calls Hero.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/skins/ArmUnlockEff.h"
#include "combat/skins/PlayerSkinManager.h"
#include "core/EventDispatcher.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/camera/CameraController.h"
#include "presentation/effects/EffectManager.h"
#include "tests/game/skins/SkinFixture.h"

namespace {
// The tests index rows up to 2 and count on the first row starting at level 0, so SetUp stops a
// test early when the table has another form.
class HandEvolutionTest : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        ASSERT_GE(skins->infoHands.size(), 3u);
        ASSERT_EQ(skins->infoHands.front().levelHands, 0);
    }

    // A hero body dressed from the saved ids, as at the hero's start.
    PlayerSkinManager* Hero() {
        auto* hero = Character<PlayerSkinManager>(TypeBody::brawnix, 0);
        // The manager dresses in its first frame. Ids saved after this step come too late for the
        // start.
        game.StepFrames(1);
        return hero;
    }

    // Called with its result dropped, it discards the sounds so far, so the next call lists just
    // the newer ones.
    std::vector<std::string> Heard() { return game.SoundsHeard(); }
    static bool Has(const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};
}  // namespace

TEST_F(HandEvolutionTest, TheHandOfALevelIsTheLastRowReached) {
    const auto& rows = skins->infoHands;
    EXPECT_EQ(skins->FindInfoHands(0), 0);
    // There is no row below the first, so the answer is -1, which is not a usable hand id.
    EXPECT_EQ(skins->FindInfoHands(-1), -1);
    // Both sides of each boundary are tried. If rows began at levels 0, 10 and 20, level 9 would
    // give row 0 and level 10 row 1. This needs the levels to rise strictly from row to row.
    for (size_t k = 1; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(skins->FindInfoHands(rows[k].levelHands - 1), static_cast<int>(k) - 1);
        EXPECT_EQ(skins->FindInfoHands(rows[k].levelHands), static_cast<int>(k));
    }
    // The last row has no upper end.
    EXPECT_EQ(skins->FindInfoHands(rows.back().levelHands + 1000), static_cast<int>(rows.size()) - 1);
}

TEST_F(HandEvolutionTest, TheHeroStartsDressedInItsSavedParts) {
    // Hair, shirt and pants have ids of their own here, so reading the wrong key would put the
    // wrong item on them.
    PlayerPrefs::SetInt(SavedKeys::PlayerIdHair, 2);
    PlayerPrefs::SetInt(SavedKeys::PlayerIdShirt, 3);
    PlayerPrefs::SetInt(SavedKeys::PlayerIdHands, 1);
    PlayerPrefs::SetInt(SavedKeys::PlayerIdPants, 4);
    PlayerPrefs::SetInt(SavedKeys::PlayerIdShoes, 1);
    PlayerSkinManager* hero = Hero();
    const BodyData& body = skins->skin.brawnixBody[0];
    ASSERT_TRUE(hero->HasBody());
    EXPECT_EQ(hero->hair->name(), body.hair[2].name);
    EXPECT_EQ(hero->shirt->name(), body.shirt[3].name);
    EXPECT_EQ(hero->hands->name(), body.hands[1].name);
    EXPECT_EQ(hero->pants->name(), body.pants[4].name);
    EXPECT_EQ(hero->shoes->name(), body.shoes[1].name);
}

TEST_F(HandEvolutionTest, ReachingANewHandRowSavesItAtOnceAndSwapsTheModelTwoSecondsLater) {
    PlayerSkinManager* hero = Hero();
    const BodyData& body = skins->skin.brawnixBody[0];
    // The hero wears hand 0, so this level passes over row 1 and must land directly on row 2.
    const int level = skins->infoHands[2].levelHands;

    // The banner the effect manager shows.
    GameObject* banner = game.world().CreateGameObject("NewArmUnlock");
    banner->AddComponent<RectTransform>();
    auto* motion = banner->AddComponent<ArmUnlockEff>();
    motion->posFrom = Vector2(0, 400);
    motion->posTo = Vector2(0, 0);
    motion->posLeave = Vector2(0, -400);
    // The motion hides its parent when it is done. Here that is the banner itself, so one active
    // flag tells both when it appears and when it has gone.
    motion->parent = banner;
    banner->SetActive(false);
    EffectManager::i()->newArmUnlock = banner;
    // Drops the sounds of the start-up, so the ones found below belong to the celebration.
    Heard();

    hero->CheckInfoHand(level);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 2);
    EXPECT_EQ(hero->hands->name(), body.hands[0].name) << "the model waits for the celebration";
    game.StepFrames(1);
    EXPECT_TRUE(Has(Heard(), "LevelUpLoad"));
    AudioSource* music = AudioPlayer::MusicSource.get();
    // Without a music source the volume checks are left out and the rest of the test still runs.
    if (music) {
        EXPECT_NEAR(music->volume, PlayerSkinManager::kMusicDuringHandChange, 1e-5);
    }
    EXPECT_FALSE(banner->activeSelf());

    // The stats computed right after already use the new hand.
    Attribute attribute;
    // The saved id feeds the stats, not the model worn, so the damage rises two seconds before the
    // new hands are seen. The expected total is the base damage times the multiplier of hand 2.
    const BaseStats plain = DataController::i->CheckAttribue(attribute, 0);
    const BaseStats strong =
        DataController::i->CheckAttribue(attribute, game.SavedInt(SavedKeys::PlayerIdHands));
    EXPECT_NEAR(strong.damageTotal, plain.damageBase * skins->HandMultiplier(2), 1e-3);

    // One frame and 1.9 s are still short of the 2 s delay; the further 0.2 s passes it.
    game.Step(1.9f);
    EXPECT_EQ(hero->hands->name(), body.hands[0].name);
    game.Step(0.2f);
    EXPECT_EQ(hero->hands->name(), body.hands[2].name);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(Has(Heard(), "LevelUpExplosion"));
    if (music) {
        EXPECT_NEAR(music->volume, GlobalAudioPlayer::audioPlayer->musicVolume(), 1e-5);
    }
    EXPECT_GT(CameraController::i()->shakeDuration, 0.0f);
    // The new hands glow yellow.
    auto* mesh = hero->hands->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(mesh, nullptr);
    const Color glow = mesh->materials().front()->GetColor("_IridescenceColor");
    EXPECT_NEAR(glow.r, 1.0f, 1e-4);
    EXPECT_NEAR(glow.g, 0.91764706f, 1e-4);
    EXPECT_NEAR(glow.b, 0.0f, 1e-4);

    // The banner slides in, rests and leaves, then hides.
    game.Step(motion->delayMove + motion->timeMove + ArmUnlockEff::kRestSeconds + motion->timeMove + 0.5f);
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(HandEvolutionTest, ALevelInsideTheSameHandRowPlaysNothing) {
    PlayerPrefs::SetInt(SavedKeys::PlayerIdHands, 1);
    PlayerSkinManager* hero = Hero();
    GameObject* before = hero->hands.get();
    Heard();
    // The first and the last level of row 1. The saved hand is 1 already, so neither may schedule
    // a change.
    for (int level : {skins->infoHands[1].levelHands, skins->infoHands[2].levelHands - 1}) {
        hero->CheckInfoHand(level);
        EXPECT_FALSE(hero->IsInvoking(&PlayerSkinManager::DelayChangeHand));
    }
    game.StepFrames(1);
    EXPECT_TRUE(Heard().empty());
    // Longer than the 2 s delay, so a swap scheduled by mistake would have happened by now.
    game.Step(2.5f);
    EXPECT_EQ(hero->hands.get(), before);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 1);
}

TEST_F(HandEvolutionTest, ALevelBelowEveryRowKeepsTheSavedHand) {
    PlayerPrefs::SetInt(SavedKeys::PlayerIdHands, 1);
    PlayerSkinManager* hero = Hero();
    // The row found for this level is -1. It must not reach the preferences, where it would be
    // read as a hand id at the next start.
    hero->CheckInfoHand(-5);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 1);
    EXPECT_FALSE(hero->IsInvoking(&PlayerSkinManager::DelayChangeHand));
    EXPECT_TRUE(Logged("no hand row for level -5"));
}

TEST_F(HandEvolutionTest, PurchasesDressTheHero) {
    PlayerSkinManager* hero = Hero();
    const BodyData& body = skins->skin.brawnixBody[0];
    auto post = [](TypeItem type, int id) {
        Observer::EventDispatcher::Instance().PostEvent(EventID::OnBuyItem, MessageBuyItem{type, id});
    };

    // One Skins purchase sets two parts: its id is used for the shirt and for the pants.
    post(TypeItem::Skins, 4);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdShirt), 4);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdPants), 4);
    EXPECT_EQ(hero->shirt->name(), body.shirt[4].name);
    EXPECT_EQ(hero->pants->name(), body.pants[4].name);

    post(TypeItem::Hair, 3);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHair), 3);
    EXPECT_EQ(hero->hair->name(), body.hair[3].name);

    // Pets and trails arrive through the same event but are no body parts, so neither the model
    // nor the saved hand may change.
    GameObject* hands = hero->hands.get();
    post(TypeItem::Pets, 1);
    post(TypeItem::Trail, 1);
    EXPECT_EQ(hero->hands.get(), hands);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 0);

    // Hidden, the hero's skin stops following the shop.
    const size_t listening = Observer::EventDispatcher::Instance().ListenerCount(EventID::OnBuyItem);
    // Disabling the manager must take away exactly its own listener; others may stay on the event.
    hero->SetEnabled(false);
    EXPECT_EQ(Observer::EventDispatcher::Instance().ListenerCount(EventID::OnBuyItem), listening - 1);
    GameObject* hair = hero->hair.get();
    post(TypeItem::Hair, 5);
    EXPECT_EQ(hero->hair.get(), hair);
}

TEST_F(HandEvolutionTest, TheBannerSlidesInAndOutWhileTheGameIsPaused) {
    GameObject* holder = game.world().CreateGameObject("BannerHolder");
    GameObject* banner = game.world().CreateGameObject("Banner", holder->transform());
    auto* rect = banner->AddComponent<RectTransform>();
    auto* motion = banner->AddComponent<ArmUnlockEff>();
    motion->posFrom = Vector2(0, 400);
    motion->posTo = Vector2(0, 0);
    motion->posLeave = Vector2(0, -400);
    motion->delayMove = 0.5f;
    motion->parent = holder;

    // With the time scale at 0, scaled time stands still, so the banner gets anywhere only if its
    // motion runs on unscaled time.
    Time::SetTimeScale(0.0f);
    motion->Show();
    // Show places the banner at its starting point at once, before the delay has run.
    EXPECT_EQ(rect->anchoredPosition(), motion->posFrom);
    // This ends 0.1 s after the arrival, which falls into the rest.
    game.Step(motion->delayMove + motion->timeMove + 0.1f);
    EXPECT_NEAR(rect->anchoredPosition().y, motion->posTo.y, 0.5f);
    EXPECT_TRUE(holder->activeSelf()) << "it rests before leaving";
    game.Step(ArmUnlockEff::kRestSeconds + motion->timeMove + 0.1f);
    EXPECT_NEAR(rect->anchoredPosition().y, motion->posLeave.y, 0.5f);
    EXPECT_FALSE(holder->activeSelf());

    // Shown again, it starts over from the top.
    holder->SetActive(true);
    // The motion hid the holder at its end, so the holder is switched on again before Show.
    motion->Show();
    EXPECT_EQ(rect->anchoredPosition(), motion->posFrom);
    Time::SetTimeScale(1.0f);
}

// The celebration turns the music down and back to the player's own setting, never to full volume over it.
TEST_F(HandEvolutionTest, MusicComesBackAtThePlayersSetting) {
    PlayerSkinManager* hero = Hero();
    AudioPlayer* audio = GlobalAudioPlayer::audioPlayer.get();
    ASSERT_NE(audio, nullptr);
    GlobalAudioPlayer::PlayMusic("BGM");
    AudioSource* music = AudioPlayer::MusicSource.get();
    ASSERT_NE(music, nullptr);
    // Each round needs a row the hero has not reached, since a level within the current row plays
    // nothing. The three settings use rows 1, 2 and 3.
    int row = 1;
    for (float setting : {0.7f, 0.4f, 0.0f}) {
        SCOPED_TRACE(setting);
        audio->musicVolume(setting);
        music->volume = setting;
        ASSERT_LT(row, static_cast<int>(skins->infoHands.size()));
        hero->CheckInfoHand(skins->infoHands[row++].levelHands);
        game.StepFrames(1);
        // Music that the player has turned off stays at 0 and is not raised to the level used
        // during the celebration.
        EXPECT_NEAR(music->volume, setting == 0.0f ? 0.0f : PlayerSkinManager::kMusicDuringHandChange, 1e-5);
        game.Step(2.1f);
        EXPECT_NEAR(music->volume, setting, 1e-5);
    }
}
