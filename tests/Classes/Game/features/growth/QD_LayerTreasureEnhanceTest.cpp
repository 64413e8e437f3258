// The treasure refinement window and the treasure choice list over the
// sample layouts: the preview texts and attribute lines, the refusals, the
// request, the automatic choice, the reply's rank stages, and both modes of
// the choice list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EquipGrowthFixture.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/PopupTags.h"
#include "features/growth/QD_LayerListTreasureEnhance.h"
#include "features/growth/QD_LayerTreasureEnhance.h"
#include "misc_nodes/CCProgressTimer.h"
#include "model/player/ItemData.h"

namespace {

using equipgrowthtest::Bytes;

// Item rows here read uid, template, level, rank and experience; in worn() the wearer and one more
// number come before level and rank. Template 4001 serves as the ordinary food and 4002 as the
// five-star treasure. The windows work on the item store's own objects, so tests compare uids.
class Refine : public equipgrowthtest::GrowthTest {
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        // Kind 7 (table 4), 8 (5), 13 (10), 14 (11), 16 (13): value = rank x step.
        std::string rows;
        // The steps make the expected texts easy to derive: ABSORB at rank 2 is 2 x 125 = 250,
        // shown as 2.50%, and REEL_REDUCE at rank 3 is 3 x 3 = 9.
        const std::pair<const char*, int> kinds[] = {{"CRITIC", 10}, {"CRITIC_REDUCE", 20}, {"ABSORB", 125},
                                                      {"DAMAGE_BACK", 50}, {"REEL_REDUCE", 3}};
        for (const auto& [name, step] : kinds) {
            rows += std::string("<") + name + ">";
            for (int r = 0; r <= 9; ++r)
                rows += "<rank level=\"" + std::to_string(r) + "\" value=\"" + std::to_string(r * step) + "\"/>";
            rows += std::string("</") + name + ">";
        }
        table("item/treasure_rank.xml", "treasure_rank", rows + "\n");
        own({{0x101, 10, 0, 1}});
    }
    QD_LayerTreasureEnhance* open(uint64_t uid)
    {
        QD_LayerTreasureEnhance* window = QD_LayerTreasureEnhance::create(uid);
        EXPECT_NE(nullptr, window);
        if (window) scene->addChild(window);
        frame();
        return window;
    }
    static std::string label(QD_LayerTreasureEnhance* w, const char* member) { return text(w->getLabel(member)); }
    // Reads as many attribute lines as there are food places; the window has four of each.
    static std::vector<std::string> lines(QD_LayerTreasureEnhance* w)
    {
        std::vector<std::string> out;
        for (int i = 0; i < QD_LayerTreasureEnhance::kMaxFoods; ++i) out.push_back(text(w->getLine(i)));
        return out;
    }
    // Appends the store's own objects to the window's food list without clearing it, so a second
    // call adds to the earlier choice. The array is changed behind the window's back, hence the
    // dirty mark and the frame.
    void choose(QD_LayerTreasureEnhance* w, std::vector<uint64_t> uids)
    {
        for (uint64_t uid : uids) w->getFoods()->addObject(items()->getItemDataByUID(uid));
        w->dirty();
        frame();
    }
    static std::vector<uint64_t> foods(QD_LayerTreasureEnhance* w)
    {
        std::vector<uint64_t> out;
        for (engine::CCObject* food : *w->getFoods()) out.push_back(static_cast<ItemData*>(food)->getItemUID());
        return out;
    }
};

TEST_F(Refine, PreviewOfExperienceRankAndGain)
{
    bag({{0x801, 4001, 0, 3, 40}, {0x802, 4001, 0, 0, 5}, {0x803, 4001, 0, 0, 0}, {0x804, 4002, 0, 3, 80}});
    QD_LayerTreasureEnhance* window = open(0x801);
    // Experience is shown relative to the current rank: rank 3 starts at 30 and rank 4 at 60, so a
    // total of 40 reads as 10 of 30, with 20 still needed.
    EXPECT_EQ("经验：10/30", label(window, "m_pExp"));
    EXPECT_EQ("下阶需要:20", label(window, "m_pTextNextExp"));
    EXPECT_EQ("可获经验：0", label(window, "m_pTextExp"));
    EXPECT_EQ("品阶：+3 -> +3", label(window, "m_pRank"));
    choose(window, {0x802, 0x803});
    // A food yields 10 plus its own experience: (5 + 10) + (0 + 10) = 25. Added to 40 this makes
    // 65, past the 60 of rank 4.
    EXPECT_EQ("可获经验：25", label(window, "m_pTextExp"));
    EXPECT_EQ("品阶：+3 -> +4", label(window, "m_pRank")) << "65 reaches rank 4";
    EXPECT_EQ(2u, window->getFoodHolder(0)->getChildrenCount() + window->getFoodHolder(1)->getChildrenCount());
    EXPECT_EQ("经验：20/60", label(open(0x804), "m_pExp")) << "five stars read the exp5 column";
    // The bar follows the stored rank 3 out of 9, although the chosen foods preview rank 4.
    EXPECT_FLOAT_EQ(100.0f * 3 / 9, window->getRankBar()->getPercentage());
}

TEST_F(Refine, ExperienceSumsInThirtyTwoBits)
{
    engine::CCArray* foods = engine::CCArray::create();
    for (uint64_t uid = 1; uid <= 4; ++uid) {
        // The food starts with one reference and the array adds its own, so the release leaves the
        // array as sole owner. These items never enter the store, since the functions under test
        // read just the list.
        auto* food = new ItemData();
        food->setExp(60000);
        foods->addObject(food);
        food->release();
    }
    // Four foods of 60000 + 10 make 240040. In sixteen bits the sum would wrap to 43432.
    EXPECT_EQ(240040u, QD_LayerTreasureEnhance::gainedExp(foods));
    EXPECT_EQ(9, QD_LayerTreasureEnhance::rankByExp(240040, 4));
    // Ranks on either side of the table give 0 instead of reading outside it.
    EXPECT_EQ(0u, QD_LayerTreasureEnhance::threshold(-1, 4));
    EXPECT_EQ(0u, QD_LayerTreasureEnhance::threshold(10, 4));
}

TEST_F(Refine, FallingThresholdsAndHighRanksShowNoWrappedNumber)
{
    // The thresholds fall on purpose. For a treasure at rank 2 the row of value 1 is the threshold
    // already passed and the row of value 2 the next one, so both 30 - 50 and 20 - 50 would wrap
    // in unsigned arithmetic; the window has to show 0 for each.
    table("item/treasure_exp.xml", "treasure_exp",
          "<level value=\"0\" exp=\"100\" exp5=\"100\"/><level value=\"1\" exp=\"50\" exp5=\"50\"/>"
          "<level value=\"2\" exp=\"20\" exp5=\"20\"/>\n");
    bag({{0x801, 4001, 0, 2, 30}, {0x802, 4001, 0, 255, 30}, {0x803, 4001, 0, 10}});
    QD_LayerTreasureEnhance* window = open(0x801);
    EXPECT_EQ("经验：0/0", label(window, "m_pExp")) << "30 over thresholds 50 and 20";
    EXPECT_EQ("下阶需要:0", label(window, "m_pTextNextExp"));
    // Ranks 255 and 10 lie beyond the top rank 9 and get the same display as the top: dashes, and
    // no line for the next rank.
    for (uint64_t uid : {0x802u, 0x803u}) {
        QD_LayerTreasureEnhance* top = open(uid);
        EXPECT_EQ("经验：--/--", label(top, "m_pExp")) << uid;
        EXPECT_FALSE(visible(top->getLabel("m_pTextNextExp"))) << uid;
    }
    // The list cell prints the same experience text, so it is held to the same floor at 0.
    auto* cell = QD_NodeItemUnit::create(1, 0x801, false);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ("经验：0/0", text(cell->getExpLabel()));
    EXPECT_EQ(0u, QD_NodeItemUnit::expGap(20, 50));
}

TEST_F(Refine, AttributeLinesFromTheRankTablesFifthOverwritesFourth)
{
    bag({{0x811, 4003, 0, 2, 25}, {0x812, 4004, 0, 1, 15}, {0x813, 4001, 0, 0}, {0x814, 4003, 0, 9, 500}});
    QD_LayerTreasureEnhance* gem = open(0x811);
    choose(gem, {0x813});  // 25 + 10 reaches rank 3
    // Each pair is the value at rank 2 and at the previewed rank 3: 2 x 10 to 3 x 10, then 250 to
    // 375 and 100 to 150 as hundredths of a percent, then 2 x 3 to 3 x 3.
    EXPECT_EQ((std::vector<std::string>{"物理伤害加成 : 20->30", "命中 : 2.50%->3.75%", "闪避 : 1.00%->1.50%",
                                        "反伤 : 6->9"}),
              lines(gem))
        << "kind 40 has no description row";
    QD_LayerTreasureEnhance* eye = open(0x812);
    // No food is chosen here, so both sides show rank 1: 1 x 20.
    EXPECT_EQ("物理伤害减免 : 20->20", text(eye->getLine(3))) << "kinds 3 to 8: the last line written wins";
    QD_LayerTreasureEnhance* top = open(0x814);
    EXPECT_EQ("经验：--/--", label(top, "m_pExp"));
    EXPECT_EQ("品阶：+9", label(top, "m_pRank"));
    EXPECT_FALSE(visible(top->getLabel("m_pTextNextExp")));
    // At rank 9 there is no next value, so the line holds 9 x 125 = 1125 as 11.25% without an
    // arrow.
    EXPECT_EQ("命中 : 11.25%", text(top->getLine(1)));
    // Both buttons refuse at the top rank, each with its own text, so the popups are cleared in
    // between to keep the first toast from answering for the second.
    top->onUpdateClick(nullptr, 0);
    EXPECT_EQ("已经达到最大品阶.", toastText());
    clearPopups();
    top->onAutoUpdateClick(nullptr, 0);
    EXPECT_EQ("已经是最高品阶了", toastText());
}

TEST_F(Refine, RefusalsWarningAndTheRequestInChoiceOrder)
{
    connect();
    own({{0x101, 10, 0, 1}});
    bag({{0x802, 4001, 0, 0, 5}, {0x803, 4001, 0, 2, 35}, {0x804, 4001}});
    worn({{0x801, 4001, 0x101, 7, 0, 3}});
    QD_LayerTreasureEnhance* window = open(0x801);
    window->onUpdateClick(nullptr, 0);
    EXPECT_EQ("炼化至少需要一张宝物卡。", toastText());
    clearPopups();
    choose(window, {0x804, 0x803});
    // A food of rank 2 is among the chosen, so the click opens a confirmation box and does not
    // send yet.
    window->onUpdateClick(nullptr, 0);
    EXPECT_EQ(" ", boxTexts().first);
    EXPECT_EQ("有炼化过的宝物会被吞噬，请确定是否需要吞噬掉它？", boxTexts().second);
    clearPopups();
    // Taking out 0x803 leaves 0x804 in front and 0x802 is appended behind it. That order differs
    // from both the uid order and the bag order, so the body below proves that the choice order is
    // kept.
    window->getFoods()->removeObject(items()->getItemDataByUID(0x803));
    choose(window, {0x802});
    window->onUpdateClick(nullptr, 0);
    EXPECT_FALSE(window->isIdle());
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag)) << "the waiting indicator";
    // These clicks come while the reply is outstanding and have to be ignored. The single request
    // counted below also shows that the empty choice and the warning sent nothing.
    window->onUpdateClick(nullptr, 0);
    window->onAutoUpdateClick(nullptr, 0);
    auto sent = requests(10633);
    ASSERT_EQ(1u, sent.size()) << "buttons wait for the reply";
    // The body is the treasure, its wearer, a 16-bit count of foods and then the food uids.
    EXPECT_EQ(Bytes().u64(0x801).u64(0x101).u16(2).u64(0x804).u64(0x802).data, sent[0].body);
}

TEST_F(Refine, AutomaticChoiceTakesUnrankedFoodsUntilRankNine)
{
    // Threshold of rank 8 is 360: the treasure at 345 needs 15.
    bag({{0x801, 4001, 0, 7, 345}, {0x811, 4001}, {0x812, 4001}, {0x813, 4001}, {0x814, 4001, 0, 1},
         {0x815, 4002}});
    // Worn by 0x101, so it may not be picked. The ranked 0x814 and the five-star 0x815 are left
    // out too, which leaves 0x811 to 0x813.
    worn({{0x816, 4001, 0x101, 7}});
    QD_LayerTreasureEnhance* window = open(0x801);
    window->onAutoUpdateClick(nullptr, 0);
    // The choice is not finished inside the click; two frames let it complete and the box under
    // the popup tag disappear.
    frame();
    frame();
    const std::vector<uint64_t> chosen = foods(window);
    ASSERT_EQ(2u, chosen.size()) << "15 - 10 - 10 = -5";
    // Three equal foods are available and two are needed, so the test accepts any of them and does
    // not fix which are taken.
    for (uint64_t uid : chosen) EXPECT_TRUE(uid == 0x811 || uid == 0x812 || uid == 0x813) << uid;
    EXPECT_EQ(nullptr, scene->getChildByTag(popup::kBoxTag));

    // The three usable foods are gone now. What remains is ranked or has five stars, so the search
    // ends in a toast.
    bag({{0x801, 4001, 0, 7, 345}, {0x814, 4001, 0, 1}, {0x815, 4002}});
    QD_LayerTreasureEnhance* none = open(0x801);
    none->onAutoUpdateClick(nullptr, 0);
    frame();
    frame();
    EXPECT_EQ("没有未升阶宝物", toastText());
    clearPopups();
    bag({{0x801, 4001, 0, 1, 15}, {0x811, 4001}, {0x812, 4001}, {0x813, 4001}, {0x817, 4001}});
    QD_LayerTreasureEnhance* full = open(0x801);
    // All four places are taken before the click, so it is refused with a box even though the
    // treasure is far from the top rank.
    choose(full, {0x811, 0x812, 0x813, 0x817});
    full->onAutoUpdateClick(nullptr, 0);
    EXPECT_EQ("选择宝物", boxTexts().first);
    EXPECT_EQ("无法在添加宝物了最多选择4个", boxTexts().second);
}

TEST_F(Refine, AReplyClimbsOneStagePerRankThenRefreshes)
{
    bag({{0x801, 4001, 0, 2, 25}, {0x802, 4001, 0, 0, 80}});
    QD_LayerTreasureEnhance* window = open(0x801);
    choose(window, {0x802});
    // The reply names the treasure, its new rank and its total experience but not the foods. The
    // manager therefore has to learn them from this request, or it could not remove 0x802 when the
    // reply arrives.
    items()->cs_item_eat(0x801, window->getFoods());
    Bytes reply;
    // The total fits the food: 25 + (80 + 10) = 115, which is rank 5 with 35 left to the 150 of
    // the next rank.
    reply.u8(1).u64(0x801).u8(5).u16(115);
    equipgrowthtest::deliver(ItemManager::getInstance(), 10634, reply);
    equipgrowthtest::deliver(window, 10634, reply);
    EXPECT_TRUE(window->getFoods()->count() == 0);
    EXPECT_EQ("下阶需要经验：35", label(window, "m_pTextNextExp"));
    EXPECT_EQ("可获取经验：0", label(window, "m_pTextExp"));
    EXPECT_TRUE(visible(window->getPar(0)));
    EXPECT_FALSE(visible(window->getPar(1)));
    std::vector<std::string> shown;
    float seconds = 0;
    // Twenty frames of 0.05 s cover the 0.6 s of the three stages with time to spare. A label is
    // recorded when it differs from the last one, so the list holds the sequence of texts and not
    // their duration.
    while (seconds < 1.0f) {
        frame(0.05f);
        seconds += 0.05f;
        const std::string now = label(window, "m_pRank");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ((std::vector<std::string>{"品阶：+2 -> +5", "品阶：+3", "品阶：+4", "品阶：+5 -> +5"}), shown)
        << "three 0.2 s stages";
    EXPECT_EQ(5, window->getShownRank());
    EXPECT_EQ(nullptr, items()->getItemDataByUID(0x802)) << "the food was eaten";

    // A reply that keeps the rank at 5 has no stage to play, so one frame is enough to bring back
    // the preview text.
    Bytes same;
    same.u8(1).u64(0x801).u8(5).u16(120);
    equipgrowthtest::deliver(ItemManager::getInstance(), 10634, same);
    equipgrowthtest::deliver(window, 10634, same);
    frame();
    EXPECT_EQ("品阶：+5 -> +5", label(window, "m_pRank"));
    // A refusal holds just the result byte. The window has to become idle again, or its buttons
    // would go on waiting for a reply.
    Bytes refused;
    refused.u8(4);
    equipgrowthtest::deliver(window, 10634, refused);
    EXPECT_TRUE(window->isIdle());
}

class TreasureChoice : public Refine {
protected:
    /// The store's treasure list, walked backwards by food mode.
    void SetUp() override
    {
        Refine::SetUp();
        // The items differ in level, rank and stars, so the list's filter and order can be told
        // apart from the order in which they are written here.
        bag({{0x801, 4001, 0, 0, 0}, {0x821, 4001, 2}, {0x822, 4001, 1}, {0x823, 4001, 0, 3}, {0x824, 4002},
             {0x825, 4003}, {0x826, 4004, 5}, {0x827, 4001, 3}});
        worn({{0x828, 4001, 0x101, 7}});
    }
    static std::vector<uint64_t> uids(engine::CCArray* list)
    {
        std::vector<uint64_t> out;
        for (engine::CCObject* item : *list) out.push_back(static_cast<ItemData*>(item)->getItemUID());
        return out;
    }
    // The table gives back a cell only while it holds one for that index, so a null result means
    // the row is not built, not that the list is shorter. The item unit is the cell's child with
    // tag 1.
    static QD_NodeItemUnit* row(QD_LayerListTreasureEnhance* list, unsigned int i)
    {
        engine::extension::CCTableViewCell* cell = list->getTable()->cellAtIndex(i);
        return cell ? dynamic_cast<QD_NodeItemUnit*>(cell->getChildByTag(1)) : nullptr;
    }
    // Opens the list through the window's own click handlers, then finds it by type among the
    // scene's children, because the handlers do not return it.
    QD_LayerListTreasureEnhance* push(QD_LayerTreasureEnhance* window, bool food)
    {
        food ? window->onListClick(nullptr) : window->onChangeClicked(nullptr);
        frame();
        for (engine::CCObject* child : *scene->getChildren())
            if (auto* list = dynamic_cast<QD_LayerListTreasureEnhance*>(child)) return list;
        return nullptr;
    }
};

TEST_F(TreasureChoice, FoodModeListsUnwornTreasuresOfFourStarsOrLessFromTheLastOne)
{
    QD_LayerTreasureEnhance* window = open(0x801);
    // The window may leave the scene while the list is open. The extra reference keeps the pointer
    // valid until the list has handed back.
    window->retain();
    choose(window, {0x822});
    QD_LayerListTreasureEnhance* list = push(window, true);
    ASSERT_NE(nullptr, list);
    std::vector<uint64_t> expected;
    engine::CCArray* all = items()->m_pTreasureArray;
    // Rebuilds the expected list from the store itself, walking from the last entry to the first,
    // so the test does not depend on how the store sorts its treasures.
    for (unsigned int i = all->count(); i > 0; --i) {
        auto* item = static_cast<ItemData*>(all->objectAtIndex(i - 1));
        if (item->getItemGerID() == 0 && item->getTemplateStar() <= 4 && item->getItemUID() != 0x801)
            expected.push_back(item->getItemUID());
    }
    EXPECT_EQ(expected, uids(list->getCandidates()));
    for (uint64_t never : {0x801u, 0x824u, 0x828u})
        EXPECT_EQ(expected.end(), std::find(expected.begin(), expected.end(), never)) << never;
    EXPECT_NE(expected.end(), std::find(expected.begin(), expected.end(), 0x823u)) << "rank does not matter";
    for (unsigned int i = 0; i < expected.size(); ++i) {
        QD_NodeItemUnit* cell = row(list, i);
        ASSERT_NE(nullptr, cell);
        EXPECT_TRUE(visible(cell->getGroup("choose2")));
        // The food chosen before the list opened, 0x822, is the single row that may carry the mark
        // at the start.
        EXPECT_EQ(cell->getItemUID() == 0x822, visible(cell->getChosenMark())) << "chosen ones start marked";
    }
    window->release();
}

TEST_F(TreasureChoice, AFifthChoiceIsRefusedAndATapAgainRemovesKeepingTheOrder)
{
    QD_LayerTreasureEnhance* window = open(0x801);
    window->retain();
    QD_LayerListTreasureEnhance* list = push(window, true);
    ASSERT_NE(nullptr, list);
    ASSERT_GE(list->getCandidates()->count(), 5u);
    for (unsigned int i = 0; i < 4; ++i) {
        row(list, i)->onTreChooseClicked(nullptr);
        EXPECT_TRUE(visible(row(list, i)->getChosenMark()));
    }
    QD_NodeItemUnit* fifth = row(list, 4);
    fifth->onTreChooseClicked(nullptr);
    EXPECT_EQ("只能选择4个宝物", toastText());
    EXPECT_FALSE(visible(fifth->getChosenMark()));
    // Taken after the refused tap and before the removal, so the check below can show that
    // dropping the second food moves the others up without reordering them.
    const std::vector<uint64_t> four = foods(window);
    row(list, 1)->onTreChooseClicked(nullptr);
    EXPECT_FALSE(visible(row(list, 1)->getChosenMark()));
    EXPECT_EQ((std::vector<uint64_t>{four[0], four[2], four[3]}), foods(window));
    list->onListCloseClick(nullptr);
    frame();
    // Closing takes more than the click: after two frames the window is expected back in the scene
    // with its food icons redrawn.
    frame();
    EXPECT_EQ(scene, window->getParent());
    unsigned int icons = 0;
    for (int i = 0; i < QD_LayerTreasureEnhance::kMaxFoods; ++i) icons += window->getFoodHolder(i)->getChildrenCount();
    EXPECT_EQ(3u, icons) << "the window shows the chosen foods";
    window->release();
}

TEST_F(TreasureChoice, ChangeModeHandsThePickedTreasureBackAndCloses)
{
    QD_LayerTreasureEnhance* window = open(0x801);
    window->retain();
    choose(window, {0x822});
    QD_LayerListTreasureEnhance* list = push(window, false);
    ASSERT_NE(nullptr, list);
    EXPECT_FALSE(list->isFoodMode());
    EXPECT_EQ(items()->m_pTreasureArray->count(), list->numberOfCellsInTableView(list->getTable()))
        << "every treasure, worn ones included";
    // Searches the rows by uid because the position of 0x827 depends on the store's order.
    QD_NodeItemUnit* cell = nullptr;
    for (unsigned int i = 0; i < items()->m_pTreasureArray->count() && !cell; ++i)
        if (row(list, i)->getItemUID() == 0x827) cell = row(list, i);
    ASSERT_NE(nullptr, cell);
    EXPECT_TRUE(visible(cell->getGroup("normal1")));
    // Picking a treasure closes the list, which could free it; the reference lets the test ask for
    // its parent afterwards.
    list->retain();
    cell->onEnhance2Clicked(nullptr);
    EXPECT_EQ(0x827u, window->getTreasureUID());
    // The food 0x822 was chosen for the former treasure, so the switch to 0x827 has to empty the
    // choice.
    EXPECT_EQ(0u, window->getFoods()->count());
    frame();
    frame();
    EXPECT_EQ(nullptr, list->getParent());
    EXPECT_EQ(scene, window->getParent());
    list->release();
    window->release();
}

}  // namespace
