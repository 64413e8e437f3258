// The general list and its rows over the sample layouts and tables: the row's
// button group by mode, its texts and marks, the chosen marks, the list's
// layouts, filters and food order, the stand-up request and its reply, and
// the buttons that reach the growth windows through their seams.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/FramesUntil.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/player/QD_LayerGerDetail.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/GerData.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerSell.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "features/growth/QD_NodeUpdateGerList.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "ui/widgets/QD_NodeGer.h"
#include "features/growth/QD_NodeGerList.h"
#include "support/HangBound.h"
#include "features/growth/QD_NodeGerUnit.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"
#include "support/NodeBoxes.h"

namespace {

using playertest::Bytes;
using playertest::deliver;

// Builds the general lists and rows from replies written by the tests: `own` fills the general
// store, `lineUp` the line-up, and the windows read both. Data must be delivered before a list or
// row is created. `openList` gives a list a host to be popped from, while `row` and `onScene` put
// a node straight on the scene for tests that need no host.
class GeneralList : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
    }
    void TearDown() override
    {
        // The windows go first, while the managers they use still exist; the frame then lets the
        // removed nodes be released before those managers are destroyed.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        JN_CardPropertyMgr::destroyInstance();
        QD_TutorialManager::destroyInstance();
        RoleTest::TearDown();
    }

    // Attack and hp have defaults, so a test that cares just for kind, rank and level gives four
    // values.
    struct Ger {
        uint64_t uid;
        uint16_t type, rank, level;
        uint32_t attack = 100, hp = 1000;
    };
    /// Owned generals (sample kinds: 3 experience card, 10 and 11 of star 4,
    /// 12 of star 3, 20 of star 5); 999 has no template.
    static void own(const std::vector<Ger>& generals)
    {
        // The body is a 16-bit count followed by one record for each general. The tests rely on a
        // later call replacing the store: after `own({})` a list holds 0 generals.
        Bytes body;
        body.u16(generals.size());
        for (const Ger& g : generals) playertest::gerRecord(body, g.uid, g.type, g.rank, g.level, g.attack, g.hp);
        deliver(QD_GerManager::getInstance(), 10402, body);
    }
    /// Puts the generals in the line-up at positions 1, 2, ...
    static void lineUp(const std::vector<uint64_t>& uids)
    {
        // Each entry is the uid, its position and a 16-bit zero. `lineUp({4})` thus sends count 1,
        // uid 4, position 1, 0.
        Bytes list;
        list.u16(uids.size());
        uint8_t pos = 1;
        for (uint64_t uid : uids) list.u64(uid).u8(pos++).u16(0);
        deliver(QD_TeamData::getInstance(), 10412, list);
    }
    // Keeps the order of the list's array, so a comparison checks the sorting as well as the
    // filter.
    static std::vector<uint64_t> shown(QD_NodeGerList* list)
    {
        std::vector<uint64_t> uids;
        for (unsigned int i = 0; i < list->getGerArray()->count(); ++i)
            uids.push_back(static_cast<GerData*>(list->getGerArray()->objectAtIndex(i))->getGerID());
        return uids;
    }
    // A missing node counts as hidden, since not every layout has every node.
    static bool visible(engine::CCNode* node) { return node && node->isVisible(); }
    /// The general room as the current window of a main-scene stand-in.
    QD_NodeGerList* openList(QD_NodeGerList* list)
    {
        EXPECT_NE(nullptr, list);
        host = QD_LayerWindow::create();
        // Tag 101 is where the main scene is looked up. A test that opens several lists in a loop
        // removes the old host first, so the tag stays unique.
        scene->addChild(host, 0, 101);
        host->pushLayer(list, true);
        return list;
    }
    /// A row on the scene (its icon's looping effect ends with the scene's clean-up).
    QD_NodeGerUnit* row(unsigned long long uid, bool inLineUp, bool flag = false)
    {
        // The scene owns the row; a null result is passed on for the test to assert.
        QD_NodeGerUnit* unit = QD_NodeGerUnit::create(uid, inLineUp, flag);
        if (unit) scene->addChild(unit);
        return unit;
    }
    QD_NodeGerList* onScene(QD_NodeGerList* list)
    {
        if (list) scene->addChild(list);
        return list;
    }
    /// The owned generals in the store's order, without `left`.
    static std::vector<uint64_t> storeOrderWithout(const std::vector<uint64_t>& left)
    {
        // The expected order is read from the store instead of being written down, so the filter
        // tests do not depend on how the store sorts.
        std::vector<uint64_t> uids;
        engine::CCArray* all = QD_GerManager::getInstance()->getGerDataArray();
        for (unsigned int i = 0; i < all->count(); ++i) {
            const uint64_t uid = static_cast<GerData*>(all->objectAtIndex(i))->getGerID();
            if (std::find(left.begin(), left.end(), uid) == left.end()) uids.push_back(uid);
        }
        return uids;
    }
    /// Frames until `done` holds, letting the network threads work between
    /// frames; whether it held (false only on a hang).
    bool pumpUntil(const std::function<bool()>& done)
    {
        // `done` is checked again between calls of `frame()`, so it must be cheap and free of side
        // effects.
        return undrawn([&] { return testsupport::framesUntil(done, [this] { frame(); }); });
    }
    // Held without a reference: the pointer is good just as long as the host stands on the scene.
    QD_LayerWindow* host = nullptr;
};

TEST_F(GeneralList, RowModesShowTheirButtonGroup)
{
    // General 2 is an experience card, which shows no buttons in mode 0 where general 1 shows the
    // normal ones.
    own({{1, 10, 0, 5}, {2, 3, 0, 1}});
    // group: 0 none, 1 normal, 2 change, 3 choose-none, 4 choose, 5 sale.
    struct Case {
        int type;
        uint64_t uid;
        bool inLineUp;
        int group;
        bool headClickable;
    };
    // Modes 1 and 7 offer the change button unless the general is in the line-up. Modes 2, 3 and 4
    // share the choose-none group and are the ones that lock the head. Modes 5 and 6 show the
    // choose and sale groups, and 8 and -1 show no group.
    const Case cases[] = {
        {0, 1, false, 1, true}, {0, 2, false, 0, true},  {1, 1, false, 2, true}, {1, 1, true, 0, true},
        {7, 1, false, 2, true}, {7, 1, true, 0, true},   {2, 1, false, 3, false}, {3, 1, false, 3, false},
        {4, 1, false, 3, false}, {5, 1, false, 4, true}, {6, 1, false, 5, true}, {8, 1, false, 0, true},
        {-1, 1, false, 0, true},
    };
    for (const Case& c : cases) {
        // A new row for each case: the line-up flag is given at creation, and no group left
        // visible by an earlier mode can blur the result. `this->` is needed because the local
        // variable hides the helper of the same name.
        QD_NodeGerUnit* row = this->row(c.uid, c.inLineUp);
        ASSERT_NE(nullptr, row);
        row->setUnitType(c.type);
        const std::string what = "mode " + std::to_string(c.type) + " uid " + std::to_string(c.uid);
        // The five groups are all compared, so a second group left visible fails too; group 0
        // expects every one of them hidden.
        EXPECT_EQ(c.group == 1, visible(row->getNodeNomal())) << what;
        EXPECT_EQ(c.group == 2, visible(row->getNodeChange())) << what;
        EXPECT_EQ(c.group == 3, visible(row->getNodeChooseNone())) << what;
        EXPECT_EQ(c.group == 4, visible(row->getNodeChoose())) << what;
        EXPECT_EQ(c.group == 5, visible(row->getNodeSale())) << what;
        EXPECT_EQ(c.headClickable, row->getIsHeadCanClick()) << what;
        ASSERT_NE(nullptr, row->getHeadButton());
        EXPECT_EQ(c.headClickable, row->getHeadButton()->isEnabled()) << what << ": the head shows whether it opens";
    }
}

TEST_F(GeneralList, RowShowsNameStatsStarsKingdomAndLineUpMark)
{
    // General 2 is of kind 999, which has no template, to check a row that cannot look up its
    // picture.
    own({{1, 10, 13, 30, 1234, 5678}, {2, 999, 0, 1}});
    QD_NodeGerUnit* row = this->row(1, true);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(QD_GerManager::getInstance()->getGerRealName(1LL), row->getNameLabel()->getString());
    const engine::ccColor3B purple{200, 80, 255};  // "quality.xml" row 4
    const engine::ccColor3B colour = row->getNameLabel()->getColor();
    EXPECT_TRUE(colour.r == purple.r && colour.g == purple.g && colour.b == purple.b);
    EXPECT_STREQ("1234", row->getAttackLabel()->getString());
    EXPECT_STREQ("5678", row->getHpLabel()->getString());
    // Kind 10 has star 4, so stars 0 to 3 show and any after them are hidden.
    for (int k = 0; k < QD_NodeGerUnit::kStars; ++k) EXPECT_EQ(k < 4, row->getStar(k)->isVisible()) << k;
    // The picture's number is one below the kingdom here: kingdom 1 uses frame 0.
    engine::CCSpriteFrame* camp = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ico_camp_0.png");
    EXPECT_TRUE(row->getCountry()->isFrameDisplayed(camp)) << "kingdom 1";
    EXPECT_TRUE(row->getInBattleMark()->isVisible());
    ASSERT_NE(nullptr, row->getIcon());
    // The icon brings a menu of its own. A CCMenu that takes touches swallows them, so it must be
    // off for the row's head button to get the press.
    EXPECT_FALSE(row->getIcon()->getMenu()->isTouchEnabled());
    EXPECT_FALSE(visible(row->getSoldSelect()));
    EXPECT_FALSE(visible(row->getSoldSelect2()));
    // A row without anchors may hold a null array or an empty one; both count as 0.
    EXPECT_EQ(0u, row->getTutorialAnchors() ? row->getTutorialAnchors()->count() : 0u)
        << "rows of line-up generals carry no anchors";

    // The same general without the line-up flag. No line-up was delivered in this test, so the
    // mark and the anchors follow the flag passed to `create`.
    QD_NodeGerUnit* free = this->row(1, false);
    ASSERT_NE(nullptr, free->getTutorialAnchors());
    EXPECT_EQ(1u, free->getTutorialAnchors()->count());
    EXPECT_FALSE(free->getInBattleMark()->isVisible());

    QD_NodeGerUnit* noTemplate = this->row(2, false, true);
    ASSERT_NE(nullptr, noTemplate);
    EXPECT_EQ(nullptr, noTemplate->getIcon()) << "no icon without a template";
    EXPECT_TRUE(noTemplate->getFlag());

    // A probe stands for no general. It is there to tell the cell's size, so it must come up
    // without an icon and without any owned general behind it.
    QD_NodeGerUnit* probe = QD_NodeGerUnit::create(QD_NodeGerUnit::kProbeUID, false, false);
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(600, probe->getCellSize().width);
    EXPECT_EQ(130, probe->getCellSize().height);
    EXPECT_EQ(nullptr, probe->getIcon());
    EXPECT_TRUE(probe->getNodeNomal()->isVisible()) << "a probe keeps its layout as drawn";
}

TEST_F(GeneralList, ChosenMarksToggleAndTheFoodListStopsAtEight)
{
    std::vector<Ger> owned;
    for (uint64_t uid = 1; uid <= 10; ++uid) owned.push_back({uid, 10, 0, 1});
    own(owned);
    QD_NodeGerUnit* sale = row(1, false);
    sale->setUnitType(6);
    // `changeSel` turns the sale mark on and returns the new state; the second mark, which food
    // rows use, stays off.
    EXPECT_TRUE(sale->changeSel());
    EXPECT_TRUE(sale->getSoldSelect()->isVisible());
    EXPECT_FALSE(sale->getSoldSelect2()->isVisible());
    // The mark is on from `changeSel`, so this click clears it and the next sets it again. The
    // general's own sale flag does not follow the mark here.
    sale->onSoldClick(nullptr);
    EXPECT_FALSE(sale->getSoldSelect()->isVisible());
    sale->onSoldClick(nullptr);
    EXPECT_TRUE(sale->getSoldSelect()->isVisible()) << "outside a sale window the row only toggles its mark";
    EXPECT_FALSE(QD_GerManager::getInstance()->getGerDataByUID(1)->getReadyForSold());

    // Food rows work on the food list they stand in: the level-up window's list.
    engine::CCArray* chosen = engine::CCArray::create();
    // The list works on the array it is given, so the test can read the choice straight from
    // `chosen`.
    QD_NodeUpdateGerList* foodList = QD_NodeUpdateGerList::create(chosen, 10);
    ASSERT_NE(nullptr, foodList);
    scene->addChild(foodList);
    std::vector<QD_NodeGerUnit*> rows;
    for (uint64_t uid = 1; uid <= 9; ++uid) {
        rows.push_back(QD_NodeGerUnit::create(uid, false, false));
        foodList->addChild(rows.back());
        rows.back()->setUnitType(5);
        rows.back()->onChooseClick(nullptr);
    }
    auto chosenUids = [&] {
        std::vector<unsigned long long> uids;
        for (unsigned int i = 0; i < chosen->count(); ++i)
            uids.push_back(static_cast<GerData*>(chosen->objectAtIndex(i))->getGerID());
        return uids;
    };
    // Nine rows were pressed: uids 1 to 8 filled the list, and uid 9 was turned away with a toast
    // and without a mark.
    EXPECT_EQ(8u, chosen->count());
    EXPECT_FALSE(rows[8]->getSoldSelect2()->isVisible()) << "the ninth is refused";
    EXPECT_EQ("只能选择8个精灵", toastText());
    // Pressing a chosen row again takes it out: uid 1 leaves, the count falls from 8 to 7, and uid
    // 9 then fits. It joins at the end, which gives 2 to 9 in the order pressed.
    rows[0]->onChooseClick(nullptr);
    EXPECT_FALSE(rows[0]->getSoldSelect2()->isVisible());
    rows[8]->onChooseClick(nullptr);
    EXPECT_TRUE(rows[8]->getSoldSelect2()->isVisible());
    EXPECT_EQ((std::vector<unsigned long long>{2, 3, 4, 5, 6, 7, 8, 9}), chosenUids());
}

TEST_F(GeneralList, LayoutByPurposeAndTheRoomShowsCountAndPieces)
{
    own({{1, 10, 0, 1}, {2, 3, 0, 1}, {3, 12, 0, 1}});
    struct Case {
        int layerType, type;
        bool room;
    };
    // Layer type 1 gives the room with type 1 but a picker with types 0 and 2, so both values
    // decide the layout. Layer type 0 gives the room with either type tried.
    const Case cases[] = {{2, 0, false}, {3, 0, false}, {4, 0, false}, {1, 0, false}, {1, 2, false},
                          {7, 0, false}, {7, 2, false}, {1, 1, true},  {0, 1, true},  {0, 0, true}};
    for (const Case& c : cases) {
        QD_NodeGerList* list = onScene(QD_NodeGerList::create(c.layerType, 0, c.type));
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(c.room, list->usesRoomLayout()) << c.layerType << "/" << c.type;
        // The pickers never count the pieces: their layout keeps the badge out of sight.
        if (!c.room) {
            // A picker's layout may lack the badge node altogether, so null passes as well as
            // hidden.
            EXPECT_TRUE(!list->getNodeGer() || !list->getNodeGer()->isVisible()) << c.layerType;
            // Its 精灵 tab is the list shown: it answers nothing, so it is inert.
            ASSERT_NE(nullptr, list->getPreson());
            EXPECT_FALSE(list->getPreson()->isEnabled()) << c.layerType << "/" << c.type;
        }
    }
    QD_NodeGerList* room = onScene(QD_NodeGerList::create(0, 0, 1));
    // The count takes in the experience card: the three owned generals include one of kind 3.
    EXPECT_STREQ("数量3", room->getCountLabel()->getString());
    EXPECT_FALSE(room->getPreson()->isEnabled());
    // The tab is disabled yet must look chosen, so the selected picture shows in place of the
    // normal one.
    EXPECT_TRUE(room->getPreson()->getSelectedImage()->isVisible());
    EXPECT_FALSE(room->getPreson()->getNormalImage()->isVisible());
    EXPECT_FALSE(room->getNodePiece()->isVisible());
    EXPECT_FALSE(room->getNodeGer()->isVisible()) << "no general pieces";
    // The header is found by its type among the room's direct children, wherever it stands in
    // their order.
    bool hasHeader = false;
    for (unsigned int i = 0; i < room->getChildrenCount(); ++i)
        hasHeader |= dynamic_cast<QD_LayerRoleInfoHeader*>(
                         static_cast<engine::CCNode*>(room->getChildren()->objectAtIndex(i))) != nullptr;
    EXPECT_TRUE(hasHeader);
    ASSERT_NE(nullptr, room->getTable());
    // `cellAtIndex` returns just the cells the table has built, so the table is filled first.
    room->getTable()->reloadData();
    auto* cell = room->getTable()->cellAtIndex(0);
    ASSERT_NE(nullptr, cell);
    auto* row = dynamic_cast<QD_NodeGerUnit*>(cell->getChildByTag(QD_NodeGerList::kUnitTag));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(0, row->getUnitType());
    // The middle of the 600 by 130 cell, half of each side.
    EXPECT_EQ(300, row->getPosition().x);
    EXPECT_EQ(65, row->getPosition().y);
}

TEST_F(GeneralList, FiltersByMode)
{
    // 1 and 2 of type 10 (star 4), 3 experience card, 4 of type 11 (star 4)
    // in the line-up, 5 of type 12 (star 3), 6 without a template, 7 of type
    // 11 standing in the Home Land, 8 of type 11.
    own({{1, 10, 0, 1}, {2, 10, 0, 1}, {3, 3, 0, 1}, {4, 11, 0, 1}, {5, 12, 0, 1}, {6, 999, 0, 1}, {7, 11, 0, 1},
         {8, 11, 0, 1}});
    // The Home Land mark is not part of the record `own` sends, so it is set on the stored
    // general; it must be there before the list gathers its generals.
    QD_GerManager::getInstance()->getGerDataByUID(7)->setIsHomelandGer(true);
    lineUp({4});
    // The casts pick the overload that takes a kind and the uid being ranked up. For general 1
    // that leaves 2, of the same kind, and 8, of the same star. Out go 1 itself, the card 3, the
    // line-up's 4, the star 3 general 5, 6 without a template and 7 in the Home Land.
    EXPECT_EQ(storeOrderWithout({1, 3, 4, 5, 6, 7}), shown(onScene(QD_NodeGerList::create(4, static_cast<unsigned short>(10), 1ULL))));
    // These modes drop just the experience card; generals in the line-up, in the Home Land or
    // without a template stay.
    for (int mode : {1, 2, 7})
        EXPECT_EQ(storeOrderWithout({3}), shown(onScene(QD_NodeGerList::create(mode, 0, 0)))) << mode;
    // These modes filter nothing: all eight generals are listed, the card included.
    for (int mode : {0, 3, 5, 6})
        EXPECT_EQ(storeOrderWithout({}), shown(onScene(QD_NodeGerList::create(mode, 0, 1)))) << mode;
}

TEST_F(GeneralList, FoodOrderPutsTheSameKindFirst)
{
    // Within each group the lower rank comes first, then the lower level. Of the same kind, 5
    // (rank 1, level 2) precedes 4 (rank 1, level 9) and 2 (rank 3). Of the other kind, 6 (rank 2,
    // level 3) precedes 3 (rank 2, level 7) and 1 (rank 5). General 7 has star 5 and is left out,
    // as is 9 itself.
    own({{1, 11, 5, 9}, {2, 10, 3, 4}, {3, 11, 2, 7}, {4, 10, 1, 9}, {5, 10, 1, 2}, {6, 11, 2, 3}, {7, 20, 0, 1},
         {9, 10, 0, 50}});
    // Ranking up general 9 (type 10): 2, 4, 5 are its kind; 1, 3, 6 the same star.
    EXPECT_EQ((std::vector<uint64_t>{5, 4, 2, 6, 3, 1}), shown(onScene(QD_NodeGerList::create(4, static_cast<unsigned short>(10), 9ULL))));
    // With no general of the same kind owned, the one of the same star is still offered.
    own({{1, 11, 5, 9}, {9, 10, 0, 50}});
    EXPECT_EQ((std::vector<uint64_t>{1}), shown(onScene(QD_NodeGerList::create(4, static_cast<unsigned short>(10), 9ULL))));
    own({});
    // An empty store still gives a list, with a count of 0 in place of a null result.
    QD_NodeGerList* none = onScene(QD_NodeGerList::create(0, 0, 1));
    EXPECT_EQ(0, none->getCount());
    EXPECT_STREQ("数量0", none->getCountLabel()->getString());
}

TEST_F(GeneralList, ChangeButtonSendsStandUpAndAGoodReplyClosesTheList)
{
    connect();
    own({{1, 10, 0, 1}, {2, 11, 0, 1}});
    struct Case {
        int type;
        int pos;
        uint16_t id;
    };
    // The list's type chooses the request: 0 sends 10407 and 2 sends 10452. The reply to each has
    // the next id, 10408 or 10453.
    const Case cases[] = {{0, 2, 10407}, {2, 4, 10452}};
    size_t sent = 0;
    for (const Case& c : cases) {
        QD_NodeGerList* list = openList(QD_NodeGerList::create(1, c.pos, c.type));
        list->getTable()->reloadData();
        // The second row is taken because the request below is expected to name general 2.
        auto* row = dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(1)->getChildByTag(1));
        ASSERT_NE(nullptr, row);
        ASSERT_TRUE(row->getNodeChange()->isVisible());
        row->onChangeClick(nullptr);
        EXPECT_NE(nullptr, dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag))) << "waiting";
        // The received frames add up over both rounds, so `sent` is kept outside the loop and the
        // newest frame is the one checked.
        const auto got = receivedFrames(++sent);
        ASSERT_EQ(sent, got.size());
        EXPECT_EQ(c.id, got.back().id);
        // The position goes out one higher than the list was given: 2 is sent as byte 3, followed
        // by the uid in 64 bits.
        EXPECT_EQ(Bytes().u8(c.pos + 1).u64(2).data, got.back().body);

        // A good reply pops the list and drops the scene's reference; this one keeps it alive for
        // the checks on its parent.
        list->retain();
        // Clears what the request put up, so that the toast awaited below belongs to this reply.
        clearPopups();
        ASSERT_TRUE(server.push(c.id + 1, Bytes().u8(2).data));
        ASSERT_TRUE(pumpUntil([&] { return !toastText().empty(); })) << "the line-up record's refusal";
        EXPECT_NE(nullptr, list->getParent()) << "result 2 leaves it open";
        // An empty body has no result byte and must not pass for success. It is handed to the list
        // directly, as no toast would tell when it had arrived.
        deliver(list, c.id + 1, Bytes());
        EXPECT_NE(nullptr, list->getParent()) << "no result leaves it open";
        ASSERT_TRUE(server.push(c.id + 1, Bytes().u8(1).data));
        ASSERT_TRUE(pumpUntil([&] { return list->getParent() == nullptr; })) << "result 1 pops it";
        // Just the list was popped; the window under it is still in its place on the scene.
        EXPECT_EQ(host, scene->getChildByTag(101));
        EXPECT_NE(nullptr, host->getParent());
        list->release();
        clearPopups();
        // Frees tag 101 for the host of the next round.
        host->removeFromParentAndCleanup(true);
    }
}

TEST_F(GeneralList, TheRowsGrowthButtonsUseTheWordsOfTheLineUp)
{
    // The rank-up is 进化 on the line-up page, its window and its refusals;
    // the row's button says the same.
    own({{1, 10, 0, 1}});
    QD_NodeGerList* list = openList(QD_NodeGerList::create(0, 0, 1));
    list->getTable()->reloadData();
    auto* row = dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(0)->getChildByTag(1));
    ASSERT_NE(nullptr, row);
    EXPECT_NE(nullptr, testsupport::findLabel(row->getNodeNomal(), "升级"));
    EXPECT_NE(nullptr, testsupport::findLabel(row->getNodeNomal(), "进化"));
    // Searched in the whole row, not just the normal group, so the other word may not stand in a
    // hidden group either.
    EXPECT_EQ(nullptr, testsupport::findLabel(row, "进阶"));
}

TEST_F(GeneralList, ButtonsOpenTheGrowthWindows)
{
    own({{1, 10, 0, 1}});
    QD_NodeGerList* list = openList(QD_NodeGerList::create(0, 0, 1));

    // The row's buttons and the sale button push the real windows over the list.
    list->retain();
    // A pushed window takes the list's place as a direct child of the scene, so it is found there
    // by its type. Null means that none of the three is open.
    auto top = [&]() -> QD_LayerWindow* {
        for (unsigned int i = 0; i < scene->getChildrenCount(); ++i) {
            auto* node = static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(i));
            if (dynamic_cast<QD_LayerGerEnhance*>(node) || dynamic_cast<QD_LayerGerUpdate*>(node) ||
                dynamic_cast<QD_LayerGerSell*>(node))
                return static_cast<QD_LayerWindow*>(node);
        }
        return nullptr;
    };
    // The order of the presses is the order of the names compared at the end.
    const std::function<void()> presses[] = {
        [&] {
            // The cell is fetched anew for each press, since a reload may put the row in another
            // cell.
            list->getTable()->reloadData();
            dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(0)->getChildByTag(1))->onEnhanceClick(nullptr);
        },
        [&] {
            list->getTable()->reloadData();
            dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(0)->getChildByTag(1))->onUpdateClick(nullptr);
        },
        [&] { list->onSoldClick(nullptr); },
    };
    std::vector<std::string> opened;
    for (const auto& press : presses) {
        press();
        EXPECT_EQ(nullptr, list->getParent()) << "covered";
        QD_LayerWindow* window = top();
        ASSERT_NE(nullptr, window);
        if (dynamic_cast<QD_LayerGerEnhance*>(window)) opened.push_back("rank-up");
        if (dynamic_cast<QD_LayerGerUpdate*>(window)) opened.push_back("level-up");
        if (dynamic_cast<QD_LayerGerSell*>(window)) opened.push_back("sale");
        // Closing the window brings the list back onto the scene, which the next press starts
        // from.
        window->popLayer(false);
        EXPECT_NE(nullptr, list->getParent());
    }
    EXPECT_EQ((std::vector<std::string>{"rank-up", "level-up", "sale"}), opened);
    list->release();
}

TEST_F(GeneralList, ChooseListsHandTheGeneralBackAndCloseWithoutRefresh)
{
    own({{1, 10, 0, 1}, {2, 11, 2, 3}});
    // The level-up window starts with general 1, so finding uid 2 in it later proves that the pick
    // arrived.
    QD_LayerGerUpdate* levelUp = QD_LayerGerUpdate::create(1);
    ASSERT_NE(nullptr, levelUp);
    host = QD_LayerWindow::create();
    scene->addChild(host);
    host->pushLayer(levelUp, true);
    QD_NodeGerList* list = QD_NodeGerList::create(2);
    // The list is pushed from the level-up window itself, which makes that window the one below
    // that takes the pick.
    levelUp->pushLayer(list, true);
    list->getTable()->reloadData();
    QD_NodeGerUnit* pick = nullptr;
    // The row is looked up by uid, so the test does not depend on the order of the two rows.
    for (unsigned int i = 0; i < 2; ++i) {
        auto* row = dynamic_cast<QD_NodeGerUnit*>(list->getTable()->cellAtIndex(i)->getChildByTag(1));
        if (row && row->getUID() == 2) pick = row;
    }
    ASSERT_NE(nullptr, pick);
    list->retain();
    pick->onChooseNoneClick(nullptr);
    // The checks come two frames after the press, so that work put off to a later frame is done by
    // then.
    frame();
    frame();
    EXPECT_EQ(2u, levelUp->getGerUID()) << "the level-up window below took the pick";
    EXPECT_EQ(nullptr, list->getParent());
    EXPECT_NE(nullptr, levelUp->getParent());
    // Taking the pick must not also ask the window below for a refresh.
    EXPECT_FALSE(levelUp->isDirty());
    list->release();

    QD_NodeGerList* other = openList(QD_NodeGerList::create(1, 0, 0));
    other->retain();
    other->onCloseClick(nullptr);
    EXPECT_EQ(nullptr, other->getParent());
    other->release();
}

TEST_F(GeneralList, AClickableHeadOpensTheGeneralDetailAtZOrderFour)
{
    own({{1, 10, 0, 5}});
    QD_NodeGerUnit* unit = row(1, false);
    // Mode 2 locks the head, so calling the handler directly must open nothing: the handler checks
    // the flag itself and does not count on the button being disabled.
    unit->setUnitType(2);
    unit->onGerClick(nullptr);
    for (unsigned int i = 0; i < scene->getChildrenCount(); ++i)
        EXPECT_EQ(nullptr, dynamic_cast<QD_LayerGerDetail*>(static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(i))))
            << "mode 2 makes the head not clickable";
    unit->setUnitType(0);
    unit->setIsHeadCanClick(true);
    unit->onGerClick(nullptr);
    // The detail window was added last and so stands at the end of the scene's children.
    auto* detail = dynamic_cast<QD_LayerGerDetail*>(scene->getChildren()->lastObject());
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ(4, detail->getZOrder());
}

}  // namespace

namespace {

TEST_F(GeneralList, EmptyAndLargeRoomsFillTheTable)
{
    struct Case {
        int owned;
    };
    for (const Case& c : {Case{0}, Case{200}}) {
        std::vector<Ger> generals;
        // Kinds go round 10, 11, 12 and levels run from 1 to 50. The last of 200, uid 200, is of
        // kind 11 and level 50.
        for (int i = 0; i < c.owned; ++i)
            generals.push_back({static_cast<uint64_t>(i + 1), static_cast<uint16_t>(10 + i % 3), 0,
                                static_cast<uint16_t>(1 + i % 50)});
        own(generals);
        QD_NodeGerList* list = openList(QD_NodeGerList::create(0, 0, 0));
        ASSERT_NE(nullptr, list->getTable()) << c.owned;
        EXPECT_EQ(static_cast<unsigned int>(c.owned), list->getGerArray()->count());
        EXPECT_EQ(static_cast<unsigned int>(c.owned), list->numberOfCellsInTableView(list->getTable()));
        const std::string count = "数量" + std::to_string(c.owned);
        EXPECT_EQ(count, list->getCountLabel()->getString());
        list->getTable()->reloadData();
        frame();
        if (c.owned > 0) {
            // The last of 200 rows lies out of view, where the table builds no cell, so the data
            // source is asked for it directly.
            engine::extension::CCTableViewCell* last = list->tableCellAtIndex(list->getTable(), c.owned - 1);
            ASSERT_NE(nullptr, last);
            EXPECT_NE(nullptr, dynamic_cast<QD_NodeGerUnit*>(last->getChildByTag(1))) << "the last row is built";
        }
        host->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(GeneralList, CloseFromAGrowingListPopsWithoutRefresh)
{
    own({{1, 10, 0, 1}});
    QD_NodeGerList* list = openList(QD_NodeGerList::create(7, 1, 0));
    // Settles the host after the push, so that a refresh mark found later can come just from the
    // close.
    host->tick(0);
    ASSERT_FALSE(host->isDirty());
    list->onCloseClick(nullptr);
    EXPECT_EQ(nullptr, host->getSubLayer());
    EXPECT_FALSE(host->isDirty()) << "closing asks for no refresh";
}

}  // namespace
