// The general detail window over the compiled sample tables: the template
// form (names, stars, card, destinies, skills, talents, attribute lines), the
// owned form (name, experience bar, line-up attributes), the attribute tab's
// detail request and its reply, and the tabs.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/QD_LayerWindow.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "model/player/GerData.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_DestinyAttribute.h"
#include "features/player/QD_LayerGerDetail.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/player/QD_NodeGerSkillDetail.h"
#include "sprite_nodes/CCSprite.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/LieutenantData.h"
#include "model/player/QD_TeamData.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::gerRecord;

// Gives each test empty player stores at the start and takes them down again at the end. Tests
// fill the stores through own(), which feeds a server reply to the manager, and then open a window
// that reads from them.
class GerDetailWindow : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
    }
    void TearDown() override
    {
        // The order matters: windows leave the scene and one more frame runs while the stores they
        // read still exist. Only then are the stores and the card table released, before the base
        // fixture shuts down.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }

    /// Owned general 7 of kind 10, rank 13, level 2, 200 experience; 8 of kind 11.
    GerData* own()
    {
        // The body is a 16-bit count followed by that many 38-byte records. It goes through the
        // manager's own reply handler, so the generals are stored just as they would be from the
        // server. The returned pointer belongs to the manager and is good until the stores are
        // released; tests must not release it.
        Bytes body;
        body.u16(2);
        gerRecord(body, 7, 10, 13, 2, 500, 3000, 0, 200);
        gerRecord(body, 8, 11, 0, 1, 280, 2800, 0, 0);
        deliver(QD_GerManager::getInstance(), 10402, body);
        return QD_GerManager::getInstance()->getGerDataByUID(7);
    }

    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

/// A page's button raised above its touch shield (the shop's goods): it
/// takes every touch it is asked about and counts them.
class RaisedPageButton : public engine::CCLayer {
public:
    static RaisedPageButton* create()
    {
        auto* button = new RaisedPageButton();
        button->init();
        button->autorelease();
        button->setTouchMode(engine::kCCTouchesOneByOne);
        // Lower numbers are asked first, so one less than the shield's priority puts this button
        // ahead of the shield on its own page. Mode and priority are set before touch is enabled,
        // so that the layer registers with them.
        button->setTouchPriority(JN_LayerShielding::kTouchPriority - 1);
        button->setTouchEnabled(true);
        return button;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        // Counting here, where the touch is first offered, records each touch that reaches the
        // button. Returning true claims it.
        ++taps;
        return true;
    }
    int taps = 0;
};

// The page has a shield and a button that outranks it, which is the hard case for a window opened
// on top: blocking at the shield's own priority would not stop the button. The same spot is tapped
// with the window open and after it closes, so the count goes from 0 to 1 only because the window
// has gone.
TEST_F(GerDetailWindow, OverAShieldedPageNothingUnderTheWindowTakesATouchTillItCloses)
{
    QD_LayerWindow* page = QD_LayerWindow::create();
    ASSERT_NE(nullptr, page);
    scene->addChild(page, 0);
    const engine::CCSize screen = director()->getWinSize();
    page->addChild(JN_LayerShielding::createExceptRoleInfoAndCommand(screen.width, screen.height - 220));
    RaisedPageButton* below = RaisedPageButton::create();
    page->addChild(below);

    QD_LayerGerDetail* window = QD_LayerGerDetail::create(10, 1);
    ASSERT_NE(nullptr, window);
    // Closing takes the window off the scene, which would drop the last reference; this one keeps
    // it alive so that its parent can still be read. The release at the end of the test balances
    // it.
    window->retain();
    scene->addChild(window, 4);
    // An empty spot of the window (where the shop's close lies below it), then its close (600, 920).
    tap(585, 800);
    EXPECT_EQ(0, below->taps) << "the tap went through the window to the page";
    EXPECT_EQ(scene, window->getParent());
    tap(600, 920);
    EXPECT_EQ(nullptr, window->getParent());
    tap(585, 800);
    EXPECT_EQ(1, below->taps) << "the page answers again once the window is gone";
    window->release();
}

// The template form is built from a kind and a form number, with no owned general behind it, so
// the UID is -1, the level is 1 and the experience bar is empty.
TEST_F(GerDetailWindow, TemplateFormInFormTwo)
{
    QD_LayerGerDetail* window = QD_LayerGerDetail::create(10, 2);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(-1, window->getGerUID());
    EXPECT_EQ("炽尾狐", text(window->getNameLabel()));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(k <= 4, window->getStar(k)->isVisible()) << k;
    EXPECT_EQ("第一形态     焰尾狐", text(window->getShapeLabel(0)));
    EXPECT_EQ("第二形态     炽尾狐", text(window->getShapeLabel(1)));
    EXPECT_EQ("第三形态     烈焰狐王", text(window->getShapeLabel(2)));
    // The form argument counts from 1 and the labels from 0: form 2 puts the highlight colour on
    // label 1, and the others keep colour 0.
    EXPECT_TRUE(sameColour(NSGameHelper::getCorlorByShape(0), window->getShapeLabel(0)->getColor()));
    EXPECT_TRUE(sameColour(NSGameHelper::getCorlorByShape(1), window->getShapeLabel(1)->getColor()));
    auto* card = dynamic_cast<QD_NodeGerCard*>(window->getCardNode());
    ASSERT_NE(nullptr, card);
    EXPECT_EQ("card_10_2.png", card->getCardFile());

    // The first index picks the line of a destiny (name, condition, effect) and the second picks
    // the destiny. This kind has two, so the third column must hold blanks in all three lines.
    EXPECT_EQ("启程三友", text(window->getDestinyLabel(0, 0)));
    EXPECT_EQ("同焰尾狐,泡泡鳍,芽叶小獭组队", text(window->getDestinyLabel(1, 0)));
    EXPECT_EQ("攻击 +200 生命 +200 ", text(window->getDestinyLabel(2, 0)));
    EXPECT_EQ("装备火焰之剑", text(window->getDestinyLabel(1, 1)));
    EXPECT_EQ("攻击 +100 ", text(window->getDestinyLabel(2, 1)));
    EXPECT_TRUE(sameColour({200, 200, 200}, window->getDestinyLabel(0, 0)->getColor()));
    for (int kind = 0; kind < 3; ++kind) EXPECT_EQ("  ", text(window->getDestinyLabel(kind, 2)));

    EXPECT_EQ("等级 : 1", text(window->getLevelLabel()));
    EXPECT_EQ("攻击 : 320", text(window->getAttackLabel()));
    EXPECT_EQ("生命 : 2400", text(window->getLifeLabel()));
    EXPECT_EQ("奔跑时身后会留下点点火星", text(window->getDescribeLabel()));
    EXPECT_EQ("天赋：攻击 +150 命中 +5% ", text(window->getTalentLabel()));
    EXPECT_EQ("攻击：320", text(window->getAttributeLabel(1)));
    EXPECT_EQ("生命：2400", text(window->getAttributeLabel(2)));
    EXPECT_EQ("物理防御：150", text(window->getAttributeLabel(3)));
    EXPECT_EQ("魔法防御：0", text(window->getAttributeLabel(4)));
    EXPECT_EQ("暴击伤害：5%", text(window->getAttributeLabel(13)));
    EXPECT_EQ("伤害减免：0%", text(window->getAttributeLabel(14)));
    ASSERT_NE(nullptr, window->getExpBar());
    EXPECT_FLOAT_EQ(0, window->getExpBar()->getPercentage());

    for (int page = 0; page < QD_LayerGerDetail::kPages; ++page)
        EXPECT_EQ(page == 0, window->getPage(page)->isVisible()) << page;
    // A kind that is not in the tables gives no window at all, so callers have to check for null.
    EXPECT_EQ(nullptr, QD_LayerGerDetail::create(999, 1));
}

TEST_F(GerDetailWindow, FormThreeShowsTheCardAtRankTwenty)
{
    QD_LayerGerDetail* window = QD_LayerGerDetail::create(10, 3);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("card_10_3.png", static_cast<QD_NodeGerCard*>(window->getCardNode())->getCardFile());
    // Form 3 moves the highlight to label 2, and label 1, which was lit for form 2, falls back to
    // the plain colour.
    EXPECT_TRUE(sameColour(NSGameHelper::getCorlorByShape(1), window->getShapeLabel(2)->getColor()));
    EXPECT_TRUE(sameColour(NSGameHelper::getCorlorByShape(0), window->getShapeLabel(1)->getColor()));
}

// Cells are stacked upwards from the bottom of the container, so they are added from the highest
// slot down: the first child is slot 6 at the bottom and the last child is slot 0 at the top.
// Slots without a skill get no cell and leave no gap.
TEST_F(GerDetailWindow, SkillCellsFromTheLastSlotUpSoSlotZeroIsOnTop)
{
    // Kind 11 has skills in slots 0 and 6 only; kind 10 in slots 0, 1, 2 and 6.
    struct Case {
        int kind;
        unsigned int cells;
    };
    for (const Case& c : {Case{11, 2}, Case{10, 4}}) {
        QD_LayerGerDetail* window = QD_LayerGerDetail::create(c.kind, 1);
        ASSERT_NE(nullptr, window);
        engine::extension::CCScrollView* scroll = window->getSkillScroll();
        ASSERT_NE(nullptr, scroll);
        EXPECT_EQ(engine::extension::kCCScrollViewDirectionVertical, scroll->getDirection());
        engine::CCNode* container = scroll->getContainer();
        ASSERT_EQ(c.cells, container->getChildrenCount());
        EXPECT_FLOAT_EQ(110.0f * c.cells, container->getContentSize().height);
        auto* top = static_cast<QD_NodeGerSkillDetail*>(container->getChildren()->lastObject());
        EXPECT_EQ(0, std::string(top->getSkillNameLabel()->getString()).find("普通攻击："));
        // Each cell is 110 points high and placed by its centre. With four cells the top one sits
        // at 3.5 * 110 = 385, with two at 1.5 * 110 = 165.
        EXPECT_FLOAT_EQ((c.cells - 0.5f) * 110, top->getPosition().y);
        auto* bottom = static_cast<QD_NodeGerSkillDetail*>(container->getChildren()->objectAtIndex(0));
        EXPECT_EQ(0, std::string(bottom->getSkillNameLabel()->getString()).find("超级进化技："));
        EXPECT_FLOAT_EQ(280, top->getPosition().x);
        // The list starts at the top: the container's top meets the view's.
        EXPECT_FLOAT_EQ(440 - 110.0f * c.cells, scroll->getContentOffset().y);
    }
}

TEST_F(GerDetailWindow, OwnedFormOutsideTheLineUp)
{
    own();
    QD_LayerGerDetail* window = QD_LayerGerDetail::createWithGerID(7);
    ASSERT_NE(nullptr, window);
    // Rank 13 shows up in two ways: as the second form, with its name, card and highlighted label,
    // and as the "+3" after the name.
    EXPECT_EQ("炽尾狐 +3", text(window->getNameLabel()));
    EXPECT_EQ("card_10_2.png", static_cast<QD_NodeGerCard*>(window->getCardNode())->getCardFile());
    EXPECT_TRUE(sameColour(NSGameHelper::getCorlorByShape(1), window->getShapeLabel(1)->getColor()));
    EXPECT_EQ("等级 : 2", text(window->getLevelLabel()));
    EXPECT_EQ("攻击 : 500", text(window->getAttackLabel()));
    EXPECT_EQ("攻击：500", text(window->getAttributeLabel(1)));
    EXPECT_EQ("物理防御：150", text(window->getAttributeLabel(3))) << "the template's talents";
    EXPECT_FLOAT_EQ(50, window->getExpBar()->getPercentage()) << "(200 - 100) of (300 - 100)";
    // Rank 13 activates slot 2 (from rank 2) but not the slots above.
    engine::CCNode* container = window->getSkillScroll()->getContainer();
    // Kind 10 has skills in slots 0, 1, 2 and 6, and the children run from the highest slot down,
    // so index 0 is slot 6 and index 1 is slot 2.
    auto* slot2 = static_cast<QD_NodeGerSkillDetail*>(container->getChildren()->objectAtIndex(1));
    EXPECT_TRUE(sameColour({0, 250, 124}, slot2->getSkillNameLabel()->getColor()));
    auto* slot6 = static_cast<QD_NodeGerSkillDetail*>(container->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(sameColour({195, 200, 206}, slot6->getSkillNameLabel()->getColor()));

    // Only a general in the line-up has attributes to fetch from the server. This one changes page
    // straight away, and no waiting indicator may appear.
    window->onNodeAttributeClick(nullptr);
    EXPECT_EQ(2, window->getCurrentIndex()) << "outside the line-up the page changes at once";
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));

    EXPECT_EQ(nullptr, QD_LayerGerDetail::createWithGerID(99));
}

TEST_F(GerDetailWindow, LineUpGeneralAsksForItsAttributesOnce)
{
    GerData* ger = own();
    // Being in the line-up changes where the attribute lines come from: the general's own list,
    // still empty here, replaces the template's talents. The defence line therefore starts at 0
    // and not at the 150 seen outside the line-up.
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    QD_LayerGerDetail* window = QD_LayerGerDetail::createWithGerID(7);
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    EXPECT_EQ("物理防御：0", text(window->getAttributeLabel(3))) << "from the empty attribute list";

    window->onNodeAttributeClick(nullptr);
    EXPECT_EQ(0, window->getCurrentIndex()) << "waits for the reply";
    EXPECT_EQ(1, childrenTagged(popup::kBoxTag)) << "the waiting indicator";

    // A reply for a general not owned is ignored.
    Bytes stranger;
    // The body is complete, with a UID and 14 values, so the unknown UID is the only reason to
    // ignore it. The window must go on waiting: same page, indicator still up.
    stranger.u64(99);
    for (int i = 0; i < 14; ++i) stranger.u16(1);
    deliver(window, QD_LayerGerDetail::kDetailReply, stranger);
    EXPECT_EQ(0, window->getCurrentIndex());
    EXPECT_EQ(1, childrenTagged(popup::kBoxTag));

    // The reply carries no type numbers; a value's position alone decides its type, in the order
    // listed below. Type 3 is the eleventh value, and 0xFFFD read as a signed 16-bit number is -3.
    // Types 13 and 14 arrive in hundredths of a percent, so 1300 is shown as 13%.
    Bytes reply;
    reply.u64(7);
    // Types 11, 12, 7, 8, 9, 10, 13, 14, 15, 16, 3, 4, 5, 6.
    for (uint16_t v : {11, 12, 7, 8, 9, 10, 1300, 1450, 15, 16, 0xFFFD, 4, 5, 6}) reply.u16(v);
    deliver(window, QD_LayerGerDetail::kDetailReply, reply);
    EXPECT_EQ(2, window->getCurrentIndex());
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
    // The values are kept on the general and not in the window. That is why the second window
    // further down can show them and change page without asking again.
    ASSERT_EQ(14u, ger->getAttributeList()->count());
    auto* first = static_cast<QD_DestinyAttribute*>(ger->getAttributeList()->objectAtIndex(0));
    EXPECT_EQ(11, first->getType());
    EXPECT_FLOAT_EQ(11, first->getValue());
    EXPECT_EQ("物理防御：-3", text(window->getAttributeLabel(3))) << "signed 16-bit";
    EXPECT_EQ("命中：7", text(window->getAttributeLabel(7)));
    EXPECT_EQ("暴击伤害：13%", text(window->getAttributeLabel(13)));
    EXPECT_EQ("伤害减免：14%", text(window->getAttributeLabel(14))) << "1450 / 100 rounds to 14";
    EXPECT_EQ("反弹：16", text(window->getAttributeLabel(16)));

    // A later window switches at once with the cached values.
    QD_LayerGerDetail* later = QD_LayerGerDetail::createWithGerID(7);
    EXPECT_EQ("物理防御：-3", text(later->getAttributeLabel(3)));
    later->onNodeAttributeClick(nullptr);
    EXPECT_EQ(2, later->getCurrentIndex());
    EXPECT_EQ(0, childrenTagged(popup::kBoxTag));
}

TEST_F(GerDetailWindow, AReplyCutShortIsNotCachedAndTheNextLookAsksAgain)
{
    GerData* ger = own();
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    QD_LayerGerDetail* window = QD_LayerGerDetail::createWithGerID(7);
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    window->onNodeAttributeClick(nullptr);

    // A full reply is 8 + 14 * 2 = 36 bytes. The longest cut here has 13 values and one stray
    // byte, 35 in all, so it is a single byte short. None of the values may be stored: a partly
    // filled list would look like a finished answer and stop the window from asking again.
    for (int values : {0, 3, 13}) {
        Bytes cut;
        cut.u64(7);
        for (int i = 0; i < values; ++i) cut.u16(500);
        cut.u8(1);  // half of the next value
        deliver(window, QD_LayerGerDetail::kDetailReply, cut);
        EXPECT_EQ(0u, ger->getAttributeList()->count()) << values << " of 14 values";
        EXPECT_EQ(0, window->getCurrentIndex()) << values << " of 14 values";
        EXPECT_EQ("物理防御：0", text(window->getAttributeLabel(3))) << values << " of 14 values";
    }

    // Clears the indicator left by the first click, so that the one counted below can only come
    // from the second.
    QD_Message::sharedQD_Message()->removeALLMessage();
    window->onNodeAttributeClick(nullptr);
    EXPECT_EQ(0, window->getCurrentIndex()) << "asks again";
    EXPECT_EQ(1, childrenTagged(popup::kBoxTag)) << "the waiting indicator";
}

// Runs the whole exchange over a real connection, where the other tests hand the reply straight to
// the window. It covers the request's id and body, and the reply's way back through the client to
// the page change.
TEST_F(GerDetailWindow, DetailRequestAndReplyThroughTheSocket)
{
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.listening());
    // The client is given the director's scheduler and the test server's address before the window
    // sends anything through it.
    SocketClient::setScheduler(director()->getScheduler());
    SocketClient* socket = SocketClient::getInstance();
    socket->setServerIP(testsupport::FakeGameServer::host());
    socket->setServerPort(server.port());

    GerData* ger = own();
    QD_TeamData::getInstance()->setPositionGer(0, ger);
    QD_LayerGerDetail* window = QD_LayerGerDetail::createWithGerID(7);
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    Bytes reply;
    reply.u64(7);
    for (int i = 0; i < 14; ++i) reply.u16(static_cast<uint64_t>(100 + i));
    // The answer is set up before the click, so the server already has it when the request
    // arrives.
    server.answer(QD_LayerGerDetail::kDetailRequest, QD_LayerGerDetail::kDetailReply, reply.data);

    window->onNodeAttributeClick(nullptr);
    ASSERT_TRUE(server.waitForFrames(1));
    ASSERT_EQ(1u, server.received().size());
    EXPECT_EQ(QD_LayerGerDetail::kDetailRequest, server.received()[0].id);
    // The request body is nothing but the general's UID, as eight big-endian bytes.
    EXPECT_EQ(Bytes().u64(7).data, server.received()[0].body);
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    // The reply is only handled while frames run, so the test keeps drawing frames until the page
    // changes.
    ASSERT_TRUE(pump.runUntil([&] { return window->getCurrentIndex() == 2; }));
    EXPECT_EQ(14u, ger->getAttributeList()->count());
    // The values run from 100 to 113 and type 3 is the eleventh, which makes it 110.
    EXPECT_EQ("物理防御：110", text(window->getAttributeLabel(3)));

    // The window goes first, then the client, and the scheduler is cleared last, so nothing is
    // still using what is being taken away.
    scene->removeAllChildrenWithCleanup(true);
    SocketClient::destroyInstance();
    SocketClient::setScheduler(nullptr);
}

TEST_F(GerDetailWindow, TabsSwitchPagesAndTheSelectedLook)
{
    QD_LayerGerDetail* window = QD_LayerGerDetail::create(10, 1);
    ASSERT_NE(nullptr, window);
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine::CCSpriteFrame* selectItem = frames->spriteFrameByName("selectItem");
    engine::CCSpriteFrame* normalItem = frames->spriteFrameByName("normalItem");
    ASSERT_NE(nullptr, selectItem);
    ASSERT_NE(nullptr, normalItem);
    // The frame a tab shows, as the cached frame that has the same texture and rectangle.
    auto look = [&](int tab) -> engine::CCSpriteFrame* {
        // displayFrame() builds a new frame object on each call, so its pointer never equals a
        // cached one. Texture and rectangle together identify the picture instead.
        engine::CCSpriteFrame* shown = static_cast<engine::CCSprite*>(window->getTab(tab)->getNormalImage())->displayFrame();
        for (engine::CCSpriteFrame* cached : {selectItem, normalItem})
            if (shown->getTexture() == cached->getTexture() && shown->getRect().equals(cached->getRect())) return cached;
        return nullptr;
    };
    // If both looks shared a rectangle on one texture, the lookup would return selectItem for
    // every tab and the checks below would prove nothing.
    ASSERT_FALSE(selectItem->getRect().equals(normalItem->getRect()));
    EXPECT_EQ(selectItem, look(0));
    EXPECT_FALSE(window->getTab(0)->isEnabled()) << "the chosen tab takes no tap";
    EXPECT_TRUE(window->getTab(1)->isEnabled());

    // Choosing the current tab returns false and changes nothing, whether through changeByIndex or
    // through the tab's own click handler.
    EXPECT_FALSE(window->changeByIndex(0)) << "the current tab does nothing";
    window->onNodeSkillClick(nullptr);
    EXPECT_EQ(0, window->getCurrentIndex());

    window->onNodeDestinyClick(nullptr);
    EXPECT_EQ(1, window->getCurrentIndex());
    EXPECT_TRUE(window->getTab(0)->isEnabled());
    EXPECT_FALSE(window->getTab(1)->isEnabled());
    EXPECT_EQ(normalItem, look(0));
    EXPECT_EQ(selectItem, look(1));
    EXPECT_FALSE(window->getPage(0)->isVisible());
    EXPECT_TRUE(window->getPage(1)->isVisible());
    window->onNodeAttributeClick(nullptr);
    EXPECT_EQ(2, window->getCurrentIndex()) << "a template never asks the server";
    window->onNodeDiscribeClick(nullptr);
    EXPECT_EQ(3, window->getCurrentIndex());
    EXPECT_TRUE(window->getPage(3)->isVisible());
    EXPECT_FALSE(window->getPage(2)->isVisible());

    // The window was not on the scene until now; it is added so that closing has a parent to
    // remove it from.
    scene->addChild(window);
    window->onCloseClick(nullptr);
    EXPECT_EQ(0u, scene->getChildrenCount());
}

}  // namespace
