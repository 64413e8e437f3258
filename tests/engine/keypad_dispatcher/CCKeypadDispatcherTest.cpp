/*
 * Checks how the keypad dispatcher registers delegates and who owns them. Each add makes a
 * registration of its own, each remove takes away at most one, and a registration holds a
 * reference to its delegate until it is removed or the dispatcher is destroyed. The leak-checking
 * base class turns an unbalanced reference into a failure.
 */
#include "keypad_dispatcher/CCKeypadDispatcher.h"

#include <gtest/gtest.h>

#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "support/ObjectLeakCheck.h"

using engine::CCKeypadDispatcher;

namespace {

// Joins the reference count of CCObject with the delegate interface and overrides nothing, since
// no key is dispatched here.
class KeyReceiver : public engine::CCObject, public engine::CCKeypadDelegate {};

class KeypadDispatcherTest : public testsupport::ObjectLeakTest {};

TEST_F(KeypadDispatcherTest, SameDelegateAddedTwiceAndRemovedOnceLeavesOneRegistration) {
    auto* dispatcher = new CCKeypadDispatcher();
    auto* receiver = new KeyReceiver();
    dispatcher->addDelegate(receiver);
    dispatcher->addDelegate(receiver);
    EXPECT_EQ(dispatcher->delegateCount(), 2u);
    dispatcher->removeDelegate(receiver);
    EXPECT_EQ(dispatcher->delegateCount(), 1u);
    dispatcher->removeDelegate(receiver);
    dispatcher->removeDelegate(receiver);  // no longer registered: nothing
    EXPECT_EQ(dispatcher->delegateCount(), 0u);
    receiver->release();
    dispatcher->release();
}

TEST_F(KeypadDispatcherTest, RegistrationKeepsTheDelegateAliveUntilTheDispatcherGoes) {
    auto* dispatcher = new CCKeypadDispatcher();
    auto* receiver = new KeyReceiver();
    dispatcher->addDelegate(receiver);
    // Null is ignored by both calls, so the count stays at 1.
    dispatcher->addDelegate(nullptr);
    dispatcher->removeDelegate(nullptr);
    EXPECT_EQ(dispatcher->delegateCount(), 1u);
    receiver->release();
    // The handler's reference keeps it; the leak check proves the dispatcher
    // lets go of it.
    engine::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(receiver->retainCount(), 1u);
    dispatcher->release();
}

}  // namespace
