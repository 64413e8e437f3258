/*
 * Tests a dispatcher that keeps a list of input delegates and at most one holder, the delegate
 * attached to the keyboard. Keyboard notices go to every listed delegate, while text and
 * backspaces go to the holder alone. RecordingDelegate logs what arrives, and its two flags let a
 * test refuse an attach or a detach. The dispatcher is shared by all the tests, so each one ends
 * without a holder, by detaching or by destroying the delegate.
 */
#include "text_input_node/CCIMEDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Records what reaches it; agrees to attach and detach unless told not to.
class RecordingDelegate : public CCIMEDelegate {
public:
    bool allowAttach = true;
    bool allowDetach = true;
    std::vector<std::string> events;
    std::string typed;
    int backspaces = 0;

    bool canAttachWithIME() override { return allowAttach; }
    bool canDetachWithIME() override { return allowDetach; }
    void didAttachWithIME() override { events.push_back("attached"); }
    void didDetachWithIME() override { events.push_back("detached"); }
    // Takes exactly len bytes and does not look for a terminating zero.
    void insertText(const char* text, int len) override { typed.append(text, static_cast<std::size_t>(len)); }
    void deleteBackward() override { ++backspaces; }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override
    {
        // The cast drops the fraction, so a height of 432 is logged as "432".
        events.push_back("willShow " + std::to_string(static_cast<int>(info.end.size.height)));
    }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { events.push_back("didHide"); }
};

CCIMEDispatcher* dispatcher() { return CCIMEDispatcher::sharedDispatcher(); }

TEST(IMEDispatcher, DelegatesRegisterWhileTheyLive)
{
    // Only the address is kept past the block, to ask whether the list still has it.
    // RecordingDelegate does no registering of its own, so the base class must do it.
    CCIMEDelegate* raw = nullptr;
    {
        RecordingDelegate d;
        raw = &d;
        EXPECT_TRUE(dispatcher()->isListed(raw));
    }
    EXPECT_FALSE(dispatcher()->isListed(raw));
}

TEST(IMEDispatcher, KeyboardNotificationsReachEveryDelegateInOrder)
{
    RecordingDelegate holder, bystander;
    ASSERT_TRUE(holder.attachWithIME());
    CCIMEKeyboardNotificationInfo info;
    info.end = CCRect(0, 0, 640, 432);
    dispatcher()->dispatchKeyboardWillShow(info);
    dispatcher()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(holder.events, (std::vector<std::string>{"attached", "willShow 432", "didHide"}));
    EXPECT_EQ(bystander.events, (std::vector<std::string>{"willShow 432", "didHide"}));
    EXPECT_TRUE(holder.detachWithIME());
}

TEST(IMEDispatcher, TextAndBackspaceGoOnlyToTheHolder)
{
    RecordingDelegate a, b;
    // b is the later one in the list, so delivery to the first listed delegate would be caught.
    ASSERT_TRUE(b.attachWithIME());
    dispatcher()->dispatchInsertText("hi", 2);
    // A zero length or a null text is dropped whatever the other argument says.
    dispatcher()->dispatchInsertText("ignored", 0);
    dispatcher()->dispatchInsertText(nullptr, 3);
    dispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(b.typed, "hi");
    EXPECT_EQ(b.backspaces, 1);
    EXPECT_EQ(a.typed, "");
    EXPECT_EQ(a.backspaces, 0);
    EXPECT_TRUE(b.detachWithIME());
}

TEST(IMEDispatcher, AttachNeedsTheHolderToLetGo)
{
    RecordingDelegate first, second;
    ASSERT_TRUE(first.attachWithIME());
    // Now the holder refuses, then further down the newcomer does; either one alone stops the
    // handover.
    first.allowDetach = false;
    EXPECT_FALSE(second.attachWithIME());
    EXPECT_EQ(dispatcher()->getDelegateWithIME(), &first);
    first.allowDetach = true;
    second.allowAttach = false;
    EXPECT_FALSE(second.attachWithIME());
    second.allowAttach = true;
    EXPECT_TRUE(second.attachWithIME());
    EXPECT_EQ(dispatcher()->getDelegateWithIME(), &second);
    // Second's successful attach detached first; first never asked for it. Three attempts left a
    // single "detached".
    EXPECT_EQ(first.events, (std::vector<std::string>{"attached", "detached"}));
    // Only the current holder can detach.
    EXPECT_FALSE(first.detachWithIME());
    EXPECT_TRUE(second.detachWithIME());
    EXPECT_EQ(dispatcher()->getDelegateWithIME(), nullptr);
}

TEST(IMEDispatcher, DestroyedHolderLeavesNoHolderAndTextGoesNowhere)
{
    auto holder = std::make_unique<RecordingDelegate>();
    ASSERT_TRUE(holder->attachWithIME());
    // Destroying the holder must clear the dispatcher's pointer, or the two calls below would
    // reach a dead object.
    holder.reset();
    EXPECT_EQ(dispatcher()->getDelegateWithIME(), nullptr);
    dispatcher()->dispatchInsertText("lost", 4);
    dispatcher()->dispatchDeleteBackward();
}

TEST(IMEDispatcher, UnregisteredDelegateCannotAttach)
{
    RecordingDelegate d;
    // Being alive is not enough: attaching requires a place in the list.
    dispatcher()->removeDelegate(&d);
    EXPECT_FALSE(dispatcher()->attachDelegateWithIME(&d));
    EXPECT_FALSE(dispatcher()->attachDelegateWithIME(nullptr));
    EXPECT_TRUE(d.events.empty());
    EXPECT_EQ(dispatcher()->getDelegateWithIME(), nullptr);
}

}  // namespace
}  // namespace engine
