// The World King's small windows: the sign-up window (its labels, countdown,
// VIP and level checks, confirmation box, sign-up answers and close), the
// attempt purchase dialog (choices, price, diamonds check) and the rules
// window (braces made markup, the text box's size and place).

#include <gtest/gtest.h>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "WorldKingKit.h"
#include "features/campaign/JN_LayerWorld.h"
#include "cocoa/CCString.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/RichBox.h"
#include "features/shop/QD_ShopMain.h"
#include "shell/main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/worldking/JN_LayerWorldKingBuyTimes.h"
#include "features/worldking/JN_LayerWorldKingJoin.h"
#include "features/worldking/JN_LayerWorldKingRule.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "model/worldking/JN_WorldKingSignInfo.h"

namespace {

using mainscenetest::deliver;
using worldkingtest::Body;
using worldkingtest::ByteVector;
using worldkingtest::serverNow;

// Each test opens a window, calls its click handlers directly and reads the result from labels,
// toasts, the message box and the packets sent. Server answers are fed in with deliver(), and the
// clock is moved by writing to serverNow(). The sign-up tests go through openJoin(), which also
// sets m_main, so it has to run before a test looks into the main scene's slots. The purchase and
// rules windows are added straight to the fixture's scene and need their price or table in place
// before create().
class WorldKingWindows : public worldkingtest::WorldKingTest {
protected:
    /// The sign-up window over the sign-up info of `body`, in the main slot.
    JN_LayerWorldKingJoin* openJoin(const ByteVector& body)
    {
        // The main scene has to run before 13603 is delivered, because the window is then looked
        // up in that scene's sub-layer slot. EXPECT is used since ASSERT cannot return from a
        // function with a value; callers assert on the pointer instead.
        m_main = runMainScene();
        EXPECT_NE(nullptr, m_main);
        deliver(king(), 13603, body);
        return m_main ? dynamic_cast<JN_LayerWorldKingJoin*>(m_main->getSubLayer()) : nullptr;
    }
    // Gives null when no child has the tag or when it is of another type, so the tests also use it
    // to check that no box is open.
    QD_MessageBox2* box() const { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)); }
    static std::string title(engine::extension::CCControlButton* button)
    {
        // A missing title becomes an empty string, so a comparison fails with a message and no
        // null is dereferenced.
        engine::CCString* text = button->getTitleForState(1);
        return text ? text->getCString() : "";
    }

    QD_SceneMain* m_main = nullptr;
};

TEST_F(WorldKingWindows, TheSignUpWindowShowsTheNeedsAndCountsDownFromTheServerClock)
{
    // 3662 seconds are 1 h, 1 min and 2 s, so the label starts at 01:01:02. The 6 and 30 come back
    // as the VIP and level labels.
    JN_LayerWorldKingJoin* join = openJoin(worldkingtest::signInfoBody(6, 30, 0, serverNow() + 3662));
    ASSERT_NE(nullptr, join);
    EXPECT_STREQ("未报名", join->getSignedLabel()->getString());
    EXPECT_STREQ("Vip6", join->getVipLabel()->getString());
    EXPECT_STREQ("30", join->getLevelLabel()->getString());
    EXPECT_TRUE(join->getSignButton()->isEnabled());
    EXPECT_EQ("报名", title(join->getSignButton()));

    // The server clock and the frame time move separately. After 0.5 s of frames the label is
    // still the old one; the next 0.6 s make 1.1 s, and the redraw shows 3662 - 1 = 3661 s, or
    // 01:01:01.
    serverNow() += 1;
    frames(0.5);
    EXPECT_STREQ("01:01:02", join->getTimeLabel()->getString()) << "not redrawn before a second";
    frames(0.6);
    EXPECT_STREQ("01:01:01", join->getTimeLabel()->getString());
    // 5000 s is more than the 3661 s left, so this checks that the label stops at zero and does
    // not go negative.
    serverNow() += 5000;
    frames(1.1);
    EXPECT_STREQ("00:00:00", join->getTimeLabel()->getString());
}

TEST_F(WorldKingWindows, SigningUpAsksFirstAndTheAnswerMarksTheWindow)
{
    JN_LayerWorldKingJoin* join = openJoin(worldkingtest::signInfoBody(6, 30, 0, serverNow() + 60));
    ASSERT_NE(nullptr, join);
    // VIP 6 meets the need exactly, which leaves level 29 against 30 as the one reason to refuse.
    // Level 30 then passes, so both limits are inclusive.
    QD_RoleData::getInstance()->setVipLevel(6);
    QD_RoleData::getInstance()->setLevel(29);
    join->onSignClicked(nullptr, 0);
    EXPECT_EQ("等级不足", shownToast());
    EXPECT_EQ(nullptr, box());

    QD_RoleData::getInstance()->setLevel(30);
    join->onSignClicked(nullptr, 0);
    ASSERT_NE(nullptr, box());
    EXPECT_STREQ("提示", box()->getTitleLabel()->getString());
    EXPECT_STREQ("确定以当前阵容参加异星战场，报名后只有使用战术重置才能将最新阵容同步到异星战场",
                 box()->getTextLabel()->getString());
    box()->onConfirmClicked(nullptr, 0);
    // The list holds 13621 alone, so neither the refused click nor opening the box sent anything;
    // the request leaves on confirm, with an empty body.
    EXPECT_EQ((std::vector<uint16_t>{13621}), sentSoFar());
    EXPECT_EQ(ByteVector{}, sentBody(13621));

    struct Case {
        int result;
        const char* toast;
    };
    // Results 1 to 4 have their own toasts and 9 stands for a code without one. None of them may
    // mark the window as signed, not even 4, whose toast says so.
    for (const Case& c : {Case{1, "等级不足"}, Case{2, "vip不足"}, Case{3, "不在报名时间内"}, Case{4, "已报名"},
                          Case{9, ""}}) {
        // Without this, the toast of result 4 would still be there when 9 expects none.
        dropToast();
        deliver(join, 13622, Body().u8(c.result).bytes);
        EXPECT_EQ(c.toast, shownToast()) << c.result;
        EXPECT_STREQ("未报名", join->getSignedLabel()->getString()) << c.result;
    }
    dropToast();
    // An empty body must not be read as result 0, which would show the success toast.
    deliver(join, 13622, {});
    EXPECT_EQ("", shownToast());
    deliver(join, 13622, Body().u8(0).bytes);
    EXPECT_EQ("成功", shownToast());
    EXPECT_TRUE(king()->getSignInfo()->getIsSign());
    EXPECT_STREQ("已报名", join->getSignedLabel()->getString());
    EXPECT_FALSE(join->getSignButton()->isEnabled());
    EXPECT_EQ("已报名", title(join->getSignButton()));
}

TEST_F(WorldKingWindows, ALowVipLevelOffersTheTopUpAndCloseGoesBackToTheWorld)
{
    // The need is 8 and the player has 7, so a level above the 6 named in the box is still
    // refused.
    JN_LayerWorldKingJoin* join = openJoin(worldkingtest::signInfoBody(8, 30, 0, serverNow() + 60));
    ASSERT_NE(nullptr, join);
    QD_RoleData::getInstance()->setVipLevel(7);
    join->onSignClicked(nullptr, 0);
    ASSERT_NE(nullptr, box());
    EXPECT_STREQ("vip6以上玩家才能参加异星战场，是否前往充值", box()->getTextLabel()->getString())
            << "the box names VIP 6 whatever the need";
    box()->onConfirmClicked(nullptr, 0);
    auto* topUp = dynamic_cast<QD_ShopMain*>(m_main->getSubLayer());
    ASSERT_NE(nullptr, topUp) << "the top-up feature opened";
    EXPECT_EQ(kShopPagePay, topUp->getCurrentPage());
    EXPECT_TRUE(sentSoFar().empty());

    // The shop took over the sub-layer slot, so the sign-up window is opened afresh before its
    // close button is tried.
    join = openJoin(worldkingtest::signInfoBody(6, 30, 0, serverNow() + 60));
    ASSERT_NE(nullptr, join);
    join->onCloseClick(nullptr);
    frame();
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerWorld*>(m_main->getMainLayer())) << "function 402, the world window";
}

TEST_F(WorldKingWindows, ThePurchaseNeedsAChoiceAndEnoughDiamonds)
{
    JN_WorldKingInterface* wk = king();
    wk->getInfo()->setPrice(10);
    JN_LayerWorldKingBuyTimes* dialog = JN_LayerWorldKingBuyTimes::create();
    ASSERT_NE(nullptr, dialog);
    scene->addChild(dialog);
    EXPECT_STREQ("10", dialog->getPriceLabel()->getString());

    dialog->onConfirmClicked(nullptr, 0);
    EXPECT_EQ("选择购买次数", shownToast());

    struct Case {
        int index;
        int count;
    };
    // Buttons 0, 1 and 2 stand for 1, 5 and 10 attempts. The order ends on button 1 on purpose:
    // the 5 stays chosen for the price checks below.
    for (const Case& c : {Case{0, 1}, Case{2, 10}, Case{1, 5}}) {
        if (c.index == 0) dialog->onButtonClicked0(nullptr);
        if (c.index == 1) dialog->onButtonClicked1(nullptr);
        if (c.index == 2) dialog->onButtonClicked2(nullptr);
        EXPECT_EQ(c.count, dialog->getChosenCount());
        // The choices exclude each other: picking one must clear the one picked before.
        for (int i = 0; i < JN_LayerWorldKingBuyTimes::kChoices; ++i)
            EXPECT_EQ(i == c.index, dialog->getChoice(i)->isSelected()) << c.index << " " << i;
    }

    dropToast();
    // Both balances count together: 40 + 9 = 49 is one short of 5 x 10 = 50, so the dialog stays
    // open. With 10 in the second balance the sum is exactly 50 and passes.
    QD_RoleData::getInstance()->setGold(40);
    QD_RoleData::getInstance()->setGoldBoune(9);
    dialog->onConfirmClicked(nullptr, 0);
    EXPECT_EQ("钻石不足", shownToast());
    EXPECT_EQ(scene, dialog->getParent());

    QD_RoleData::getInstance()->setGoldBoune(10);  // exactly 10 x 5
    dialog->onConfirmClicked(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{13640}), sentSoFar());
    // The body is one byte, the number of attempts, and neither the button's index nor the price.
    EXPECT_EQ((ByteVector{5}), sentBody(13640));
    EXPECT_EQ(nullptr, dialog->getParent()) << "closed after sending";

    JN_LayerWorldKingBuyTimes* back = JN_LayerWorldKingBuyTimes::create();
    scene->addChild(back);
    back->onBackClicked(nullptr, 0);
    EXPECT_EQ(nullptr, back->getParent());
}

TEST_F(WorldKingWindows, TheRulesTextTurnsBracesIntoMarkupAndStartsAtTheTop)
{
    // The table must be set before create(), as the window takes its text from it. The "/n" is a
    // slash and a letter, not a line break, and is expected unchanged in the box's text.
    table("worldekill.xml", "<WorldKing level=\"30\" Rule=\"{prop FFFFFFFF-18-Helvetica-1-0}一/n二\"/>");
    JN_LayerWorldKingRule* rules = JN_LayerWorldKingRule::create();
    ASSERT_NE(nullptr, rules);
    scene->addChild(rules);
    RichBox* text = rules->getRichBox();
    ASSERT_NE(nullptr, text);
    const engine::CCSize node = rules->getRuleNode()->getContentSize();
    EXPECT_EQ("<prop FFFFFFFF-18-Helvetica-1-0>一/n二", text->getRbContent()->text);
    EXPECT_FLOAT_EQ(node.width - 24, text->getRbContent()->width);
    EXPECT_FLOAT_EQ(node.height - 10, text->getRbContent()->height);
    EXPECT_EQ(0, text->getRbContent()->scrollable);
    EXPECT_EQ(rules->getRuleNode(), text->getParent());
    EXPECT_GT(text->getContentSize().height, 0);
    // With y running upwards, this offset puts the text's top edge at the node's top: a text 40
    // high in a node 300 high would sit at y = 260.
    EXPECT_FLOAT_EQ(node.height - text->getContentSize().height, text->getPosition().y);
    EXPECT_FLOAT_EQ(0, text->getPosition().x);
    rules->onCloseClick(nullptr);
    EXPECT_EQ(nullptr, rules->getParent());
}

}  // namespace
