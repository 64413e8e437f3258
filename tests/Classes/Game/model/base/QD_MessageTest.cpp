/*
 * Drives the pop-up service against a live scene and checks what is left standing there. Requests
 * go through the shared QD_Message instance, time passes in frames, taps are sent at world points,
 * and the outcome is read back from the scene. Boxes, indicators and blockers share one tag and
 * toasts use another, so most lookups go by tag and then by class; the input box is looked up by
 * class alone. Small recording windows play the part of callers, which lets a test compare how
 * often and in what order they were called. Pointers to pop-ups are borrowed and go stale once the
 * pop-up closes, unless the test retains them.
 */
#include "model/base/QD_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Common/QD_GameInfo.h"
#include "model/base/QD_GameInfoTips.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/PopupTags.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "ui/frame/QD_MessageBox5.h"
#include "ui/frame/QD_MessageEditDeleate.h"
#include "ui/frame/QD_MessageList.h"
#include "ui/frame/QD_MessageTitleWithDetail.h"
#include "ui/frame/QD_MsgListDelegate.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "support/FramePixels.h"
#include "support/LogCapture.h"

namespace {

using engine::CCNode;
using engine::extension::CCControlButton;
using engine::extension::CCControlStateHighlighted;
using engine::extension::CCControlStateNormal;
using engine::extension::CCControlStateSelected;

/// A window that asks questions and records the answers.
class Asker : public engine::CCLayer {
public:
    static Asker* create()
    {
        auto* asker = new Asker();
        asker->init();
        // The pool now owns the only reference, so a test must add the object to the scene or
        // retain it before the next frame ends.
        asker->autorelease();
        return asker;
    }
    // With `askAgain` set, this opens a second box from inside the first box's callback, while
    // that first box is still handling its tap. The flag is not cleared, so confirming the second
    // box would ask once more.
    void onYes(engine::CCObject* argument)
    {
        calls.push_back("yes");
        lastArgument = argument;
        if (askAgain) QD_Message::sharedQD_Message()->showMessage("again", "?", "ok", "no", this,
                                                                 static_cast<engine::CallFuncOSelector>(&Asker::onYes),
                                                                 nullptr);
    }
    void onNo(engine::CCObject*) { calls.push_back("no"); }

    std::vector<std::string> calls;
    // Not retained; the tests compare its address and do not call through it.
    engine::CCObject* lastArgument = nullptr;
    bool askAgain = false;
};

// The cast turns an Asker member pointer into the engine's general callback type. It holds only
// while the target passed along with it really is an Asker.
const auto kYes = static_cast<engine::CallFuncOSelector>(&Asker::onYes);
const auto kNo = static_cast<engine::CallFuncOSelector>(&Asker::onNo);

std::string titleOf(CCControlButton* button, unsigned int state)
{
    engine::CCString* title = button->getTitleForState(state);
    // A missing title reads as empty, because building a std::string from a null pointer is
    // undefined. A missing and an empty title therefore look the same here.
    return title ? title->getCString() : "";
}

class PopupService : public gametest::GameWindowTest {
protected:
    QD_Message* service() { return QD_Message::sharedQD_Message(); }
    template <typename T>
    T* box()
    {
        // Null means either that nothing carries the tag or that the tagged child is of another
        // class, which is how a test tells a box from an indicator. The lookup yields a single
        // child, so the number of children is checked separately with `childrenTagged`.
        return dynamic_cast<T*>(scene->getChildByTag(popup::kBoxTag));
    }
    /// Taps the centre of a node (in world points).
    void tapOn(CCNode* node)
    {
        const engine::CCSize size = node->getContentSize();
        // Half the content size is the centre in the node's own space: a 100 x 100 node gives (50,
        // 50). Converting from there takes in the position and scale of the node and its parents,
        // whatever its anchor.
        const engine::CCPoint centre = node->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
        tap(centre.x, centre.y);
    }
};

TEST_F(PopupService, OneBoxOrIndicatorAtATimeAndANewToastReplacesTheOldOnes)
{
    service()->showMessage("title", "text", "ok");
    ASSERT_NE(box<QD_MessageBox2>(), nullptr);
    EXPECT_EQ(scene->getChildByTag(popup::kBoxTag)->getZOrder(), popup::kZOrder);
    // The count is checked before the class: one child under the tag shows that the indicator took
    // the box's place and was not added beside it.
    service()->showMessage("", 15.0f);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1);
    EXPECT_NE(box<QD_MessageBox3>(), nullptr) << "the indicator replaced the box";

    service()->showMessage("first");
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0) << "a toast closes the box or indicator";
    service()->showMessage("second");
    ASSERT_EQ(childrenTagged(popup::kToastTag), 1);
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(toast, nullptr);
    // The count alone would also pass if the second toast had been refused; the text shows that
    // the newer one survived.
    EXPECT_STREQ(toast->getTextLabel()->getString(), "second");
    EXPECT_EQ(toast->getZOrder(), popup::kZOrder);
    service()->showMessage("title", "text", "ok");
    EXPECT_EQ(childrenTagged(popup::kToastTag), 1) << "boxes never remove a toast";
}

TEST_F(PopupService, TheToastRemovesItselfWhenItsTimelineEnds)
{
    service()->showMessage("hello");
    frames(1.0);
    EXPECT_EQ(childrenTagged(popup::kToastTag), 1);
    // The toast is present at 1.0 s and gone at 2.5 s, so its timeline may end anywhere between
    // the two.
    frames(1.5);
    EXPECT_EQ(childrenTagged(popup::kToastTag), 0);
}

/// Where the toast's text stands in the scene (its centre's height, points)
/// once the toast has come to rest.
float restingTextHeight(engine::CCScene* scene)
{
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    // -1 stands for "no toast". The caller relies on this by testing for a negative height once
    // the toast should have gone.
    if (!toast) return -1;
    engine::CCLabelTTF* text = toast->getTextLabel();
    const engine::CCSize size = text->getContentSize();
    return text->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2)).y;
}

/// The toast's box (its panel, the text's parent's first child) in scene points.
engine::CCRect restingBox(engine::CCScene* scene)
{
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    // An empty rectangle means no toast; callers tell it by its zero height.
    if (!toast) return engine::CCRect();
    engine::CCNode* holder = toast->getTextLabel()->getParent();
    // Depends on child order: the panel has to be the holder's first child, below the text. If
    // something were added before it, this would silently measure the wrong node.
    auto* panel = static_cast<engine::CCNode*>(holder->getChildren()->objectAtIndex(0));
    // A bounding box is expressed in the parent's space, so the holder converts its corners, not
    // the panel. Converting two corners carries position and scale through, but would not describe
    // a rotated box.
    const engine::CCRect box = panel->boundingBox();
    const engine::CCPoint low = holder->convertToWorldSpace(engine::CCPoint(box.getMinX(), box.getMinY()));
    const engine::CCPoint high = holder->convertToWorldSpace(engine::CCPoint(box.getMaxX(), box.getMaxY()));
    return engine::CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(PopupService, AToastRestsAboveTheCommandBarAndNeverPassesOverIt)
{
    // The command bar as the main scene builds it: a window-sized layer whose
    // first child is its own layout (120 high along the screen's foot).
    engine::CCLayer* bar = engine::CCLayer::create();
    engine::CCLayer* layout = engine::CCLayer::create();
    layout->setContentSize(engine::CCSize(640, 120));
    // The layout goes in before anything else so that it is the bar's first child. The bar itself
    // is window-sized, so its own height says nothing about the 120 points to keep clear.
    bar->addChild(layout);
    scene->addChild(bar, 1, MainSceneNavigator::kCommandBarTag);

    service()->showMessage("over the home");
    // From its first frame to its last the box stays clear of the bar.
    float lowest = 1e9f;
    // The limit of 120 frames keeps a toast that never ends from hanging the test; the
    // negative-height check below would then fail.
    for (int i = 0; i < 120 && childrenTagged(popup::kToastTag) == 1; ++i) {
        // Measured before the frame advances, so the starting position counts as well as the later
        // ones.
        const engine::CCRect box = restingBox(scene);
        if (box.size.height > 0) lowest = std::min(lowest, box.getMinY());
        frame();
    }
    EXPECT_GE(lowest, 120.0f) << "the toast never covers the command bar";
    const float middle = restingTextHeight(scene);
    EXPECT_LT(middle, 0) << "the toast is gone";

    service()->showMessage("at rest");
    // Half a second is enough for the toast to stop moving and too short for it to end.
    frames(0.5);
    const engine::CCRect box = restingBox(scene);
    EXPECT_GE(box.getMinY(), 120.0f);
    EXPECT_LT(box.getMinY(), 480.0f) << "low on the screen";
    EXPECT_NEAR(restingTextHeight(scene), box.getMinY() + box.size.height / 2, 1.0f) << "the text in the middle of its box";
    frames(2.0);
    EXPECT_EQ(childrenTagged(popup::kToastTag), 0) << "the timeline still ends the toast";
}

TEST_F(PopupService, TheIndicatorGoesAtOnceOnRemoveAllOrAfterItsTimeAndFade)
{
    service()->showMessage("", 15.0f);
    frame();
    service()->removeALLMessage();
    // No frame runs between the removal and this check, so the indicator must go without the fade
    // it has when its time runs out.
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
    service()->removeALLMessage();  // nothing open: nothing happens

    service()->showMessage("", 15.0f);
    // The checks fall at 14.9, 15.1 and 15.3 s. The indicator is whole at the first, fading at the
    // second and gone at the third, so the fade starts after the 15 s and is not part of them.
    frames(14.9);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1);
    frames(0.2);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1) << "fading";
    frames(0.2);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
}

TEST_F(PopupService, TheBlockerShowsNothingAndGoesAfterItsTime)
{
    // A lone float selects the blocker form. It yields the same class as the indicator, and having
    // no children is what sets it apart.
    service()->showMessage(2.0f);
    auto* blocker = box<QD_MessageBox3>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getChildrenCount(), 0u);
    frames(1.9);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1);
    // This reaches 2.1 s, by which time the blocker must be gone; unlike the indicator it is given
    // no extra time for a fade.
    frames(0.2);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
}

TEST_F(PopupService, AMenuItemUnderABoxOrIndicatorIsNotActivated)
{
    Asker* asker = Asker::create();
    CCNode* normal = CCNode::create();
    normal->setContentSize(engine::CCSize(100, 100));
    auto* item = engine::CCMenuItemSprite::create(normal, CCNode::create(), asker, kNo);
    item->setPosition(engine::CCPoint(100, 100));
    engine::CCMenu* menu = engine::CCMenu::create(item);
    // With the menu at the origin, the item's position is also its place in the scene, so a tap at
    // (100, 100) lands on it.
    menu->setPosition(engine::CCPoint(0, 0));
    scene->addChild(menu);
    scene->addChild(asker);
    frame();
    tap(100, 100);
    // This first tap is the control. Without it, the later checks would pass even if the item
    // could never be hit.
    ASSERT_EQ(asker->calls, std::vector<std::string>{"no"}) << "the item works without a pop-up";

    for (int form = 0; form < 2; ++form) {
        if (form == 0) service()->showMessage("t", "x", "ok");
        if (form == 1) service()->showMessage("", 15.0f);
        frame();
        tap(100, 100);
        frame();
        // The count stays at the one call from the control tap; a tap leaking through the pop-up
        // would make it two.
        EXPECT_EQ(asker->calls.size(), 1u) << "form " << form;
        service()->removeALLMessage();
    }
}

TEST_F(PopupService, OneAndTwoButtonFormsShowTheirButtonsWithTitlesInEveryState)
{
    // A null target and null callbacks are accepted: the box still appears with its buttons.
    service()->showMessage("T", "text", "yes", "no", nullptr, nullptr, nullptr);
    QD_MessageBox2* two = box<QD_MessageBox2>();
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->getOkButton()->isVisible());
    EXPECT_TRUE(two->getCancelButton()->isVisible());
    EXPECT_FALSE(two->getOk2Button()->isVisible());
    EXPECT_STREQ(two->getTitleLabel()->getString(), "T");
    EXPECT_STREQ(two->getTextLabel()->getString(), "text");
    for (unsigned int state : {CCControlStateNormal, CCControlStateHighlighted, CCControlStateSelected}) {
        EXPECT_EQ(titleOf(two->getOkButton(), state), "yes") << state;
        EXPECT_EQ(titleOf(two->getCancelButton(), state), "no") << state;
    }

    // The one-button form does not reuse the confirm button of the two-button form; it hides both
    // of those and shows a third.
    service()->showMessage("T", nullptr, "close");
    QD_MessageBox2* one = box<QD_MessageBox2>();
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->getOkButton()->isVisible());
    EXPECT_FALSE(one->getCancelButton()->isVisible());
    EXPECT_TRUE(one->getOk2Button()->isVisible());
    EXPECT_STREQ(one->getTextLabel()->getString(), "") << "null text reads as empty";
    for (unsigned int state : {CCControlStateNormal, CCControlStateHighlighted, CCControlStateSelected})
        EXPECT_EQ(titleOf(one->getOk2Button(), state), "close") << state;
}

TEST_F(PopupService, ConfirmCompletesTheTutorialStepCallsTheTargetAndCloses)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // Step 4 is added, made current and the tutorial opened, so that the confirm tap has a step to
    // complete.
    tutorial->addTemplete(QD_TutorialTemplete::create(4, 1500));
    tutorial->setCurTypeID(4);
    tutorial->setIsOpen(true);
    Asker* asker = Asker::create();
    scene->addChild(asker);
    service()->showMessage("T", "x", "yes", "no", asker, kYes, kNo);
    frame();
    tapOn(box<QD_MessageBox2>()->getOkButton());
    frame();
    EXPECT_EQ(asker->calls, std::vector<std::string>{"yes"});
    EXPECT_EQ(asker->lastArgument, asker) << "the target is the argument";
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0);
    EXPECT_TRUE(tutorial->isPassed(4));

    service()->showMessage("T", "x", "yes", "no", asker, kYes, kNo);
    frame();
    tapOn(box<QD_MessageBox2>()->getCancelButton());
    frame();
    // Comparing the whole list shows that the second tap called only the cancel callback, and that
    // the first box's callback did not run again.
    EXPECT_EQ(asker->calls, (std::vector<std::string>{"yes", "no"}));
}

TEST_F(PopupService, AConfirmThatOpensAnotherBoxLeavesExactlyTheNewBox)
{
    Asker* asker = Asker::create();
    asker->askAgain = true;
    scene->addChild(asker);
    service()->showMessage("T", "x", "yes", "no", asker, kYes, kNo);
    QD_MessageBox2* first = box<QD_MessageBox2>();
    frame();
    // `first` must not be used after this tap. The callback shows a new box under the same tag
    // while the old one is closing, so a close that went by tag at that point could take away the
    // new box instead.
    tapOn(first->getOkButton());
    frame();
    ASSERT_EQ(childrenTagged(popup::kBoxTag), 1);
    QD_MessageBox2* second = box<QD_MessageBox2>();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->getTitleLabel()->getString(), "again");
}

TEST_F(PopupService, ATargetReleasedElsewhereWhileItsBoxIsOpenIsStillCalledSafely)
{
    Asker* asker = Asker::create();
    // The asker is never added to the scene. Its references are the pool's, this one and whatever
    // the box takes; once the first two are dropped, only the box can keep it alive until the tap.
    asker->retain();
    service()->showMessage("T", "x", "yes", asker, kYes);
    frame();  // the autorelease pool lets go of its reference
    asker->release();  // the caller's last reference
    tapOn(box<QD_MessageBox2>()->getOk2Button());
    frame();
    // The asker's recorded calls are not read here, since closing the box may have destroyed it.
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0) << "called under ASan without a use after free";
}

TEST_F(PopupService, ThePositionFormMovesTheBoxVerticallyOnly)
{
    engine::CCPoint position(77, 300);
    service()->showMessage("T", "x", "yes", "no", nullptr, nullptr, nullptr, &position);
    QD_MessageBox2* placed = box<QD_MessageBox2>();
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->getPositionX(), 0);
    // The requested height becomes an offset from 480: 300 - 480 = -180. The requested x of 77 is
    // ignored.
    EXPECT_FLOAT_EQ(placed->getPositionY(), -180);
}

TEST_F(PopupService, CreateFormsBuildTaggedBoxesWithoutShowingThem)
{
    QD_LayerWindow* built = service()->createMessageBox1("T", "x", "ok", nullptr, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getTag(), popup::kBoxTag);
    // The box already carries its tag but has no parent; adding it to a scene is left to the
    // caller.
    EXPECT_EQ(built->getParent(), nullptr);
    QD_LayerWindow* two = service()->createMessageBox2("T", "x", "ok", "no", nullptr, nullptr, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(static_cast<QD_MessageBox2*>(two)->getCancelButton()->isVisible());
}

/// The input box standing in `scene`, or null.
QD_MessageBox5* inputBox(engine::CCScene* scene)
{
    // Every child is visited because there is no tag to search by, and if several match the last
    // one wins. Call it only when the scene already has children.
    QD_MessageBox5* input = nullptr;
    engine::CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* candidate = dynamic_cast<QD_MessageBox5*>(children->objectAtIndex(i))) input = candidate;
    return input;
}

/// A window asking for a text.
class Receiver : public QD_MessageEditDeleate {
public:
    // Stored as a std::string, so the text outlives the box's buffer. The pointer must not be
    // null.
    void setString(const char* text) override { received.push_back(text); }
    std::vector<std::string> received;
};

TEST_F(PopupService, TheInputBoxCleansTheTextAndHandsItToTheReceiver)
{
    Receiver receiver;
    service()->showEditBox("Gift code", "code", "OK", &receiver);
    QD_MessageBox5* input = inputBox(scene);
    ASSERT_NE(input, nullptr);
    // Keeps the box alive past its closing, so that its parent can still be read afterwards; the
    // release at the end of the test balances it.
    input->retain();
    EXPECT_NE(input->getTag(), popup::kBoxTag) << "the input box has no tag";
    ASSERT_NE(input->getInputField(), nullptr);
    EXPECT_EQ(input->getInputField()->getMaxLength(), QD_MessageBox5::kMaxCharacters);

    // Other pop-ups do not remove it.
    service()->showMessage("toast");
    service()->showMessage("", 15.0f);
    service()->removeALLMessage();
    EXPECT_EQ(input->getParent(), scene);

    // Editing ends: the composing keyboard's U+2006 goes.
    input->getInputField()->setText("ab\xE2\x80\x86" "cd\xE2\x80\x86");
    input->editBoxEditingDidEnd(input->getInputField());
    EXPECT_STREQ(input->getInputField()->getText(), "abcd");
    frame();
    tapOn(input->getOk2Button());
    frame();
    EXPECT_EQ(receiver.received, std::vector<std::string>{"abcd"});
    EXPECT_EQ(input->getParent(), nullptr) << "the button closed the box";
    input->release();
}

/// A window asking for a text that tells what it got and when it is destroyed.
class ReceiverWindow : public engine::CCLayer, public QD_MessageEditDeleate {
public:
    // Both pointers refer to the test's locals and not to members, since the test reads them after
    // the window has been destroyed. The locals must outlive the window.
    ReceiverWindow(std::vector<std::string>* received, bool* gone) : received(received), gone(gone) {}
    ~ReceiverWindow() override { *gone = true; }
    void setString(const char* text) override { received->push_back(text); }
    std::vector<std::string>* received;
    bool* gone;
};

TEST_F(PopupService, TheInputBoxHoldsAReceiverReleasedWhileItIsUp)
{
    std::vector<std::string> received;
    bool gone = false;
    // Not autoreleased: the test owns the single reference, so its later release would destroy the
    // window at once unless the box had taken a reference of its own.
    auto* receiver = new ReceiverWindow(&received, &gone);
    service()->showEditBox("Gift code", "code", "OK", receiver);
    QD_MessageBox5* input = inputBox(scene);
    ASSERT_NE(input, nullptr);
    // The window that asked goes (its scene changed, say) while the box is up.
    receiver->release();
    frame();
    ASSERT_FALSE(gone) << "the box holds its receiver";
    input->getInputField()->setText("code1");
    tapOn(input->getOk2Button());
    frame();
    EXPECT_EQ(received, std::vector<std::string>{"code1"});
    EXPECT_TRUE(gone) << "released with the box";
}

TEST(InputBoxText, IsCutAtACharacterBoundaryAndAfter24Characters)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"a\xE2\x80\x86" "b", "ab"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"ok\xFFtail", "ok"},
        {"cut\xE4\xB8", "cut"},
        {"over\xC0\xAF", "over"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        {"", ""},
    };
    // Text is kept up to the first byte that does not form a valid character: "ok\xFFtail" gives
    // "ok", and a three-byte character missing its last byte is dropped whole. Of the 26 letters,
    // the first 24 remain, ending in "x".
    for (const Case& c : cases) EXPECT_EQ(QD_MessageBox5::cleanInput(c.in), c.out) << c.in;
    EXPECT_EQ(QD_MessageBox5::cleanInput(nullptr), "");
}

/// A parent that hears when the list has gone.
class ListParent : public engine::CCLayer, public QD_MsgListDelegate {
public:
    static ListParent* create()
    {
        auto* parent = new ListParent();
        parent->init();
        parent->autorelease();
        return parent;
    }
    void onListRemoved() override { ++removed; }
    int removed = 0;
};

TEST_F(PopupService, RowsFlyInInOrderStayAndLeaveThenTheParentHearsOnce)
{
    ListParent* parent = ListParent::create();
    scene->addChild(parent);
    engine::CCArray* rows = engine::CCArray::create();
    rows->addObject(QD_MessageTitleWithDetail::create("Gold ", "+100"));
    rows->addObject(engine::CCString::create("not a row"));
    rows->addObject(QD_MessageTitleWithDetail::create("Exp ", "+20"));
    rows->addObject(QD_MessageTitleWithDetail::create("Gem ", "+1"));
    QD_MessageList::showMessageDetail(rows, parent);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    CCNode* list = static_cast<CCNode*>(parent->getChildren()->objectAtIndex(0));
    const float window = director()->getWinSize().height;
    // Tags number the accepted rows from 0 without gaps. The string between the first and second
    // rows is skipped and uses up no number, so "Exp " is row 1.
    CCNode* units[3] = {list->getChildByTag(0), list->getChildByTag(1), list->getChildByTag(2)};
    for (CCNode* unit : units) ASSERT_NE(unit, nullptr);
    EXPECT_EQ(list->getChildByTag(3), nullptr) << "only row objects become rows";

    // Rows start 0.2 s apart and fly for 0.2 s. At 0.25 s row 0 has landed, row 1 has been moving
    // for 0.05 s and row 2 has not started.
    frames(0.25);
    EXPECT_TRUE(units[0]->isVisible());
    EXPECT_FLOAT_EQ(units[0]->getPositionY(), 0.7f * window) << "the first row has arrived";
    // Row 1 comes to rest one row height below row 0; being lower than that still, it is on its
    // way up from below.
    EXPECT_LT(units[1]->getPositionY(), 0.7f * window - units[0]->getContentSize().height) << "the second flies";
    EXPECT_FALSE(units[2]->isVisible()) << "the third waits its turn";
    // Each row stays (3 - 1) x 0.2 + 1.5 s after arriving, then leaves in 0.2 s.
    frames(1.7);
    EXPECT_TRUE(units[0]->isVisible());
    // The clock stands at 2.25 s. Row 0 landed at 0.2 s, stayed 1.9 s and is leaving between 2.1
    // and 2.3 s, so the list still exists and the parent has heard nothing.
    frames(0.3);
    EXPECT_EQ(parent->removed, 0);
    // Now 2.85 s. The last row landed at 0.6 s and was gone by 2.7 s, after which the list removes
    // itself and tells its parent.
    frames(0.6);
    EXPECT_EQ(parent->removed, 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // A further second shows that the notice is not repeated.
    frames(1.0);
    EXPECT_EQ(parent->removed, 1);
}

TEST_F(PopupService, RowsInPlaceFormOneOpaqueBlockThroughWhichNothingShows)
{
    // A pure green ground: wherever it shows through, green outweighs blue,
    // while the rows' fill and border are both bluer than green.
    scene->addChild(engine::CCLayerColor::create({0, 255, 0, 255}), -1);
    engine::CCArray* rows = engine::CCArray::create();
    for (const char* detail : {"+100", "+20", "+1"}) rows->addObject(QD_MessageTitleWithDetail::create("Gold ", detail));
    QD_MessageList::showMessageDetail(rows, nullptr);
    frames(1.0);  // all three arrived (the last at 0.6 s), none left yet (the first at 2.1 s)
    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));

    // Rows of 448 x 44, centred, stacked down from 0.7 of the height: their
    // right ends (clear of the texts and the rounded corners) run without a
    // gap from 584 to 716.
    const int top = shot.height - 716;
    for (int y = top; y < top + 3 * 44; ++y) {
        // A centred row of 448 in a width of 640 spans x 96 to 544, so 530 lies 14 points inside
        // its right end. The bare ground has green 255 and blue 0 and would fail the comparison.
        const testsupport::Rgba8 p = shot.at(530, y);
        ASSERT_LT(p.g, p.b) << "the ground shows at 530, " << shot.height - y;
    }
}

TEST_F(PopupService, AListWithoutRowsAddsNothing)
{
    engine::CCArray* rows = engine::CCArray::create();
    rows->addObject(engine::CCString::create("x"));
    const unsigned int before = scene->getChildrenCount();
    // With a null parent, a list would go into the running scene, so that scene's child count is
    // the one to compare.
    QD_MessageList::showMessageDetail(rows, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), before);
}

TEST_F(PopupService, TipsShowTheDescriptionTextsInABoxOrAToast)
{
    QD_GameInfoTips::ShowWndTip("gameinfo.xml", 23, "关闭", nullptr);
    QD_MessageBox2* tip = box<QD_MessageBox2>();
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->getTitleLabel()->getString(), "提示");
    EXPECT_STREQ(tip->getTextLabel()->getString(), "提示");
    EXPECT_TRUE(tip->getOk2Button()->isVisible());
    EXPECT_EQ(titleOf(tip->getOk2Button(), CCControlStateNormal), "关闭");
    EXPECT_EQ(tip->getTarget(), nullptr);

    QD_GameInfoTips::ShowWndTip("gameinfo.xml", 999, "关闭", nullptr);
    // The box is fetched again because the second tip replaced the first, leaving `tip` stale.
    EXPECT_STREQ(box<QD_MessageBox2>()->getTextLabel()->getString(), "") << "an absent code: the title only";

    QD_GameInfoTips::ShowWndTipLite("gameinfo.xml", 23);
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(toast, nullptr);
    EXPECT_STREQ(toast->getTextLabel()->getString(), "提示");
}

TEST_F(PopupService, WithoutARunningSceneNothingIsShown)
{
    director()->end();
    // Ending the director takes effect in its next loop pass, so this has to run before the
    // service is called; otherwise the old scene would still be there.
    director()->mainLoop();
    testsupport::LogCapture log;
    service()->showMessage("toast");
    service()->showMessage("", 15.0f);
    service()->showMessage("T", "x", "ok");
    EXPECT_TRUE(log.contains("no running scene"));
}

}  // namespace

namespace {

TEST_F(PopupService, APopUpDuringASceneReplacementDoesNotCrash)
{
    // The replacement is only queued here. The three pop-ups therefore meet the scene that is
    // about to leave, and the switch happens in the frames that follow.
    director()->replaceScene(engine::CCScene::create());
    service()->showMessage("T", "x", "ok");
    service()->showMessage("", 15.0f);
    service()->showMessage("toast");
    frame();
    frame();
    // The fixture's pointer still names the replaced scene, so it must be refreshed before any
    // child is looked up or counted.
    scene = director()->getRunningScene();
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 0) << "the pop-ups left with the old scene";
    service()->showMessage("T", "x", "ok");
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1);
}

TEST_F(PopupService, AMemberOfAnUnexpectedClassIsNotBound)
{
    QD_MessageBox2* box = QD_MessageBox2::create();
    engine::CCLabelTTF* title = box->getTitleLabel();
    testsupport::LogCapture log;
    // Each call offers a real member name with an object of the wrong class: a label for `m_onOk`
    // and a plain node for `m_title`. Both must be refused, since storing them would leave a
    // member pointing at an object of another type.
    EXPECT_FALSE(box->onAssignCCBMemberVariable(box, "m_onOk", engine::CCLabelTTF::create("x", "Helvetica", 12)));
    EXPECT_FALSE(box->onAssignCCBMemberVariable(box, "m_title", CCNode::create()));
    EXPECT_EQ(box->getTitleLabel(), title) << "the bound label stays";
    EXPECT_TRUE(log.contains("m_title"));
    // Writing a title afterwards shows that the refused bindings left the box usable, and not
    // merely that the pointer is unchanged.
    box->set("still", "works", "ok", nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(box->getTitleLabel()->getString(), "still");
}

}  // namespace
