/*
 * Checks buttons, scroll lists and toggles by sending pointer events to a small UI and watching
 * the listeners. Events are queued first and reach the controls when they are processed, either by
 * an explicit call or by a world step. The button tests cover listener bookkeeping and which press
 * and release pairs count as a click, including a press lost to scrolling. The toggle tests then
 * look at how a group keeps its members exclusive and when it may be empty.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UITestWorld.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace {

struct ButtonFixture : ::testing::Test {
    // Members are initialised in declaration order and both button initialisers use this one, so
    // it has to stay first.
    UITestWorld t;
    Button* button = UIFactory::CreateButton("Play", t.root(), "开始");
    Button* other = [this] {
        Button* b = UIFactory::CreateButton("Other", t.root(), "其他");
        b->rectTransform()->SetAnchoredPosition({0, -400});
        return b;
    }();
    const Vector2 onButton{540, 960};
    // Matches the -400 anchored offset given to `other`: 960 - 400 = 560. Moving that button means
    // changing this point too.
    const Vector2 onOther{540, 560};
};

TEST_F(ButtonFixture, ListenersAreAddedRemovedByIdAndReplaced) {
    std::vector<std::string> calls;
    ListenerId a = button->onClick.AddListener([&] { calls.push_back("a"); });
    button->onClick.AddListener([&] { calls.push_back("b"); });
    t.Tap(onButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    EXPECT_TRUE(button->onClick.RemoveListener(a));
    // An id works once: removing it a second time finds nothing and returns false.
    EXPECT_FALSE(button->onClick.RemoveListener(a));
    t.Tap(onButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    calls.clear();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("c"); });
    t.Tap(onButton);
    // SetListener replaces what was there, so "c" is not called by the second tap and one listener
    // remains.
    button->onClick.SetListener([&] { calls.push_back("d"); });
    t.Tap(onButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST_F(ButtonFixture, AListenerRemovingItselfOrAddingAnotherTakesEffectNextTime) {
    int first = 0, added = 0;
    ListenerId self = 0;
    // The lambda holds `self` by reference because the id is known only after AddListener returns.
    // By the time a tap runs the lambda, the assignment has happened.
    self = button->onClick.AddListener([&] {
        ++first;
        button->onClick.RemoveListener(self);
        button->onClick.AddListener([&] { ++added; });
    });
    t.Tap(onButton);
    EXPECT_EQ(first, 1);
    // The listener added during the call is not run by the same click. The next tap reaches it
    // alone, as the first one has removed itself.
    EXPECT_EQ(added, 0);
    t.Tap(onButton);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
}

TEST_F(ButtonFixture, ClickNeedsDownAndUpOnTheSameInteractableButton) {
    int clicks = 0, otherClicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    other->onClick.AddListener([&] { ++otherClicks; });
    // Pressed on one, released on the other: neither clicks.
    t.events->PointerDown(0, onButton);
    t.events->PointerUp(0, onOther);
    // Down and up are both waiting in the queue until this call, so the counts must be read after
    // it.
    t.events->ProcessPending();
    EXPECT_EQ(clicks + otherClicks, 0);
    EXPECT_FALSE(button->isPressed());
    // A small wobble inside the button still clicks.
    t.Drag(onButton, onButton + Vector2{30, 0});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    t.Tap(onButton);
    // The tap on the disabled button adds nothing; the count is still the one from the wobble.
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    t.world.Step(1.0f / 60);  // queued input is delivered in the pre-update step too
    // Unlike the earlier taps this only queues the events. The world step below delivers them,
    // with no ProcessPending call.
    t.events->Tap(onButton);
    t.world.Step(1.0f / 60);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, HoldButtonsGetDownAndUpAndAThrowingListenerIsContained) {
    std::vector<std::string> calls;
    button->onPointerDown.AddListener([&] { calls.push_back("down"); });
    button->onPointerUp.AddListener([&] { calls.push_back("up"); });
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    t.events->PointerDown(3, onButton);
    t.events->ProcessPending();
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(t.events->IsPointerOverGameObject(3));
    // Pointer state is kept per id: 3 is over and pressing the button, while 7, which sent no
    // events, is over nothing at the end.
    EXPECT_TRUE(t.events->IsPointerPressedOnUI(3));
    // The capture has to exist before the events are processed, since the throwing click happens
    // inside ProcessPending.
    Log::Capture log;
    t.events->PointerUp(3, onOther);  // released elsewhere: up still goes to the pressed button
    t.events->PointerDown(3, onButton);
    t.events->PointerUp(3, onButton);
    t.events->ProcessPending();
    // The first release lands on the other button, so it sends "up" without a click. The second
    // pair is a full click, and its throwing listener does not stop the test.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_FALSE(t.events->IsPointerOverGameObject(7));
}

TEST_F(ButtonFixture, ADragTakenByAScrollListCancelsTheButtonPress) {
    // The button sits in a scroll view; dragging on it scrolls instead of clicking.
    Image* view = UIFactory::CreateImage("View", t.root(), "White", Color::white(), {600, 600});
    view->rectTransform()->SetAnchoredPosition({0, 300});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // The content is 2000 high in a view of 600, which leaves 1400 to scroll. Its zero width,
    // together with the anchors set below, makes it as wide as the view.
    RectTransform* content = UIFactory::CreateElement("Content", view->rectTransform(), {0, 2000});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    Button* row = UIFactory::CreateButton("Row", content, "行", "Rounded", {500, 150});
    row->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->rectTransform()->SetAnchoredPosition({0, -200});
    int clicks = 0;
    row->onClick.AddListener([&] { ++clicks; });
    // Layout has to run before the row's world rectangle is read, both here and after the scroll.
    t.ui->Layout();
    Vector2 onRow = row->rectTransform()->WorldRect().center();
    t.Drag(onRow, onRow + Vector2{0, 120});
    EXPECT_EQ(clicks, 0);
    // Dragging up by 120 raises the offset by the same amount. The wobble of 30 on a button
    // outside a scroll view still clicked, so here it is the list taking the drag that cancels the
    // press.
    EXPECT_NEAR(scroll->scrollOffset(), 120, 0.5f);
    t.ui->Layout();
    // The row has moved with the content, so its centre is looked up again. This click shows that
    // the cancelled press left the button usable.
    t.Tap(row->rectTransform()->WorldRect().center());
    EXPECT_EQ(clicks, 1);
}

TEST(ToggleGroup, FirstActiveToggleAndSwitchingRules) {
    UITestWorld t;
    RectTransform* holder = UIFactory::CreateElement("Maps", t.root(), {900, 100});
    auto* group = holder->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Image* img =
            UIFactory::CreateImage("Map" + std::to_string(i), holder, "Circle", Color::white(), {100, 100});
        // The toggles sit at -300, 0 and 300 from the centre, so a tap at 540 + 300 hits the
        // third.
        img->rectTransform()->SetAnchoredPosition({-300.0f + 300.0f * i, 0});
        auto* toggle = img->gameObject()->AddComponent<Toggle>();
        toggle->SetGroup(group);
        toggles.push_back(toggle);
    }
    // A group that may not be all off turns its first member on.
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);

    // The listeners are added after the group has turned its first toggle on, so that change is
    // not in the list.
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i)
        toggles[i]->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back({i, on}); });
    t.Tap({540 + 300, 960});
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
    EXPECT_EQ(group->GetFirstActiveToggle()->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // The old toggle reports off before the new one reports on, so a listener may briefly see the
    // group between the two.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    // Tapping the one that is on leaves it on.
    t.Tap({540 + 300, 960});
    EXPECT_TRUE(toggles[2]->isOn());
    // Setting a toggle from code switches the others off just as a tap does.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
    EXPECT_FALSE(toggles[2]->isOn());
    // With switching off allowed the group can be empty.
    group->allowSwitchOff = true;
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(ToggleGroup, ActiveTogglesKeepJoiningOrderWhenSeveralAreOn) {
    UITestWorld t;
    RectTransform* holder = UIFactory::CreateElement("Tabs", t.root());
    auto* group = holder->gameObject()->AddComponent<ToggleGroup>();
    // Has to be set before the toggles join; otherwise the group would turn its first member on,
    // and a would be active instead of b.
    group->allowSwitchOff = true;
    auto* a = UIFactory::CreateElement("A", holder)->gameObject()->AddComponent<Toggle>();
    auto* b = UIFactory::CreateElement("B", holder)->gameObject()->AddComponent<Toggle>();
    b->SetIsOn(true);  // on before joining
    a->SetGroup(group);
    b->SetGroup(group);
    // A toggle that is already on when it joins stays on and becomes the group's active one,
    // although a joined earlier.
    EXPECT_EQ(group->GetFirstActiveToggle(), b);
    a->SetIsOn(true);
    // Turning a on switches b off, so allowing an empty group does not allow two toggles on
    // together.
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{a});
}

}  // namespace
