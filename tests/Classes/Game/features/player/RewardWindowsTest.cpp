// The skill row of the general page and the reward windows over the compiled
// sample resources: the row's texts and colours by slot and rank, the reward
// card row's layout inside its scroll view, the reward cards, the one- and
// several-reward pop-ups and the reward list shown over a window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SerBuffer.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "ui/widgets/JN_LayerRewardCardContainer.h"
#include "ui/widgets/JN_LayerRewardMoreCard.h"
#include "ui/widgets/JN_NodeRewardCard.h"
#include "features/player/JN_RewardView.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/player/QD_NodeGerSkillDetail.h"
#include "model/player/RewardTempleteValue.h"
#include "model/shop/JN_RewardDataDetail.h"

namespace rewardwindowstest {

// Builds the skill row, the reward cards and the reward pop-ups from small hand-made lists and
// checks their texts, sizes and positions. details() makes the lists for the card windows, while
// bufferOf() makes the raw bytes from which the reward list view picks a pop-up. Kind 2 stands for
// a general and kind 1 for an item, and ranks count in tens, with the units shown as +n. Most
// windows are never put on the scene and live until the next frame, so they are checked right
// after creation.
class RewardWindows : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        playertest::releaseStores();
    }
    void TearDown() override
    {
        // Asked first so that the teardown does not bring up a director that is already gone.
        if (engine::CCDirector::hasSharedDirector()) {
            // The windows go before the stores they read.
            if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
            // Drains the autorelease pool, so windows that were created but never added are gone
            // too before the stores are released.
            frame();
        }
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }

    /// Autoreleased details, one per (kind, template id).
    static engine::CCArray* details(const std::vector<std::pair<uint16_t, uint16_t>>& entries)
    {
        auto* list = engine::CCArray::create();
        for (const auto& entry : entries) {
            auto* detail = new JN_RewardDataDetail();
            detail->setType(entry.first);
            detail->setTemplateID(entry.second);
            list->addObject(detail);
            detail->release();
        }
        return list;
    }
    static std::vector<std::pair<uint16_t, uint16_t>> generals(int n)
    {
        // Round brackets pick the constructor that takes a count and a value: n copies of general
        // 10.
        return std::vector<std::pair<uint16_t, uint16_t>>(static_cast<std::size_t>(n), {2, 10});
    }
};

bool sameColour(const engine::ccColor3B& a, const engine::ccColor3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Each slot has a rank from which its skill is active: slots 0 and 1 from the start and without an
// activation text, slot 2 from rank 2, slot 4 from rank 10. Slot 5 names the step of slot 4 plus
// 5, so rank 14 is still one short of it and grey. The same colour goes to all three labels.
TEST_F(RewardWindows, SkillCellTextsAndColoursBySlotAndRank)
{
    const engine::ccColor3B grey{195, 200, 206};
    const engine::ccColor3B green{0, 250, 124};
    struct Case {
        unsigned char slot;
        unsigned char rank;
        const char* name;
        const char* activation;
        engine::ccColor3B colour;
    };
    const Case cases[] = {
        {0, 0, "普通攻击：火花", "", green},
        {1, 0, "必杀技能：火花", "", green},
        {2, 1, "入门技能：火花", "进化+2激活", grey},
        {2, 2, "入门技能：火花", "进化+2激活", green},
        {3, 5, "初级进化技：火花", "进化+5激活", green},
        {4, 9, "中级进化技：火花", "完成[一转]激活", grey},
        {4, 10, "中级进化技：火花", "完成[一转]激活", green},
        {5, 14, "高级进化技：火花", "[一转] + 5激活", grey},
        {6, 20, "超级进化技：火花", "完成[二转]激活", green},
    };
    for (const Case& c : cases) {
        QD_NodeGerSkillDetail* cell = QD_NodeGerSkillDetail::create(c.slot, 1001, c.rank);
        ASSERT_NE(nullptr, cell->getSkillNameLabel());
        EXPECT_STREQ(c.name, cell->getSkillNameLabel()->getString()) << int(c.slot);
        EXPECT_STREQ(c.activation, cell->getSkillActivityLabel()->getString()) << int(c.slot);
        EXPECT_STREQ("对单体造成火属性伤害", cell->getSkillDesLabel()->getString());
        for (engine::CCLabelTTF* label :
             {cell->getSkillNameLabel(), cell->getSkillActivityLabel(), cell->getSkillDesLabel()})
            EXPECT_TRUE(sameColour(c.colour, label->getColor())) << int(c.slot) << " rank " << int(c.rank);
        EXPECT_EQ(560, cell->getUnitSize().width);
        EXPECT_EQ(110, cell->getUnitSize().height);
    }
}

// Skill 99999 is not in the table. Rank 20 would turn slot 4 green for a known skill, so the white
// name shows that the cell stops before colouring and keeps the texts of its layout.
TEST_F(RewardWindows, SkillCellWithoutSkillKeepsTheLayout)
{
    QD_NodeGerSkillDetail* cell = QD_NodeGerSkillDetail::create(4, 99999, 20);
    EXPECT_STREQ("技能", cell->getSkillNameLabel()->getString());
    EXPECT_STREQ("说明", cell->getSkillDesLabel()->getString());
    EXPECT_STREQ("", cell->getSkillActivityLabel()->getString());
    EXPECT_TRUE(sameColour(engine::ccColor3B{255, 255, 255}, cell->getSkillNameLabel()->getColor()));
}

TEST_F(RewardWindows, RewardCardsShowNameRankAndLevel)
{
    // The pointer belongs to the temporary list, which stays alive because no frame runs in this
    // test.
    auto* ger = static_cast<JN_RewardDataDetail*>(details({{2, 10}})->objectAtIndex(0));
    ger->setRank(13);
    ger->setLevel(5);
    JN_NodeRewardCard* card = JN_NodeRewardCard::create(ger);
    ASSERT_NE(nullptr, card);
    // Rank 13 shows as +3, the units only. The name and the picture stay those of the first form,
    // unlike in the one-reward pop-up, where the same rank changes the name.
    EXPECT_STREQ("焰尾狐\n品阶:+3  等级:5", card->getTextLabel()->getString());
    EXPECT_EQ(1u, card->getGerNode()->getChildrenCount()) << "the first form's card image";
    EXPECT_EQ(180, JN_NodeRewardCard::getNodeSize().width);
    EXPECT_EQ(260, JN_NodeRewardCard::getNodeSize().height);
    EXPECT_EQ(180, card->getContentSize().width);

    auto* item = static_cast<JN_RewardDataDetail*>(details({{1, 1001}})->objectAtIndex(0));
    // Rank and level were not set on this detail: the card then shows +0 and level 1.
    EXPECT_STREQ("火焰之剑\n品阶:+0  等级:1", JN_NodeRewardCard::create(item)->getTextLabel()->getString());

    // An unknown general, an unknown item and an unknown kind each still give a card, but a blank
    // one; only a null detail gives none. The spelled-out type of the first pair lets the others
    // be written as plain braces.
    for (auto unknown : {std::make_pair<uint16_t, uint16_t>(2, 999), {1, 9}, {3, 10}}) {
        JN_NodeRewardCard* blank =
            JN_NodeRewardCard::create(static_cast<JN_RewardDataDetail*>(details({unknown})->objectAtIndex(0)));
        ASSERT_NE(nullptr, blank);
        EXPECT_STREQ("", blank->getTextLabel()->getString());
        EXPECT_EQ(0u, blank->getGerNode()->getChildrenCount());
    }
    EXPECT_EQ(nullptr, JN_NodeRewardCard::create(nullptr));
}

// Three cards take 3 * 180 = 540 of the 600 wide view. The row is widened to the view and the 60
// left over are split, 30 on each side, which puts the card centres at 120, 300 and 480.
TEST_F(RewardWindows, CardRowCentredWhenNarrowerThanTheView)
{
    JN_LayerRewardMoreCard* popup = JN_LayerRewardMoreCard::create(details(generals(3)));
    ASSERT_NE(nullptr, popup);
    engine::extension::CCScrollView* view = popup->getScrollView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view->getParent(), popup->getRewardContainer());
    EXPECT_EQ(engine::extension::kCCScrollViewDirectionHorizontal, view->getDirection());
    EXPECT_EQ(600, view->getViewSize().width);
    auto* row = dynamic_cast<JN_LayerRewardCardContainer*>(view->getContainer());
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(600, row->getContentSize().width);
    EXPECT_EQ(280, row->getContentSize().height);
    ASSERT_EQ(3u, row->getChildrenCount());
    for (unsigned int i = 0; i < 3; ++i) {
        auto* card = static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(i));
        EXPECT_FLOAT_EQ(30 + (i + 0.5f) * 180, card->getPosition().x) << i;
        EXPECT_FLOAT_EQ(130, card->getPosition().y) << i;
    }
    EXPECT_FALSE(popup->getCritNode()->isVisible());
    popup->setCritVisable(true);
    EXPECT_TRUE(popup->getCritNode()->isVisible());
    popup->setCritVisable(false);
    EXPECT_FALSE(popup->getCritNode()->isVisible());
}

// Ten cards make 10 * 180 = 1800, wider than the view, so there is no margin and the first centre
// is at 90. The smallest offset is 600 - 1800 = -1200, where the last card meets the right edge.
TEST_F(RewardWindows, TenCardsMakeAWiderRowThatScrolls)
{
    JN_LayerRewardMoreCard* popup = JN_LayerRewardMoreCard::create(details(generals(10)));
    ASSERT_NE(nullptr, popup);
    scene->addChild(popup);
    frame();
    engine::extension::CCScrollView* view = popup->getScrollView();
    auto* row = dynamic_cast<JN_LayerRewardCardContainer*>(view->getContainer());
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(1800, row->getContentSize().width);
    EXPECT_EQ(0, row->getPosition().x) << "the row starts at the left edge";
    auto* first = static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(90, first->getPosition().x);
    EXPECT_FLOAT_EQ(-1200, view->minContainerOffset().x) << "scrolls over the cards beyond the view";
    view->setContentOffset(engine::CCPoint(-600, 0));
    EXPECT_FLOAT_EQ(-600, row->getPosition().x);
}

// The row ends at the first entry that is not a reward detail; it does not skip it. With two
// details, a foreign value and one more detail it has two cards, where skipping would give three.
TEST_F(RewardWindows, CardRowListsStopAtAForeignEntry)
{
    engine::CCArray* list = details(generals(2));
    list->addObject(new RewardTempleteValue());
    // The list retained the value when it was added, so this drops the reference left from new.
    static_cast<engine::CCObject*>(list->lastObject())->release();
    list->addObjectsFromArray(details(generals(1)));
    JN_LayerRewardCardContainer* row = JN_LayerRewardCardContainer::create(list);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(2u, row->getChildrenCount());
    EXPECT_EQ(nullptr, JN_LayerRewardCardContainer::create(engine::CCArray::create()));
    EXPECT_EQ(nullptr, JN_LayerRewardCardContainer::create(nullptr));
}

// The card row can't be created from an empty or null list, yet the pop-up has to open all the
// same: its scroll view then keeps a plain container without children.
TEST_F(RewardWindows, EmptyListShowsAnEmptyArea)
{
    for (engine::CCArray* list : {engine::CCArray::create(), static_cast<engine::CCArray*>(nullptr)}) {
        JN_LayerRewardMoreCard* popup = JN_LayerRewardMoreCard::create(list);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(nullptr, dynamic_cast<JN_LayerRewardCardContainer*>(popup->getScrollView()->getContainer()));
        EXPECT_EQ(0u, popup->getScrollView()->getContainer()->getChildrenCount());
    }
}

TEST_F(RewardWindows, ConfirmRemovesTheCardPopup)
{
    JN_LayerRewardMoreCard* popup = JN_LayerRewardMoreCard::create(details(generals(1)));
    scene->addChild(popup);
    popup->onCommitClicked(nullptr, 0);
    EXPECT_EQ(0u, scene->getChildrenCount());
}

// The tens of the rank choose a general's form and the units are added unless they are 0: 13 gives
// the second name with +3, 20 the third name alone. An item gets a prefix at rank 10 instead. An
// unknown id leaves the line at 奖励 without a count, and an unknown kind empties it.
TEST_F(RewardWindows, OneRewardNameLines)
{
    struct Case {
        uint8_t type;
        uint16_t id;
        uint32_t number;
        uint8_t rank;
        const char* text;
    };
    const Case cases[] = {
        {2, 10, 1, 13, "[炽尾狐+3]*1"}, {2, 10, 2, 20, "[烈焰狐王]*2"}, {2, 10, 4, 0, "[焰尾狐]*4"},
        {1, 1001, 2, 10, "[完美]火焰之剑*2"}, {1, 1001, 1, 3, "火焰之剑+3*1"}, {1, 1001, 5, 0, "火焰之剑*5"},
        {3, 10, 1, 0, ""}, {2, 999, 1, 0, "奖励"}, {1, 9, 1, 0, "奖励"},
    };
    for (const Case& c : cases) {
        QD_LayerRewardOne* popup = QD_LayerRewardOne::create(c.type, c.id, c.number, c.rank);
        ASSERT_NE(nullptr, popup);
        EXPECT_STREQ(c.text, popup->getNameLabel()->getString()) << int(c.type) << " " << c.id;
    }
}

SerBuffer bufferOf(const std::vector<uint8_t>& bytes)
{
    SerBuffer buf;
    buf.m_vecData = bytes;
    return buf;
}

// The number of entries decides the window: one opens the single-reward pop-up, two open the list.
// Both become the window's sub layer, and confirming the first clears that place before the second
// is shown.
TEST_F(RewardWindows, RewardListShownOverTheWindow)
{
    QD_LayerWindow* window = QD_LayerWindow::create();
    scene->addChild(window);

    // High byte first: count 1, then kind 7, id 0x000A = 10 and number 3. Kind 7 of the list turns
    // into type 2, a general, in the pop-up.
    SerBuffer one = bufferOf({0, 1, 7, 0x00, 0x0A, 0x00, 0x03});
    JN_RewardView::showRewardMoreWithSerbuffer(&one, window);
    EXPECT_EQ(0u, one.remaining());
    auto* single = dynamic_cast<QD_LayerRewardOne*>(window->getSubLayer());
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(single->getParent(), window);
    EXPECT_EQ(2, single->getType());
    EXPECT_EQ(10, single->getTypeID());
    EXPECT_EQ(3u, single->getNum());
    EXPECT_STREQ("[焰尾狐]*3", single->getNameLabel()->getString());
    ASSERT_NE(nullptr, single->getCardNode());
    EXPECT_EQ(1u, single->getCardNode()->getChildrenCount()) << "the general's card";
    single->onCommitClicked(nullptr, 0);
    EXPECT_EQ(nullptr, window->getSubLayer());

    // Two entries of five bytes: kind 6 with id 0x03E9 = 1001 and number 2, then kind 1, which has
    // no id of its own. Its bytes end in 0x01F4 = 500, and it arrives as value id 20007.
    SerBuffer two = bufferOf({0, 2, 6, 0x03, 0xE9, 0x00, 0x02, 1, 0, 0, 1, 0xF4});
    JN_RewardView::showRewardMoreWithSerbuffer(&two, window);
    EXPECT_EQ(0u, two.remaining());
    auto* more = dynamic_cast<QD_LayerRewardMore*>(window->getSubLayer());
    ASSERT_NE(nullptr, more);
    ASSERT_EQ(2u, more->getRewardValues()->count());
    auto* second = static_cast<RewardTempleteValue*>(more->getRewardValues()->objectAtIndex(1));
    EXPECT_EQ(20007, second->getValueID());
    EXPECT_EQ(500u, second->getNumber());
}

// Shows how far the buffer is read when nothing opens. With a count of 0, two of the seven bytes
// are taken and five stay.
TEST_F(RewardWindows, RewardListWithoutWindowOrValuesShowsNothing)
{
    QD_LayerWindow* window = QD_LayerWindow::create();
    scene->addChild(window);
    SerBuffer empty = bufferOf({0, 0, 7, 0, 10, 0, 1});
    JN_RewardView::showRewardMoreWithSerbuffer(&empty, window);
    EXPECT_EQ(5u, empty.remaining()) << "only the count is read";
    EXPECT_EQ(nullptr, window->getSubLayer());

    // Two bytes of count and two entries of five make twelve; the last byte stands for whatever
    // follows the list. Without a window the entries must still be read, or the next reader would
    // start in the middle of them.
    SerBuffer list = bufferOf({0, 2, 7, 0, 10, 0, 1, 6, 3, 0xE9, 0, 1, 0xAA});
    JN_RewardView::showRewardMoreWithSerbuffer(&list, nullptr);
    EXPECT_EQ(1u, list.remaining()) << "the whole list is consumed";
    EXPECT_EQ(1u, scene->getChildrenCount());
}

}  // namespace rewardwindowstest
