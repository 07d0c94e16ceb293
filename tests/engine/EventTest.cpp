/*
 * Checks an event's list of handlers: the order of calls, which entry an unsubscribe takes, what a
 * running raise sees when a handler changes the list, and changes made from several threads.
 * Removal goes by equality of delegates, so one built afresh from the same object and method, or
 * the same key, can take out an earlier one.
 */
#include <thread>

#include "EngineFixture.h"
#include "platform/engine/Event.h"

namespace hoyo::test {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void onEvent(int v) { log->push_back(name + std::to_string(v)); }
    void other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(Event, SubscribeAppendsAndUnsubscribeRemovesTheLastEqualOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    auto da = Delegate<int>::bind(&a, &Listener::onEvent);
    e.subscribe(da);
    e.subscribe(Delegate<int>::bind(&b, &Listener::onEvent));
    e.subscribe(Delegate<int>::bind(&a, &Listener::other));
    e.subscribe(da);
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1", "a1"}));

    log.clear();
    EXPECT_TRUE(e.unsubscribe(da));
    e.raise(2);
    // The list was a, b, a's other, a. Taking the first a instead would have given b2, aother2,
    // a2.
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "aother2"})) << "the last equal subscription goes";

    EXPECT_FALSE(e.unsubscribe(Delegate<int>::bind(&b, &Listener::other))) << "same object, other method";
    EXPECT_EQ(e.count(), 3u);
    EXPECT_TRUE(e.unsubscribe(da));
    EXPECT_FALSE(e.unsubscribe(da));
    EXPECT_EQ(e.count(), 2u);
}

TEST(Event, ARaiseWorksOnTheListAsItWasWhenItBegan) {
    Event<int> e;
    std::vector<std::string> log;
    Listener late{&log, "late"};
    auto lateHandler = Delegate<int>::bind(&late, &Listener::onEvent);
    auto second = Delegate<int>::keyed(nullptr, 2, [&](int v) { log.push_back("second" + std::to_string(v)); });
    e.subscribe(Delegate<int>::keyed(nullptr, 1, [&](int v) {
        log.push_back("first" + std::to_string(v));
        // Both changes are made while the raise runs, so second still receives 1 and late hears
        // nothing until 2. In the second raise late is subscribed once more, which that raise
        // again does not see.
        e.unsubscribe(second);
        e.subscribe(lateHandler);
    }));
    e.subscribe(second);
    e.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "second1"}));
    log.clear();
    e.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "late2"}));
}

TEST(Event, ConcurrentSubscriptionsAreNeverLost) {
    Event<int> e;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&e, t] {
            // Each thread has its own range of keys, 0 to 499, 1000 to 1499 and so on, so none
            // removes an entry of another.
            for (int i = 0; i < 500; ++i) e.subscribe(Delegate<int>::keyed(nullptr, t * 1000 + i, [](int) {}));
            for (int i = 0; i < 250; ++i) e.unsubscribe(Delegate<int>::keyed(nullptr, t * 1000 + i, [](int) {}));
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(e.count(), 4u * 250u);
}

}  // namespace
}  // namespace hoyo::test
