/*
 * Checks how Event keeps its handler list: repeated handlers, removal by object and method or by
 * token, and changes made while Raise is running. Handlers append to a vector, so one comparison
 * covers both the number and the order of calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

namespace orvane::platform {
namespace {

struct Listener {
  std::vector<int>* calls;
  int id;
  // Packs receiver and value into one number: id 2 called with 7 gives 207.
  void OnValue(int v) { calls->push_back(id * 100 + v); }
};

TEST(Event, AddTwiceCallsTwiceAndRemoveTakesOneOccurrence) {
  std::vector<int> calls;
  Listener a{&calls, 1};
  Event<int> e;
  e.Raise(5);  // no handler: nothing
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{101, 101}));
  e.Remove(&a, &Listener::OnValue);
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{102}));
  e.Remove(&a, &Listener::OnValue);
  e.Remove(&a, &Listener::OnValue);  // removing what is not there is harmless
  EXPECT_TRUE(e.Empty());
}

TEST(Event, HandlerRemovedDuringRaiseIsNotCalledAndAddedOneWaits) {
  std::vector<int> calls;
  Event<> e;
  Event<>::Token second = 0;
  e.Add([&] {
    calls.push_back(1);
    e.Remove(second);
    // The second Raise adds another such handler, which waits in its turn, so the result is 1, 3
    // and not 1, 3, 3.
    e.Add([&] { calls.push_back(3); });
  });
  second = e.Add([&] { calls.push_back(2); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, OnlyTheNamedObjectsHandlerIsRemoved) {
  std::vector<int> calls;
  Listener a{&calls, 1};
  Listener b{&calls, 2};
  Event<int> e;
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Remove(&a, &Listener::OnValue);
  e.Raise(7);
  EXPECT_EQ(calls, (std::vector<int>{207}));
}

}  // namespace
}  // namespace orvane::platform
