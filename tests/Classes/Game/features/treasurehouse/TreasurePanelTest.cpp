// The treasure house's panel and its smaller pieces: the board cells, the
// box-info and rank windows, the labels, groups and bar, the highlight run
// with its steps and delays, queued and skipped turns, the toasts, and the
// panel's end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "TreasureKit.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/treasurehouse/CPropBox.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "cocoa/CCArray.h"
#include "CCDirector.h"
#include "features/activities/QD_LayerEventKingTreasure.h"
#include "features/treasurehouse/QD_LayerKingBoxInfo.h"
#include "features/treasurehouse/QD_LayerKingHouseRankList.h"
#include "features/treasurehouse/QD_LayerKingStoreHouseRank.h"
#include "features/treasurehouse/QD_NodeKingHouseRankUint.h"
#include "ui/frame/ModalDimming.h"
#include "ui/frame/QD_MessageListWnd.h"
#include "label_nodes/CCLabelTTF.h"
#include "shell/main/QD_SceneMain.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "support/NodeBoxes.h"
#include "support/TempDirs.h"
#include "support/TextureFiles.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "textures/CCTextureCache.h"

namespace treasuretest::treasurepaneltest {

// Each test drives the real main scene: open() fills the store, starts the scene and enters the
// events screen, and both() then plays the server's part. Screen and panel are looked up afresh at
// each call, because re-entering the events screen or the end of the event replaces them.
class TreasurePanel : public TreasureTest {
protected:
    void SetUp() override
    {
        TreasureTest::SetUp();
        // A fixed seed makes whatever is drawn from std::rand the same in each run, so that the
        // length of a highlight run does not vary between executions.
        std::srand(1);
    }
    /// The events screen with the treasure house open on a full board.
    QD_LayerAllEvent* open(HouseList list = withBoard())
    {
        // The list must be in the store before the screen opens, as the treasure house gets its
        // page from an open event.
        houseReply(13003, listBody(list));
        main = runMainScene();
        if (!main) return nullptr;
        main->onOtherClicked(nullptr);
        return screen();
    }
    QD_LayerAllEvent* screen() const { return main ? dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer()) : nullptr; }
    QD_LayerEventKingTreasure* panel() const
    {
        QD_LayerAllEvent* s = screen();
        // Page 0 belongs to the treasure house while its event is open. Once the event has ended
        // another page may stand there, and the cast then gives null.
        return s ? dynamic_cast<QD_LayerEventKingTreasure*>(s->getPage(0)) : nullptr;
    }
    static HouseList withBoard()
    {
        HouseList list;
        list.cards = fullBoard();
        // Without free explorations the panel starts with its priced buttons; tests about the free
        // ones set their own count.
        list.freeTimes = 0;
        return list;
    }
    /// The reply to the store, then to the panel, as the socket client does.
    void both(uint16_t id, const ByteVector& body)
    {
        // The panel draws from the store, so the store has to take the reply first; in the other
        // order the panel would show the state before it.
        houseReply(id, body);
        if (QD_LayerEventKingTreasure* p = panel()) mainscenetest::deliver(p, id, body);
    }
    static std::string text(engine::CCNode* label)
    {
        auto* l = dynamic_cast<engine::CCLabelTTF*>(label);
        // A missing label, or a node of another type, gives a text no label shows, so a comparison
        // fails readably instead of crashing.
        return l ? l->getString() : "<none>";
    }
    static bool enabled(engine::CCNode* item)
    {
        auto* i = dynamic_cast<engine::CCMenuItemImage*>(item);
        return i && i->isEnabled();
    }
    /// Frames of a quarter second (each takes at most one highlight step)
    /// until the panel is idle, at most `seconds`.
    void playOut(double seconds = 60)
    {
        undrawn([&] {
            // At most 60 / 0.25 = 240 frames. The panel is fetched anew in every round because a
            // frame may take it down.
            for (double t = 0; t < seconds && panel() && panel()->isAnimating(); t += kStep) frame(kStep);
        });
    }
    static constexpr double kStep = 0.25;

    QD_SceneMain* main = nullptr;
};

// Makes the store's own card type for feeding a cell directly, without a message or a board in
// between.
p_treaHouse_card card(uint8_t position, uint8_t kind, uint8_t type, uint8_t count, uint32_t value)
{
    p_treaHouse_card c;
    c.position = position;
    c.kind = kind;
    c.rewardType = type;
    c.count = count;
    c.value = value;
    return c;
}

TEST_F(TreasurePanel, CellsShowFramesIconsNumbersAndPieceMarks)
{
    ASSERT_NE(nullptr, open());
    CPropBox* cell = CPropBox::create();
    ASSERT_NE(nullptr, cell);
    // Each position must show exactly one of the two frames, and the special one just where
    // isSpecialPosition() says so. The same cell is reused, so both frames also have to switch
    // back.
    for (uint8_t p : {3, 7, 11, 15, 1, 8, 16}) {
        const p_treaHouse_card at = card(p, 1, 4, 0, 10);
        ASSERT_TRUE(cell->setCard(&at));
        EXPECT_EQ(CPropBox::isSpecialPosition(p), cell->getSpecialBox()->isVisible()) << int(p);
        EXPECT_NE(cell->getSpecialBox()->isVisible(), cell->getNormalBox()->isVisible()) << int(p);
    }
    engine::CCTextureCache* cache = engine::CCTextureCache::sharedTextureCache();

    const p_treaHouse_card lamp = card(1, 2, 0, 0, 0);
    ASSERT_TRUE(cell->setCard(&lamp));
    // The texture cache returns the same object for the same path, so comparing pointers tells
    // which picture the icon uses.
    EXPECT_EQ(cache->addPVRImage(CPropBox::kLampBurstIcon), cell->getIcon()->getTexture());
    EXPECT_FALSE(cell->getNum()->isVisible());

    // A currency shows its `value` as the number, here 500; its count of 0 is not displayed and
    // there is no quality frame.
    const p_treaHouse_card gold = card(2, 1, 3, 0, 500);
    ASSERT_TRUE(cell->setCard(&gold));
    EXPECT_EQ(cache->addImage("item_gold.png"), cell->getIcon()->getTexture());
    EXPECT_EQ("500", text(cell->getNum()));
    EXPECT_TRUE(cell->getNum()->isVisible());
    EXPECT_FALSE(cell->getSpriteQuality()->isVisible());

    // For an item the two fields change roles: `value` 2102 names the item and `count` 3 is the
    // number shown.
    const p_treaHouse_card piece = card(4, 1, 2, 3, 2102);
    ASSERT_TRUE(cell->setCard(&piece));
    EXPECT_TRUE(cell->getPiece()->isVisible());
    EXPECT_TRUE(cell->getSpriteQuality()->isVisible());
    EXPECT_EQ("3", text(cell->getNum()));
    engine::CCSprite* copy = nullptr;
    ASSERT_TRUE(cell->copyPropSprite(&copy));
    EXPECT_EQ(1u, copy->getChildrenCount()) << "the flying copy carries the piece mark";

    // No name, icon or detail: the cell keeps what it showed.
    engine::CCTexture2D* before = cell->getIcon()->getTexture();
    // These are the reward types 8 and 0 for a prize card, the kinds 4 and 0, and an item numbered
    // 65000. setCard() has to refuse before it stores or draws anything, so both the icon and the
    // card kept, 2102, are compared after each one.
    for (const p_treaHouse_card& odd : {card(4, 1, 8, 0, 1), card(4, 1, 0, 0, 1), card(4, 4, 0, 0, 1),
                                         card(4, 0, 1, 1, 1), card(4, 1, 2, 1, 65000)}) {
        EXPECT_FALSE(cell->setCard(&odd));
        EXPECT_EQ(before, cell->getIcon()->getTexture());
        EXPECT_EQ(2102u, cell->getCard().value);
    }
    EXPECT_FALSE(cell->setPvrSprite("ico_skill/missing.pvr.ccz"));
    EXPECT_EQ(before, cell->getIcon()->getTexture());
}

TEST_F(TreasurePanel, ATapOnACellOpensItsPrizesDetailOrNamesASpecialCard)
{
    ASSERT_NE(nullptr, open());
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    CPropBox* cell = CPropBox::create();
    ASSERT_NE(nullptr, cell);
    // Counts the detail windows directly under the running scene. A scene without children may
    // have no array at all, hence the check.
    auto detailsShown = [running] {
        unsigned int n = 0;
        if (engine::CCArray* children = running->getChildren())
            for (unsigned int i = 0; i < children->count(); ++i)
                if (dynamic_cast<JN_LayerItemDetail*>(children->objectAtIndex(i))) ++n;
        return n;
    };
    struct Case {
        p_treaHouse_card card;
        const char* toast;  // null: the item's detail opens
    };
    for (const Case& c : {Case{card(1, 2, 0, 0, 0), CPropBox::kLampBurstText},
                          Case{card(1, 3, 0, 0, 0), CPropBox::kDoubleText}, Case{card(1, 1, 2, 3, 2102), nullptr}}) {
        ASSERT_TRUE(cell->setCard(&c.card));
        // Counted before each tap, so that the check is about this tap's effect and not about
        // windows left from before.
        const unsigned int details = detailsShown();
        cell->onCheckClicked(nullptr);
        auto* toast = dynamic_cast<QD_MessageBox4*>(running->getChildByTag(popup::kToastTag));
        if (c.toast) {
            ASSERT_NE(nullptr, toast) << c.toast;
            EXPECT_STREQ(c.toast, toast->getTextLabel()->getString());
            // The toast is found by its tag, so one left standing would be taken for the next
            // case's, and the last case expects none.
            toast->removeFromParentAndCleanup(true);
            EXPECT_EQ(details, detailsShown());
        } else {
            EXPECT_EQ(nullptr, toast);
            EXPECT_EQ(details + 1, detailsShown());
        }
    }
}

TEST_F(TreasurePanel, AGeneralsHeadFitsItsCellLikeTheItemIconsAndLamps)
{
    // The cell is 80 points with a 3-point frame and a 68-point quality
    // frame around the icon: every icon, a general's head (80-point art)
    // as well as an item's or a lamp's (64), stays inside the quality frame.
    ASSERT_NE(nullptr, open());
    CPropBox* cell = CPropBox::create();
    ASSERT_NE(nullptr, cell);
    const struct {
        p_treaHouse_card card;
        const char* what;
    } cases[] = {{card(2, 1, 1, 1, 11), "a general"}, {card(2, 1, 3, 0, 500), "gold"}, {card(2, 2, 0, 0, 0), "a lamp"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(cell->setCard(&c.card)) << c.what;
        engine::CCSprite* icon = cell->getIcon();
        // The next lines read the parent's scale, so a detached icon has to stop the test here.
        ASSERT_NE(nullptr, icon->getParent()) << c.what;
        const engine::CCSize box = icon->boundingBox().size;
        // The bounding box is in the parent's coordinates and the parent may be scaled itself, so
        // the size on the cell is the product of the two.
        const float scale = icon->getParent()->getScale();
        EXPECT_GT(box.width * scale, 40.0f) << c.what;
        // 66 leaves one point on each side inside the 68-point quality frame; the lower bound of
        // 40 catches an icon shrunk to almost nothing.
        EXPECT_LE(box.width * scale, 66.0f) << c.what;
        EXPECT_LE(box.height * scale, 66.0f) << c.what;
    }
}

TEST_F(TreasurePanel, ADamagedIconFileLeavesTheCellsIconAsItWas)
{
    ASSERT_NE(nullptr, open());
    CPropBox* cell = CPropBox::create();
    ASSERT_NE(nullptr, cell);
    const p_treaHouse_card gold = card(2, 1, 3, 0, 500);
    ASSERT_TRUE(cell->setCard(&gold));
    engine::CCTexture2D* before = cell->getIcon()->getTexture();

    using testsupport::Bytes;
    constexpr uint8_t kRGBA8888 = 0x12;
    // 4 x 4 pixels at four bytes each make the 64 bytes of pixel data.
    const Bytes pvr = testsupport::encodePVRv2(4, 4, kRGBA8888, Bytes(64, 0x7F));
    const Bytes ccz = testsupport::encodeCCZ(pvr);
    Bytes badStream = ccz;
    // The first 16 bytes are the CCZ header and stay intact, so this file passes the header checks
    // and fails in its compressed stream.
    for (size_t i = 16; i < badStream.size(); ++i) badStream[i] ^= 0x5A;
    Bytes noTag = ccz;
    noTag[0] = 'X';
    // Each entry breaks another stage of loading: the CCZ header, the compressed stream, or the
    // image inside. The 4 x 4 image has a 52-byte header and 64 bytes of pixels, so cutting it at
    // 60 leaves 8 of them. "short-pixels" claims 64 x 64, which needs 16384 bytes, and brings 16.
    // "lying-length" announces 2^30 bytes for a tiny image.
    const struct {
        const char* name;
        Bytes bytes;
    } damaged[] = {
        {"empty", {}},
        {"header-only", Bytes(ccz.begin(), ccz.begin() + 16)},
        {"cut-stream", Bytes(ccz.begin(), ccz.begin() + static_cast<long>(ccz.size() / 2))},
        {"bad-stream", badStream},
        {"no-tag", noTag},
        {"lying-length", testsupport::encodeCCZ(pvr, 2, 0, 1LL << 30)},
        {"cut-image", testsupport::encodeCCZ(Bytes(pvr.begin(), pvr.begin() + 60))},
        {"short-pixels", testsupport::encodeCCZ(testsupport::encodePVRv2(64, 64, kRGBA8888, Bytes(16, 1)))},
        {"not-an-image", testsupport::encodeCCZ(Bytes(200, 0xAB))},
    };
    testsupport::TempDir dir;
    // Every case has its own file name, so the texture cache cannot answer one with the texture of
    // another.
    for (const auto& d : damaged) {
        const std::string path =
            dir.write(std::string("ico_skill/") + d.name + ".pvr.ccz", std::string(d.bytes.begin(), d.bytes.end()));
        EXPECT_FALSE(cell->setPvrSprite(path.c_str())) << d.name;
        EXPECT_EQ(before, cell->getIcon()->getTexture()) << d.name;
    }
    // The same image whole is read.
    const std::string sound = dir.write("ico_skill/sound.pvr.ccz", std::string(ccz.begin(), ccz.end()));
    // This is the control: the path, folder and encoding are the same as above, so the refusals
    // came from the damage alone.
    EXPECT_TRUE(cell->setPvrSprite(sound.c_str()));
    EXPECT_NE(before, cell->getIcon()->getTexture());
}

TEST_F(TreasurePanel, BoxInfoListsLinesAndOffersOpeningOnlyForAReachedClosedBox)
{
    ASSERT_NE(nullptr, open());
    std::vector<MilestoneBox> boxes = fiveBoxes();
    // Index 2 is box 3. Its 100 coins from fiveBoxes() stay, so the window has three lines to
    // show: the coins first, then the two items in message order.
    boxes[2].reward.items = {{1002, 2}, {1001, 1}};
    houseReply(13021, boxBody(boxes));
    struct Case {
        uint8_t progress;
        std::vector<uint8_t> opened;
        bool get;
    };
    // Box 3 can be opened when the progress is at least 3 and the box is not among the opened
    // ones. Progress 2 falls short, 3 is just enough, 3 with box 3 opened is too late, and 5 shows
    // that later boxes do not matter.
    const Case cases[] = {{2, {}, false}, {3, {}, true}, {3, {3}, false}, {5, {}, true}};
    for (const Case& c : cases) {
        HouseList list = withBoard();
        list.progress = c.progress;
        list.opened = c.opened;
        houseReply(13003, listBody(list));
        QD_LayerKingBoxInfo* info = QD_LayerKingBoxInfo::create(2);
        ASSERT_NE(nullptr, info);
        // The two buttons exclude each other: either the reward can be taken or the window can
        // just be closed.
        EXPECT_EQ(c.get, info->getGetBtn()->isVisible()) << int(c.progress);
        EXPECT_EQ(!c.get, info->getOkBtn()->isVisible()) << int(c.progress);
        // The box's coins, then its two items: three units shown, three hidden.
        EXPECT_EQ("金币", text(info->getName(0)));
        EXPECT_EQ("数量:100", text(info->getNum(0)));
        EXPECT_EQ("勇者头盔", text(info->getName(1)));
        EXPECT_EQ("数量:2", text(info->getNum(1)));
        EXPECT_EQ("火焰之剑", text(info->getName(2)));
        EXPECT_EQ("数量:1", text(info->getNum(2)));
        EXPECT_TRUE(info->getFace(2)->isVisible());
        EXPECT_FALSE(info->getName(3)->isVisible());
        EXPECT_FALSE(info->getNum(5)->isVisible());
    }
    QD_LayerKingBoxInfo* info = QD_LayerKingBoxInfo::create(2);
    // The window goes onto the screen before its button is pressed, as it would be for a player.
    screen()->pushLayer(info, false);
    info->onGetReward(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    sentSoFar();  // waits until the request has arrived
    // The request carries the box number, counted from 1, in a single byte: index 2 becomes 3.
    EXPECT_EQ(ByteVector{3}, sentBody(13013));
}

TEST_F(TreasurePanel, BoxInfoShowsEveryKindTheBoxPays)
{
    ASSERT_NE(nullptr, open());
    struct Case {
        const char* what;
        Reward reward;
        std::vector<std::pair<std::string, std::string>> units;  // name, number
    };
    // The general experience stays 0, and no unit is expected for it. The units follow a fixed
    // order: coins, trainer experience, diamonds, badges, then items, then generals.
    Reward everything;
    everything.coin = 50000;
    everything.roleExp = 600;
    everything.gold = 200;
    everything.reputation = 9000;
    everything.items = {{1002, 2}};
    everything.generals = {11};
    // Coins and badges are not neighbours in the message. The badges must still take the second
    // unit, so amounts of 0 may not leave a gap.
    Reward currencies;
    currencies.coin = 50000;
    currencies.reputation = 200;
    const Case cases[] = {
        {"coins, experience, diamonds, badges, an item and a general", everything,
         {{"金币", "数量:50000"}, {"训练师经验", "数量:600"}, {"钻石", "数量:200"}, {"徽章", "数量:9000"},
          {"勇者头盔", "数量:2"}, {"泡泡鳍", "数量:1"}}},
        {"only coins and badges", currencies, {{"金币", "数量:50000"}, {"徽章", "数量:200"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MilestoneBox> boxes = fiveBoxes();
        boxes[1].reward = c.reward;
        houseReply(13021, boxBody(boxes));
        QD_LayerKingBoxInfo* info = QD_LayerKingBoxInfo::create(1);
        ASSERT_NE(nullptr, info);
        // All units are visited, not just the filled ones, because those left over have to be
        // hidden together with their names.
        for (int u = 0; u < QD_LayerKingBoxInfo::kUnits; ++u) {
            const bool shown = u < static_cast<int>(c.units.size());
            EXPECT_EQ(shown, info->getFace(u)->isVisible()) << u;
            EXPECT_EQ(shown, info->getName(u)->isVisible()) << u;
            if (!shown) continue;
            EXPECT_EQ(c.units[u].first, text(info->getName(u))) << u;
            EXPECT_EQ(c.units[u].second, text(info->getNum(u))) << u;
        }
    }
}

// The box window centres what it shows: a short row closes in to the middle
// and a single row stands in the middle of the two rows' space; the units and
// the buttons stay inside the panel (460 x 460 at 320, 490).
TEST_F(TreasurePanel, BoxInfoCentresItsUnitsInsideThePanel)
{
    ASSERT_NE(nullptr, open());
    HouseList list = withBoard();
    list.progress = 3;
    houseReply(13003, listBody(list));
    struct Case {
        std::size_t lines;
        std::vector<engine::CCPoint> icons;
    };
    // Columns are 130 apart around x = 320. Two units stand at 320 - 65 = 255 and 320 + 65 = 385,
    // and the fourth of four is alone in its row at 320. Two rows lie at 610 and 460, and a single
    // row lies halfway: (610 + 460) / 2 = 535.
    const Case cases[] = {
        {1, {{320, 535}}},
        {2, {{255, 535}, {385, 535}}},
        {4, {{190, 610}, {320, 610}, {450, 610}, {320, 460}}},
        {6, {{190, 610}, {320, 610}, {450, 610}, {190, 460}, {320, 460}, {450, 460}}},
    };
    // The lower-left corner follows from the centre: 320 - 230 = 90 and 490 - 230 = 260.
    const engine::CCRect panel(90, 260, 460, 460);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Without the default coins the number of lines is exactly the number of items added
        // below.
        std::vector<MilestoneBox> boxes = fiveBoxes(0);
        // The items are all alike, yet each one is expected to take a unit of its own instead of
        // being added up.
        boxes[2].reward.items.assign(c.lines, {1002, 1});
        houseReply(13021, boxBody(boxes));
        QD_LayerKingBoxInfo* info = QD_LayerKingBoxInfo::create(2);
        ASSERT_NE(nullptr, info);
        for (std::size_t u = 0; u < c.icons.size(); ++u) {
            engine::CCSprite* face = info->getFace(static_cast<int>(u));
            ASSERT_TRUE(face->isVisible()) << u;
            // A sprite's position is relative to its parent, while the expected points are in
            // screen coordinates.
            const engine::CCPoint at = face->getParent()->convertToWorldSpace(face->getPosition());
            EXPECT_NEAR(c.icons[u].x, at.x, 0.5) << u;
            EXPECT_NEAR(c.icons[u].y, at.y, 0.5) << u;
            for (engine::CCNode* n : {static_cast<engine::CCNode*>(face), static_cast<engine::CCNode*>(info->getNum(static_cast<int>(u)))})
                EXPECT_GE(testsupport::marginInside(testsupport::worldBox(n), panel), 10.f) << u;
        }
        // The position of both buttons is checked, whichever of them is visible at this progress.
        for (engine::CCNode* button : {info->getGetBtn(), info->getOkBtn()})
            EXPECT_GE(testsupport::marginInside(testsupport::worldBox(button), panel), 10.f);
    }
}

TEST_F(TreasurePanel, RankRowsReadTheirLayoutAndTheListStacksRowsFromTheTop)
{
    // Rank 2 has a layout of its own; 7 and even 0 share the fourth, so a rank outside the list
    // still gets a row.
    EXPECT_EQ("ccbfiles/obj_kingstore_order02.ccbi", QD_NodeKingHouseRankUint::layoutFor(2));
    EXPECT_EQ("ccbfiles/obj_kingstore_order04.ccbi", QD_NodeKingHouseRankUint::layoutFor(7));
    EXPECT_EQ("ccbfiles/obj_kingstore_order04.ccbi", QD_NodeKingHouseRankUint::layoutFor(0));
    // Just the rank is set. The row has to put placeholders where mark and name are missing, and
    // hide all three reward captions.
    p_treaHouse_ranker nobody;
    nobody.rank = 7;
    QD_NodeKingHouseRankUint* row = QD_NodeKingHouseRankUint::create(&nobody);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ("???", text(row->getMark()));
    EXPECT_EQ("???", text(row->getRoleName()));
    EXPECT_EQ("7", text(row->getRankNum()));
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(row->getItemName(k)->isVisible());

    std::vector<Ranker> three(3);
    three[0].reward.coin = 5;
    three[0].reward.gold = 6;
    three[0].reward.items = {{1002, 1}, {1001, 2}};  // four lines: only the first shows
    three[1].reward.gold = 9;
    houseReply(13017, rankBody(0, Ranker{}, three));
    QD_LayerKingHouseRankList* list = QD_LayerKingHouseRankList::create();
    ASSERT_NE(nullptr, list);
    const float h = 100;
    // The fallback of 0 turns a missing first row into a failed comparison instead of a call on
    // null.
    ASSERT_EQ(h, list->getChildByTag(0) ? static_cast<QD_NodeKingHouseRankUint*>(list->getChildByTag(0))->getNodeSize().height : 0);
    EXPECT_EQ(3 * h, list->getContentSize().height);
    // The rows are placed by their middle: in a list 3 x 100 = 300 high the first is at 250 and
    // reaches the top edge, then come 150 and 50.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(250 - 100 * i, list->getChildByTag(i)->getPositionY()) << i;
    auto* first = static_cast<QD_NodeKingHouseRankUint*>(list->getChildByTag(0));
    EXPECT_TRUE(first->getItemName(0)->isVisible());
    EXPECT_FALSE(first->getItemName(1)->isVisible());
    auto* second = static_cast<QD_NodeKingHouseRankUint*>(list->getChildByTag(1));
    // The second ranker has no coins, so the diamonds move up into the first caption.
    EXPECT_EQ("钻石*9", text(second->getItemName(0)));

    houseReply(13017, rankBody(0, Ranker{}, {}));
    EXPECT_EQ(nullptr, QD_LayerKingHouseRankList::create()) << "no entries, no list";
}

TEST_F(TreasurePanel, TheRewardCaptionsOfARowStandApart)
{
    std::vector<Ranker> four(4);
    // The ranks run from 1 to 4, so the row with tag 3 is the one for rank 4. Its reward has two
    // lines, and the five-digit coin amount makes the first caption wide.
    for (uint16_t i = 0; i < 4; ++i) four[i].rank = static_cast<uint16_t>(i + 1);
    four[3].reward.coin = 20000;
    four[3].reward.gold = 200;
    houseReply(13017, rankBody(0, Ranker{}, four));
    QD_LayerKingHouseRankList* list = QD_LayerKingHouseRankList::create();
    ASSERT_NE(nullptr, list);
    auto* fourth = static_cast<QD_NodeKingHouseRankUint*>(list->getChildByTag(3));
    ASSERT_NE(nullptr, fourth);
    ASSERT_TRUE(fourth->getItemName(1)->isVisible());
    EXPECT_EQ("钻石*200", text(fourth->getItemName(1)));
    // Left edge of the second caption minus right edge of the first: a negative gap means that
    // they overlap.
    const float gap =
            fourth->getItemName(1)->boundingBox().getMinX() - fourth->getItemName(0)->boundingBox().getMaxX();
    EXPECT_GE(gap, 8.f) << text(fourth->getItemName(0)) << " runs into the next caption";
}

TEST_F(TreasurePanel, LabelsGroupsAndBarFollowTheStore)
{
    HouseList list = withBoard();
    list.freeTimes = 2;
    list.progress = 2;
    ASSERT_NE(nullptr, open(list));
    // These two replies go to the store alone, so the panel has to pick them up in the
    // onResetWnd() below.
    houseReply(13021, boxBody(fiveBoxes()));
    houseReply(13017, rankBody(0, Ranker{0, 25, "Mira", {}}, {}));
    QD_LayerEventKingTreasure* p = panel();
    ASSERT_NE(nullptr, p);
    p->onResetWnd();
    EXPECT_TRUE(p->member("FreeNode")->isVisible());
    EXPECT_FALSE(p->member("ExpendNode")->isVisible());
    EXPECT_FALSE(p->member("HonoreeNode")->isVisible());
    EXPECT_EQ("2次", text(p->member("free_times")));
    // Rank 0 in the message stands for a player outside the ranking, and the label says so in
    // words instead of showing 0.
    EXPECT_EQ("200开外", text(p->member("currentRank")));
    EXPECT_EQ("25", text(p->member("SearchValue")));
    EXPECT_EQ("30", text(p->member("box3value")));
    for (int k = 1; k <= 6; ++k) {
        const std::string open = "opennode" + std::to_string(k);
        // With progress 2, markers 1 to 3 are visible, one more than the progress.
        EXPECT_EQ(k <= 3, p->member(open.c_str())->isVisible()) << k;
    }
    for (int k = 1; k <= 5; ++k) {
        const std::string look = "openbox" + std::to_string(k);
        // The opened look, in contrast, stops at the progress itself: boxes 1 and 2.
        EXPECT_EQ(k <= 2, p->member(look.c_str())->isVisible()) << k;
    }
    // Two segments and (25 − 20) of the third's (30 − 20).
    const float full = 500, segment = full / 5;
    // Each of the five boxes has 500 / 5 = 100 of the bar. The mark 25 gives 2 x 100 + 5 x 100 /
    // 10 = 250.
    EXPECT_NEAR(2 * segment + 5 * segment / 10, p->getProgressBar()->getTextureRect().size.width, 0.01);

    list.freeTimes = 0;
    list.onePrice = 25;
    list.refreshPrice = 300;
    // Sent to store and panel alike: this time the panel must refresh by itself, without a call to
    // onResetWnd(). The price for ten is not in the message; it is 10 x 25 = 250.
    both(13003, listBody(list));
    EXPECT_FALSE(p->member("FreeNode")->isVisible());
    EXPECT_TRUE(p->member("ExpendNode")->isVisible());
    EXPECT_EQ("0次", text(p->member("free_times"))) << "the count agrees with the buttons a new list shows";
    EXPECT_EQ("300", text(p->member("refresh_needCoin")));
    EXPECT_EQ("25", text(p->member("oneTime_needGold")));
    EXPECT_EQ("250", text(p->member("tenTimes_needGold")));

    // Thresholds that are equal or a mark below the lower one stay in the bar.
    std::vector<MilestoneBox> flat = fiveBoxes();
    // Box 3 now needs as much as box 2, so the span to divide by is 20 - 20 = 0. The mark 25 is
    // past both, and the third segment counts as full: 300.
    flat[2].need = 20;
    houseReply(13021, boxBody(flat));
    p->updateProgressNodes();
    EXPECT_NEAR(3 * segment, p->getProgressBar()->getTextureRect().size.width, 0.01);
    // A mark of 3 lies below the lower threshold of 20. The part for the third segment would be
    // negative, but the bar stays at the two segments of the progress, 200.
    houseReply(13017, rankBody(0, Ranker{0, 3, "Mira", {}}, {}));
    p->updateProgressNodes();
    EXPECT_NEAR(2 * segment, p->getProgressBar()->getTextureRect().size.width, 0.01);
}

TEST_F(TreasurePanel, TheTimerCountsDownEachPhaseAndClosesTheEventAtItsEnd)
{
    HouseList list = withBoard();
    // Made up as one day, one hour, one minute and five seconds, so that each field of the text
    // has a value other than zero.
    list.stop = kNow + 86400 + 3600 + 60 + 5;
    list.end = list.stop + 100;
    ASSERT_NE(nullptr, open(list));
    // Slightly more than a second, enough for a timer that ticks once a second. The text still
    // reads 05 seconds afterwards because the server clock stands where the test sets it.
    frames(1.05);
    EXPECT_EQ("探宝时间:01天01时01分05秒", text(panel()->member("stopTime")));
    // Ten seconds into the claiming phase, 100 - 10 = 90 seconds are left, shown as 01 minute 30.
    serverNow() = list.stop + 10;
    frames(1.05);
    EXPECT_EQ("领奖时间:00天00时01分30秒", text(panel()->member("stopTime")));
    EXPECT_TRUE(panel()->member("HonoreeNode")->isVisible());
    // The clock is set to the end time exactly, so the last second itself already counts as over.
    serverNow() = list.end;
    frames(1.05);
    EXPECT_FALSE(house()->getIsOpen());
    ASSERT_NE(nullptr, screen());
    // The events screen stays open and loses just this page, so page 0 may be another event's by
    // now.
    EXPECT_EQ(nullptr, dynamic_cast<QD_LayerEventKingTreasure*>(screen()->getPage(0)));
}

TEST_F(TreasurePanel, RunsTakeTheirStepsAndSlowDownAtBothEnds)
{
    struct Steps {
        uint16_t from, position;
        int lap;
        uint16_t steps;
    };
    // `from` counts cells from 0 and `position` from 1. A run is two laps of 16 plus the way to
    // the target: from 0 to position 5 it is 32 + 4 = 36, and each extra lap adds 16, giving 52.
    // From 10 the way is 4 - 10 = -6, so 32 - 6 = 26. 65535 acts as -1, one cell before the first:
    // 32 + 5 = 37.
    const Steps steps[] = {{0, 5, 0, 36}, {0, 5, 1, 52}, {10, 5, 0, 26}, {10, 5, 1, 42}, {65535, 5, 0, 37}};
    for (const Steps& s : steps)
        EXPECT_EQ(s.steps, QD_LayerEventKingTreasure::stepsTo(s.from, s.position, s.lap)) << s.from;
    // For a run of 40 steps: the listed delays fall from 0.2 at step 0 to 0.04 at step 8, stay at
    // 0.015 up to step 34, and grow by 0.07 over the last five, from 0.09 to 0.37.
    const std::pair<uint32_t, float> delays[] = {{0, 0.2f},    {8, 0.04f},   {9, 0.015f},  {34, 0.015f},
                                                 {35, 0.09f},  {36, 0.16f},  {37, 0.23f},  {38, 0.30f},
                                                 {39, 0.37f}};
    for (const auto& d : delays) EXPECT_NEAR(d.second, QD_LayerEventKingTreasure::stepDelay(d.first, 40, 1), 1e-5) << d.first;
    // In speed mode 2 the slow start is gone: step 0 already has the short delay.
    EXPECT_NEAR(0.015f, QD_LayerEventKingTreasure::stepDelay(0, 40, 2), 1e-6);
}

TEST_F(TreasurePanel, ATurnPlaysItsRunsWithButtonsDisabledThenAnnouncesAndPauses)
{
    ASSERT_NE(nullptr, open());
    QD_LayerEventKingTreasure* p = panel();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(std::vector<int>{0}, p->shownHighlights()) << "resting on position 1";
    // One turn with three hits means three runs, to positions 5, 9 and 12; just position 5 gets a
    // new card.
    both(13007, exploreBody(false, 0, {Turn{{coins(5, 5), coins(9, 9), coins(12, 12)}, {coins(5, 50)}}}));
    ASSERT_TRUE(p->isAnimating());
    EXPECT_FALSE(enabled(p->member("explore_one")));
    EXPECT_FALSE(enabled(p->member("rank_bar")));
    EXPECT_TRUE(p->member("pass_node")->isVisible());
    EXPECT_EQ(1, p->getSpeedMode());
    // A reply meanwhile only queues its turn.
    both(13007, exploreBody(false, 0, {Turn{{coins(2, 2)}, {}}}));
    // The count is 1 and not 2, because the turn being played has already left the queue.
    EXPECT_EQ(1u, house()->getPendingTurnCount());

    // The runs are followed frame by frame without drawing them: what is
    // checked is the panel's state, not its pixels.
    bool fastSeen = false;
    undrawn([&] {
        // The cap of 600 frames keeps a stuck panel from hanging the test. Marks 4 and 8 belong to
        // positions 5 and 9, so the loop ends when the second prize has been hit.
        for (int i = 0; i < 600 && p->getShownCards().size() == 3; ++i) {
            frame(kStep);
            // Speed mode 2 is noted on the way, as the panel need not be in it any more when the
            // loop ends.
            fastSeen = fastSeen || p->getSpeedMode() == 2;
            if (p->getBlinkMark(4) && p->getBlinkMark(8)) break;
        }
    });
    EXPECT_TRUE(fastSeen);
    EXPECT_TRUE(p->getBlinkMark(4));
    EXPECT_TRUE(p->getBlinkMark(8));
    EXPECT_TRUE(p->getCell(4)->getBlinkEffectNode()->isVisible());
    // The third run ends on position 12, then the pause: still disabled.
    undrawn([&] {
        for (int i = 0; i < 600 && p->getCurrentPosition() != 11; ++i) frame(kStep);
        // Being at index 11 does not prove that the run is over, so this second wait goes on until
        // the steps taken reach their target.
        for (int i = 0; i < 600 && p->getStepsDone() < p->getStepsTarget(); ++i) frame(kStep);
    });
    // Half a second stays within the pause after the last run, when the turn is done but the
    // buttons must not come back yet.
    frames(0.5, 0.1);
    EXPECT_TRUE(p->isAnimating());
    EXPECT_FALSE(enabled(p->member("explore_one")));
    EXPECT_EQ(std::vector<int>{11}, std::vector<int>{p->shownHighlights().back()});
    EXPECT_EQ("50", text(p->getCell(4)->getNum())) << "the cell shows its new card once announced";
    // After the pause the queued turn plays, then the panel is idle.
    frames(1.6, 0.1);
    EXPECT_FALSE(p->getBlinkMark(4));
    playOut();
    EXPECT_FALSE(p->isAnimating());
    // The queued turn hit position 2, so index 1 is lit, and it alone: no highlight from the first
    // turn may remain.
    EXPECT_EQ(std::vector<int>{1}, p->shownHighlights());
    EXPECT_TRUE(enabled(p->member("explore_one")));
    EXPECT_FALSE(p->member("pass_node")->isVisible());
}

TEST_F(TreasurePanel, ADoubleCardDoublesTheNextRowAndSkippingPlaysEverythingAtOnce)
{
    ASSERT_NE(nullptr, open());
    QD_LayerEventKingTreasure* p = panel();
    // The first card is of kind 3, the double card, which raises the multiplier for the prize on
    // position 6. A second turn waits behind, so skipping has to deal with the current turn and
    // the queue.
    both(13007, exploreBody(false, 0, {Turn{{Card{3, 3, 0, 0, 0}, coins(6, 6)}, {}}, Turn{{coins(8, 8)}, {}}}));
    ASSERT_TRUE(p->isAnimating());
    p->onPassAnimationClick(nullptr);
    EXPECT_FALSE(p->isAnimating());
    EXPECT_EQ(0u, house()->getPendingTurnCount());
    // The highlight ends on the last hit of the last turn, position 8, and the multiplier is back
    // at 1 so that the next exploration starts plain.
    EXPECT_EQ(7, p->getCurrentPosition());
    EXPECT_EQ(std::vector<int>{7}, p->shownHighlights());
    EXPECT_EQ(1, p->getMultiplier());
    // Three seconds of frames give any step or pause still scheduled the time to fire; one that
    // survived the skip would start the panel again.
    frames(3, 0.1);
    EXPECT_FALSE(p->isAnimating()) << "no run continues";
}

TEST_F(TreasurePanel, TheTenResultRowsOfATenExploreStayInsideThePage)
{
    ASSERT_NE(nullptr, open());
    QD_LayerEventKingTreasure* p = panel();
    std::vector<Turn> turns;
    // One hit per turn, each on another position, gives ten result rows.
    for (uint8_t position = 1; position <= 10; ++position) turns.push_back(Turn{{coins(position, position)}, {}});
    both(13010, exploreBody(true, 0, turns));
    ASSERT_TRUE(p->isAnimating());
    // Skipping brings up all the results together, which is when the rows take the most room.
    p->onPassAnimationClick(nullptr);
    QD_MessageListWnd* list = nullptr;
    if (engine::CCArray* children = screen()->getChildren())
        for (engine::CCObject* child : *children)
            if (auto* found = dynamic_cast<QD_MessageListWnd*>(child)) list = found;
    ASSERT_NE(nullptr, list) << "the rows show on the events screen";
    frames(2.3, 0.1);  // the last row has landed (at 2.0 s), the first not yet left (at 3.7 s)

    // The page's panel: its largest picture.
    engine::CCRect page;
    // Walks the panel's whole tree and keeps the visible sprite with the largest area. It is a
    // std::function because a plain lambda cannot call itself by name. The bounding box is
    // relative to the node walked, so its corner is converted to screen coordinates. A hidden
    // sprite is passed over, but its children are still searched.
    std::function<void(engine::CCNode*)> largest = [&](engine::CCNode* node) {
        if (!node->getChildren()) return;
        for (engine::CCObject* object : *node->getChildren()) {
            auto* child = static_cast<engine::CCNode*>(object);
            if (dynamic_cast<engine::CCSprite*>(child) && child->isVisible()) {
                const engine::CCRect box = child->boundingBox();
                const engine::CCPoint low = node->convertToWorldSpace(box.origin);
                if (box.size.width * box.size.height > page.size.width * page.size.height)
                    page = engine::CCRect(low.x, low.y, box.size.width, box.size.height);
            }
            largest(child);
        }
    };
    largest(p);
    // Makes sure that a real background was found. Measured against a small picture, or an empty
    // rectangle, the checks below would mean nothing.
    ASSERT_GT(page.size.height, 400.f);
    int rows = 0;
    for (int tag = 0; tag < 10; ++tag) {
        engine::CCNode* row = list->getChildByTag(tag);
        ASSERT_NE(nullptr, row) << tag;
        ASSERT_TRUE(row->isVisible()) << tag;
        // The row's position is taken as its lower-left corner, so adding its size gives the
        // upper-right one.
        const engine::CCPoint low = list->convertToWorldSpace(row->getPosition());
        const engine::CCSize size = row->getContentSize();
        EXPECT_GE(low.x, page.getMinX()) << "row " << tag;
        EXPECT_LE(low.x + size.width, page.getMaxX()) << "row " << tag;
        EXPECT_GE(low.y, page.getMinY()) << "row " << tag << " above the page's lower border";
        EXPECT_LE(low.y + size.height, page.getMaxY()) << "row " << tag << " below the page's upper border";
        ++rows;
    }
    EXPECT_EQ(10, rows);
}

TEST_F(TreasurePanel, TurnsWithoutHitCardsOnTheBoardPlayNothing)
{
    ASSERT_NE(nullptr, open());
    QD_LayerEventKingTreasure* p = panel();
    // The first turn has no hits, and the second has them on 0 and 17, just outside the 16
    // positions. Neither may start a run or stay queued, but the first turn's new card still has
    // to reach cell 3, which is position 4.
    both(13007, exploreBody(false, 0, {Turn{{}, {coins(4, 40)}}, Turn{{coins(0, 1), coins(17, 1)}, {}}}));
    EXPECT_FALSE(p->isAnimating());
    EXPECT_EQ(0u, house()->getPendingTurnCount());
    EXPECT_EQ("40", text(p->getCell(3)->getNum()));
}

TEST_F(TreasurePanel, RepliesOtherThanSuccessToastTheirTexts)
{
    ASSERT_NE(nullptr, open());
    struct Case {
        uint16_t id;
        uint8_t result;
        const char* toast;
    };
    // The same code means different things in different messages: 3 is a lack of diamonds for
    // 13010, a lack of coins for 13012 and an event not open for 13019. The texts therefore have
    // to be chosen by message and code together.
    const Case cases[] = {
        {13007, 2, "活动未开启"}, {13007, 3, "钻石不足或次数不足"}, {13007, 4, "不是活动时间"},
        {13010, 2, "活动未开启"}, {13010, 3, "钻石不足"},           {13010, 4, "不是活动时间"},
        {13012, 2, "活动未开启"}, {13012, 3, "金币不足"},           {13012, 4, "不是活动时间"},
        {13014, 2, "活动未开启"}, {13014, 3, "不满足打开下一个箱子的条件"},
        {13019, 2, "未到领奖时间"}, {13019, 3, "活动未开启"}, {13019, 4, "不满足领奖条件"},
        {13019, 5, "奖励已领取"},
    };
    for (const Case& c : cases) {
        // Without this a toast left from the previous case could pass for the answer to this one.
        clearPopups();
        // These bodies end after the result byte, so the readers must not expect the fields of a
        // success.
        both(c.id, bytes({c.result}));
        EXPECT_EQ(c.toast, shownToast()) << c.id << " " << int(c.result);
    }
    clearPopups();
    HouseList list = withBoard();
    // Box 2 is marked as opened, so a tap on it has to answer with the text for a reward already
    // taken.
    list.opened = {2};
    both(13003, listBody(list));
    panel()->onTreasureBox2Clicked(nullptr);
    EXPECT_EQ("已领取", shownToast());
}

TEST_F(TreasurePanel, TheRankButtonWaitsForItsReplyAndOpensTheRankWindowOnTheScreen)
{
    ASSERT_NE(nullptr, open());
    QD_LayerEventKingTreasure* p = panel();
    p->onRankBarClicked(nullptr);
    EXPECT_TRUE(waitingShown());
    // Earlier requests may have been sent while the screen opened, so just the last one is
    // compared.
    EXPECT_EQ((std::vector<uint16_t>{13016}), std::vector<uint16_t>{sentSoFar().back()});
    std::vector<Ranker> four(4);
    for (int i = 0; i < 4; ++i) four[i].rank = static_cast<uint16_t>(i + 1);
    // The button press has marked the panel as waiting, and this makes the reply open the window.
    // The player's own entry is shown in a node of its own and is not counted among the list's
    // four rows.
    both(13017, rankBody(0, Ranker{9, 3, "Mira", {}}, four));
    auto* window = dynamic_cast<QD_LayerKingStoreHouseRank*>(screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->getList());
    EXPECT_EQ(4u, window->getList()->getChildrenCount());
    EXPECT_EQ(1u, window->getSelfRankNode()->getChildrenCount());
    EXPECT_NE(nullptr, ModalDimming::findDimming(window)) << "the hub around the rank window is dimmed";
    window->onCloseClick(nullptr);
    EXPECT_EQ(nullptr, screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));
    // Not waited for: a later rank reply refreshes the panel and opens no window.
    std::vector<Ranker> two(2);
    // Sent through the connection instead of both(), so the client itself hands the reply to its
    // receivers. The window above is closed by now, and nobody has pressed the button again.
    ASSERT_TRUE(server.push(13017, rankBody(0, Ranker{}, two)));
    EXPECT_TRUE(framesUntil([&] { return house()->getRank() == 2; }));
    EXPECT_EQ(2, house()->getRank());
    // One more frame after the store has changed leaves time for a window to appear, if one were
    // going to.
    frame();
    EXPECT_EQ(nullptr, screen()->getChildByTag(QD_LayerAllEvent::kOverlayTag));
}

TEST_F(TreasurePanel, ClosingThePanelMidRunDiscardsTurnsButKeepsTheirCards)
{
    ASSERT_NE(nullptr, open());
    both(13007, exploreBody(false, 0, {Turn{{coins(5, 5)}, {coins(5, 50)}}, Turn{{coins(6, 6)}, {coins(6, 60)}}}));
    ASSERT_TRUE(panel()->isAnimating());
    // Entering the events again builds a new screen, and the old panel goes in the middle of its
    // run. That is why panel() is asked again below instead of keeping a pointer.
    main->enterEvents();
    frame();
    EXPECT_EQ(0u, house()->getPendingTurnCount());
    // The second turn had not been played, yet its new card is on the store's board: cards are
    // taken over with the reply, not with the animation. The new panel reads 60 from there.
    EXPECT_EQ(60u, boardAt(6).value);
    ASSERT_NE(nullptr, panel());
    EXPECT_FALSE(panel()->isAnimating());
    EXPECT_EQ("60", text(panel()->getCell(5)->getNum()));
}

TEST_F(TreasurePanel, ClosingThePanelWhileAPrizeFliesLetsItsCopyGo)
{
    ASSERT_NE(nullptr, open());
    QD_LayerEventKingTreasure* p = panel();
    ASSERT_NE(nullptr, p);
    both(13007, exploreBody(false, 0, {Turn{{coins(5, 5)}, {coins(5, 50)}}}));
    // The prize's copy flies to the corner above the board (z order 10).
    const auto flyingCopy = [p]() -> engine::CCNode* {
        engine::CCArray* children = p->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            if (child->getZOrder() == 10 && dynamic_cast<engine::CCSprite*>(child)) return child;
        }
        return nullptr;
    };
    engine::CCNode* copy = nullptr;
    undrawn([&] {
        for (int i = 0; i < 600 && !copy && p->isAnimating(); ++i) {
            // Frames of 0.25 / 5 = 0.05 seconds, so that a short flight is not stepped over
            // between two looks.
            frame(kStep / 5);
            copy = flyingCopy();
        }
    });
    ASSERT_NE(nullptr, copy) << "a prize copy took off";
    // The extra reference keeps the copy alive beyond its panel, so that its count can be read at
    // all.
    copy->retain();
    main->enterEvents();  // a new events screen; the old panel goes mid-flight
    frame();
    // More than 1 would mean that something of the old panel, such as an unfinished flight, still
    // holds the copy and would leak it.
    EXPECT_EQ(1u, copy->retainCount()) << "only the test still holds the copy";
    copy->release();
}

}  // namespace treasuretest::treasurepaneltest
