/*
 * Covers three kinds of callback list: Hook runs all its registrations, Query answers with the
 * latest one, and AnyOf says yes if at least one does. A callback counts for as long as its
 * Registration object lives, so the tests use inner blocks to end one early.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"

namespace {

TEST(Hook, RunsEveryRegistrationInOrderUntilItEnds) {
    Hook<void(int)> hook;
    std::vector<std::string> calls;
    hook(1);
    EXPECT_TRUE(calls.empty()) << "nothing registered, nothing runs";
    // The registration needs a name: an unnamed one would end with its own statement.
    Hook<void(int)>::Registration first(hook, [&](int v) { calls.push_back("first " + std::to_string(v)); });
    {
        Hook<void(int)>::Registration second(hook,
                                             [&](int v) { calls.push_back("second " + std::to_string(v)); });
        hook(2);
    }
    hook(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2", "first 3"}));
}

TEST(Hook, ARegistrationMadeOrEndedDuringACallCountsFromTheNextCall) {
    Hook<void()> hook;
    int late = 0;
    int ended = 0;
    std::optional<Hook<void()>::Registration> added;
    std::optional<Hook<void()>::Registration> removed;
    Hook<void()>::Registration changer(hook, [&] {
        // Adds the late callback in the first call only; the check keeps the second call from
        // replacing it.
        if (!added) added.emplace(hook, [&] { ++late; });
        removed.reset();
    });
    // Registered after `changer`, so its registration is already gone when its turn comes in the
    // first call. It still runs, because that call works on the list it began with.
    removed.emplace(hook, [&] { ++ended; });
    hook();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(ended, 1) << "removed during the call, still called in it";
    hook();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(ended, 1);
}

// With nobody registered, the answer is the -1 given at construction. The latest registration
// hides the earlier one without removing it.
TEST(Query, AnswersWithTheLatestRegistrationOrTheFallback) {
    Query<int(int)> query(-1);
    EXPECT_EQ(query(5), -1);
    Query<int(int)>::Registration doubled(query, [](int v) { return v * 2; });
    EXPECT_EQ(query(5), 10);
    {
        Query<int(int)>::Registration squared(query, [](int v) { return v * v; });
        EXPECT_EQ(query(5), 25);
    }
    EXPECT_EQ(query(5), 10) << "the earlier answer again once the later one ends";
}

TEST(AnyOf, SaysYesWhenAnyRegisteredAnswerDoesWhicheverRegisteredLast) {
    AnyOf<bool(int)> held;
    EXPECT_FALSE(held(1)) << "no while nobody answers";
    AnyOf<bool(int)>::Registration odd(held, [](int v) { return v % 2 == 1; });
    {
        AnyOf<bool(int)>::Registration never(held, [](int) { return false; });
        EXPECT_TRUE(held(3)) << "a later no does not hide an earlier yes";
        EXPECT_FALSE(held(4));
    }
    AnyOf<bool(int)>::Registration big(held, [](int v) { return v > 100; });
    EXPECT_TRUE(held(200));
    // 7 is odd but not above 100: the earlier yes wins over the later no.
    EXPECT_TRUE(held(7));
    EXPECT_FALSE(held(8));
}

}  // namespace
