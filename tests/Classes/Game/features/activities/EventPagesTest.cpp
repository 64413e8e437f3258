// The level race's page and rows, and the gift-money page with its rows,
// countdown and collect button.

#include <gtest/gtest.h>

#include <json/json.h>

#include <dirent.h>
#include <fstream>
#include <map>

#include "EventsKit.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/LogCapture.h"
#include "features/activities/QD_ActivityLayerList.h"
#include "features/activities/QD_GiftMoneyActivityLayer.h"
#include "features/activities/QD_GiftMoneyActivityUint.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerLevelMatch.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "features/activities/QD_MainLayerGiftMoney.h"
#include "features/activities/QD_NodeActivityDescribe.h"
#include "features/activities/QD_NodeLevelMatch.h"

namespace {

using namespace eventstest;

class EventPages : public EventsTest {
protected:
    static QD_LevelMatchManager* races() { return QD_LevelMatchManager::getInstance(); }
    static QD_GiftMoneyManager* gifts() { return QD_GiftMoneyManager::getInstance(); }
    static void gift(const RebateEvent& e) { mainscenetest::deliver(gifts(), 11952, rebateInfo(e)); }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(EventPages, TheLevelRaceCountdownRoundsTheMinutesUp)
{
    // The minutes are the whole minutes left plus one, not a plain ceiling: 3601 s is 1 h 0 min 1
    // s and gives 01 minute, while an exact 60 s already gives 02. Zero and negative times give
    // the ended text.
    struct Case {
        long long seconds;
        const char* text;
    };
    const Case cases[] = {{3601, "0天01时01分"}, {86400, "1天00时01分"}, {60, "0天00时02分"},
                          {1, "0天00时01分"},    {0, "活动已结束"},    {-5, "活动已结束"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, QD_LayerLevelMatch::countdownText(c.seconds)) << c.seconds;

    // The stop time goes in before the panel is created because the label is read straight
    // afterwards, with no frame run in between.
    races()->setStopTime(kNow + 3601);
    QD_LayerLevelMatch* panel = QD_LayerLevelMatch::create(0);
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    EXPECT_EQ("0天01时01分", text(panel->getTimeCount()));
    // Moves the clock exactly onto the stop time, so 0 seconds are left, the first value that
    // counts as ended. Nothing is delivered to the panel: running frames alone has to change the
    // label.
    activitytest::serverNow() = kNow + 3601;
    frames(1.1);
    EXPECT_EQ("活动已结束", text(panel->getTimeCount()));
}

TEST_F(EventPages, ThePanelAsksForTheRankingAndReloadsOnTheReplyOnly)
{
    QD_LayerLevelMatch* panel = QD_LayerLevelMatch::create(0);
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    // The whole list is compared, so a second request sent while the panel is being set up would
    // fail here as well.
    EXPECT_EQ(sentSoFar(), (std::vector<uint16_t>{11962}));
    EXPECT_EQ(0u, panel->numberOfCellsInTableView(panel->getTable()));
    RaceUnit a, b;
    a.name = "Ardo";
    b.name = "Bela";
    const ByteVector push = racePush(kNow + 10, kNow + 20, {a, b});
    mainscenetest::deliver(races(), 11960, push);
    EXPECT_EQ(0u, panel->numberOfCellsInTableView(panel->getTable())) << "the push does not reload";
    const ByteVector refresh = raceRefresh({a, b, a});
    // The reply goes to the manager first and to the panel second, so the units are stored by the
    // time the panel reloads. The unit sent twice still counts as two rows: a, b, a gives 3.
    mainscenetest::deliver(races(), 11963, refresh);
    mainscenetest::deliver(panel, 11963, refresh);
    EXPECT_EQ(3u, panel->numberOfCellsInTableView(panel->getTable()));
}

TEST_F(EventPages, RowsShowRankNameLevelProgressAndRewards)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    const int level = 10;
    // Level 10 runs from the experience listed for level 9 up to that listed for level 10, hence
    // the two lookups.
    const uint64_t lower = role->getExpByLevel(level - 1);
    const uint64_t upper = role->getExpByLevel(level);
    // Both bounds are unsigned, so a table that did not rise here would make the subtraction below
    // wrap to a huge value.
    ASSERT_LT(lower, upper) << "the sample level table";
    RaceUnit mid, nameless, rich;
    mid.name = "Ardo";
    // The quarter is an integer division, so the 25% expected below needs a span divisible by 4.
    // With a span of 102 the quarter is 25, and 25 of 102 truncates to 24%.
    mid.exp = lower + (upper - lower) / 4;
    nameless.name = "";
    rich.name = "Cato";
    rich.amounts[0] = 500;
    rich.items = {{1001, 1, 1, 2}};
    // Five units fill the indexes 0 to 4. The rows below take only an index and find their unit in
    // the manager, so this has to come before any row is created.
    mainscenetest::deliver(races(), 11963, raceRefresh({mid, nameless, rich, mid, mid}));

    QD_NodeLevelMatch* first = QD_NodeLevelMatch::create(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ("1", text(first->getRankNum()));
    EXPECT_EQ("Ardo", text(first->getRoleName()));
    // A quarter of the way through level 10.
    EXPECT_EQ("等级：10 (25%)", text(first->getMark()));
    EXPECT_FALSE(first->getItemName(0)->isVisible()) << "no reward";

    // An empty name hides the level too: both labels turn to question marks, whatever experience
    // the unit has.
    QD_NodeLevelMatch* second = QD_NodeLevelMatch::create(1);
    EXPECT_EQ("???", text(second->getRoleName()));
    EXPECT_EQ("等级:???", text(second->getMark()));

    QD_NodeLevelMatch* third = QD_NodeLevelMatch::create(2);
    EXPECT_EQ("2", text(QD_NodeLevelMatch::create(1)->getRankNum()));
    // The amount of 500 takes slot 0 and pushes the item to slot 1, where its last field, 2,
    // becomes the "*2" after the name.
    EXPECT_TRUE(third->getItemName(1)->isVisible());
    EXPECT_NE(std::string::npos, text(third->getItemName(1)).find("*2"));
    EXPECT_NE(std::string::npos, text(third->getItemName(0)).find("*500"));

    struct Layout {
        int index;
        const char* file;
    };
    // Index 0 has a layout of its own. Index 3, index 4 and the out-of-range -1 share the general
    // one.
    for (const Layout& l : {Layout{-1, "ccbfiles/obj_lvmatch_unit04.ccbi"}, Layout{0, "ccbfiles/obj_lvmatch_unit01.ccbi"},
                            Layout{3, "ccbfiles/obj_lvmatch_unit04.ccbi"}, Layout{4, "ccbfiles/obj_lvmatch_unit04.ccbi"}})
        EXPECT_EQ(l.file, QD_NodeLevelMatch::layoutFor(l.index)) << l.index;
    EXPECT_NE(QD_NodeLevelMatch::create(9), nullptr) << "past the units: an empty row";
}

TEST_F(EventPages, ProgressStaysWithinZeroToAHundred)
{
    struct Case {
        uint64_t exp, lower, upper;
        unsigned long long percent;
    };
    // 150 between 100 and 200 is 50 of 100, so 50. Below the lower bound the result is 0, not a
    // wrapped difference, and above the upper bound it stops at 100. Equal or reversed bounds give
    // 0, with no division by zero. In the last case, multiplying by 100 first in 64 bits would
    // wrap and give 0, and rounding would give 100; 99 is the truncated share.
    const Case cases[] = {{150, 100, 200, 50}, {100, 100, 200, 0},  {50, 100, 200, 0},
                          {250, 100, 200, 100}, {5, 100, 100, 0},   {5, 200, 100, 0},
                          {UINT64_MAX - 1, 0, UINT64_MAX, 99}};
    for (const Case& c : cases)
        EXPECT_EQ(c.percent, QD_NodeLevelMatch::percentOf(c.exp, c.lower, c.upper)) << c.exp << " " << c.lower;
    struct Frame {
        int type;
        const char* frame;
    };
    // The types sit on both sides of each change of frame: 3 and 4, then 17 and 18.
    for (const Frame& f : {Frame{0, "pic_bkg_item_quality_1.png"}, Frame{3, "pic_bkg_item_quality_1.png"},
                           Frame{4, "pic_bkg_item_quality_3.png"}, Frame{17, "pic_bkg_item_quality_3.png"},
                           Frame{18, "pic_bkg_item_quality.png"}})
        EXPECT_STREQ(f.frame, QD_NodeLevelMatch::qualityFrameFor(f.type)) << f.type;
}

TEST_F(EventPages, GiftMoneyRowsShowTheirLinesStatusAndButton)
{
    struct Case {
        unsigned int status;
        const char* text;
    };
    // The value 9 stands for a status outside the known 0 to 5 and has to reach the fallback text.
    const Case texts[] = {{0, "未开始"}, {1, "进行中"}, {2, "等待领取"}, {3, "可领取"},
                          {4, "已领取"}, {5, "不满足领奖条件"}, {9, "未知状态"}};
    for (const Case& c : texts) EXPECT_STREQ(c.text, QD_GiftMoneyActivityUint::statusText(c.status));

    RebateEvent e;
    RebateActivity one, three;
    one.id = 1;
    one.status = 3;
    // The second field is a percentage of the third: 15% of 1000 is the 150 shown below.
    one.lines = {{1, 15, 1000}};
    three.id = 2;
    three.status = 4;
    // A line with ratio 0 hides its item but keeps its slot, so the third line stays at index 2.
    // That line is 255 * 4294967295 / 100 = 10952166602 after truncation; neither the product nor
    // the result fits in 32 bits.
    three.lines = {{2, 10, 500}, {3, 0, 9}, {3, 255, 4294967295u}};
    e.activities = {one, three};
    gift(e);

    QD_GiftMoneyActivityUint* row = QD_GiftMoneyActivityUint::create();
    ASSERT_NE(row, nullptr);
    row->setActivityID(1);
    EXPECT_EQ("可领取", text(row->getStatusLabel()));
    EXPECT_TRUE(row->getCollectButton()->isEnabled());
    EXPECT_EQ("金币*150", text(row->getName(0)));
    EXPECT_TRUE(row->getItem(0)->isVisible());
    EXPECT_FALSE(row->getItem(1)->isVisible());
    EXPECT_FALSE(row->getItem(2)->isVisible());

    QD_GiftMoneyActivityUint* other = QD_GiftMoneyActivityUint::create();
    other->setActivityID(2);
    EXPECT_EQ("已领取", text(other->getStatusLabel()));
    EXPECT_FALSE(other->getCollectButton()->isEnabled());
    EXPECT_EQ("钻石*50", text(other->getName(0)));
    EXPECT_FALSE(other->getItem(1)->isVisible()) << "ratio 0";
    EXPECT_EQ("徽章*10952166602", text(other->getName(2))) << "no wrap";

    // An id the store does not hold leaves the row as it was.
    other->setActivityID(77);
    EXPECT_EQ("已领取", text(other->getStatusLabel()));
}

TEST_F(EventPages, CollectingShowsTheRewardsOrSaysItFailed)
{
    RebateEvent e;
    RebateActivity a;
    a.id = 4;
    a.status = 3;
    a.lines = {{1, 15, 1000}};
    e.activities = {a};
    // The event has to be stored before the screen is opened, since the screen builds its pages
    // from what is known then; the gift-money page is looked up at index 2.
    gift(e);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    main->onOtherClicked(nullptr);
    auto* screen = dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    ASSERT_NE(screen, nullptr);
    auto* page = dynamic_cast<QD_MainLayerGiftMoney*>(screen->getPage(2));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ("红包返利", text(page->getEventName()));
    ASSERT_NE(page->getScrollow(), nullptr);
    QD_ActivityLayerList* list = page->getListLayer()->getList();
    ASSERT_NE(list, nullptr);
    // This text is exact to the second, so it relies on the event's default close time, which this
    // test leaves untouched.
    EXPECT_EQ("01天00时00分00秒", text(list->getDescribe()->getTimeCount()));
    // Rows are tagged with their activity id, here 4, not with their position in the list.
    auto* row = dynamic_cast<QD_GiftMoneyActivityUint*>(list->getChildByTag(4));
    ASSERT_NE(row, nullptr);

    row->onClickCollect(nullptr);
    EXPECT_TRUE(waitingShown());
    EXPECT_TRUE(row->isWaitingForReward());
    const std::vector<uint16_t> sent = sentSoFar();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(11955, sent.back());
    // The request body is a single byte, the activity's id.
    EXPECT_EQ(sentBody(11955), (ByteVector{4}));

    // A first byte of 1 means success, and the three amounts close the body. The popup is expected
    // to list the rewards as 20007, 20008, 20006, so that order is part of the check.
    mainscenetest::deliver(row, 11956, mainscenetest::Body().u8(1).u16(1).u32(10).u32(20).u32(30).bytes);
    EXPECT_FALSE(row->isWaitingForReward());
    EXPECT_FALSE(row->getCollectButton()->isEnabled());
    // The popup opens on top of the event screen, which is itself the main scene's sub layer,
    // hence the two steps down.
    auto* popup = dynamic_cast<QD_LayerRewardMore*>(main->getSubLayer()->getSubLayer());
    ASSERT_NE(popup, nullptr);
    std::vector<int> ids;
    for (unsigned int i = 0; i < popup->getRewardValues()->count(); ++i)
        ids.push_back(static_cast<RewardTempleteValue*>(popup->getRewardValues()->objectAtIndex(i))->getValueID());
    EXPECT_EQ(ids, (std::vector<int>{20007, 20008, 20006}));
    // The popup has to go before the next round, or the check that no popup appears would find
    // this one.
    popup->removeFromParentAndCleanup(true);

    // All amounts 0: the button goes, nothing shows; another result: a toast.
    row->getCollectButton()->setEnabled(true);
    row->onClickCollect(nullptr);
    mainscenetest::deliver(row, 11956, mainscenetest::Body().u8(1).u16(1).u32(0).u32(0).u32(0).bytes);
    EXPECT_FALSE(row->getCollectButton()->isEnabled());
    EXPECT_EQ(dynamic_cast<QD_LayerRewardMore*>(main->getSubLayer()->getSubLayer()), nullptr);
    // The successful reply disabled the button, so it is enabled by hand to replay the claim on
    // the same row.
    row->getCollectButton()->setEnabled(true);
    row->onClickCollect(nullptr);
    // A failed result is sent as one byte with no amounts after it. The button stays enabled, so
    // the claim can be tried again.
    mainscenetest::deliver(row, 11956, mainscenetest::Body().u8(2).bytes);
    EXPECT_EQ("领取失败", shownToast());
    EXPECT_TRUE(row->getCollectButton()->isEnabled());
}

TEST_F(EventPages, TheCloseTimePassingRebuildsTheScreenWithoutThePage)
{
    RebateEvent e;
    e.close = kNow + 1;
    RebateActivity a;
    e.activities = {a};
    gift(e);
    QD_SceneMain* main = runMainScene();
    main->onOtherClicked(nullptr);
    auto* first = dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(3, first->getFixedCount());
    // Steps past the close time without any message from the server. The running frames have to
    // notice it, close the event and replace the screen, which drops from 3 fixed pages to 2.
    activitytest::serverNow() = kNow + 2;
    frames(1.2);
    auto* second = dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared: the first screen has been replaced, so it must not be
    // dereferenced here.
    EXPECT_NE(first, second);
    EXPECT_EQ(2, second->getFixedCount());
    EXPECT_FALSE(gifts()->getIsOpen());
}

TEST_F(EventPages, AnInfoReplyRedrawsRowsButAddsNone)
{
    RebateEvent e;
    RebateActivity a;
    a.id = 1;
    a.status = 1;
    e.activities = {a};
    gift(e);
    QD_MainLayerGiftMoney* page = QD_MainLayerGiftMoney::create();
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    QD_ActivityLayerList* list = page->getListLayer()->getList();
    const unsigned int children = list->getChildrenCount();
    RebateActivity b;
    b.id = 2;
    a.status = 3;
    e.activities = {a, b};
    // Updates the store before the page is told, because the redraw reads from the store. The
    // reply now holds two activities, yet the child count must stay the same; only the existing
    // row moves from status 1 to 3.
    gift(e);
    mainscenetest::deliver(page, 11952, rebateInfo(e));
    EXPECT_EQ(children, list->getChildrenCount());
    auto* row = dynamic_cast<QD_GiftMoneyActivityUint*>(list->getChildByTag(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ("可领取", text(row->getStatusLabel()));
}

/// A readable description under resources/ (a layout or an art sheet's).
Json::Value readDescription(const std::string& path)
{
    std::ifstream in(std::string(CLIENT_SOURCE_RESOURCES) + "/" + path);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    // A failure is recorded but does not stop the test. For a missing file the caller gets a null
    // value, whose lookups are null too, so loops over it simply do nothing.
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << path << ": " << errors;
    return value;
}

/// The text drawn on each generated frame, by "plist|frame".
std::map<std::string, std::string> frameTexts()
{
    std::map<std::string, std::string> out;
    DIR* dir = opendir((std::string(CLIENT_SOURCE_RESOURCES) + "/images").c_str());
    // A missing directory gives an empty map, which the caller asserts against.
    if (!dir) return out;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The length check comes first because size() - 5 would wrap for shorter names, "." and
        // ".." among them. It also skips a file called just ".json".
        if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        const Json::Value art = readDescription("images/" + name);
        for (const Json::Value& sheet : art["sheets"])
            for (const Json::Value& frame : sheet["frames"])
                out[sheet["plist"].asString() + "|" + frame["name"].asString()] = frame["label"]["text"].asString();
    }
    closedir(dir);
    return out;
}

/// The claim buttons (image items) of a layout tree, with their frames by state.
void collectImageItems(const Json::Value& node, std::vector<std::map<std::string, std::string>>& out)
{
    if (node["class"].asString() == "CCMenuItemImage") {
        std::map<std::string, std::string> frames;
        // Joins the sheet and frame names in the same "plist|frame" form that frameTexts uses, so
        // the values can serve directly as keys into its map.
        for (const Json::Value& p : node["properties"])
            if (p["type"].asString() == "SpriteFrame" && p["value"].isArray())
                frames[p["name"].asString()] = p["value"][0].asString() + "|" + p["value"][1].asString();
        frames["member"] = node["member"].asString();
        out.push_back(frames);
    }
    // Searches the whole tree, since a button may sit at any depth. A node without children ends
    // the recursion.
    for (const Json::Value& child : node["children"]) collectImageItems(child, out);
}

TEST(EventRowArt, AClaimButtonThatCannotBePressedDoesNotOfferTheClaim)
{
    // An entry's or a rebate's claim button is disabled while there is
    // nothing to claim (not reached, or claimed already): greyed, it must not
    // still read "领取" as the pressable one does.
    const std::map<std::string, std::string> texts = frameTexts();
    ASSERT_FALSE(texts.empty());
    for (const char* layout : {"obj_event_unit_2", "obj_event_unit_3", "obj_event_unit_4", "obj_event_unit_6",
                               "obj_event_unit_7"}) {
        std::vector<std::map<std::string, std::string>> items;
        collectImageItems(readDescription(std::string("ccbfiles/") + layout + ".json")["root"], items);
        bool claim = false;
        for (auto& item : items) {
            // Layouts may hold other image buttons; only the two member names used for claim
            // buttons are checked.
            if (item["member"] != "m_pCollectBt" && item["member"] != "get_gift_btn") continue;
            claim = true;
            // Both frames are asserted before at() is called, which would throw for an unknown
            // key. A button lacking the property yields an empty key and fails here too.
            ASSERT_TRUE(texts.count(item["normalSpriteFrame"])) << layout << ": " << item["normalSpriteFrame"];
            ASSERT_TRUE(texts.count(item["disabledSpriteFrame"])) << layout << ": " << item["disabledSpriteFrame"];
            EXPECT_EQ("领取", texts.at(item["normalSpriteFrame"])) << layout;
            const std::string off = texts.at(item["disabledSpriteFrame"]);
            EXPECT_NE(texts.at(item["normalSpriteFrame"]), off) << layout;
            EXPECT_FALSE(off.empty()) << layout << ": a grey button still says what it is";
        }
        // Without this, a layout whose claim button was renamed or removed would pass with nothing
        // checked.
        EXPECT_TRUE(claim) << layout;
    }
}

}  // namespace
