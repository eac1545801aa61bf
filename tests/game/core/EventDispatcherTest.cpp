/*
 * Exercises the event bus: registering callbacks, posting with or without a message, and removing
 * them again. Listeners append to the shared `calls` list, so its content shows both who ran and
 * in which order. The bus is reached through the current World and created on first use, so the
 * fixture makes a new World for each test and destroys it afterwards. Further tests end the bus by
 * destroying its holder, loading a scene or switching worlds, and check that no registration
 * outlives it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/EventDispatcherExtension.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using Observer::EventCallback;
using Observer::EventDispatcher;
using Observer::EventParam;

namespace {

// Every call of every listener, in order.
std::vector<std::string> calls;

// A plain receiver that belongs to no World. Its name in `calls` tells two instances apart.
struct Listener {
    std::string name;
    void OnEvent() { calls.push_back(name); }
    void OnOther() { calls.push_back(name + "-other"); }
    // Builds a new callback at each call. Removal with `a.A()` works only because callbacks are
    // equal when receiver and handler are equal.
    EventCallback A() { return EventCallback::Bind<&Listener::OnEvent>(this); }
};

// A receiver that is a component, so it can be destroyed together with its game object while still
// registered.
struct ItemListener : Component {
    // The id of -1 stands until a purchase message arrives.
    MessageBuyItem last{TypeItem::Hair, -1};
    int missions = 0;
    void OnBuyItem(const MessageBuyItem& message) { last = message; }
    // Adds up the ids, not the number of messages: one message with id 7 gives 7.
    void OnUpdateMission(const MessageUpdateMission& message) { missions += message.idMission; }
    // Takes the raw parameter instead of one record type, so it also runs for a post without a
    // message. It logs which alternative the parameter holds.
    void OnAnything(const EventParam& param) { calls.push_back(std::to_string(param.index())); }
    void OnChangeMoney() { calls.push_back(name()); }
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `calls` is shared by the whole file, so what an earlier test left in it must go.
        calls.clear();
        world = std::make_unique<World>();
    }
    // Ends the World, and the bus with it, while the listeners `a` and `b` still exist.
    void TearDown() override { world.reset(); }

    EventDispatcher& Bus() { return EventDispatcher::Instance(); }
    void Post(EventID id = EventID::OnChangeMoney) { Bus().PostEvent(id); }

    std::unique_ptr<World> world;
    Listener a{"A"};
    Listener b{"B"};
};

// Asking for the bus is what creates it, on a game object of its own. Posting an event nobody
// listens to adds no entry to the table.
TEST_F(EventBusTest, PostingFirstCreatesAnEmptyBus) {
    EXPECT_FALSE(EventDispatcher::HasInstance());
    Post();
    EXPECT_TRUE(EventDispatcher::HasInstance());
    GameObject* holder = world->Find("Singleton - EventDispatcher");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<EventDispatcher>(), &Bus());
    EXPECT_FALSE(Bus().HasEntry(EventID::OnChangeMoney));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, SamePairTwiceRunsTwiceAndRemovalTakesOne) {
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    Post();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
    calls.clear();
    // One removal takes one registration, so the other of the two equal ones still runs.
    Bus().RemoveListener(EventID::OnChangeMoney, a.A());  // a separately made, equal callback
    Post();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, IdentityIsReceiverAndHandler) {
    Bus().RegisterListener(EventID::OnBuyWeight, a.A());
    Bus().RegisterListener(EventID::OnBuyWeight, b.A());
    Bus().RegisterListener(EventID::OnBuyWeight, EventCallback::Bind<&Listener::OnOther>(&a));
    Bus().RegisterListener(EventID::OnBuyWeight, a.A());
    // Neither another handler of the same receiver, nor the same handler of another receiver, matches.
    EXPECT_FALSE(a.A() == EventCallback::Bind<&Listener::OnOther>(&a));
    EXPECT_FALSE(a.A() == b.A());
    // The most recent registration goes: A B A-other stays in order.
    Bus().RemoveListener(EventID::OnBuyWeight, a.A());
    Post(EventID::OnBuyWeight);
    // The list was A, B, A-other, A. Taking the first match instead of the last would leave B,
    // A-other, A.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A-other"}));
}

// Removing the last listener leaves an empty list under the event. The next post drops the entry,
// and a later registration starts a new one.
TEST_F(EventBusTest, EmptiedListIsDroppedOnTheNextPost) {
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    Bus().RegisterListener(EventID::OnChangeMoney, b.A());
    Bus().RemoveListener(EventID::OnChangeMoney, a.A());
    Bus().RemoveListener(EventID::OnChangeMoney, b.A());
    EXPECT_TRUE(Bus().HasEntry(EventID::OnChangeMoney));
    EXPECT_EQ(Bus().ListenerCount(EventID::OnChangeMoney), 0u);
    Post();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Bus().HasEntry(EventID::OnChangeMoney));
    Bus().RegisterListener(EventID::OnChangeMoney, b.A());
    Post();
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(EventBusTest, RemovingWhatIsNotRegisteredDoesNothing) {
    Bus().RemoveListener(EventID::NpcLayerChange, a.A());
    // A removal must not create an entry for an event that had none.
    EXPECT_FALSE(Bus().HasEntry(EventID::NpcLayerChange));
    Bus().RegisterListener(EventID::NpcLayerChange, a.A());
    Bus().RemoveListener(EventID::NpcLayerChange, b.A());
    Post(EventID::NpcLayerChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

// Changes made by a callback during a post count from the next post.
struct SelfRemover {
    std::string name;
    Listener* toAdd = nullptr;
    // Changes the table in the middle of the post that called it: takes itself off and, if `toAdd`
    // is set, puts another listener on the same event.
    void OnEvent() {
        calls.push_back(name);
        EventDispatcher::Instance().RemoveListener(EventID::PetSwitchShoulder,
                                                   EventCallback::Bind<&SelfRemover::OnEvent>(this));
        if (toAdd) EventDispatcher::Instance().RegisterListener(EventID::PetSwitchShoulder, toAdd->A());
    }
};

// The first post works on the list R, A. R removes itself and adds B, yet A still gets its turn
// and B does not run. The second post sees the changed list A, B. Walking the live list could skip
// A, since it moves up into R's place.
TEST_F(EventBusTest, ListIsFixedWhenThePostBegins) {
    SelfRemover remover{"R", &b};
    Bus().RegisterListener(EventID::PetSwitchShoulder, EventCallback::Bind<&SelfRemover::OnEvent>(&remover));
    Bus().RegisterListener(EventID::PetSwitchShoulder, a.A());
    Post(EventID::PetSwitchShoulder);
    EXPECT_EQ(calls, (std::vector<std::string>{"R", "A"}));
    calls.clear();
    Post(EventID::PetSwitchShoulder);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

struct Thrower {
    void OnEvent() { throw std::runtime_error("listener failed"); }
};

// The exception leaves PostEvent and reaches the poster. A, registered earlier, has run by then;
// B, registered later, does not run.
TEST_F(EventBusTest, FailingCallbackStopsThePost) {
    Thrower thrower;
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    Bus().RegisterListener(EventID::OnChangeMoney, EventCallback::Bind<&Thrower::OnEvent>(&thrower));
    Bus().RegisterListener(EventID::OnChangeMoney, b.A());
    EXPECT_THROW(Post(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, MessagesReachTheirHandlers) {
    ItemListener* listener = world->CreateGameObject("Tile")->AddComponent<ItemListener>();
    Bus().RegisterListener(EventID::OnBuyItem, EventCallback::Bind<&ItemListener::OnBuyItem>(listener));
    // Registered beside the typed handler on the same event, to show that a post lacking the
    // record skips only the handler that needs it.
    Bus().RegisterListener(EventID::OnBuyItem, EventCallback::Bind<&ItemListener::OnAnything>(listener));
    Bus().RegisterListener(EventID::OnUpdateMission,
                           EventCallback::Bind<&ItemListener::OnUpdateMission>(listener));
    Bus().PostEvent(EventID::OnBuyItem, MessageBuyItem{TypeItem::Pets, 3});
    EXPECT_EQ(listener->last.type, TypeItem::Pets);
    EXPECT_EQ(listener->last.id, 3);
    Bus().PostEvent(EventID::OnUpdateMission, MessageUpdateMission{7});
    EXPECT_EQ(listener->missions, 7);

    // A post without the record the handler reads skips that handler, with a log line.
    Log::Capture log;
    Bus().PostEvent(EventID::OnBuyItem);
    EXPECT_EQ(listener->last.id, 3);
    EXPECT_TRUE(log.Contains("[events]", LogLevel::Error));
    // "1" comes from the post with the item and "0" from the bare one. The mission post adds
    // nothing, as nobody registered OnAnything for it.
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "0"}));
}

// The free functions take the component as their first argument and reach the same bus. "Shop" in
// `calls` is the name of the component's object, so the handler ran on the right receiver.
TEST_F(EventBusTest, ExtensionFormsForwardToTheBus) {
    ItemListener* listener = world->CreateGameObject("Shop")->AddComponent<ItemListener>();
    Observer::RegisterListener(listener, EventID::OnChangeMoney,
                               EventCallback::Bind<&ItemListener::OnChangeMoney>(listener));
    Observer::RegisterListener(listener, EventID::OnBuyItem,
                               EventCallback::Bind<&ItemListener::OnBuyItem>(listener));
    Observer::PostEvent(listener, EventID::OnChangeMoney);
    Observer::PostEvent(listener, EventID::OnBuyItem, MessageBuyItem{TypeItem::Skills, 2});
    EXPECT_EQ(calls, (std::vector<std::string>{"Shop"}));
    EXPECT_EQ(listener->last.type, TypeItem::Skills);
}

TEST_F(EventBusTest, DestroyedReceiverIsSkippedAndDropped) {
    ItemListener* listener = world->CreateGameObject("Gone")->AddComponent<ItemListener>();
    Bus().RegisterListener(EventID::OnChangeMoney,
                           EventCallback::Bind<&ItemListener::OnChangeMoney>(listener));
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    world->Destroy(listener->gameObject());
    // The step lets the destruction take effect before the post. From here on `listener` must not
    // be used.
    world->Step(1.0f / 60.0f);
    Log::Capture log;
    Post();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    // The post itself removed the dead receiver: two registrations before, one after.
    EXPECT_EQ(Bus().ListenerCount(EventID::OnChangeMoney), 1u);
    EXPECT_TRUE(log.Contains("OnChangeMoney", LogLevel::Warning));
}

// Registrations live in the bus component, so they go with its holder. The next post makes a new
// bus that knows nothing of A.
TEST_F(EventBusTest, DestroyingTheBusClearsEveryRegistration) {
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    GameObject* holder = Bus().gameObject();
    world->Destroy(holder);
    world->Step(1.0f / 60.0f);
    EXPECT_FALSE(EventDispatcher::HasInstance());
    Post();  // a fresh, empty bus
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(EventDispatcher::HasInstance());
}

TEST_F(EventBusTest, LoadingAnotherSceneDropsTheBus) {
    world->RegisterScene("Game", [](World&) {});
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    world->LoadScene("Game");
    // The scene loads during the step. Its builder is empty, so a bus found afterwards could only
    // be a survivor.
    world->Step(1.0f / 60.0f);
    EXPECT_FALSE(EventDispatcher::HasInstance());
    Post();
    EXPECT_TRUE(calls.empty());
}

// The bus already in use stays the instance. The newcomer takes its whole game object with it, so
// a bus must not be added to an object that has other duties.
TEST_F(EventBusTest, SecondBusDestroysItself) {
    EventDispatcher& first = Bus();
    GameObject* extra = world->CreateGameObject("Another bus");
    extra->AddComponent<EventDispatcher>();
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(&Bus(), &first);
    EXPECT_EQ(world->Find("Another bus"), nullptr);
}

TEST_F(EventBusTest, ClearAllListenerEmptiesTheTable) {
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    // Two different events, since clearing must reach past a single list.
    Bus().RegisterListener(EventID::OnBuyWeight, b.A());
    Bus().ClearAllListener();
    Post();
    Post(EventID::OnBuyWeight);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Bus().HasEntry(EventID::OnBuyWeight));
}

// The instance follows the current World. Making one World current and then the other brings back
// each one's own listeners: A for the fixture's, B for the inner one.
TEST_F(EventBusTest, EachWorldHasItsOwnBus) {
    Bus().RegisterListener(EventID::OnChangeMoney, a.A());
    {
        World other;  // current while it lives
        EXPECT_FALSE(EventDispatcher::HasInstance());
        Post();
        EXPECT_TRUE(calls.empty());
        EventDispatcher::Instance().RegisterListener(EventID::OnChangeMoney, b.A());
        world->MakeCurrent();
        Post();
        EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
        other.MakeCurrent();
        calls.clear();
        Post();
        EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
        // The outer World is current again before `other` ends with the block.
        world->MakeCurrent();
    }
    // A world torn down takes its bus along; the next world starts with an empty one.
    world.reset();
    world = std::make_unique<World>();
    EXPECT_FALSE(EventDispatcher::HasInstance());
    calls.clear();
    Post();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
