// The guardian pet's cell on the own and a friend's base (name with rank,
// level, stars, bonus, the fusion cool-down counted down on the server
// clock) and the gene-fusion reminder its button opens in a friend's base.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cocoa/CCArray.h"

#include "HomeLandKit.h"
#include "model/home/JN_HomeSteadData.h"
#include "model/home/JN_HomeSteadFriendData.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/JN_LayerHomelandPetList.h"
#include "features/home/JN_LayerMatingRemind.h"
#include "features/home/JN_NodeHomeLandPet.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "features/compose/JN_NodeMonsterSelect.h"
#include "cocoa/CCString.h"
#include "support/ListDrag.h"

namespace {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

// Checks the guardian pet's cell in the main window and the two layers its button opens: the list
// for changing the guardian in the own base, the fusion reminder in a friend's. The own guardian
// is looked up by uid among the player's generals, so these are delivered before the window is
// opened, while a friend's pet is described by the stead's information itself. The cool-down is
// driven by moving the server clock and then running frames. Layers that open or close are found
// by walking the node tree, and a choice made in them is checked by the request it sends.
class HomeLandPet : public hometest::HomeLandTest {
protected:
    /// One owned general.
    static void own(uint64_t uid, uint16_t type, uint16_t rank, uint16_t level)
    {
        Body b;
        // The message starts with the number of generals, here 1, and one record follows.
        // Delivering the same uid again replaces its values, which the rank test relies on.
        b.u16(1).u64(uid).u16(type).u16(rank).u16(level).u32(100).u32(100).u64(0).u64(0);
        deliver(QD_GerManager::getInstance(), 10402, b.bytes);
    }
    JN_LayerHomeLandMain* openOwn(const hometest::Information& info)
    {
        Body b;
        hometest::stead(b, info, {{1}});
        // The stead has to be in the interface before open() asks for it.
        deliver(homeland(), 20206, b.bytes);
        return open(homeland()->getSelfStead());
    }
    JN_LayerHomeLandMain* openFriend(uint32_t roleId, const hometest::Information& info)
    {
        Body b;
        // The friend's role id leads the body; it is also what the fusion request sends back.
        b.u32(roleId);
        hometest::stead(b, info, {{1}});
        deliver(homeland(), 20208, b.bytes);
        return open(homeland()->getFriendStead());
    }
    JN_LayerHomeLandMain* open(JN_HomeSteadData* stead)
    {
        auto* window = dynamic_cast<JN_LayerHomeLandMain*>(homeland()->createHomeStead(stead));
        if (window) scene->addChild(window);
        return window;
    }
    static JN_NodeHomeLandPet* pet(JN_LayerHomeLandMain* window)
    {
        // The result is null when the window shows no pet, so a test can use it to check that no
        // cell was made.
        return window ? dynamic_cast<JN_NodeHomeLandPet*>(window->getMonster()) : nullptr;
    }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    struct General {
        uint64_t uid;
        uint16_t type;
    };
    /// The owned generals, all of rank 0 and level 10.
    static void ownAll(const std::vector<General>& generals)
    {
        Body b;
        // The count must equal the number of records written after it, so it is taken from the
        // same vector.
        b.u16(generals.size());
        for (const General& g : generals) b.u64(g.uid).u16(g.type).u16(0).u16(10).u32(100).u32(100).u64(0).u64(0);
        deliver(QD_GerManager::getInstance(), 10402, b.bytes);
    }
    /// Every node of class T under `root`, in visiting order.
    template <class T>
    static std::vector<T*> all(engine::CCNode* root)
    {
        std::vector<T*> out;
        // The walk visits a node before its children and the children in their stored order. It is
        // a std::function because a lambda cannot call itself by name otherwise. A node without
        // children may have no array at all, hence the check on `children` in the loop.
        std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
            if (!node) return;
            if (auto* hit = dynamic_cast<T*>(node)) out.push_back(hit);
            engine::CCArray* children = node->getChildren();
            for (unsigned int i = 0; children && i < children->count(); ++i)
                walk(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
        };
        walk(root);
        return out;
    }
    // Gives the first hit in visiting order, or null if there is none; the tests use the null to
    // see that a layer has closed.
    template <class T>
    T* first(engine::CCNode* root)
    {
        std::vector<T*> found = all<T>(root);
        return found.empty() ? nullptr : found.front();
    }
    static int starsShown(JN_NodeHomeLandPet* cell)
    {
        int shown = 0;
        // Each visible star adds 1; a star missing from the layout adds 0.
        for (int i = 0; i < JN_NodeHomeLandPet::kStars; ++i) shown += cell->getStar(i) && cell->getStar(i)->isVisible();
        return shown;
    }
};

TEST_F(HomeLandPet, TheOwnGuardianShowsItsFormNameRankLevelStarsAndBonus)
{
    // Kind 10 is of star 4 (bonus 6 in the sample table); rank 13 is the
    // second form, +3.
    own(501, 10, 13, 40);
    hometest::Information info("Me", 2, 4);
    info.monsterUid = 501;
    info.matingAdd = 5;
    JN_LayerHomeLandMain* window = openOwn(info);
    JN_NodeHomeLandPet* cell = pet(window);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("炽尾狐+3", text(cell->getNameLabel()));
    EXPECT_EQ("40", text(cell->getLevelLabel()));
    EXPECT_EQ(4, starsShown(cell));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(cell->getStar(i)->isVisible()) << "the first four";
    // The two bonuses are added: 5 + 6 = 11.
    EXPECT_EQ("11%", text(cell->getBonusLabel())) << "mating bonus 5 + the star-4 bonus 6";
    EXPECT_TRUE(cell->getMatingStatus()->isVisible()) << "no cool-down";
    EXPECT_FALSE(cell->getTimeLabel()->isVisible());

    // A general of rank 7 keeps the first form's name.
    own(501, 10, 7, 40);
    cell->onResetWnd();
    EXPECT_EQ("焰尾狐+7", text(cell->getNameLabel()));

    // No pet: no cell, and the choice button shows.
    hometest::Information none("Me", 2, 4);
    // The information has no monster uid, so the window makes no cell.
    EXPECT_EQ(nullptr, pet(openOwn(none)));
}

TEST_F(HomeLandPet, TheFusionCoolDownCountsDownOnTheServerClockThenShowsTheFusionState)
{
    own(501, 12, 0, 10);
    // The cool-down's end is an absolute server time, 65 s ahead, which reads as 1 minute and 5
    // seconds.
    hometest::Information info("Me", 2, 4, hometest::serverNow() + 65);
    info.monsterUid = 501;
    JN_NodeHomeLandPet* cell = pet(openOwn(info));
    ASSERT_NE(nullptr, cell);
    // One frame is run first so that the cell can draw its count-down text.
    frame();
    EXPECT_EQ("00时01分05秒", text(cell->getTimeLabel()));
    EXPECT_TRUE(cell->getTimeLabel()->isVisible());
    EXPECT_TRUE(cell->getCoolDownLabel()->isVisible());
    EXPECT_FALSE(cell->getMatingStatus()->isVisible());
    EXPECT_TRUE(cell->isCountingDown());

    // The clock moves first and the frames follow, because the tick works out the rest from the
    // server clock and not from the time the frames took: 65 - 1 = 64 s.
    hometest::serverNow() += 1;
    frames(1.0);
    EXPECT_EQ("00时01分04秒", text(cell->getTimeLabel())) << "once a second";
    hometest::serverNow() += 64;
    frames(1.0);
    // At the very second of the end nothing is left, but the count-down is still shown.
    EXPECT_EQ("00时00分00秒", text(cell->getTimeLabel()));
    // One second past the end the cool-down is over and the cell changes to the fusion state.
    hometest::serverNow() += 1;
    frames(1.0);
    EXPECT_TRUE(cell->getMatingStatus()->isVisible()) << "the cool-down has run out";
    EXPECT_FALSE(cell->getTimeLabel()->isVisible());
    EXPECT_FALSE(cell->isCountingDown());
}

TEST_F(HomeLandPet, ACoolDownFarAheadOfTheServerClockCountsDownInsteadOfEndingAtOnce)
{
    // More than 2^31 seconds ahead: the count-down's difference must not wrap.
    own(501, 12, 0, 10);
    // The largest 32-bit time serves as the cool-down's end.
    hometest::Information info("Me", 2, 4, 0xFFFFFFFFu);
    info.monsterUid = 501;
    // Makes sure that the case is the intended one: with the clock below 0x7FFFFFFF the distance
    // to the end is above 0x80000000, which turns negative in a signed 32-bit difference and would
    // look like a finished cool-down.
    ASSERT_LT(hometest::serverNow(), 0xFFFFFFFFu - 0x80000000u);
    JN_NodeHomeLandPet* cell = pet(openOwn(info));
    ASSERT_NE(nullptr, cell);
    frame();
    EXPECT_TRUE(cell->getTimeLabel()->isVisible());
    EXPECT_FALSE(cell->getMatingStatus()->isVisible());
    EXPECT_TRUE(cell->isCountingDown());
}

TEST_F(HomeLandPet, AFriendsPetOpensTheReminderWhoseConfirmSendsTheFusion)
{
    // The player has 3 fusions and the friend 0, so the 3 in the reminder can only come from the
    // own stead.
    hometest::Information mine("Me", 2, 3);
    Body own;
    hometest::stead(own, mine, {{1}});
    deliver(homeland(), 20206, own.bytes);
    // The friend's pet cools down for a minute: the reminder opens anyway.
    hometest::Information info("Pal", 0, 0, hometest::serverNow() + 60, 2, 11, 8801, 4, 22);
    JN_LayerHomeLandMain* window = openFriend(7001, info);
    JN_NodeHomeLandPet* cell = pet(window);
    ASSERT_NE(nullptr, cell) << "a friend's pet is shown by its type";
    EXPECT_EQ("泡泡鳍+4", text(cell->getNameLabel()));
    EXPECT_EQ("22", text(cell->getLevelLabel()));
    EXPECT_EQ("8%", text(cell->getBonusLabel())) << "2 + the star-4 bonus 6";

    JN_LayerMatingRemind* remind = nullptr;
    // Searches the whole scene because the reminder's parent is not assumed. It stops at the first
    // hit, so `remind` must be null before each search.
    std::function<void(engine::CCNode*)> find = [&](engine::CCNode* node) {
        if (!node || remind) return;
        remind = dynamic_cast<JN_LayerMatingRemind*>(node);
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count() && !remind; ++i)
            find(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    };
    cell->onChangeMonsterClicked(nullptr);
    find(scene);
    ASSERT_NE(nullptr, remind);
    EXPECT_EQ(3u, remind->getMatingTimes()) << "the player's own fusions";
    EXPECT_EQ("3", text(remind->getTimesLabel()));
    remind->onConformClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_EQ((std::vector<uint16_t>{20220}), sentIds(1));
    EXPECT_EQ((ByteVector{0, 0, 0x1b, 0x59}), sentBody(20220));
    // Cleared before the second search: the layer may be gone by then, and with the old pointer
    // still set the search would return at once.
    remind = nullptr;
    frame();
    find(scene);
    EXPECT_EQ(nullptr, remind) << "confirming closes it";
}

TEST_F(HomeLandPet, AGuardianWithoutTemplateKeepsTheLayoutAndCountsNoStarBonus)
{
    hometest::Information info("Me", 2, 4);
    // The uid is set, so a cell is made, but no general is found for it: the name is a blank, the
    // level is 0 and the bonus is the mating bonus 3 alone.
    info.monsterUid = 999;  // not owned
    info.matingAdd = 3;
    JN_NodeHomeLandPet* cell = pet(openOwn(info));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(" ", text(cell->getNameLabel()));
    EXPECT_EQ("0", text(cell->getLevelLabel()));
    EXPECT_EQ("3%", text(cell->getBonusLabel()));
    EXPECT_EQ(JN_NodeHomeLandPet::kStars, starsShown(cell)) << "the stars stay as laid out";
    // Without information, or without a pet, no cell is made.
    auto* bare = new JN_NodeHomeLandPet();
    EXPECT_FALSE(bare->init(nullptr, true));
    bare->release();
}

TEST_F(HomeLandPet, TheOwnPetButtonOpensTheGuardianListWhoseChoicesSendTheChange)
{
    // 501 guards the base; 505 is an experience card. Stars: 12 is 3, 51 is
    // 1, 20 is 5, 10 and 11 are 4.
    ownAll({{501, 12}, {502, 51}, {503, 20}, {504, 10}, {505, 3}, {506, 11}});
    QD_RoleData::getInstance()->setName("Me");
    hometest::Information info("Me", 2, 4);
    info.monsterUid = 501;
    JN_LayerHomeLandMain* window = openOwn(info);
    JN_NodeHomeLandPet* cell = pet(window);
    ASSERT_NE(nullptr, cell);
    cell->onChangeMonsterClicked(nullptr);
    JN_LayerHomelandPetList* list = first<JN_LayerHomelandPetList>(window);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("选择守护精灵", text(list->getTitle()));
    // Types 20, 10, 11 and 51 have 5, 4, 4 and 1 stars, which gives 503, 504, 506, 502. Guardian
    // 501 and card 505 are left out.
    EXPECT_EQ((std::vector<uint64_t>{503, 504, 506, 502}), list->getCandidates())
        << "highest star first, equal stars in the stores' order, no guardian, no experience card";
    // The cells are looked for after a frame, once the list has had the chance to lay them out.
    frame();
    std::vector<JN_NodeSelect*> top = all<JN_NodeSelect>(list->getSelectedArea());
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ(501u, top[0]->getSelectUID());
    EXPECT_TRUE(top[0]->getIsInputed());
    // The guardian's own cell stays usable, as its button is the way to take the pet out.
    EXPECT_TRUE(top[0]->getButton()->isEnabled());
    EXPECT_EQ("取出", std::string(top[0]->getButton()->getTitleForState(engine::extension::CCControlStateNormal)
                                           ->getCString()));
    std::vector<JN_NodeSelect*> rows = all<JN_NodeSelect>(list->getListArea());
    ASSERT_FALSE(rows.empty());
    for (JN_NodeSelect* row : rows) EXPECT_NE(501u, row->getSelectUID()) << "the guardian is not a row";

    // A row sends the change and closes the list.
    JN_NodeSelect* row = nullptr;
    for (JN_NodeSelect* r : rows)
        if (r->getSelectUID() == 504) row = r;
    // Checked before the tap, since the loop leaves `row` null if no cell shows 504.
    ASSERT_NE(nullptr, row);
    dynamic_cast<JN_NodeMonsterSelect*>(row)->onButton1Clicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_EQ((std::vector<uint16_t>{20218}), sentIds(1));
    // The uid is sent as eight bytes, highest first: 504 is 0x01f8.
    EXPECT_EQ((ByteVector{0, 0, 0, 0, 0, 0, 0x01, 0xf8}), sentBody(20218));
    frame();
    EXPECT_EQ(nullptr, first<JN_LayerHomelandPetList>(window)) << "choosing closes the list";

    // "取出" takes the guardian out: the change to 0.
    cell->onChangeMonsterClicked(nullptr);
    list = first<JN_LayerHomelandPetList>(window);
    ASSERT_NE(nullptr, list);
    frame();
    top = all<JN_NodeSelect>(list->getSelectedArea());
    ASSERT_EQ(1u, top.size());
    dynamic_cast<JN_NodeMonsterSelect*>(top[0])->onButton1Clicked(nullptr, 0);
    const std::vector<uint16_t> sent = sentIds(2);
    ASSERT_EQ((std::vector<uint16_t>{20218, 20218}), sent);
    // Both requests have the same id, so the second body is taken by its position in the received
    // messages. Uid 0 is eight zero bytes.
    EXPECT_EQ((ByteVector(8, 0)), server.received()[1].body);
    frame();
    EXPECT_EQ(nullptr, first<JN_LayerHomelandPetList>(window));
}

TEST_F(HomeLandPet, AFingerScrollsTheGuardianListBelowItsFirstScreenful)
{
    std::vector<General> owned;
    // Sixteen generals of one type; 501 is the guardian, which leaves 15 rows for the list.
    for (uint64_t uid = 501; uid <= 516; ++uid) owned.push_back({uid, 10});
    ownAll(owned);
    QD_RoleData::getInstance()->setName("Me");
    hometest::Information info("Me", 2, 4);
    info.monsterUid = 501;
    JN_LayerHomeLandMain* window = openOwn(info);
    ASSERT_NE(nullptr, pet(window));
    pet(window)->onChangeMonsterClicked(nullptr);
    JN_LayerHomelandPetList* list = first<JN_LayerHomelandPetList>(window);
    ASSERT_NE(nullptr, list);
    frames(0.5);
    engine::extension::CCTableView* table = list->getTable();
    ASSERT_NE(nullptr, table);
    // A precondition of the drag: if the rows fitted into the view there would be nothing to
    // scroll.
    ASSERT_GT(table->getContainer()->getContentSize().height, table->getViewSize().height) << "more rows than show";
    // Dragged up over the rows, past the window's touch shield.
    EXPECT_GT(testsupport::draggedUpBy(table, [this](float x1, float y1, float x2, float y2) { swipe(x1, y1, x2, y2); }),
              50);
}

TEST_F(HomeLandPet, TheGuardianListSendsNothingForTheGuardianItselfOrWithoutAMainWindow)
{
    ownAll({{501, 12}, {502, 51}});
    hometest::Information info("Me", 2, 4);
    info.monsterUid = 501;
    JN_LayerHomeLandMain* window = openOwn(info);
    ASSERT_NE(nullptr, window);
    // Choosing the guardian itself, or uid 0, sends nothing.
    window->onSelectedMonster(501);
    window->onSelectedMonster(0);
    EXPECT_EQ((std::vector<uint16_t>{}), sentSoFar());

    // Without a main window above it a list sends nothing and stays open.
    JN_LayerHomelandPetList* alone = JN_LayerHomelandPetList::create({502}, 501);
    ASSERT_NE(nullptr, alone);
    scene->addChild(alone);
    frame();
    std::vector<JN_NodeSelect*> cells = all<JN_NodeSelect>(alone);
    // One cell is the guardian's and one is the candidate's row, so the loop below tries both
    // kinds of choice.
    ASSERT_EQ(2u, cells.size());
    for (JN_NodeSelect* c : cells) dynamic_cast<JN_NodeMonsterSelect*>(c)->onButton1Clicked(nullptr, 0);
    frame();
    // Still having the scene as parent after a frame shows that the list did not close itself.
    EXPECT_EQ(scene, alone->getParent());
    EXPECT_EQ((std::vector<uint16_t>{}), sentSoFar());

    // A list without rows still lets the guardian be taken out.
    JN_LayerHomelandPetList* empty = JN_LayerHomelandPetList::create({}, 501);
    ASSERT_NE(nullptr, empty);
    // This list is placed under the main window, so its choice can reach the window and be sent.
    window->addChild(empty);
    frame();
    EXPECT_EQ(0u, empty->numberOfCellsInTableView(empty->getTable()));
    std::vector<JN_NodeSelect*> top = all<JN_NodeSelect>(empty->getSelectedArea());
    // The guardian's cell stands in an area of its own and does not depend on the table, which has
    // no rows here.
    ASSERT_EQ(1u, top.size());
    dynamic_cast<JN_NodeMonsterSelect*>(top[0])->onButton1Clicked(nullptr, 0);
    ASSERT_EQ((std::vector<uint16_t>{20218}), sentSoFar());
    // Taking the guardian out is the change to uid 0, again eight zero bytes.
    EXPECT_EQ((ByteVector(8, 0)), sentBody(20218));
}

}  // namespace
