/*
 * Checks that events pushed into SDL's queue reach the registered listeners when PumpEvents runs;
 * the listeners capture test locals by reference, so each must be removed before its test ends.
 */
#include "platform/Events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

void PushUserEvent(int code)
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = code;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
}

}  // namespace

TEST(Events, InitIsRepeatableAndWorksWithoutADisplay)
{
    EXPECT_TRUE(InitEvents());
    EXPECT_TRUE(InitEvents());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST(Events, ListenersSeeEveryEventOnceInRegistrationOrder)
{
    InitEvents();
    // Drains what is already queued before the listeners are added.
    PumpEvents();
    std::vector<int> seen;
    const int first = AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back(e.user.code);
    });
    const int second = AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back(100 + e.user.code);
    });
    PushUserEvent(1);
    PushUserEvent(2);
    PumpEvents();
    // Both listeners get the first event before either gets the second.
    EXPECT_EQ(seen, (std::vector<int>{1, 101, 2, 102}));

    RemoveEventListener(first);
    seen.clear();
    PushUserEvent(3);
    PumpEvents();
    EXPECT_EQ(seen, (std::vector<int>{103}));
    RemoveEventListener(second);
}

TEST(Events, AListenerMayRemoveItselfAndAddAnother)
{
    InitEvents();
    PumpEvents();
    int selfCalls = 0, addedCalls = 0;
    int self = 0, added = 0;
    // Captured by reference because the id is known only once AddEventListener has returned.
    self = AddEventListener([&](const SDL_Event& e) {
        if (e.type != SDL_USEREVENT) return;
        ++selfCalls;
        RemoveEventListener(self);
        added = AddEventListener([&](const SDL_Event& ev) {
            if (ev.type == SDL_USEREVENT) ++addedCalls;
        });
    });
    PushUserEvent(1);
    PushUserEvent(2);
    PumpEvents();
    EXPECT_EQ(selfCalls, 1);
    // Either count passes: the new listener may or may not see the event during which it was
    // added.
    EXPECT_GE(addedCalls, 1);
    RemoveEventListener(added);
}
