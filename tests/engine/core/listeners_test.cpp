// Lists of listeners (the widgets' events): the order of calls, and what a listener may do to the
// list it is called from (add, remove, destroy it) without the call going wrong.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Listeners.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Listeners;

TEST(Listeners, ListenersAddedDuringACallRunFromTheNextCall) {
    Listeners<int> event;
    std::vector<std::string> calls;
    // Its own text is read after adding many others, which moves the list's storage.
    const std::string name = "first, with a name too long for the small-string buffer";
    event.AddListener([&, name](int value) {
        for (int i = 0; i < 64; ++i) event.AddListener([&](int) { calls.push_back("added"); });
        calls.push_back(name + " " + std::to_string(value));
    });
    event.AddListener([&](int value) { calls.push_back("second " + std::to_string(value)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{name + " 1", "second 1"}));
    EXPECT_EQ(event.size(), 66u);
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls.size(), 2u + 64u);  // the 64 added in the first call, not the 64 of this one
    EXPECT_EQ(event.size(), 2u + 64u + 64u);
}

TEST(Listeners, RemovalsDuringACallTakeEffectAtOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> firstCall;
        std::vector<std::string> secondCall;
    };
    // The first listener removes: the later one, itself, or every listener.
    const Case cases[] = {
        {"later", {"a"}, {"a"}},
        {"itself", {"a", "b"}, {"b"}},
        {"all", {"a"}, {}},
    };
    for (const Case& c : cases) {
        Listeners<> event;
        std::vector<std::string> calls;
        Listeners<>::Id self = 0;
        Listeners<>::Id later = 0;
        const std::string what = c.what;
        self = event.AddListener([&, what] {
            if (what == "later") event.RemoveListener(later);
            if (what == "itself") event.RemoveListener(self);
            if (what == "all") event.RemoveAllListeners();
            calls.push_back("a");
        });
        later = event.AddListener([&] { calls.push_back("b"); });
        event.Invoke();
        EXPECT_EQ(calls, c.firstCall) << c.what;
        calls.clear();
        event.Invoke();
        EXPECT_EQ(calls, c.secondCall) << c.what;
        EXPECT_EQ(event.size(), c.secondCall.size()) << c.what;
    }
}

TEST(Listeners, AListDestroyedDuringACallStopsAndKeepsTheRunningListenerAlive) {
    auto event = std::make_unique<Listeners<>>();
    std::vector<std::string> calls;
    const std::string name = "a listener whose captured text outlives the list it was added to";
    event->AddListener([&, name] {
        event.reset();
        calls.push_back(name);  // reads the capture after its list is gone
    });
    event->AddListener([&] { calls.push_back("never"); });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{name}));

    // The same listener, called again from inside itself, destroys the list in the inner call.
    auto nested = std::make_unique<Listeners<int>>();
    calls.clear();
    nested->AddListener([&, name](int depth) {
        if (depth == 0) {
            nested->Invoke(1);
        } else {
            nested.reset();
        }
        calls.push_back(name + " " + std::to_string(depth));
    });
    nested->Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{name + " 1", name + " 0"}));
}

TEST(Listeners, NestedCallsAndAThrowingListenerLeaveTheListWhole) {
    Listeners<int> event;
    std::vector<int> seen;
    Listeners<int>::Id removed = 0;
    event.AddListener([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            event.Invoke(1);
            event.RemoveListener(removed);  // during the outer call: dropped once it ends
        }
    });
    removed = event.AddListener([&](int depth) { seen.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11}));
    EXPECT_EQ(event.size(), 1u);

    Listeners<> throwing;
    int calls = 0;
    throwing.AddListener([&] {
        if (++calls == 1) throw std::runtime_error("first");
    });
    EXPECT_THROW(throwing.Invoke(), std::runtime_error);
    throwing.Invoke();
    EXPECT_EQ(calls, 2);
    throwing.RemoveAllListeners();
    EXPECT_TRUE(throwing.empty());
}

TEST(Listeners, APressAllocatesNothing) {
    engine::Scene scene;
    auto* button = scene.CreateObject("button")->AddComponent<engine::Button>();
    int clicks = 0;
    for (int i = 0; i < 4; ++i) button->AddListener([&clicks] { ++clicks; });
    auto* slider = scene.CreateObject("slider")->AddComponent<engine::Slider>();
    float last = 0.0f;
    slider->onValueChanged.AddListener([&last](float value) { last = value; });
    ASSERT_TRUE(button->Click());  // warm
    testsupport::StartCountingAllocations();
    for (int i = 0; i < 100; ++i) button->Click();
    slider->SetValue(0.5f);
    EXPECT_EQ(testsupport::StopCountingAllocations(), 0u);
    EXPECT_EQ(clicks, 4 * 101);
    EXPECT_FLOAT_EQ(last, 0.5f);
}

}  // namespace
