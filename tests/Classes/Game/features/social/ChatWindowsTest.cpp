// The chat line cell, the chat button and the chat window against the fake
// game server, with injected touches and a set server time and zone.

#include <gtest/gtest.h>

#include <ctime>

#include "CCDirector.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "CCBReader/CCBAnimationManager.h"
#include "ChatFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/RichBox.h"
#include "features/social/QD_LayerChatBoard.h"
#include "features/social/QD_LayerChatList.h"
#include "features/social/QD_LayerChatMain.h"
#include "features/social/QD_NodeChatInformation.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"
#include "support/CallRecorder.h"
#include "sprite_nodes/CCSprite.h"
#include "support/TouchTakingLayer.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"
#include "model/player/QD_TeamData.h"

namespace {

using chattest::Bytes;
using chattest::deliver;
using chattest::Line;

// Adds to the shared chat fixture what a chat line is formatted from (titles, templates, an
// emperor) and finders that look windows and toasts up by tag. A finder's null or empty answer is
// itself evidence that nothing opened.
class ChatWindows : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        // The activity and tutorial managers are singletons, so an emperor or a tutorial flag from
        // another test would change which template is chosen and whether taps open the chat. Both
        // are reset before each test.
        QD_MoneyEevntManager::destroyInstance();
        QD_TutorialManager::getInstance()->setHasTutorialDilog(false);
        // The bracketed tail of "Lord[1]" gives the formatter something to cut: lines show only
        // "Lord".
        table("title.xml", "titles",
              "<title titleId=\"1\" titleName=\"Lord[1]\" mface=\"a\" mcard=\"b\" fface=\"c\" fcard=\"d\" level_need=\"0\""
              " rank_need=\"0\"/>");
        // The letters O, S and E tell which template a formatted line came from. Templates 0 and 1
        // take title, name, location and text; template 2 has one string fewer because the
        // emperor's line leaves the title out. The three numbers are hour, minute and second.
        templates("<chat cid=\"0\" des=\"{b}O %s|%s|%s|%s|%02d:%02d:%02d\"/>"
                  "<chat cid=\"1\" des=\"S %s|%s|%s|%s|%02d:%02d:%02d\"/>"
                  "<chat cid=\"2\" des=\"E %s|%s|%s|%02d:%02d:%02d\"/>");
    }
    void TearDown() override
    {
        // The flag is cleared first, then the base removes the scene's children and runs a frame.
        // The activity manager is destroyed only after that, when the nodes that may have asked it
        // for the emperor are gone.
        QD_TutorialManager::getInstance()->setHasTutorialDilog(false);
        ChatTest::TearDown();
        QD_MoneyEevntManager::destroyInstance();
    }
    // Writes the whole template table anew, so a test that passes only one row is left without the
    // other ids.
    void templates(const std::string& rows) { table("description/chat_content.xml", "chats", rows); }
    // Makes the named player emperor by delivering push 11946 to the manager. The formatter then
    // compares a speaker's name with this one.
    void emperor(const std::string& name)
    {
        Bytes body;
        body.u8(0).u8(0).u8(0).u8(1);
        roletest::text(body, name);
        deliver(QD_MoneyEevntManager::getInstance(), 11946, body);
    }
    // Builds a chat record directly, without going through the store. The result is autoreleased,
    // so it must be used or retained before the pool is next drained. The family title is not
    // copied.
    static QD_ChatData* message(const Line& line)
    {
        QD_ChatData* m = QD_ChatData::createUnowned();
        m->m_name = line.name;
        m->m_text = line.text;
        m->setTitle(line.title);
        m->setTime(line.time);
        m->setRoleID(line.roleId);
        m->setLocation(line.location);
        m->autorelease();
        return m;
    }
    // The order 2 matters: tests put layers at 3 or 4 to lie above the button and the tutorial's
    // host at 1 to lie below it. The frame lets the button settle in the scene before it is
    // measured or tapped. Null is returned if creation failed.
    QD_LayerChatMain* addButton()
    {
        QD_LayerChatMain* button = QD_LayerChatMain::create();
        if (button) scene->addChild(button, 2, 110);
        frame();
        return button;
    }
    // Looked up afresh on each call, so a window that was closed reads as null and no stale
    // pointer is kept.
    QD_LayerChatList* chatWindow()
    {
        return dynamic_cast<QD_LayerChatList*>(scene->getChildByTag(QD_LayerChatList::kTag));
    }
    // No toast and a toast with empty text both read as "", so comparing with "" checks that
    // nothing was said to the player.
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    /// The middle of the button's disc on the screen.
    engine::CCPoint buttonCentre(QD_LayerChatMain* button)
    {
        // Half the content size is a point in the sprite's own space. Converting it to world space
        // takes in the position of its parents, so the result stays right after the button was
        // dragged.
        const engine::CCSize size = button->getSprite()->getContentSize();
        return button->getSprite()->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    }
};

// Checks the order of the template choice: emperor by name, then the player by role id 5, then
// anyone else. The crowned line satisfies both of the first two conditions and must still give 2.
TEST_F(ChatWindows, TheEmperorsLineTakesTemplateTwoBeforeThePlayersOwnThenOthersTakeZero)
{
    testsupport::ScopedEnv zone("TZ", "UTC");
    tzset();
    Line own, other, crowned;
    own.roleId = 5;
    own.name = "Ash";
    other.roleId = 6;
    crowned.roleId = 5;  // the emperor check comes first
    crowned.name = "Rex";
    emperor("Rex");
    EXPECT_EQ(QD_NodeChatInformation::templeteIdFor(*message(crowned)), 2);
    EXPECT_EQ(QD_NodeChatInformation::templeteIdFor(*message(own)), 1);
    EXPECT_EQ(QD_NodeChatInformation::templeteIdFor(*message(other)), 0);
    // Without an emperor an empty name is not taken for one.
    Line nameless;
    nameless.name = "";
    // With the manager gone there is no emperor name. If an empty speaker name were compared with
    // an empty emperor name they would match and give 2; role id 77 is not the player's, so 0 is
    // expected.
    QD_MoneyEevntManager::destroyInstance();
    EXPECT_EQ(QD_NodeChatInformation::templeteIdFor(*message(nameless)), 0);
}

TEST_F(ChatWindows, TheLineCarriesTheCutTitleTheBracketedLocationAndTheLocalTime)
{
    // The clock part of a line is in local time, so the zone is fixed to UTC. The C library
    // rereads TZ at tzset, which therefore has to follow the change.
    testsupport::ScopedEnv zone("TZ", "UTC");
    tzset();
    Line line;
    line.name = "Wren";
    line.title = 1;
    line.location = "Dock";
    line.text = "hi";
    // The low 32 bits hold 46800 + 300 + 9 = 47109 seconds, which is 13:05:09 on the first day in
    // UTC. Reading all 64 bits as a time would give another result.
    line.time = (uint64_t{7} << 32) | (3600u * 13 + 60 * 5 + 9);  // the high half is not a time
    EXPECT_EQ(QD_NodeChatInformation::formatLine(*message(line)), "<b>O Lord|Wren|[Dock]|hi|13:05:09");
    // An empty location loses its brackets too, and an unknown title leaves its field empty while
    // the separators stay.
    line.location = "";
    line.title = 9;  // no such title
    EXPECT_EQ(QD_NodeChatInformation::formatLine(*message(line)), "<b>O |Wren||hi|13:05:09");
    // The same record now falls to template 2 because only the emperor's name changed. Nothing is
    // stored in the message about its template.
    emperor("Wren");
    EXPECT_EQ(QD_NodeChatInformation::formatLine(*message(line)), "E Wren||hi|13:05:09");
}

TEST_F(ChatWindows, PlayersWordsAreEscapedAndAMissingTemplateLosesOnlyTheTitle)
{
    testsupport::ScopedEnv zone("TZ", "UTC");
    tzset();
    // Only template 0 is left, with its separators changed and a single %d, which receives the
    // first number, the hour. Title 0 has no row, so the expected line begins with the space after
    // an empty title.
    templates("<chat cid=\"0\" des=\"%s %s%s:%s %d\"/>");
    Line forged, own;
    forged.name = "<prop ffff0000-40>x";
    forged.text = "{prop ffff0000-40}y %n %s";
    forged.location = "<b>";
    // Opening signs become their full-width forms, so a player's words cannot start a markup tag,
    // while closing signs stay as typed. The "%n %s" comes through unchanged because the words are
    // passed as arguments and never read as a format.
    EXPECT_EQ(QD_NodeChatInformation::formatLine(*message(forged)),
              " ＜prop ffff0000-40>x[＜b>]:｛prop ffff0000-40}y %n %s 0");
    // Role id 5 asks for template 1, which the table no longer has. The built-in line steps in:
    // name, location in brackets even when empty, text and time, with no title. The missing id
    // goes to the log.
    own.roleId = 5;
    own.name = "Ash";
    own.text = "hello";
    QD_ChatDataManager::destroyInstance();
    testsupport::LogCapture log;
    EXPECT_EQ(QD_NodeChatInformation::formatLine(*message(own)),
              "<prop fffbbe03-24>[Ash]<prop ffc3800a-24>[]<prop fffbbe03-24>说：<prop ffffffff-24>hello。"
              "<prop ffffffff-24>[00:00:00] ");
    EXPECT_TRUE(log.contains("error not find chat 1"));
}

TEST_F(ChatWindows, TheCellLaysItsLineOutInsideTheRowAndOnlyAnothersLineOpensTheBoard)
{
    Line own, other;
    own.name = "Ash";
    own.roleId = 5;
    other.name = "Wren";
    other.roleId = 77;
    QD_NodeChatInformation* cell = QD_NodeChatInformation::create(message(other));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getRichBox(), nullptr);
    EXPECT_FLOAT_EQ(cell->getRichBox()->getPositionY(), 5);
    // The text width is the cell's width less 28, so changing the cell's size in the layout
    // changes where lines wrap.
    EXPECT_FLOAT_EQ(cell->getRichBox()->getRbContent()->width, cell->getNodeSize().width - 28);
    // The line starts inside its row's band, clear of the band's left edge,
    // and band and line both lie within the cell the table gives the row.
    engine::CCNode* root = cell->getRichBox()->getParent();
    ASSERT_NE(root, nullptr);
    engine::extension::CCScale9Sprite* band = nullptr;
    // The band is found by its type, as the first scale-nine sprite among the children of the rich
    // box's parent. Another such sprite placed before it would be measured instead.
    for (unsigned int i = 0; root->getChildren() && i < root->getChildren()->count() && !band; ++i)
        band = dynamic_cast<engine::extension::CCScale9Sprite*>(root->getChildren()->objectAtIndex(i));
    ASSERT_NE(band, nullptr);
    const engine::CCRect bandBox = band->boundingBox();
    // Line and band are children of the same root, so their x values compare directly. The checks
    // against the cell's edges need the root's own x added first.
    const float lineLeft = cell->getRichBox()->getPositionX();
    EXPECT_GE(lineLeft - bandBox.getMinX(), 6.0f);
    EXPECT_GE(root->getPositionX() + bandBox.getMinX(), 0.0f);
    EXPECT_LE(root->getPositionX() + bandBox.getMaxX(), cell->getNodeSize().width);
    EXPECT_LE(lineLeft + cell->getRichBox()->getRbContent()->width, bandBox.getMaxX());
    // A cell made without a message has no text but still reports its size.
    QD_NodeChatInformation* sample = QD_NodeChatInformation::create(nullptr);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->getRichBox(), nullptr);
    EXPECT_GT(sample->getNodeSize().height, 0);

    // Outside a chat window nothing opens.
    cell->onClickRole(nullptr);
    // The cell has no parent yet, so there is no chat window to open a board in, and the click
    // must pass without effect.
    QD_LayerChatList* list = QD_LayerChatList::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    QD_NodeChatInformation* mine = QD_NodeChatInformation::create(message(own));
    list->addChild(mine);
    // No frame has run since the cell was created, so the autoreleased cell is still alive here;
    // from now on the list holds it.
    list->addChild(cell);
    // The player's own line, role id 5, opens no board. It is clicked before the other one, so the
    // empty sub layer can be checked first.
    mine->onClickRole(nullptr);
    EXPECT_EQ(list->getSubLayer(), nullptr);
    testsupport::LogCapture log;
    cell->onClickRole(nullptr);
    EXPECT_TRUE(log.contains("click role"));
    auto* board = dynamic_cast<QD_LayerChatBoard*>(list->getSubLayer());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getSpeakerName(), "Wren");
    EXPECT_EQ(board->getSpeakerRoleId(), 77u);
}

TEST_F(ChatWindows, TheButtonStartsAtItsPlaceAndPulsesForAPushOnlyWhileTheWindowIsClosed)
{
    QD_LayerChatMain* button = addButton();
    ASSERT_NE(button, nullptr);
    const engine::CCSize size = director()->getWinSize();
    // The place is a fraction of the window: on 640 x 960 it would be (601.6, 124.8).
    EXPECT_FLOAT_EQ(button->getRoot()->getPositionX(), 0.94f * size.width);
    EXPECT_FLOAT_EQ(button->getRoot()->getPositionY(), 0.13f * size.height);
    EXPECT_FALSE(button->getHasNew());
    EXPECT_EQ(button->getLastTimeline(), "noactive");

    Line line;
    // Each delivery reaches one handler only, so the push is fed to the store and then to the
    // button.
    deliver(chat(), 12603, line.push(1));
    deliver(button, 12603, line.push(1));
    EXPECT_TRUE(button->getHasNew());
    // Two seconds cover two and a half runs of the timeline, so a single run would have ended by
    // now.
    frames(2.0);  // "active" is 0.8 s long: it ran again
    EXPECT_EQ(button->getLastTimeline(), "active");

    const engine::CCPoint centre = buttonCentre(button);
    // Opening the window counts as reading: the new-message state and the pulse both end with the
    // tap.
    tap(centre.x, centre.y);
    frame();
    ASSERT_NE(chatWindow(), nullptr) << "the tap opened the chat window";
    EXPECT_EQ(chatWindow()->getZOrder(), QD_LayerChatList::kZOrder);
    EXPECT_FALSE(button->getHasNew());
    EXPECT_EQ(button->getLastTimeline(), "noactive");
    deliver(button, 12603, line.push(1));
    EXPECT_FALSE(button->getHasNew()) << "quiet while the window is open";
}

TEST_F(ChatWindows, ADragOfMoreThanThreePointsMovesTheButtonWithoutOpening)
{
    QD_LayerChatMain* button = addButton();
    ASSERT_NE(button, nullptr);
    engine::CCPoint start = buttonCentre(button);
    touchBegin(0, start.x, start.y);
    // Each move is 3 points on both axes, though its diagonal is about 4.2 and the two add up to 6
    // per axis. The tap still counts, so the limit holds per axis and against the previous touch
    // point, not the start.
    touchMove(0, start.x + 3, start.y - 3);
    touchMove(0, start.x + 6, start.y - 6);
    touchEnd(0, start.x + 6, start.y - 6);
    frame();
    ASSERT_NE(chatWindow(), nullptr) << "every move stayed within 3 points";
    EXPECT_NEAR(buttonCentre(button).x, start.x + 6, 0.05);
    EXPECT_NEAR(buttonCentre(button).y, start.y - 6, 0.05);
    // An open chat window keeps the button from answering, so it has to go before the second drag
    // can prove anything.
    chatWindow()->removeFromParentAndCleanup(true);
    frame();

    // The first drag moved the button, so its centre is measured again. One step of 4 is over the
    // limit of 3: the button follows, but the release opens nothing.
    start = buttonCentre(button);
    touchBegin(0, start.x, start.y);
    touchMove(0, start.x - 4, start.y);
    touchEnd(0, start.x - 4, start.y);
    frame();
    EXPECT_EQ(chatWindow(), nullptr);
    EXPECT_NEAR(buttonCentre(button).x, start.x - 4, 0.05);
}

TEST_F(ChatWindows, TouchesOutsideTheSpriteUnderAWindowOrDuringATutorialStepOpenNothing)
{
    QD_LayerChatMain* button = addButton();
    ASSERT_NE(button, nullptr);
    const engine::CCPoint centre = buttonCentre(button);
    const float half = button->getSprite()->getContentSize().width / 2;
    // Two points beyond the sprite's left edge, at the height of its centre.
    tap(centre.x - half - 2, centre.y);
    frame();
    EXPECT_EQ(chatWindow(), nullptr) << "outside the sprite";

    QD_TutorialManager::getInstance()->setHasTutorialDilog(true);
    tap(centre.x, centre.y);
    frame();
    EXPECT_EQ(chatWindow(), nullptr) << "a tutorial step";
    QD_TutorialManager::getInstance()->setHasTutorialDilog(false);

    // A plain visible layer is enough to block the button, although it handles no touch itself.
    // Order 3 puts it above the button's 2.
    engine::CCLayer* above = engine::CCLayer::create();
    scene->addChild(above, 3);
    tap(centre.x, centre.y);
    frame();
    EXPECT_EQ(chatWindow(), nullptr) << "a window above the button";
    EXPECT_FALSE(button->answersTaps()) << "a window above the button";
    above->removeFromParentAndCleanup(true);
    // A full-screen page drawn above it holds its touches off.
    button->setTouchEnabled(false);
    EXPECT_FALSE(button->answersTaps()) << "its touches held off";
    button->setTouchEnabled(true);
    EXPECT_TRUE(button->answersTaps());
    // The same point opens the window once every obstacle is gone, which shows that the earlier
    // taps were refused and did not merely miss.
    tap(centre.x, centre.y);
    frame();
    EXPECT_NE(chatWindow(), nullptr);
    EXPECT_FALSE(button->answersTaps()) << "the chat window open";
}

namespace {

/// Takes every touch that reaches it, after the chat button's turn.
class TouchCatcher : public testsupport::TouchTakingLayer {
public:
    // The number 1000 places it late in the dispatcher's order, where lower numbers are asked
    // first.
    TouchCatcher() : TouchTakingLayer(1000) {}
    static TouchCatcher* create()
    {
        auto* catcher = new TouchCatcher();
        catcher->init();
        catcher->autorelease();
        return catcher;
    }
    int touches = 0;
    // Returning true claims the touch. The count stays 0 as long as something asked earlier
    // claimed it.
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        ++touches;
        return true;
    }
};

/// The tutorial's host (the command layer, below the button) showing a
/// step's `shown` node, as the window hook leaves it, with a catcher of the
/// touches that reach the screen below; the tutorial marked as showing.
struct TutorialStage {
    // Neither pointer owns its node: the scene does, so each is valid only until that node is
    // removed.
    engine::CCNode* host = nullptr;
    TouchCatcher* catcher = nullptr;
};
// Builds the host at order 1, below the button, under the tag the tutorial's host goes by. What is
// passed as `shown` decides the case: a dialogue box keeps the button out, any other node lets it
// answer with a refusal. The flag stays set until the test or TearDown clears it.
TutorialStage stageTutorial(engine::CCNode* scene, engine::CCNode* shown)
{
    TutorialStage stage;
    stage.host = engine::CCNode::create();
    scene->addChild(stage.host, 1, QD_TutorialManager::kHostTag);
    stage.host->addChild(shown);
    stage.catcher = TouchCatcher::create();
    scene->addChild(stage.catcher);
    QD_TutorialManager::getInstance()->setHasTutorialDilog(true);
    return stage;
}

}  // namespace

TEST_F(ChatWindows, DuringATutorialDialogTheButtonLeavesItsTouchToTheDialog)
{
    QD_LayerChatMain* button = addButton();
    ASSERT_NE(button, nullptr);
    const engine::CCPoint centre = buttonCentre(button);
    // A step's dialogue box on the tutorial's host.
    QD_LayerTutorialDialog* dialogue = QD_LayerTutorialDialog::create("向前走", true);
    ASSERT_NE(dialogue, nullptr);
    const TutorialStage stage = stageTutorial(scene, dialogue);
    frame();
    // Both outcomes are checked: no window and no toast. A toast would mean that the button had
    // taken the touch and refused it.
    tap(centre.x, centre.y);
    frame();
    EXPECT_EQ(chatWindow(), nullptr);
    EXPECT_EQ(toastText(), "") << "the dialogue's tap, not the button's";
    // Without its dialogue box the button's touches are its own again.
    stage.host->removeFromParentAndCleanup(true);
    QD_TutorialManager::getInstance()->setHasTutorialDilog(false);
    tap(centre.x, centre.y);
    frame();
    // The count covers both taps: the dialogue took the first and the button the second.
    EXPECT_EQ(stage.catcher->touches, 0);
    EXPECT_NE(chatWindow(), nullptr);
}

TEST_F(ChatWindows, WhileTheTutorialPointsElsewhereATapOnTheButtonSaysWhyTheChatStaysClosed)
{
    QD_LayerChatMain* button = addButton();
    ASSERT_NE(button, nullptr);
    const engine::CCPoint centre = buttonCentre(button);
    // A step's pointer lies on the host: the rest of the screen is the
    // player's, so the tap is the button's, not the screen's below it.
    const TutorialStage stage = stageTutorial(scene, engine::CCNode::create());
    tap(centre.x, centre.y);
    frame();
    EXPECT_EQ(stage.catcher->touches, 0) << "the screen below the button took the tap";
    EXPECT_EQ(chatWindow(), nullptr);
    EXPECT_EQ(toastText(), QD_LayerChatMain::kTutorialRefusal);
    QD_TutorialManager::getInstance()->setHasTutorialDilog(false);
    tap(centre.x, centre.y);
    frame();
    EXPECT_NE(chatWindow(), nullptr) << "the step done, the chat opens";
}

TEST_F(ChatWindows, AToastOrAHiddenLayerAboveTheButtonLeavesItsTapsToIt)
{
    QD_LayerChatMain* button = addButton();
    ASSERT_NE(button, nullptr);
    const engine::CCPoint centre = buttonCentre(button);
    // Toast and hidden layer lie at orders 3 and 4, above the button, where a plain visible layer
    // would block it. The button has to tell them apart by kind and by visibility.
    QD_MessageBox4* toast = QD_MessageBox4::create();
    ASSERT_NE(toast, nullptr);
    scene->addChild(toast, 3);
    toast->setText("领取成功");
    engine::CCLayer* hidden = engine::CCLayer::create();
    hidden->setVisible(false);
    scene->addChild(hidden, 4);
    tap(centre.x, centre.y);
    frame();
    EXPECT_NE(chatWindow(), nullptr) << "a toast and a hidden layer take no touches";
}

TEST_F(ChatWindows, ABoxShownOverTheOpenWindowsIsAnsweredFirstAndTheyTakeTapsAgainOnceItGoes)
{
    // A raid's answer comes while the chat and a speaker's board are open:
    // its box's OK button is tapped, as a finger does, through the dispatcher.
    QD_LayerChatList* list = QD_LayerChatList::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    frames(1.0);  // the window has slid into place
    // The test keeps its own reference from `new` until the release below, so the count can still
    // be read after the box has closed.
    auto* answered = new testsupport::CallRecorder();
    QD_Message::sharedQD_Message()->showMessage("失败", "等待复活中", "确定", answered,
                                                testsupport::CallRecorder::kCallO);
    frame();
    auto* box = dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag));
    ASSERT_NE(box, nullptr);
    // A box of one answer shows it on its middle button.
    engine::extension::CCControlButton* ok = box->getOk2Button();
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->isVisible());
    const engine::CCPoint at =
        ok->convertToWorldSpace(engine::CCPoint(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
    tap(at.x, at.y);
    frame();
    EXPECT_EQ(answered->count(), 1) << "the box's OK answered it";
    EXPECT_EQ(scene->getChildByTag(popup::kBoxTag), nullptr) << "and closed it";
    answered->release();

    // The window's own controls take their taps again.
    engine::extension::CCControlButton* send = list->getSendButton();
    ASSERT_NE(send, nullptr);
    // Empty text makes the send button answer with a toast at once, without the server, so the
    // toast proves that the tap arrived.
    list->getEditBox()->setText("");
    const engine::CCPoint sendAt =
        send->convertToWorldSpace(engine::CCPoint(send->getContentSize().width / 2, send->getContentSize().height / 2));
    tap(sendAt.x, sendAt.y);
    EXPECT_EQ(toastText(), "训练师，不能发送空信息哦！");
}

TEST_F(ChatWindows, TheWindowShowsUnmutedWorldLinesSendsCheckedTextAndShowsItsOwnLineOnce)
{
    // The limit of 10 is the wait in seconds between two messages, seen below in the button's
    // label.
    table("talk_interval.xml", "talk", "<talk limit=\"10\"/>");
    Line a, b, muted;
    a.name = "Wren";
    b.name = "Moss";
    muted.name = "Grey";
    deliver(chat(), 12609, chattest::recent(1, {a, muted, b}));
    deliver(chat(), 12609, chattest::recent(3, {a}));
    // Muted before the window is created, so the first fill already leaves Grey out: of three
    // world lines and one of channel 3, two are shown.
    chat()->cs_gag_one("Grey");
    QD_LayerChatList* list = QD_LayerChatList::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    EXPECT_EQ(list->getShownMessages()->count(), 2u);

    list->getEditBox()->setText("\xF0\x9F\x90\x89");  // outside the allowed ranges
    list->onCommitClicked(nullptr, 0);
    EXPECT_EQ(toastText(), "内容包含限制字符");
    // Toasts are found by tag, so an old one left in place could be read as the answer to the next
    // click.
    clearPopups();
    list->getEditBox()->setText("");
    list->onCommitClicked(nullptr, 0);
    EXPECT_EQ(toastText(), "训练师，不能发送空信息哦！");
    clearPopups();
    // The three bytes between the words are U+2006, a narrow space. It is stripped when editing
    // ends, so that call has to come before the commit.
    list->getEditBox()->setText("hi\xE2\x80\x86there");
    list->editBoxEditingDidEnd(list->getEditBox());
    EXPECT_STREQ(list->getEditBox()->getText(), "hithere");
    list->onCommitClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    const auto frames = receivedFrames(2);
    EXPECT_EQ(frames.back().id, 12601);

    // The server's success reply goes to the store and then to the window. Only now is the text
    // box emptied and the player's line added, making 2 + 1 = 3; the line's time is the server
    // clock.
    deliver(chat(), 12602, Bytes().u8(1).u8(1));
    deliver(list, 12602, Bytes().u8(1).u8(1));
    EXPECT_STREQ(list->getEditBox()->getText(), "");
    ASSERT_EQ(list->getShownMessages()->count(), 3u);
    auto* own = static_cast<QD_ChatData*>(list->getShownMessages()->lastObject());
    EXPECT_EQ(own->m_name, "Ash");
    EXPECT_EQ(own->m_text, "hithere");
    EXPECT_EQ(own->getRoleID(), 5u);
    EXPECT_EQ(own->getTime(), kNow);
    EXPECT_FALSE(list->getSendButton()->isEnabled());
    EXPECT_STREQ(list->getSendButton()->getTitleForState(engine::extension::CCControlStateNormal)->getCString(),
                 "发送10S");

    // The server's echo of the player's own line is not shown twice; a muted
    // speaker and channel 3 are not shown at all; another line is.
    Line echo;
    echo.name = "Ash";
    // Of the four pushes only Moss's line is added, 3 + 1 = 4. Each goes to the store before the
    // window, as a reply does.
    for (const Bytes& push : {echo.push(1), muted.push(1), a.push(3), b.push(1)}) {
        deliver(chat(), 12603, push);
        deliver(list, 12603, push);
    }
    EXPECT_EQ(list->getShownMessages()->count(), 4u);

    // Exactly the limit has passed: at 10 seconds the wait is already over.
    chattest::serverNow() = kNow + 10;
    // The local `frames` above hides the fixture's method of that name, hence `this->`. Steps of
    // 0.1 up to 1.2 seconds get past the one-second interval of the update.
    this->frames(1.2, 0.1);  // the once-a-second status update runs
    EXPECT_TRUE(list->getSendButton()->isEnabled());
    EXPECT_STREQ(list->getSendButton()->getTitleForState(engine::extension::CCControlStateNormal)->getCString(),
                 "发送");
}

TEST_F(ChatWindows, MutingFromTheBoardClosesItAndDropsTheSpeakersLines)
{
    Line a, b;
    a.name = "Wren";
    a.roleId = 77;
    b.name = "Moss";
    // Wren speaks twice, so the single line left afterwards shows that all of a muted speaker's
    // lines go, not just the one clicked.
    deliver(chat(), 12609, chattest::recent(1, {a, b, a}));
    QD_LayerChatList* list = QD_LayerChatList::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    QD_LayerChatBoard* board = QD_LayerChatBoard::create("Wren", 77);
    ASSERT_NE(board, nullptr);
    list->pushLayer(board, false);
    board->onGagClick(nullptr, 0);
    // Muting only marks the list as dirty. The board closes and the lines drop in a later frame,
    // which is why the checks follow a run of frames.
    EXPECT_TRUE(list->isDirty());
    frames(0.1);
    EXPECT_EQ(list->getSubLayer(), nullptr);
    EXPECT_EQ(list->getShownMessages()->count(), 1u);
    EXPECT_TRUE(chat()->isCheckIsInGAG("Wren"));

    // The first board was removed with its sub layer, so a new one is needed for the other two
    // buttons.
    QD_LayerChatBoard* again = QD_LayerChatBoard::create("Wren", 77);
    list->pushLayer(again, false);
    again->onCompareClick(nullptr, 0);
    again->onAddFriendClick(nullptr, 0);
    // Index 0 is a frame sent before these two clicks. Both requests begin with the role id in
    // four bytes, high byte first: 0, 0, 0, 77.
    const auto frames = receivedFrames(3);
    EXPECT_EQ(frames[1].id, 10419);
    EXPECT_EQ(frames[1].body, (testsupport::ByteVector{0, 0, 0, 77, 0, 0}));
    EXPECT_EQ(frames[2].id, 11708);
    EXPECT_EQ(frames[2].body, (testsupport::ByteVector{0, 0, 0, 77}));
    // This singleton is not released by the fixtures' TearDown, so it is dropped here to keep it
    // from the next test.
    QD_TeamData::destroyInstance();
}

TEST_F(ChatWindows, APushedLineLaysOutOnlyItsOwnCellAndTheOldestGoesAtFifty)
{
    // Fifty lines, p0 to p49, fill the list exactly to its limit, so one more push must drop one.
    std::vector<Line> lines(50);
    for (int i = 0; i < 50; ++i) lines[i].name = "p" + std::to_string(i);
    deliver(chat(), 12609, chattest::recent(1, lines));
    QD_LayerChatList* list = QD_LayerChatList::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list, QD_LayerChatList::kZOrder, QD_LayerChatList::kTag);
    frame();
    // Gives the node inside a table cell, or null when the table has no cell for that row, for
    // instance because it is out of view.
    auto rowAt = [&](unsigned int idx) -> engine::CCNode* {
        engine::extension::CCTableViewCell* cell = list->getTable()->cellAtIndex(idx);
        if (!cell || !cell->getChildren() || cell->getChildren()->count() == 0) return nullptr;
        return static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0));
    };
    engine::CCNode* newest = rowAt(49);
    ASSERT_NE(newest, nullptr) << "the newest line is in view";
    Line next;
    next.name = "p50";
    deliver(chat(), 12603, next.push(1));
    deliver(list, 12603, next.push(1));
    frame();
    ASSERT_EQ(list->getShownMessages()->count(), 50u);
    EXPECT_EQ(static_cast<QD_ChatData*>(list->getShownMessages()->objectAtIndex(0))->m_name, "p1");
    // Dropping p0 moves each row up by one, so the node from row 49 is expected at 48. Comparing
    // the pointers shows that it was moved; a rebuilt row would be a different node.
    EXPECT_EQ(rowAt(48), newest) << "the line shown before keeps its cell";
    auto* added = dynamic_cast<QD_NodeChatInformation*>(rowAt(49));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getMessage()->m_name, "p50");
}

}  // namespace
