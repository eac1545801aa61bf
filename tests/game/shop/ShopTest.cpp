// The shop through the running game: the tiles' pictures and labels for each way of paying, buying and
// equipping (always through OnBuyItem), the refresh rules, the advert fallback, a damaged save, and a
// player who walks to the shop, buys a hair style and finds the hero wearing it after a relaunch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/skins/PlayerSkinManager.h"
#include "core/EventDispatcher.h"
#include "core/EventDispatcherExtension.h"
#include "core/SavedKeys.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "meta/shop/RotationCharacter.h"
#include "meta/shop/ShopCharacterManager.h"
#include "meta/shop/ShopItemState.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "services/AdManager.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

// Keeps the purchase messages in the order they arrive, so tests can check both how many came and
// what they said.
struct BuyCounter : Component {
    std::vector<MessageBuyItem> heard;
    void OnBuyItem(const MessageBuyItem& message) { heard.push_back(message); }
};

// Takes the hero as an argument because the damaged-save tests do not derive from ShopTest and
// cannot use HeroHair. A hero without skin or hair yields an empty name.
std::string HairOf(PlayerManager* hero) {
    GameObject* hair = hero && hero->playerSkin ? hero->playerSkin->hair.get() : nullptr;
    return hair ? hair->name() : std::string();
}

// Two kinds of key work together: this one holds the equipped id, one per item kind, while
// OwnedKey holds a flag per single item, 1 once it is owned.
std::string UsingKey(TypeItem kind) {
    return SavedKeys::IsUsingItemShop(kind);
}
std::string OwnedKey(TypeItem kind, int id) {
    return SavedKeys::IsUnlockedItemShop(kind, id);
}

class ShopTest : public ShopFixture {
protected:
    // Messages posted before this call are not recorded, so a test should open the shop first and
    // register afterwards. The counter belongs to a game object in the world and must not be used
    // after a relaunch.
    BuyCounter* ListenToPurchases() {
        auto* counter = game->world().CreateGameObject("TestBuys")->AddComponent<BuyCounter>();
        Observer::EventDispatcher::Instance().RegisterListener(
            EventID::OnBuyItem, Observer::EventCallback::Bind<&BuyCounter::OnBuyItem>(counter));
        return counter;
    }
    std::string HeroHair() {
        GameObject* hair = hero->playerSkin ? hero->playerSkin->hair.get() : nullptr;
        return hair ? hair->name() : std::string();
    }
    // The table row that the hero's worn items are compared with; an item's shop id is also its
    // index in the row's hair, shirt and pants lists.
    const BodyData& HeroBody() const { return DataController::Tables().skin.brawnixBody.front(); }
};

TEST_F(ShopTest, WithNoSavedDataTheFreeItemsAreOwnedAndWornAndNoPetIs) {
    Open(TypeItem::Hair);
    EXPECT_EQ(Picture(TypeItem::Hair, 0), ItemShop::kEquipped);
    EXPECT_FALSE(SelectShown(TypeItem::Hair, 0)) << "an equipped item invites no selection";
    EXPECT_EQ(game->SavedInt(OwnedKey(TypeItem::Hair, 0)), 1) << "shown once, the free item is marked owned";
    EXPECT_NE(Picture(TypeItem::Hair, 1), ItemShop::kEquipped);
    // The tab is changed before its tiles are read, since ownership of a free item is marked when
    // its tile is shown.
    shop->ChangeTab(UiShop::TabOf(TypeItem::Skins));
    game->StepFrames(1);
    EXPECT_EQ(Picture(TypeItem::Skins, 0), ItemShop::kEquipped);
    shop->ChangeTab(UiShop::TabOf(TypeItem::Skills));
    game->StepFrames(1);
    // The default skill has id 1, unlike hair and skins, whose default is 0.
    EXPECT_EQ(Picture(TypeItem::Skills, 1), ItemShop::kEquipped);
    EXPECT_EQ(game->SavedInt(OwnedKey(TypeItem::Skills, 1)), 1);
    shop->ChangeTab(UiShop::kPetsTab);
    game->StepFrames(1);
    for (int id = 0; id < static_cast<int>(DataController::i->shopData.Pets.size()); ++id) {
        EXPECT_NE(Picture(TypeItem::Pets, id), ItemShop::kEquipped) << "pet " << id;
        EXPECT_NE(Picture(TypeItem::Pets, id), ItemShop::kOwned) << "pet 0 is sold, not given";
    }
    // With no pet in use the shop reports -1, the same value PetManager uses for no pet.
    EXPECT_EQ(ShopItemState::UsingId(TypeItem::Pets), -1);
}

// Hair 1: 2000 money with the advert fallback; hair 6: 200000 money, no fallback; hair 3: 20 gems; hair 5:
// 15 shards.
TEST_F(ShopTest, TilesShowTheirPriceAndWhetherThePlayerCanPay) {
    struct Case {
        const char* what;
        int id;
        double money, gems;
        int shards;
        int picture;
        bool price, advert;
    };
    // Each shortage is one unit below the price, such as 1999 against 2000, so an off-by-one
    // comparison would show. The gem and shard cases hold a billion coins, which must not make up
    // for the currency that is short. Hair 1 and hair 6 differ in the advert: with it a short tile
    // still offers a way to pay, without it the tile shows neither price nor advert.
    const Case cases[] = {
        {"money short, advert offered", 1, 1999, 0, 0, ItemShop::kPayOther, false, true},
        {"money enough", 1, 2000, 0, 0, ItemShop::kPayMoney, true, false},
        {"money short, no advert: no price", 6, 199999, 0, 0, ItemShop::kCannotAfford, false, false},
        {"gems short: the price stays", 3, 1e9, 19, 0, ItemShop::kCannotAfford, true, false},
        {"gems enough", 3, 0, 20, 0, ItemShop::kPayOther, true, false},
        {"shards short: the price stays", 5, 1e9, 0, 14, ItemShop::kCannotAfford, true, false},
        {"shards enough", 5, 0, 0, 15, ItemShop::kPayOther, true, false},
    };
    Open(TypeItem::Hair);
    for (const Case& c : cases) {
        // Balances are changed through the Update calls, which the tiles listen to; written
        // directly, the tiles would keep the previous case's picture.
        SetBalances(c.money, c.gems, c.shards);
        game->StepFrames(1);
        EXPECT_EQ(Picture(TypeItem::Hair, c.id), c.picture) << c.what;
        EXPECT_EQ(PriceShown(TypeItem::Hair, c.id), c.price) << c.what;
        EXPECT_EQ(AdvertShown(TypeItem::Hair, c.id), c.advert) << c.what;
        EXPECT_FALSE(SelectShown(TypeItem::Hair, c.id)) << c.what;
    }
    // Both prices are affordable now, so the texts are read from tiles that really show them.
    SetBalances(0, 20, 15);
    game->StepFrames(1);
    EXPECT_EQ(Price(TypeItem::Hair, 3), Util::Convert(20.0));
    EXPECT_EQ(Price(TypeItem::Hair, 5), Util::Convert(15.0)) << "a shard price is a count, not a clock";
}

TEST_F(ShopTest, BuyingWithExactlyThePriceTakesItAllAndEquipsTheItem) {
    struct Case {
        const char* what;
        int id;
        double money, gems;
        int shards;
    };
    const Case cases[] = {{"money", 1, 2000, 0, 0}, {"gems", 3, 0, 20, 0}, {"shards", 5, 0, 0, 15}};
    Open(TypeItem::Hair);
    for (const Case& c : cases) {
        SetBalances(c.money, c.gems, c.shards);
        game->StepFrames(1);
        // Empties the sound log, so that a "BuyingStuff" found below comes from this purchase and
        // not from an earlier case.
        game->SoundsHeard();
        ASSERT_TRUE(TapBuy(TypeItem::Hair, c.id)) << c.what;
        game->StepFrames(1);
        // The balance was exactly the price, so 0 in all three currencies means it was taken once,
        // from the right one.
        EXPECT_EQ(GameManager::money(), 0) << c.what;
        EXPECT_EQ(GameManager::gems(), 0) << c.what;
        EXPECT_EQ(GameManager::shards(), 0) << c.what;
        EXPECT_EQ(game->SavedInt(OwnedKey(TypeItem::Hair, c.id)), 1) << c.what;
        EXPECT_EQ(game->SavedInt(UsingKey(TypeItem::Hair)), c.id) << c.what;
        // The shop's record of the equipped item and the hero's own saved hair are separate keys,
        // and both must follow the purchase.
        EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdHair), c.id) << c.what << ": the hero put it on";
        EXPECT_EQ(HeroHair(), HeroBody().hair[c.id].name) << c.what;
        EXPECT_EQ(Picture(TypeItem::Hair, c.id), ItemShop::kEquipped) << c.what;
        const auto heard = game->SoundsHeard();
        // Searched for and not compared as a whole list, since the tap may cause other sounds too.
        EXPECT_NE(std::find(heard.begin(), heard.end(), "BuyingStuff"), heard.end()) << c.what;
        EXPECT_EQ(game->analytics().Count("shop_Hair" + std::to_string(c.id)), 1) << c.what;
    }
    // Hair 5 is the last case bought above, so the preview should still wear it.
    EXPECT_EQ(shop->shopCharacterManager->hair->name(), HeroBody().hair[5].name) << "the preview wears it";
}

TEST_F(ShopTest, ShortOfTheCurrencyNothingIsTakenAndThePlayerIsTold) {
    struct Case {
        TypeItem kind;
        int id;
        double money, gems;
        int shards;
        const char* notice;
    };
    // Only the item's own currency is one unit short while the others are plentiful, so the notice
    // must name the right one: 19 of 20 gems, 14 of 15 shards, 199999 of 200000 coins.
    const Case cases[] = {{TypeItem::Hair, 3, 1e6, 19, 100, "没有足够钻石"},
                          {TypeItem::Hair, 5, 1e6, 100, 14, "没有足够碎片"},
                          {TypeItem::Hair, 6, 199999, 100, 100, "没有足够硬币"}};
    Open(TypeItem::Hair);
    for (const Case& c : cases) {
        SetBalances(c.money, c.gems, c.shards);
        game->StepFrames(1);
        ASSERT_TRUE(TapBuy(c.kind, c.id));
        const auto notes = game->Notifications();
        EXPECT_NE(std::find(notes.begin(), notes.end(), c.notice), notes.end())
            << c.notice << " among " << testing::PrintToString(notes);
        // A refusal must leave all three balances as they were, including the ones that were not
        // needed.
        EXPECT_EQ(GameManager::money(), c.money) << c.notice;
        EXPECT_EQ(GameManager::gems(), c.gems) << c.notice;
        EXPECT_EQ(GameManager::shards(), c.shards) << c.notice;
        EXPECT_EQ(game->SavedInt(OwnedKey(c.kind, c.id)), 0) << c.notice;
    }
    // rfind with position 0 compares just the start of the text, so the condition reads "does not
    // begin with rv_BuyItemShop". An empty list passes first, which keeps back() from being called
    // on it.
    EXPECT_TRUE(game->ads().shows().empty() ||
                game->ads().shows().back().placement.rfind("rv_BuyItemShop", 0) != 0)
        << "no advert is offered for an item without the fallback";
}

TEST_F(ShopTest, ABalanceThatDroppedSinceTheTileRefreshedIsReadAgainAtTheTap) {
    Open(TypeItem::Hair);
    SetBalances(200000, 0, 0);
    game->StepFrames(1);
    // The tile now promises a purchase for 200000, and the test relies on that promise going
    // stale.
    ASSERT_EQ(Picture(TypeItem::Hair, 6), ItemShop::kPayMoney);
    // Spent elsewhere without the shop hearing of it (the store written directly).
    GameManager::money(150000);
    // The tile still offers the purchase, but only 150000 is left. Trusting the picture would take
    // the balance to -50000, so the tap has to compare the price with the store again.
    ASSERT_TRUE(TapBuy(TypeItem::Hair, 6));
    EXPECT_EQ(GameManager::money(), 150000) << "no negative balance";
    EXPECT_EQ(game->SavedInt(OwnedKey(TypeItem::Hair, 6)), 0);
    const auto notes = game->Notifications();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "没有足够硬币"), notes.end());
}

TEST_F(ShopTest, ASkinDressesBothTheShirtAndTheTrousers) {
    Open(TypeItem::Skins);
    SetBalances(3000, 0, 0);
    game->StepFrames(1);
    ASSERT_TRUE(TapBuy(TypeItem::Skins, 1));
    // One skin id is written to two keys of the hero, shirt and trousers; checking a single
    // garment would miss a half-changed outfit.
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdShirt), 1);
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdPants), 1);
    EXPECT_EQ(hero->playerSkin->shirt->name(), HeroBody().shirt[1].name);
    EXPECT_EQ(hero->playerSkin->pants->name(), HeroBody().pants[1].name);
    EXPECT_EQ(Picture(TypeItem::Skins, 0), ItemShop::kOwned) << "the old outfit goes back to select";
    EXPECT_TRUE(SelectShown(TypeItem::Skins, 0));
}

TEST_F(ShopTest, ACurrencyChangeRefreshesEveryTileAPurchaseOnlyItsOwnKind) {
    Open(TypeItem::Hair);
    SetBalances(0, 0, 0);
    game->StepFrames(1);
    // The starting picture must be the unaffordable one, or the stale and fresh states below could
    // not be told apart.
    ASSERT_EQ(Picture(TypeItem::Hair, 3), ItemShop::kCannotAfford);
    // Gems the tiles have not heard of yet.
    GameManager::gems(20);
    // Posted by hand to isolate the message from a real purchase, which would change balances as
    // well. No frame is stepped before the checks, so the tiles must refresh while the event is
    // being handled.
    Observer::PostEvent(nullptr, EventID::OnBuyItem, MessageBuyItem{TypeItem::Skins, 0});
    EXPECT_EQ(Picture(TypeItem::Hair, 3), ItemShop::kCannotAfford) << "another kind's purchase";
    Observer::PostEvent(nullptr, EventID::OnBuyItem, MessageBuyItem{TypeItem::Hair, 0});
    EXPECT_EQ(Picture(TypeItem::Hair, 3), ItemShop::kPayOther) << "a purchase of its kind";
    GameManager::gems(0);
    // The gems went back to 0 without notice, and this call announces a change of shards. The
    // gem-priced tile must still correct itself, so the refresh may not depend on which currency
    // was announced.
    GameManager::UpdateShards(15);
    EXPECT_EQ(Picture(TypeItem::Hair, 3), ItemShop::kCannotAfford) << "any currency change";
    EXPECT_EQ(Picture(TypeItem::Hair, 5), ItemShop::kPayOther);

    // Equipping an owned item sends the one worn before back to the select state.
    PlayerPrefs::SetInt(OwnedKey(TypeItem::Hair, 2), 1);
    // Ownership was written straight to the save, so the tiles need an event before they treat
    // hair 2 as owned.
    Observer::PostEvent(nullptr, EventID::OnChangeMoney);
    ASSERT_TRUE(TapItem(TypeItem::Hair, 2));
    EXPECT_EQ(Picture(TypeItem::Hair, 2), ItemShop::kEquipped);
    EXPECT_EQ(Picture(TypeItem::Hair, 0), ItemShop::kOwned);
    EXPECT_TRUE(SelectShown(TypeItem::Hair, 0));
    // On an owned item that is not worn, the buy button acts as the select button: it equips the
    // item and charges nothing.
    ASSERT_TRUE(TapBuy(TypeItem::Hair, 0));
    EXPECT_EQ(Picture(TypeItem::Hair, 0), ItemShop::kEquipped) << "the select button equips";
    EXPECT_EQ(Picture(TypeItem::Hair, 2), ItemShop::kOwned);
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdHair), 0);
}

TEST_F(ShopTest, TappingTheWornItemAnnouncesItAgainAndTheBuyButtonDoesNothing) {
    Open(TypeItem::Hair);
    // Registered after the shop is open, so nothing posted during opening can count towards the
    // single message expected below.
    BuyCounter* buys = ListenToPurchases();
    ASSERT_TRUE(TapItem(TypeItem::Hair, 0));
    ASSERT_EQ(buys->heard.size(), 1u);
    EXPECT_EQ(buys->heard[0].type, TypeItem::Hair);
    EXPECT_EQ(buys->heard[0].id, 0);
    EXPECT_EQ(HeroHair(), HeroBody().hair[0].name);
    // The message count is the proof here: a tap on the icon announces the worn item again, but
    // its button must leave the count at 1.
    ASSERT_TRUE(TapBuy(TypeItem::Hair, 0));
    EXPECT_EQ(buys->heard.size(), 1u) << "owned and equipped: the button does nothing";
    // Tapping an item not owned only tries it on.
    ASSERT_TRUE(TapItem(TypeItem::Hair, 4));
    EXPECT_EQ(buys->heard.size(), 1u);
    // Trying on changes the preview alone; the hero is checked next because the two are dressed
    // separately.
    EXPECT_EQ(shop->shopCharacterManager->hair->name(), HeroBody().hair[4].name);
    EXPECT_EQ(HeroHair(), HeroBody().hair[0].name) << "the hero keeps its own";
}

TEST_F(ShopTest, AnItemMayBeHadForARewardedAdvertWhenMoneyIsShort) {
    Open(TypeItem::Hair);
    SetBalances(0, 0, 0);
    game->StepFrames(1);
    // With no advert ready the tap must end in a notice and give nothing away; the same tap is
    // repeated below with one ready.
    game->ads().SetReady(AdFormat::Rewarded, false);
    ASSERT_TRUE(TapBuy(TypeItem::Hair, 1));
    game->StepFrames(2);
    const auto notes = game->Notifications();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Ads not available"), notes.end());
    EXPECT_EQ(game->SavedInt(OwnedKey(TypeItem::Hair, 1)), 0);

    game->ads().SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(TapBuy(TypeItem::Hair, 1));
    // The reward comes after the tap and not within it, so a few frames pass before ownership is
    // checked.
    game->StepFrames(5);
    ASSERT_FALSE(game->ads().shows().empty());
    // The placement ends in the item kind and id, here "Hair" and "1", so shows can be told apart
    // by item.
    EXPECT_EQ(game->ads().shows().back().placement, "rv_BuyItemShopHair1");
    EXPECT_EQ(game->SavedInt(OwnedKey(TypeItem::Hair, 1)), 1);
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdHair), 1);
    EXPECT_EQ(GameManager::money(), 0) << "nothing was charged";
}

TEST_F(ShopTest, OpeningHidesTheWorldViewAndClosingBringsItBack) {
    Open(TypeItem::Skills);
    // The world view and the preview swap places: the top bar and the main camera go off while the
    // preview stage comes on. Close has to reverse each of them, or the player would return to a
    // game without a picture.
    EXPECT_FALSE(UIController::i->top->activeSelf());
    EXPECT_FALSE(GameManager::i->mainCamera->enabled());
    EXPECT_TRUE(shop->previewStage->activeSelf());
    // The skills tab has index 2; the checks of the hero model depend on which tab is open.
    EXPECT_EQ(shop->currentTab, 2);
    EXPECT_TRUE(shop->shopCharacterManager->HeroModel()->activeSelf());
    shop->ChangeTab(UiShop::kPetsTab);
    EXPECT_FALSE(shop->shopCharacterManager->HeroModel()->activeSelf()) << "the pet preview stands alone";
    // The interstitial's own pacing would hold it back so soon after the start.
    ASSERT_NE(AdManager::instance, nullptr);
    AdManager::instance->currentTimeInterBtn = 0.0f;
    Close();
    EXPECT_TRUE(UIController::i->top->activeSelf());
    EXPECT_TRUE(GameManager::i->mainCamera->enabled());
    EXPECT_FALSE(shop->previewStage->activeSelf());
    EXPECT_FALSE(UIController::i->uiShop->activeSelf());
    ASSERT_FALSE(game->ads().shows().empty());
    EXPECT_EQ(game->ads().shows().back().placement, "inter_back_shop");
}

TEST_F(ShopTest, ASkillTileDemonstratesTheSkillAndBuyingItArmsTheHero) {
    Open(TypeItem::Skills);
    // The skill is not bought yet; a tap on the icon is enough to demonstrate it.
    ASSERT_TRUE(TapItem(TypeItem::Skills, 2));
    EXPECT_EQ(shop->shopCharacterManager->idSkill, 2);
    // The effect is fired by an event inside the animation clip, so the clip needs time to reach
    // it; checked right after the tap, there would be no effect object.
    game->Step(1.0f);
    EXPECT_TRUE(shop->shopCharacterManager->isUsingSkill) << "the clip's event fired the demonstration";
    ASSERT_NE(shop->shopCharacterManager->skill.get(), nullptr) << "with the skill's shop effect";
    // The effect hangs under the preview's hero model, so it turns and hides together with it.
    EXPECT_EQ(shop->shopCharacterManager->skill->transform()->parent(),
              shop->shopCharacterManager->HeroModel()->transform())
        << "the beam is held by the double";
    SetBalances(5000, 0, 0);
    ASSERT_TRUE(TapBuy(TypeItem::Skills, 2));
    EXPECT_EQ(game->SavedInt(SavedKeys::CurrentIdSkill), 2) << "the hero's combat took the skill";
    shop->ChangeTab(0);
    // Back to 0, so a skill left behind on another tab does not keep firing in the preview.
    EXPECT_EQ(shop->shopCharacterManager->idSkill, 0) << "a tab change stops the demonstration";
}

TEST_F(ShopTest, DraggingAcrossThePreviewTurnsTheModelAndReopeningFacesItFrontAgain) {
    Open(TypeItem::Hair);
    GameObject* area = game->world().Find(std::string(kShop) + "/RotationCharacter");
    ASSERT_NE(area, nullptr);
    // The layout has to be up to date before the rectangle is read, or the finger could land
    // outside the drag area.
    UISystem::Of(game->world())->Layout();
    const Vector2 centre = area->GetComponent<RectTransform>()->WorldRect().center();
    Transform* pivot = shop->shopCharacterManager->camHolder;
    const float before = pivot->localEulerAngles().y;
    // A finger as the event system receives it.
    EventSystem* events = EventSystem::Of(game->world());
    events->PointerDown(0, centre);
    game->StepFrames(1);
    EXPECT_TRUE(area->GetComponent<RotationCharacter>()->isPressed);
    // Ten moves of 12 units, each measured from the centre, end 120 units to the left. The finger
    // is lifted at that same spot, so the release adds no movement of its own.
    for (int step = 1; step <= 10; ++step) {
        events->PointerMove(0, centre - Vector2(12.0f * static_cast<float>(step), 0));
        game->StepFrames(1);
    }
    events->PointerUp(0, centre - Vector2(120, 0));
    game->StepFrames(1);
    // Brings the difference into the range from -180 to 180, so crossing 0 degrees does not look
    // like a full turn. From 10 to 350: 340 + 540 = 880, modulo 360 is 160, minus 180 gives -20
    // and not 340.
    const float turned = std::fmod(pivot->localEulerAngles().y - before + 540.0f, 360.0f) - 180.0f;
    EXPECT_GT(turned, 1.0f) << "a drag to the left turns the model one way";
    EXPECT_FALSE(area->GetComponent<RotationCharacter>()->isPressed);
    // The model is left turned on purpose, so the reopened shop has something to reset.
    Close();
    Open(TypeItem::Hair);
    EXPECT_NEAR(std::fmod(pivot->localEulerAngles().y + 360.0f, 360.0f), 0.0f, 0.01f);
}

// Has no members of its own; these tests change the save and relaunch, because the saved ids are
// mended when the game starts.
class ShopDamagedSaveTest : public ShopFixture {};

TEST_F(ShopDamagedSaveTest, AnEquippedIdThatIsNotOwnedOrNotInTheTableFallsBackToTheDefault) {
    struct Entry {
        std::string key;
        int saved, mended;
    };
    // Each entry gives a key, the bad value saved and the value expected after the relaunch. The
    // fallback depends on the kind: 0 for hair and skins, 1 for skills and -1, no pet, for pets.
    const std::vector<Entry> entries = {
        {UsingKey(TypeItem::Hair), 7, 0},         // not owned
        {SavedKeys::PlayerIdHair.data(), 99, 0},  // not in the table
        {UsingKey(TypeItem::Skins), 3, 0},        {SavedKeys::PlayerIdShirt.data(), 3, 0},
        {SavedKeys::PlayerIdPants.data(), 3, 0},  {UsingKey(TypeItem::Skills), 4, 1},
        {SavedKeys::CurrentIdSkill.data(), 4, 1}, {UsingKey(TypeItem::Pets), 40, -1},
        {SavedKeys::CurrentIdPet.data(), 2, -1},  // a pet never bought
    };
    for (const Entry& e : entries)
        PlayerPrefs::SetInt(e.key, e.saved);
    // An owned, equipped item stays.
    PlayerPrefs::SetInt(OwnedKey(TypeItem::Skins, 2), 1);
    // Replaces the 3 that the loop has just written under this key with an owned skin. That is why
    // the checking loop skips the key and it is tested on its own afterwards, while the shirt and
    // trousers entries keep their bad value.
    PlayerPrefs::SetInt(UsingKey(TypeItem::Skins), 2);
    Relaunch();
    for (const Entry& e : entries) {
        if (e.key == UsingKey(TypeItem::Skins)) continue;
        // The fallback of -50 is not an expected result for any entry, so an absent key cannot
        // pass. The usual -1 would not do, as it is the right answer for pets.
        EXPECT_EQ(game->SavedInt(e.key, -50), e.mended) << e.key;
    }
    EXPECT_EQ(game->SavedInt(UsingKey(TypeItem::Skins)), 2);
    // The log has to name the key, the value and the reason; the two lines cover the two reasons,
    // an item not owned and an id outside the table.
    EXPECT_TRUE(game->log().Contains("[shop] saved \"isUsingItemShopHair\" is 7, an item that is not owned"));
    EXPECT_TRUE(game->log().Contains("[shop] saved \"playerIdHair\" is 99, not an item of the shop table"));
    EXPECT_EQ(HairOf(hero), DataController::Tables().skin.brawnixBody.front().hair[0].name);
}

// The player's way: the stick walks the hero onto the shop's floor circle and lets go; the panel opens,
// a tap buys hair 2 with coins and a tap on its icon wears it; the game is closed and opened again.
TEST_F(ShopDamagedSaveTest, APlayerWalksToTheShopBuysAHairStyleAndStillWearsItAfterARelaunch) {
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);  // a player past the first-run tutorial
    GameObject* marker = game->world().Find("Hub/Markers/Shop");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->activeSelf()) << "the shop marker is live";
    const Vector3 spot = marker->transform()->position();
    // Starts 450 units from the circle, so the shop can only open if the hero really walks there.
    hero->Teleport(spot + Vector3(450, 0, 0));
    game->Step(0.5f);
    SetBalances(8000, 0, 0);
    auto hands = std::make_unique<VirtualInput>(InputSystem::Of(game->world()));
    // Ends as soon as the shop opens; the limit of 600 frames keeps a blocked walk from running
    // forever, and the ASSERT after the loop reports it.
    for (int frame = 0; frame < 600 && !UIController::i->uiShop->activeSelf(); ++frame) {
        Vector3 to = spot - hero->transform()->position();
        // Height is ignored, so a marker above or below the hero's position does not distort the
        // distance or the direction.
        to.y = 0;
        // Lets go within 40 units, so the hero comes to rest on the circle instead of running
        // across it.
        if (to.magnitude() < 40.0f) {
            hands->ReleaseStick();
        } else {
            // The stick is read in the camera's frame.
            const Camera* camera = GameManager::i->mainCamera;
            Vector3 forward = camera->transform()->forward(), right = camera->transform()->right();
            // Flattened to the floor and then normalised, because a tilted camera shortens the
            // vector: looking down at 60 degrees leaves a forward of length 0.5, which would
            // weaken the push.
            forward.y = right.y = 0;
            const Vector3 d = to.normalized();
            // The dot products split the direction into the stick's sideways and forward parts. If
            // the camera looks along +z with +x to its right and the shop lies towards -x, the
            // stick is pushed to (-1, 0).
            hands->MoveStick({Vector3::Dot(d, right.normalized()), Vector3::Dot(d, forward.normalized())});
        }
        game->StepFrames(1);
    }
    // The shop may open before the hero is within 40 units, which ends the loop with the stick
    // still pushed.
    hands->ReleaseStick();
    ASSERT_TRUE(UIController::i->uiShop->activeSelf()) << "standing on the circle opened the shop";
    game->StepFrames(2);
    ASSERT_TRUE(TapBuy(TypeItem::Hair, 2));
    // The 8000 granted before the walk was exactly the price of hair 2.
    EXPECT_EQ(GameManager::money(), 0);
    ASSERT_TRUE(TapItem(TypeItem::Hair, 2));
    EXPECT_EQ(HairOf(hero), DataController::Tables().skin.brawnixBody.front().hair[2].name);
    Close();

    Relaunch();
    // Compared with the table and not with a name kept from before, so the hero must have been
    // dressed again from the save.
    EXPECT_EQ(HairOf(hero), DataController::Tables().skin.brawnixBody.front().hair[2].name);
    Open(TypeItem::Hair);
    EXPECT_EQ(Picture(TypeItem::Hair, 2), ItemShop::kEquipped);
    // The hero and the preview are separate models, so both must read the saved hair.
    EXPECT_EQ(shop->shopCharacterManager->hair->name(), HairOf(hero)) << "the preview dresses like the hero";
}

}  // namespace
