// The level-up window and its food list over the sample layouts and the
// growth tables: the preview, the refusals and the feeding request, the
// level steps after the answer, the automatic food and the food list.

#include "features/growth/QD_LayerGerUpdate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "GrowthFixture.h"
#include "model/growth/GeneralGrowthRules.h"
#include "features/growth/QD_NodeUpdateGerList.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCProgressTimer.h"
#include "particle_nodes/CCParticleSystem.h"
#include "features/growth/QD_NodeGerUnit.h"
#include "features/team/QD_LayerGerEquipment.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;

// Exercises the level-up window from preview to answer. Tests put foods straight into the window's
// own food array, call its click handlers and then play the server by pushing frames. The store
// and the window react separately: a level push changes the general at once, while the window
// keeps its foods and its old level until the feeding answer arrives and then steps the label up.
// Tests therefore check the store and the labels apart from each other.
class LevelUp : public GrowthTest {
protected:
    QD_LayerGerUpdate* open(unsigned long long uid) { return openOver(QD_LayerGerUpdate::create(uid)); }
    void choose(QD_LayerGerUpdate* window, const std::vector<uint64_t>& foods)
    {
        // The array is changed in place, not replaced, because the window and its food list work
        // on this same object. The labels follow only after the reload.
        window->getFoodArray()->removeAllObjects();
        for (uint64_t uid : foods) window->getFoodArray()->addObject(ger(uid));
        window->reloadData();
    }
    // A missing label gives a visible marker, so the comparison fails with a readable text instead
    // of a crash.
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    /// General 1 (level 10) fed generals 2 and 3: the window, its request sent.
    QD_LayerGerUpdate* sendFeeding()
    {
        connect();
        own({{1, 10, 0, 10, 4600}, {2, 10, 0, 1}, {3, 11, 0, 1}});
        QD_LayerGerUpdate* window = open(1);
        choose(window, {2, 3});
        window->onUpdateClick(nullptr, 0);
        // Null means that not exactly one request went out, so callers assert on the window before
        // they push an answer.
        return receivedFrames(1).size() == 1 ? window : nullptr;
    }
    QD_NodeUpdateGerList* foodList()
    {
        for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
            if (auto* list = dynamic_cast<QD_NodeUpdateGerList*>(
                    static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(i))))
                return list;
        // Null means the food list is not a direct child of the scene, for example because it
        // never opened.
        return nullptr;
    }
};

TEST_F(LevelUp, ThePreviewAddsTheFoodsWorthAndStopsAtTheRoleLevel)
{
    // 1 is the trainee (kind 10: star 1, attack 1000, HP 2000); 2 of star 1
    // with 30 experience, 3 of star 3 with 101, 4 of star 6.
    own({{1, 10, 0, 1, 40}, {2, 10, 0, 1, 30}, {3, 12, 0, 1, 101}, {4, 60, 0, 1, 500}});
    QD_LayerGerUpdate* window = open(1);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("下级需要经验：60", text(window->getTextNextExp()));
    // 40 experience of the 100 that level 2 needs: the bar stands at 40 percent and 60 are
    // missing.
    EXPECT_FLOAT_EQ(40.0f, window->getBar()->getPercentage());
    EXPECT_EQ("可获取经验：0", text(window->getTextExp()));

    choose(window, {2, 3, 4});
    EXPECT_EQ("可获取经验：125", text(window->getTextExp())) << "25 + 100; the star-6 food adds nothing";
    EXPECT_EQ(1u, window->getSlot(2)->getChildrenCount()) << "its icon shows";
    // 40 held plus 125 from the foods makes 165, which is past the 100 for level 2 but short of
    // the 300 for level 3. Attack and HP each rise by a tenth for the one level gained.
    EXPECT_EQ("等级：1 -> 2", text(window->getTextLevel()));
    EXPECT_EQ("攻击：1000 -> 1100", text(window->getTextAttack()));
    EXPECT_EQ("生命：2000 -> 2200", text(window->getTextLife()));

    // The same 165 experience would still reach level 2; only the trainer's level now holds the
    // preview at 1.
    role()->setLevel(1);
    window->reloadData();
    EXPECT_EQ("等级：1 -> 1", text(window->getTextLevel())) << "never above the role level";
}

TEST_F(LevelUp, AnEmptyLevelSpanShowsAnEmptyBar)
{
    // The manager goes before the new table is written and before the generals are owned, so that
    // a fresh instance works with this table and the generals are not lost with the old one.
    QD_GerManager::destroyInstance();
    table("general_exp.xml", "exp",
          "<level value=\"0\" exp=\"0\"/><level value=\"1\" exp=\"100\"/><level value=\"2\" exp=\"100\"/>");
    own({{1, 10, 0, 2, 100}});
    QD_LayerGerUpdate* window = open(1);
    // Levels 1 and 2 carry the same 100, so the span between them is 0 and no percentage can be
    // had by dividing through it. The bar has to come out as 0.
    EXPECT_FLOAT_EQ(0.0f, window->getBar()->getPercentage());
}

TEST_F(LevelUp, FeedingRefusesInOrderAndAsksForValuableFood)
{
    connect();
    own({{1, 10, 0, 20}, {2, 11, 0, 1}, {3, 12, 0, 1}});
    QD_LayerGerUpdate* window = open(1);
    // The trainee is also at the role level here, so getting the food message shows that the
    // missing food is checked before the level.
    window->onUpdateClick(nullptr, 0);
    EXPECT_EQ("请先选择被吞噬的精灵.", toastText());
    clearPopups();
    choose(window, {2});
    window->onUpdateClick(nullptr, 0);
    EXPECT_EQ("精灵等级不能大于训练师等级.", toastText()) << "level 20 at role level 20";
    clearPopups();

    // Level 10 lifts the level refusal. The foods are chosen again because the set of owned
    // generals has been replaced, and 3 joins them as the star-3 food that calls for the
    // confirmation.
    own({{1, 10, 0, 10}, {2, 11, 0, 1}, {3, 12, 0, 1}});
    choose(window, {2, 3});
    window->onUpdateClick(nullptr, 0);
    EXPECT_EQ("消耗提示", boxTexts().first);
    EXPECT_EQ("训练师，消耗精灵中包含了3星以上的精灵，您是否需要继续？", boxTexts().second);
    clearPopups();
    // Covers all clicks so far: neither the refusals nor the open confirmation box may have sent a
    // request.
    EXPECT_TRUE(server.received().empty());

    // The window stays open while its trainee disappears from the store. Foods are still chosen,
    // so the message can only come from the missing trainee.
    own({{2, 11, 0, 1}});
    window->onUpdateClick(nullptr, 0);
    EXPECT_EQ("请选择需要升级的精灵.", toastText()) << "the trainee went";
}

TEST_F(LevelUp, TheRequestCarriesTheTraineeAndTheFoodsInOrder)
{
    connect();
    // None of these foods is of star 3, so no confirmation box comes between the click and the
    // request. The uids fill more than one byte, which lets a truncated or swapped 64-bit value
    // show up in the comparison.
    own({{0x101, 10, 0, 10}, {0x201, 10, 0, 1}, {0x202, 11, 0, 1}});
    QD_LayerGerUpdate* window = open(0x101);
    choose(window, {0x201, 0x202});
    window->onUpdateClick(nullptr, 0);
    EXPECT_TRUE(waiting());
    const auto got = receivedFrames(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10422, got[0].id);
    // Trainee uid, a 16-bit food count, then the food uids in the order in which they were chosen.
    EXPECT_EQ(Bytes().u64(0x101).u16(2).u64(0x201).u64(0x202).data, got[0].body);
}

TEST_F(LevelUp, AFeedingOfThreeLevelsStepsTheLabelWithABurstAndASoundEach)
{
    QD_LayerGerUpdate* window = sendFeeding();
    ASSERT_NE(nullptr, window);

    // The pushes leave the window as it is.
    ASSERT_TRUE(server.push(10421, Bytes().u64(1).u64(9000).data));
    ASSERT_TRUE(server.push(10405, Bytes().u64(1).u16(0).u16(13).u32(0).u32(0).u64(0).u64(9000).data));
    // The store reaches level 13 before the answer comes. The checks after this line pin down that
    // the window has not reacted yet: both foods are still there and the wait goes on.
    ASSERT_TRUE(pumpUntil([&] { return ger(1)->getGerLevel() == 13; }));
    EXPECT_EQ(2u, window->getFoodArray()->count());
    EXPECT_TRUE(waiting());

    // Result 1 and the uid of the fed general. This answer, not the level push, is what empties
    // the food list and starts the steps.
    ASSERT_TRUE(server.push(10423, Bytes().u8(1).u64(1).data));
    ASSERT_TRUE(pumpUntil([&] { return !waiting(); }));
    EXPECT_EQ(0u, window->getFoodArray()->count()) << "the food list empties";
    // Two foods were fed, so the effects of slots 0 and 1 show and that of slot 2 stays hidden.
    EXPECT_TRUE(window->getPar(0)->isVisible());
    EXPECT_TRUE(window->getPar(1)->isVisible());
    EXPECT_FALSE(window->getPar(2)->isVisible());
    EXPECT_TRUE(window->getParticLight()->isVisible());
    EXPECT_EQ("下级需要经验：100", text(window->getTextNextExp()));

    // Recording starts with the label as it stands right after the answer, which must still be the
    // old level 10 although the store already says 13.
    std::vector<std::string> steps{text(window->getTextLevel())};
    // The condition doubles as a recorder: it runs on each pump and notes the label whenever it
    // differs from the last entry. Waiting for the third sound as well keeps the test from ending
    // on the label change alone.
    ASSERT_TRUE(pumpUntil([&] {
        if (steps.back() != text(window->getTextLevel())) steps.push_back(text(window->getTextLevel()));
        return window->getShownLevel() == 13 && audio.played.size() >= 3;
    }));
    // From 10 to 13 there are three steps, hence four texts including the starting one, and three
    // sounds.
    EXPECT_EQ((std::vector<std::string>{"等级：10", "等级：11", "等级：12", "等级：13"}), steps);
    EXPECT_EQ(std::vector<std::string>(3, "sounds/growth_levelup.wav"), audio.played);
    EXPECT_TRUE(window->getLevelUpBurst()->isActive());
}

TEST_F(LevelUp, AnAnswerToAnotherWindowsFeedingLeavesThisTraineeShown)
{
    // General 1's window sends a feeding and closes before the answer; general
    // 4's window, opened since, receives it.
    connect();
    own({{1, 10, 0, 10, 4600}, {2, 10, 0, 1}, {3, 11, 0, 1}, {4, 10, 0, 5, 1100}, {5, 10, 0, 1}});
    QD_LayerGerUpdate* first = open(1);
    choose(first, {2, 3});
    first->onUpdateClick(nullptr, 0);
    ASSERT_EQ(1u, receivedFrames(1).size());
    // The request is already out, so closing the window leaves an answer under way with no window
    // of its own to receive it.
    first->popLayer(false);
    frame();
    auto* second = QD_LayerGerUpdate::create(4);
    ASSERT_NE(nullptr, second);
    host->pushLayer(second, true);
    choose(second, {5});

    // The answer names general 1, while the open window shows general 4. The window has to compare
    // the uid and not take each success for its own.
    ASSERT_TRUE(server.push(10423, Bytes().u8(1).u64(1).data));
    ASSERT_TRUE(pumpUntil([&] { return ger(2) == nullptr; })) << "the store drops the food it sent";
    ASSERT_TRUE(pumpUntil([&] { return !waiting(); }));
    // Gives a level animation started by mistake the time to change the label before it is
    // checked.
    frames(200.0 / 60);
    EXPECT_EQ(4u, second->getGerUID());
    EXPECT_EQ("等级：5", text(second->getTextLevel())) << "general 4's level, not the fed general's";
    EXPECT_EQ(5, second->getShownLevel());
    EXPECT_NE(nullptr, ger(5)) << "this window's food was not sent and stays owned";
    // No level push was sent in this test, so general 1 keeps level 10 even though its foods are
    // gone.
    EXPECT_EQ(10, ger(1)->getGerLevel());
    EXPECT_EQ(1u, server.received().size()) << "nothing more is sent";
}

// Sound names are data: one that climbs out of the game's folders or is
// absolute is not played; the level steps go on without it.
class LevelUpSound : public LevelUp, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelUpSound, ANameOutsideTheGamesFoldersIsNotPlayed)
{
    table("description/background_music.xml", "music",
          std::string("<item id=\"9\" filepath=\"") + GetParam() + "\"/>\n");
    // The table instance is dropped after the file is written, so that the next access reads the
    // row with the test's name in it.
    QD_DescriptionCommonTable::destroyInstance();
    QD_LayerGerUpdate* window = sendFeeding();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(server.push(10405, Bytes().u64(1).u16(0).u16(13).u32(0).u32(0).u64(0).u64(9000).data));
    ASSERT_TRUE(server.push(10423, Bytes().u8(1).u64(1).data));
    // Only the level is awaited. Waiting for sounds as well, as the test above does, would never
    // finish here.
    ASSERT_TRUE(pumpUntil([&] { return window->getShownLevel() == 13; }));
    EXPECT_EQ("等级：13", text(window->getTextLevel()));
    // The message is evaluated only when the expectation fails, that is when the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(audio.played.empty()) << audio.played.front();
}

// A name that climbs out at once, one that first enters a good folder and then climbs two levels,
// which ends at the same place, and an absolute one.
INSTANTIATE_TEST_SUITE_P(Names, LevelUpSound,
                         ::testing::Values("../outside.wav", "sounds/../../outside.wav", "/tmp/outside.wav"));

TEST_F(LevelUp, AutoFillTakesSmallFoodUpToTheRoleLevelOrOffersTheShop)
{
    role()->setLevel(3);
    own({{1, 10, 0, 1}, {2, 11, 0, 1, 200}, {3, 11, 0, 1, 200}, {4, 11, 0, 1, 200}, {5, 11, 0, 1, 200},
         {6, 12, 0, 1}});
    QD_LayerGerUpdate* window = open(1);
    window->onAutoUpdateClick(nullptr, 0);
    EXPECT_TRUE(waiting()) << "loading";
    // The choice is not made inside the click: the waiting indicator shows first, and the foods
    // are in place after two frames.
    frame();
    frame();
    EXPECT_FALSE(waiting());
    // Two foods give 240, short of 300; the third makes 360 and the filling stops, leaving the
    // fourth equal food alone.
    EXPECT_EQ(3u, window->getFoodArray()->count()) << "120 x 3 covers the 300 to level 3";
    EXPECT_EQ("可获取经验：360", text(window->getTextExp()));

    window->onAutoUpdateClick(nullptr, 0);
    EXPECT_EQ("精灵等级不能大于训练师等级.", toastText()) << "the food already reaches the role level";
    clearPopups();

    own({{1, 10, 0, 1}, {6, 12, 0, 1}});
    // The foods of the earlier fill must go first, or they would still count towards the level.
    // What remains is the star-3 general 6, which the automatic choice does not take, so the shop
    // is offered.
    choose(window, {});
    window->onAutoUpdateClick(nullptr, 0);
    frame();
    frame();
    EXPECT_EQ("材料不足", boxTexts().first);
    EXPECT_EQ("主人,能量块不足，我们去道具商城购买吧。", boxTexts().second);
    clearPopups();

    std::vector<Ger> many{{1, 10, 0, 1}};
    // Nine possible foods, of which eight are chosen below. One is left over, so the refusal comes
    // from the limit of eight and not from a lack of material.
    for (uint64_t uid = 2; uid <= 10; ++uid) many.push_back({uid, 10, 0, 1});
    own(many);
    choose(window, {2, 3, 4, 5, 6, 7, 8, 9});
    window->onAutoUpdateClick(nullptr, 0);
    EXPECT_EQ("无法再添加精灵了,最多选择8个", toastText());
}

TEST_F(LevelUp, TheFoodListOffersFreeGeneralsShowsTheChosenAndRedrawsOnClose)
{
    // 4 in the line-up and 5 in the Home Land are never offered.
    own({{1, 10, 0, 1}, {2, 11, 0, 1, 200}, {3, 11, 0, 1, 200}, {4, 11, 0, 1}, {5, 11, 0, 1}, {6, 12, 0, 1}});
    lineUp({4});
    ger(5)->setIsHomelandGer(true);
    QD_LayerGerUpdate* window = open(1);
    window->onAutoUpdateClick(nullptr, 0);
    frame();
    frame();
    // A copy of the uids, since the array itself changes once a food is added through the list.
    const std::vector<uint64_t> autoChosen = uids(window->getFoodArray());
    ASSERT_FALSE(autoChosen.empty());

    // The food list takes the window's place, so a reference of its own keeps the window valid for
    // the checks after the list closes.
    window->retain();
    window->onListClick(nullptr);
    QD_NodeUpdateGerList* list = foodList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(without(reversed(order()), {1, 4, 5}), uids(list->getCandidates()));
    // Compares the objects, not their contents: the list edits the window's array directly, and no
    // result has to be handed back on closing.
    EXPECT_EQ(window->getFoodArray(), list->getSoldList());
    // Builds the cells first, because cellAtIndex returns only loaded ones and its result is used
    // below without a null check.
    list->getTable()->reloadData();
    QD_NodeGerUnit* sixth = nullptr;
    for (unsigned int i = 0; i < list->getCandidates()->count(); ++i) {
        auto* row = dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(i)->getChildByTag(1));
        ASSERT_NE(nullptr, row);
        const bool chosen = std::find(autoChosen.begin(), autoChosen.end(), row->getUID()) != autoChosen.end();
        EXPECT_EQ(chosen, row->getSoldSelect2()->isVisible()) << row->getUID();
        if (row->getUID() == 6) sixth = row;
    }
    ASSERT_NE(nullptr, sixth);
    sixth->onChooseClick(nullptr);
    EXPECT_EQ(autoChosen.size() + 1, window->getFoodArray()->count());
    list->onSoldClick(nullptr, 0);
    EXPECT_NE(nullptr, window->getParent()) << "back to the level-up window";
    EXPECT_EQ("可获取经验：" + std::to_string(generalgrowth::foodExperience(window->getFoodArray())),
              text(window->getTextExp()))
        << "redrawn at once";
    // Slots count from 0, so the number of automatic foods is the index of the slot right after
    // them.
    EXPECT_EQ(1u, window->getSlot(static_cast<int>(autoChosen.size()))->getChildrenCount()) << "the new food's slot";
    window->release();
}

TEST_F(LevelUp, AFoodRowOffersOnlyItsChooseButtonItsHeadShowsDisabled)
{
    // The food list switches the heads' detail off: a head that opens nothing
    // must not stand as an enabled button beside the row's choose button.
    own({{1, 10, 0, 1}, {2, 11, 0, 1}, {3, 12, 0, 1}});
    QD_LayerGerUpdate* window = open(1);
    window->onListClick(nullptr);
    QD_NodeUpdateGerList* list = foodList();
    ASSERT_NE(nullptr, list);
    list->getTable()->reloadData();
    ASSERT_EQ(2u, list->getCandidates()->count());
    for (unsigned int i = 0; i < list->getCandidates()->count(); ++i) {
        auto* row = dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(i)->getChildByTag(1));
        ASSERT_NE(nullptr, row);
        std::vector<engine::CCMenuItem*> live;
        // A std::function, captured by reference, lets the lambda call itself for the children.
        std::function<void(engine::CCNode*)> visit = [&](engine::CCNode* node) {
            // Nothing below a hidden node can be touched, so the whole branch is skipped.
            if (!node->isVisible()) return;
            // A finger reaches an enabled item of a menu that takes touches.
            auto* item = dynamic_cast<engine::CCMenuItem*>(node);
            auto* menu = item ? dynamic_cast<engine::CCMenu*>(item->getParent()) : nullptr;
            // An item outside a menu counts as live too, which keeps the test strict; inside a
            // menu both the item and the menu must accept input.
            if (item && item->isEnabled() && (!menu || (menu->isEnabled() && menu->isTouchEnabled())))
                live.push_back(item);
            engine::CCArray* children = node->getChildren();
            for (unsigned int k = 0; children && k < children->count(); ++k)
                visit(static_cast<engine::CCNode*>(children->objectAtIndex(k)));
        };
        visit(row);
        ASSERT_EQ(1u, live.size()) << "general " << row->getUID();
        bool inChooseGroup = false;
        // Climbs from the one live item to the root, because the button may sit at any depth below
        // the choose group.
        for (engine::CCNode* node = live[0]; node; node = node->getParent())
            inChooseGroup = inChooseGroup || node == row->getNodeChoose();
        EXPECT_TRUE(inChooseGroup) << "general " << row->getUID();
        // A detail window would be added to the scene, so an unchanged child count shows that the
        // click on the head did nothing.
        const unsigned int shown = scene->getChildrenCount();
        row->onGerClick(nullptr);
        EXPECT_EQ(shown, scene->getChildrenCount()) << "no detail opens";
    }
}

TEST_F(LevelUp, ATraineePickedInTheListReplacesTheWindowsContent)
{
    own({{1, 10, 0, 1}, {2, 20, 0, 3}, {3, 10, 0, 1}});
    QD_LayerGerUpdate* window = open(1);
    choose(window, {3});
    window->readLoadGer(2);
    EXPECT_EQ(2u, window->getGerUID());
    // Food 3 was chosen for the old trainee and must not carry over to the new one.
    EXPECT_EQ(0u, window->getFoodArray()->count()) << "a fresh food list";
    EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(2LL), text(window->getGerName()));
    EXPECT_NE(nullptr, window->getBar());
    EXPECT_EQ(nullptr, QD_LayerGerUpdate::create(0));
}

TEST_F(LevelUp, ClosingRefreshesTheOpenerExceptTheEquipmentPage)
{
    own({{1, 10, 0, 1}});
    struct Case {
        bool equipmentPage;
        bool refreshed;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // The two branches create different types, so one is cast to the common base to give the
        // conditional a single type.
        QD_LayerWindow* opener = c.equipmentPage ? static_cast<QD_LayerWindow*>(QD_LayerGerEquipment::create(1))
                                                 : QD_LayerWindow::create();
        ASSERT_NE(nullptr, opener);
        scene->addChild(opener);
        QD_LayerGerUpdate* window = QD_LayerGerUpdate::create(1);
        opener->pushLayer(window, true);
        window->onCloseClick(nullptr);
        EXPECT_NE(nullptr, opener->getParent());
        EXPECT_EQ(c.refreshed, opener->isDirty()) << (c.equipmentPage ? "equipment page" : "other opener");
        // Each case starts without the opener of the one before.
        opener->removeFromParentAndCleanup(true);
    }
}

}  // namespace
