// The one-reward, several-rewards and ten-reward pop-ups and the reward
// card: texts and colours by type and rank, cards, sounds, confirm with the
// tutorial, sharing, the scroll view of the row; which pop-up shows a set of
// reward values.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "GUI/CCScrollView/CCScrollView.h"
#include "Classes/Game/ui/widgets/WidgetFixture.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/widgets/JN_LayerRewardContainer.h"
#include "ui/widgets/JN_NodeGerView.h"
#include "ui/widgets/JN_NodeItemIcon.h"
#include "ui/widgets/JN_NodeRewardItem.h"
#include "ui/widgets/JN_NodeRewardCard.h"
#include "ui/widgets/QD_ItemCard.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/publisher/RewardPopups.h"
#include "ui/widgets/QD_LayerRewardTen.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "ui/widgets/QD_NodeItem.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/WeiboManager.h"
#include "ShareTextsFile.h"
#include "model/shop/JN_RewardDataDetail.h"
#include "support/CCUserDefault.h"

namespace {

using widgettest::WidgetTest;

/// Quality colours of "quality.xml" by star.
const engine::ccColor3B kQuality3{0, 160, 255};
const engine::ccColor3B kQuality4{200, 80, 255};
const engine::ccColor3B kQuality5{255, 160, 0};

/// Notes when it is called and whether the pop-up was still shown then.
class CallbackTarget : public engine::CCObject {
public:
    // Reads the pop-up's parent at the moment of the call, so a call that comes after the closing
    // leaves popupShown false. A null popup also counts as not shown.
    void onConfirmed(engine::CCObject* sender)
    {
        ++calls;
        lastSender = sender;
        popupShown = popup && popup->getParent() != nullptr;
    }
    int calls = 0;
    engine::CCObject* lastSender = nullptr;
    // A plain pointer without a retain: the test keeps the pop-up alive until the call has come.
    engine::CCNode* popup = nullptr;
    bool popupShown = false;
};

// Shared ground for the pop-up tests: one helper opens a tutorial step that a confirm may
// complete, the other puts a pop-up on a window whose sub-layer and children can be read after the
// pop-up has closed.
class RewardPopups : public WidgetTest {
protected:
    void TearDown() override
    {
        // The user defaults are one shared object, so a service chosen by the share test would
        // otherwise still be set for the tests that run after it.
        engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", 0);
        WidgetTest::TearDown();
    }
    /// Opens a tutorial step (id 3) waiting on a pop-up.
    static QD_TutorialManager* openStep()
    {
        // The templete is registered before step 3 becomes the current one, and the step is opened
        // last. Tests then ask isPassed(3) and getIsOpen() to learn whether a confirm completed
        // it.
        QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
        tutorial->addTemplete(QD_TutorialTemplete::create(3, 1200));
        tutorial->setCurTypeID(3);
        tutorial->setIsOpen(true);
        return tutorial;
    }
    /// The pop-up pushed on a fresh current window of the main scene.
    QD_LayerWindow* onCurrentWindow(QD_LayerWindow* popup)
    {
        // The returned window is the handle for the checks after closing: getSubLayer() turns null
        // and the child count drops to 0 once the pop-up has gone.
        QD_LayerWindow* current = QD_LayerWindow::create();
        mainSceneWith(current);
        current->pushLayer(popup, false);
        return current;
    }
};

TEST_F(RewardPopups, OneRewardGeneralShowsTheFormNameRankAndNumber)
{
    struct Case {
        uint16_t id;
        uint8_t rank;
        uint32_t num;
        const char* text;
        const char* card;
        engine::ccColor3B colour;
    };
    // A general's rank holds two things: the tens choose the form, the ones are the plus. Rank 13
    // is the second form (card_10_2) with "+3", 20 the third form with no plus, 29 the third with
    // "+9", 0 the first form bare. The number 4000000000 lies above the signed 32-bit limit of
    // 2147483647, so a label that prints it as signed would fail here.
    const Case cases[] = {{10, 13, 1, "[炽尾狐+3]*1", "card_10_2.png", kQuality4},
                          {10, 20, 2, "[烈焰狐王]*2", "card_10_3.png", kQuality4},
                          {12, 0, 1, "[芽叶小獭]*1", "card_12_1.png", kQuality3},
                          {20, 29, 4000000000u, "[渊灵帝+9]*4000000000", "card_20_3.png", kQuality5}};
    // No frame runs in this loop: name, colour and general card are in place as soon as create
    // returns.
    for (const Case& c : cases) {
        QD_LayerRewardOne* popup = QD_LayerRewardOne::create(2, c.id, c.num, c.rank);
        ASSERT_NE(nullptr, popup);
        EXPECT_STREQ(c.text, popup->getNameLabel()->getString());
        EXPECT_TRUE(sameColour(c.colour, popup->getNameLabel()->getColor())) << c.text;
        ASSERT_EQ(1u, popup->getCardNode()->getChildrenCount());
        auto* card = dynamic_cast<QD_NodeGerCard*>(popup->getCardNode()->getChildren()->objectAtIndex(0));
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(c.card, card->getCardFile());
    }
    EXPECT_TRUE(sounds.effects.empty()) << "the plain pop-up is silent";

    // No general has the id 999, so the name label is left as the layout wrote it instead of being
    // emptied.
    QD_LayerRewardOne* unknown = QD_LayerRewardOne::create(2, 999, 1, 13);
    EXPECT_STREQ("奖励", unknown->getNameLabel()->getString()) << "the layout text stays";
    EXPECT_EQ(1u, unknown->getCardNode()->getChildrenCount()) << "the card is added all the same";
}

TEST_F(RewardPopups, OneRewardItemShowsThePerfectMarkOrTheRank)
{
    struct Case {
        uint8_t rank;
        const char* text;
    };
    // An item's rank is not split as a general's is. Exactly 10 gives the "[完美]" mark and no plus,
    // 0 gives nothing, and other ranks are printed whole, so 13 reads "+13" and not a mark with
    // "+3".
    for (const Case& c : {Case{10, "[完美]火焰之剑*3"}, Case{3, "火焰之剑+3*3"}, Case{0, "火焰之剑*3"},
                          Case{13, "火焰之剑+13*3"}}) {
        QD_LayerRewardOne* popup = QD_LayerRewardOne::create(1, 1001, 3, c.rank);
        ASSERT_NE(nullptr, popup);
        EXPECT_STREQ(c.text, popup->getNameLabel()->getString());
        EXPECT_TRUE(sameColour(kQuality3, popup->getNameLabel()->getColor())) << c.text;
    }
    QD_LayerRewardOne* popup = QD_LayerRewardOne::create(1, 1001, 3, 0);
    // The pop-up has to hang in the main scene before frames() runs, as the item's card has an
    // empty face until it is ticked.
    onCurrentWindow(popup);
    ASSERT_EQ(1u, popup->getCardNode()->getChildrenCount());
    auto* card = dynamic_cast<QD_ItemCard*>(popup->getCardNode()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(1001, card->getItemID());
    frames(0.05);
    ASSERT_EQ(1u, card->getCardFace()->getChildrenCount()) << "the card fills on its tick";
    EXPECT_EQ(1001, static_cast<QD_NodeItem*>(card->getCardFace()->getChildren()->objectAtIndex(0))->getItemType());

    // Type 3 is neither item nor general: the name label is emptied and no card is added. This
    // differs from an unknown general, which keeps the layout's text and still gets a card.
    QD_LayerRewardOne* other = QD_LayerRewardOne::create(3, 1001, 3, 0);
    EXPECT_STREQ("", other->getNameLabel()->getString());
    EXPECT_EQ(0u, other->getCardNode()->getChildrenCount());
}

TEST_F(RewardPopups, GeneralAndItemVariantsPlayTheRewardSoundOnce)
{
    QD_LayerRewardOne* ger = QD_LayerRewardOne::createGer(2, 10, 1, 0);
    ASSERT_NE(nullptr, ger);
    EXPECT_STREQ("[焰尾狐]*1", ger->getNameLabel()->getString());
    QD_LayerRewardOne* item = QD_LayerRewardOne::createItem(1, 1001, 2, 0);
    ASSERT_NE(nullptr, item);
    EXPECT_STREQ("火焰之剑*2", item->getNameLabel()->getString()) << "content follows the type";
    // The recorder keeps adding to one list, so two entries mean one sound for each of the two
    // pop-ups made above, with none from a second play.
    const std::vector<std::string> played = {"sounds/reward_one.wav once", "sounds/reward_one.wav once"};
    EXPECT_EQ(played, sounds.effects);
    EXPECT_NE(nullptr, ger->getChildren()->objectAtIndex(0));
    EXPECT_NE(nullptr, dynamic_cast<QD_MessageBox3*>(ger->getChildren()->objectAtIndex(0))) << "a touch shield first";
}

TEST_F(RewardPopups, ConfirmCompletesTheOpenStepAndCloses)
{
    QD_TutorialManager* tutorial = openStep();
    QD_LayerRewardOne* popup = QD_LayerRewardOne::create(2, 10, 1, 0);
    QD_LayerWindow* current = onCurrentWindow(popup);
    // Marks the window and lets one tick use the mark up, so that a mark found at the end could
    // come only from the closing.
    current->dirty();
    current->tick(0);
    // The confirm takes the pop-up out of its window, so the checks below read the tutorial and
    // the window and leave the pop-up alone.
    popup->onCommitClicked(nullptr, 0);
    EXPECT_TRUE(tutorial->isPassed(3));
    EXPECT_FALSE(tutorial->getIsOpen());
    EXPECT_EQ(nullptr, current->getSubLayer());
    EXPECT_EQ(0u, current->getChildrenCount());
    EXPECT_FALSE(current->isDirty()) << "the window underneath is not refreshed";
}

TEST_F(RewardPopups, ShareFillsTheFormatWithNameAndLabelAndReplacesThePopUp)
{
    QD_RoleData::getInstance()->setName("阿澄");
    QD_RoleData::getInstance()->setLevel(12);
    // Two blank rows come first, so the text can come only from the third row, the one that share
    // type 10005 picks. The Sina text mixes two "%s" with "%%" and with "%n%x%d", for which there
    // are no values.
    sharetest::writeShareTexts(writable, {{"", ""}, {"", ""}, {"%s获得了%s，100%%开心%n%x%d", "[tc] %s %s %s %s"}});
    struct Case {
        int service;
        const char* text;
    };
    // Services 0 and 1 use the Sina text, 2 the Tencent one. The name and the label fill the first
    // two "%s", "%%" becomes one "%", and "%n%x%d" stays as typed; handing the text to printf
    // would read missing arguments. The Tencent text has four "%s" for two values: the last two
    // become empty and leave the two blanks at the end.
    for (const Case& c : {Case{0, "阿澄获得了[炽尾狐+3]*1，100%开心%n%x%d"}, Case{1, "阿澄获得了[炽尾狐+3]*1，100%开心%n%x%d"},
                          Case{2, "[tc] 阿澄 [炽尾狐+3]*1  "}}) {
        // The service is read from the user defaults when sharing, so it is set before the click.
        engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", c.service);
        QD_LayerRewardOne* popup = QD_LayerRewardOne::create(2, 10, 1, 13);
        popup->setShareType(10005);
        QD_LayerWindow* current = onCurrentWindow(popup);
        popup->onShareClicked(nullptr, 0);
        auto* share = dynamic_cast<QD_LayerWeiboShare*>(current->getSubLayer());
        ASSERT_NE(nullptr, share) << "the share window takes the pop-up's place";
        EXPECT_EQ(current, share->getParent());
        EXPECT_EQ(10005, share->getType());
        EXPECT_STREQ(c.text, share->labelMember("text_message")->getString()) << "service " << c.service;
        EXPECT_STREQ("1120金币", share->labelMember("text_money")->getString());
        EXPECT_EQ(1u, current->getChildrenCount()) << "the pop-up is gone";
    }
    // Without texts the manager answers one blank.
    sharetest::writeShareTexts(writable, {});
    // A pop-up of type 3 has an empty name label, so the blank found below is the manager's answer
    // and not part of a reward's name.
    QD_LayerRewardOne* popup = QD_LayerRewardOne::create(3, 0, 0, 0);
    QD_LayerWindow* current = onCurrentWindow(popup);
    popup->onShareClicked(nullptr, 0);
    EXPECT_STREQ(" ", static_cast<QD_LayerWeiboShare*>(current->getSubLayer())->labelMember("text_message")->getString());
}

TEST_F(RewardPopups, SeveralRewardsScrollHorizontallyInTheFrame)
{
    // One reward is narrower than the 600 wide frame. The row is widened to the frame and its
    // reward sits in the middle, at 600 / 2 = 300.
    QD_LayerRewardMore* narrow = QD_LayerRewardMore::create(values({{1, 1001, 2}}));
    ASSERT_NE(nullptr, narrow);
    EXPECT_NE(nullptr, dynamic_cast<QD_MessageBox3*>(narrow->getChildren()->objectAtIndex(0))) << "shield first";
    engine::extension::CCScrollView* view = narrow->getScrollView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(narrow->getScrollNode(), view->getParent());
    EXPECT_EQ(600, view->getViewSize().width);
    EXPECT_EQ(160, view->getViewSize().height);
    EXPECT_EQ(engine::extension::kCCScrollViewDirectionHorizontal, view->getDirection());
    auto* row = dynamic_cast<JN_LayerRewardContainer*>(view->getContainer());
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(600, row->getContentSize().width) << "a narrow row is widened to the frame";
    EXPECT_EQ(300, static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(0))->getPosition().x);

    // Six rewards of 120 each make 720, which is more than 600, so the row keeps its own width.
    // The first reward is centred in its column at 120 / 2 = 60.
    QD_LayerRewardMore* wide = QD_LayerRewardMore::create(
        values({{1, 1001, 1}, {1, 1002, 1}, {1, 1003, 1}, {2, 10, 1}, {2, 11, 1}, {2, 12, 1}}));
    auto* wideRow = static_cast<JN_LayerRewardContainer*>(wide->getScrollView()->getContainer());
    EXPECT_EQ(720, wideRow->getContentSize().width) << "wider than the frame: it scrolls";
    EXPECT_EQ(60, static_cast<engine::CCNode*>(wideRow->getChildren()->objectAtIndex(0))->getPosition().x);

    // An empty list still gives a pop-up, but one without a scroll view, so callers must be ready
    // for a null getScrollView().
    QD_LayerRewardMore* empty = QD_LayerRewardMore::create(engine::CCArray::create());
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->getScrollView());
}

TEST_F(RewardPopups, SeveralRewardsConfirmCallsBackBeforeClosing)
{
    QD_TutorialManager* tutorial = openStep();
    CallbackTarget target;
    QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values({{1, 1001, 1}, {2, 10, 1}}));
    // Lets the callback look at the pop-up's parent while it runs, which is how the order of
    // calling and closing is seen.
    target.popup = popup;
    popup->setCallBack(&target, static_cast<engine::CallFuncOSelector>(&CallbackTarget::onConfirmed));
    QD_LayerWindow* current = onCurrentWindow(popup);
    // Keeps the pop-up alive through its own closing, as getParent() is read afterwards. The
    // release() below gives this reference back.
    popup->retain();
    popup->onCommitClicked(&target, 0);
    EXPECT_EQ(1, target.calls);
    EXPECT_EQ(&target, target.lastSender) << "the control is passed on";
    EXPECT_TRUE(target.popupShown) << "called before the pop-up closes";
    EXPECT_EQ(nullptr, popup->getParent());
    EXPECT_EQ(nullptr, current->getSubLayer());
    EXPECT_TRUE(tutorial->isPassed(3));
    popup->release();

    // Without a callback set, confirming simply closes the pop-up, with a null sender as well.
    QD_LayerRewardMore* plain = QD_LayerRewardMore::create(values({{1, 1001, 1}, {1, 1002, 1}}));
    onCurrentWindow(plain);
    plain->onCommitClicked(nullptr, 0);
    EXPECT_EQ(nullptr, plain->getParent());
}

TEST_F(RewardPopups, SeveralRewardsShowAReadyMadeRow)
{
    // The row is made outside the pop-up and must become the scroll view's container itself, not a
    // copy: the checks compare the pointer, then read the new 600 x 160 size from the same row.
    JN_LayerRewardContainer* row = JN_LayerRewardContainer::create(values({{1, 1001, 1}, {1, 1002, 1}}));
    auto* popup = new QD_LayerRewardMore();
    ASSERT_TRUE(popup->initWithRewardLayer(row));
    // Hands the reference from new to the pool once the init has succeeded.
    popup->autorelease();
    ASSERT_NE(nullptr, popup->getScrollView());
    EXPECT_EQ(row, popup->getScrollView()->getContainer());
    EXPECT_EQ(600, row->getContentSize().width);
    EXPECT_EQ(160, row->getContentSize().height);
    EXPECT_EQ(1u, popup->getScrollNode()->getChildrenCount());

    // A null row makes the init fail. The object was never handed to the pool, so the test still
    // owns it and releases it directly.
    auto* none = new QD_LayerRewardMore();
    EXPECT_FALSE(none->initWithRewardLayer(nullptr));
    none->release();
}

TEST_F(RewardPopups, TenRewardsFillTheFirstTenSlots)
{
    std::vector<std::tuple<uint8_t, uint16_t, uint32_t>> twelve;
    // Even places hold item 1001 and odd ones general 10, numbered i + 1: place 0 is "*1", place 1
    // is "*2". A value drawn in the wrong slot therefore shows in its label.
    for (int i = 0; i < 12; ++i) twelve.emplace_back(i % 2 ? 2 : 1, i % 2 ? 10 : 1001, i + 1);
    QD_LayerRewardTen* ten = QD_LayerRewardTen::create(values(twelve), 2);
    ASSERT_NE(nullptr, ten);
    EXPECT_EQ(2, ten->getType());
    // The pop-up keeps all twelve values although only the first ten have a slot.
    EXPECT_EQ(12u, ten->getRewardValues()->count());
    for (int i = 0; i < QD_LayerRewardTen::kSlots; ++i) {
        EXPECT_TRUE(ten->getSlot(i)->isVisible()) << i;
        ASSERT_EQ(1u, ten->getCardHolder(i)->getChildrenCount()) << i;
        engine::CCObject* card = ten->getCardHolder(i)->getChildren()->objectAtIndex(0);
        if (i % 2) {
            auto* ger = dynamic_cast<QD_NodeGerCard*>(card);
            ASSERT_NE(nullptr, ger) << i;
            EXPECT_EQ("card_10_1.png", ger->getCardFile()) << "a rank-0 card";
            // The names here have no brackets, unlike those of the one-reward pop-up.
            EXPECT_EQ("焰尾狐*" + std::to_string(i + 1), ten->getNameLabel(i)->getString());
            EXPECT_TRUE(sameColour(kQuality4, ten->getNameLabel(i)->getColor()));
        } else {
            EXPECT_NE(nullptr, dynamic_cast<QD_ItemCard*>(card)) << i;
            EXPECT_EQ("火焰之剑*" + std::to_string(i + 1), ten->getNameLabel(i)->getString());
            EXPECT_TRUE(sameColour(kQuality3, ten->getNameLabel(i)->getColor()));
        }
    }
    // One sound for the whole set, not one for each card.
    EXPECT_EQ(std::vector<std::string>{"sounds/reward_ten.wav once"}, sounds.effects);

    // A slot is shown because a value stands at its place, even when that value yields no card. Of
    // the three values the second has no template and the third is of another type, yet slots 0 to
    // 2 are visible and 3 to 9 hidden.
    QD_LayerRewardTen* three = QD_LayerRewardTen::create(values({{1, 1001, 1}, {2, 999, 1}, {3, 1001, 1}}), 1);
    for (int i = 0; i < QD_LayerRewardTen::kSlots; ++i) EXPECT_EQ(i < 3, three->getSlot(i)->isVisible()) << i;
    EXPECT_STREQ("", three->getNameLabel(1)->getString()) << "an unknown general adds nothing";
    EXPECT_EQ(0u, three->getCardHolder(1)->getChildrenCount());
    EXPECT_EQ(0u, three->getCardHolder(2)->getChildrenCount()) << "another type adds nothing";

    // With no values the pop-up is still made, with all its slots hidden.
    QD_LayerRewardTen* none = QD_LayerRewardTen::create(engine::CCArray::create(), 1);
    for (int i = 0; i < QD_LayerRewardTen::kSlots; ++i) EXPECT_FALSE(none->getSlot(i)->isVisible()) << i;
    // Far more values than slots: the filling must stop at kSlots and not run on to the list's
    // count.
    std::vector<std::tuple<uint8_t, uint16_t, uint32_t>> many(200, {1, 1001, 1});
    QD_LayerRewardTen* lots = QD_LayerRewardTen::create(values(many), 1);
    for (int i = 0; i < QD_LayerRewardTen::kSlots; ++i) EXPECT_TRUE(lots->getSlot(i)->isVisible()) << i;
}

TEST_F(RewardPopups, TenRewardsDrawALongNameSmallerWithinItsColumn)
{
    // Fifth of its row, at the screen's edge: the longest item name there is.
    QD_LayerRewardTen* ten = QD_LayerRewardTen::create(
        values({{1, 1001, 1}, {1, 1001, 1}, {1, 1001, 1}, {1, 1001, 1}, {1, 21141, 1}}), 1);
    ASSERT_NE(nullptr, ten);
    // The name's place on the screen can be worked out only once the pop-up hangs in the scene.
    scene->addChild(ten);
    engine::CCLabelTTF* label = ten->getNameLabel(4);
    EXPECT_STREQ("三星万能精灵碎片*1", label->getString());
    // boundingBox() includes the label's scale, so this is the width as drawn; the content size
    // would still give the unscaled text.
    const engine::CCRect box = label->boundingBox();
    EXPECT_LE(box.size.width, QD_LayerRewardTen::kNameWidth + 0.5f);
    // The box is in the coordinates of the label's parent, so the parent converts it. Converting
    // through the label would apply its position and scale twice.
    const engine::CCPoint right = label->getParent()->convertToWorldSpace(engine::CCPoint(box.getMaxX(), box.getMinY()));
    EXPECT_LE(right.x, director()->getWinSize().width) << "the name stays on the screen";
    EXPECT_FLOAT_EQ(1.0f, ten->getNameLabel(0)->getScale()) << "a short name keeps its size";
}

// Unlike the one-reward and several-rewards pop-ups, this one closes without touching the
// tutorial: step 3 stays open and is not passed.
TEST_F(RewardPopups, TenRewardsConfirmCompletesNoStep)
{
    QD_TutorialManager* tutorial = openStep();
    QD_LayerRewardTen* ten = QD_LayerRewardTen::create(values({{1, 1001, 1}}), 1);
    QD_LayerWindow* current = onCurrentWindow(ten);
    ten->onCommitClicked(nullptr, 0);
    EXPECT_EQ(nullptr, current->getSubLayer());
    EXPECT_TRUE(tutorial->getIsOpen());
    EXPECT_FALSE(tutorial->isPassed(3));
}

TEST_F(RewardPopups, RewardCardShowsTheItemIconOrTheFirstFormCard)
{
    auto* detail = new JN_RewardDataDetail();
    detail->autorelease();
    detail->setType(1);
    detail->setTemplateID(1001);
    // The card's text shows the ones of the rank for items too: 12 reads "+2" here, where the
    // one-reward pop-up prints an item's rank whole.
    detail->setRank(12);
    detail->setLevel(7);
    JN_NodeRewardCard* item = JN_NodeRewardCard::create(detail);
    ASSERT_NE(nullptr, item);
    scene->addChild(item);  // the icon's rank effect ends with the scene's clean-up
    EXPECT_STREQ("火焰之剑\n品阶:+2  等级:7", item->getTextLabel()->getString());
    ASSERT_EQ(1u, item->getItemNode()->getChildrenCount());
    auto* icon = dynamic_cast<JN_NodeItemIcon*>(item->getItemNode()->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(1u, icon->getIcon()->getChildrenCount()) << "rank 12 carries the rank effect";

    // The same detail is refilled for the second card after the checks on the first are done, so
    // the first card's text does not depend on how it keeps the detail.
    detail->setType(2);
    detail->setTemplateID(10);
    detail->setRank(13);
    JN_NodeRewardCard* ger = JN_NodeRewardCard::create(detail);
    ASSERT_EQ(1u, ger->getGerNode()->getChildrenCount());
    auto* picture = static_cast<engine::CCSprite*>(ger->getGerNode()->getChildren()->objectAtIndex(0));
    // Rank 13 would be the second form, card_10_2, in the one-reward pop-up. This card keeps the
    // first form's picture and name and takes only the "+3" from the rank.
    EXPECT_TRUE(showsWholeImage(picture, "card_10_1.png")) << "the first form's card at any rank";
    EXPECT_STREQ("焰尾狐\n品阶:+3  等级:7", ger->getTextLabel()->getString());
    EXPECT_EQ(0u, ger->getItemNode()->getChildrenCount());
}

TEST_F(RewardPopups, OddRanksAndIdsWithoutTemplatesBuildEveryWidget)
{
    // The ranks stand on both sides of each change of tens, 9 and 10, 19 and 20, and end with 255,
    // the largest that fits the uint8_t parameter.
    const int ranks[] = {0, 9, 10, 19, 20, 255};
    const uint16_t generals[] = {10, 999};
    // 4242 stands for an item without a template, as 999 does for a general. The widgets must
    // still be built, not answer null.
    const uint16_t items[] = {1001, 4242};
    for (int rank : ranks) {
        for (uint16_t id : generals) {
            for (engine::CCNode* node : std::initializer_list<engine::CCNode*>{
                     QD_NodeGerCard::create(static_cast<short>(id), rank),
                     QD_LayerRewardOne::create(2, id, 1, static_cast<uint8_t>(rank)),
                     QD_LayerRewardOne::createGer(2, id, 1, static_cast<uint8_t>(rank)),
                     JN_NodeGerView::create(id, 1, static_cast<unsigned short>(rank))}) {
                ASSERT_NE(nullptr, node) << "general " << id << " rank " << rank;
                // Adding the nodes to the scene lets the frames at the end run over them all, so
                // trouble that comes after creation shows up too.
                scene->addChild(node);
            }
        }
        for (uint16_t id : items) {
            for (engine::CCNode* node : std::initializer_list<engine::CCNode*>{
                     JN_NodeItemIcon::create(id, rank), QD_LayerRewardOne::createItem(1, id, 1, static_cast<uint8_t>(rank)),
                     JN_NodeRewardItem::create(id, static_cast<unsigned int>(rank))}) {
                ASSERT_NE(nullptr, node) << "item " << id << " rank " << rank;
                scene->addChild(node);
            }
        }
    }
    // Rank 255 is form 26: the third form's name, "+5".
    QD_LayerRewardOne* top = QD_LayerRewardOne::create(2, 10, 1, 255);
    // The form is held at the third one, while the plus still comes from the ones: 255 % 10 = 5.
    EXPECT_STREQ("[烈焰狐王+5]*1", top->getNameLabel()->getString());
    // The mark belongs to rank 10 alone, so an item of rank 255 gets the plain "+255".
    QD_LayerRewardOne* perfect = QD_LayerRewardOne::create(1, 1001, 1, 255);
    EXPECT_STREQ("火焰之剑+255*1", perfect->getNameLabel()->getString());
    frames(0.05);
}

TEST_F(RewardPopups, ASetOfValuesChoosesItsPopUpAndItsForm)
{
    using rewardpopups::OneForm;
    enum class Shown { Nothing, One, Several };
    struct Case {
        const char* name;
        std::vector<std::tuple<uint8_t, uint16_t, uint32_t>> values;
        // The form matters for a single value only: two values give the several-rewards pop-up
        // under Plain and ByKind alike. ByKind turns a general into a card with the number 1 (4
        // becomes 1) and treats any type but 2 as an item, so type 3 comes out as 1. The other
        // forms keep the number.
        OneForm form;
        // Expected back from getShareType() of a one-reward pop-up; it is not checked for several
        // rewards.
        uint16_t share;
        Shown shown;
        // The one-reward pop-up's type, id and number, and whether it played the reward sound.
        uint8_t type;
        uint16_t id;
        uint32_t number;
        bool sound;
    } cases[] = {
        {"no value", {}, OneForm::Plain, 0, Shown::Nothing, 0, 0, 0, false},
        {"plain item", {{1, 1001, 3}}, OneForm::Plain, 10003, Shown::One, 1, 1001, 3, false},
        {"plain general keeps its number", {{2, 10, 4}}, OneForm::Plain, 0, Shown::One, 2, 10, 4, false},
        {"plain other type as sent", {{3, 1001, 2}}, OneForm::Plain, 0, Shown::One, 3, 1001, 2, false},
        {"by kind: a general as one card", {{2, 10, 4}}, OneForm::ByKind, 0, Shown::One, 2, 10, 1, true},
        {"by kind: an item plainly", {{1, 20007, 500}}, OneForm::ByKind, 0, Shown::One, 1, 20007, 500, false},
        {"by kind: other types as an item", {{3, 1001, 2}}, OneForm::ByKind, 0, Shown::One, 1, 1001, 2, false},
        {"general card", {{2, 10, 4}}, OneForm::GeneralCard, 10006, Shown::One, 2, 10, 4, true},
        {"item card", {{1, 1001, 3}}, OneForm::ItemCard, 10006, Shown::One, 1, 1001, 3, true},
        {"two values", {{1, 1001, 3}, {2, 10, 1}}, OneForm::Plain, 10003, Shown::Several, 0, 0, 0, false},
        {"two values by kind", {{2, 10, 1}, {2, 11, 1}}, OneForm::ByKind, 0, Shown::Several, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder would otherwise still hold the sounds of earlier rows, and the size checks
        // below count them.
        sounds.effects.clear();
        engine::CCArray* list = values(c.values);
        QD_LayerWindow* popup = rewardpopups::forValues(list, c.form, c.share);
        // Casting a null pop-up gives null, so both casts can stand before the switch, even for
        // the row without values.
        auto* one = dynamic_cast<QD_LayerRewardOne*>(popup);
        auto* several = dynamic_cast<QD_LayerRewardMore*>(popup);
        switch (c.shown) {
        case Shown::Nothing: EXPECT_EQ(nullptr, popup); break;
        case Shown::One:
            ASSERT_NE(nullptr, one);
            EXPECT_EQ(c.type, one->getType());
            EXPECT_EQ(c.id, one->getTypeID());
            EXPECT_EQ(c.number, one->getNum());
            // A value carries type, id and number but no rank here, so the pop-up must show rank
            // 0.
            EXPECT_EQ(0, one->getRank());
            EXPECT_EQ(c.share, one->getShareType());
            EXPECT_EQ(c.sound ? 1u : 0u, sounds.effects.size()) << "the card forms play the reward sound";
            break;
        case Shown::Several:
            ASSERT_NE(nullptr, several);
            EXPECT_EQ(list->count(), several->getRewardValues()->count());
            EXPECT_TRUE(sounds.effects.empty());
            break;
        }
    }
    // A null list is answered with null, just as an empty one is.
    EXPECT_EQ(nullptr, rewardpopups::forValues(nullptr, OneForm::Plain));
    EXPECT_EQ(nullptr, rewardpopups::oneFor(nullptr, OneForm::ByKind, 10003));
}

}  // namespace
