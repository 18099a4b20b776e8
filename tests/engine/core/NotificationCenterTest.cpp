// Named notifications: observers keyed by owner and name, safe against change while posting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnv.h"

using namespace gv;

// Drives the shared NotificationCenter: observers are added under an owner's address and a name, a
// post calls them in the order they were added, and each call-back writes to a list that the test
// compares. The first test covers matching by name, duplicates and removal; the second changes the
// observers from inside a running post.
TEST(NotificationCenter, PostsReachTheObserversOfThatName) {
    gvtest::TestEnv env;
    NotificationCenter& center = NotificationCenter::instance();
    std::vector<std::string> heard;
    // Only the addresses matter, as owner keys; the values are not read.
    int a = 0, b = 0;
    Node* payload = Node::create();
    center.addObserver(&a, "UpdateCustomer", [&](Ref* o) {
        heard.push_back("a");
        EXPECT_EQ(o, payload);
    });
    center.addObserver(&b, "UpdateCustomer", [&](Ref*) { heard.push_back("b"); });
    center.addObserver(&b, "UpdateCustomer", [&](Ref*) { heard.push_back("b again"); });  // ignored
    center.addObserver(&b, "Other", [&](Ref*) { heard.push_back("other"); });
    EXPECT_EQ(center.observerCount("UpdateCustomer"), 2u);
    center.postNotification("UpdateCustomer", payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    center.removeObserver(&a, "UpdateCustomer");
    // Drops b under both names, which is why the post to "Other" below is silent too.
    center.removeAllObservers(&b);
    heard.clear();
    center.postNotification("UpdateCustomer");
    center.postNotification("Other");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(center.observerCount("UpdateCustomer"), 0u);
}

// The call-back of a removes b before its turn, adds c and posts another name. In the same post b
// must no longer be called and c not yet, and the inner post finishes before the outer one
// returns.
TEST(NotificationCenter, ChangesWhilePostingAreSafe) {
    gvtest::TestEnv env;
    NotificationCenter& center = NotificationCenter::instance();
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    center.addObserver(&a, "n", [&](Ref*) {
        heard.push_back("a");
        center.removeObserver(&b, "n");
        center.addObserver(&c, "n", [&](Ref*) { heard.push_back("c"); });
        center.postNotification("inner");
    });
    center.addObserver(&b, "n", [&](Ref*) { heard.push_back("b"); });
    center.addObserver(&a, "inner", [&](Ref*) { heard.push_back("inner"); });
    center.postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "inner"}));
    heard.clear();
    // Takes a out of both names, so the second post reaches c alone, the observer added during the
    // first.
    center.removeAllObservers(&a);
    center.postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"c"}));
}
