// The bag item cell over the sample layout and small item tables: the button
// group of each sub type, attribute slots, the wearer, description and
// experience lines, and what each button does (or does not do) for a
// missing item, a refill item, a sale mark and a detail.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EquipGrowthFixture.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSequence.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "model/base/PopupTags.h"
#include "features/growth/QD_LayerItemEnhance.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "features/growth/QD_LayerTreasureEnhance.h"
#include "features/team/QD_LayerListEquipChange.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "model/player/ItemData.h"
#include "features/player/JN_LayerItemDetail.h"
#include "features/player/JN_LayerItemList.h"
#include "model/shop/QD_ShopManager.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"

namespace {

using equipgrowthtest::Bytes;

/// A refill offer that records what its cells used.
class RecordingItemList : public JN_LayerItemList {
public:
    // Only notes the uid in place of the list's own handling, so a test can hang a cell under this
    // list, press Use and compare `used` with the uids it expects.
    void onItemUsed(unsigned long long uid) override { used.push_back(uid); }
    std::vector<unsigned long long> used;
};

class ItemCell : public equipgrowthtest::GrowthTest {
protected:
    // Depth-first search in child order that tests the node itself first, so a group holding
    // several buttons gives the first one in the tree. The result is null when the subtree has no
    // button.
    static engine::CCMenuItem* findButton(engine::CCNode* node)
    {
        // A null group gives null instead of a crash, and the caller's ASSERT_NE then reports
        // which item lacked its button.
        if (node == nullptr) return nullptr;
        if (auto* button = dynamic_cast<engine::CCMenuItem*>(node)) return button;
        if (node->getChildren() == nullptr) return nullptr;
        for (engine::CCObject* child : *node->getChildren())
            if (engine::CCMenuItem* button = findButton(static_cast<engine::CCNode*>(child))) return button;
        return nullptr;
    }
    /// Sword 11, ring 12, box 21, potions 31-34, stone 41, orbs 51 (rank 3,
    /// experience 40), 52 (rank 0, experience 5), 53 (rank 9), gem 54 (rank 2),
    /// eye 55; general 1 wears the sword 61.
    void SetUp() override
    {
        GrowthTest::SetUp();
        // The values differ by kind so that each can be told apart on screen. Gem 54 at rank 2
        // reads these level 2 rows: 400 and 7 appear as they stand, while 1250 and 5 count
        // hundredths of a percent and appear as 12.50% and 0.05%.
        table("item/treasure_rank.xml", "treasure_rank",
              "<CRITIC><rank level=\"2\" value=\"400\"/></CRITIC><ABSORB><rank level=\"2\" value=\"1250\"/></ABSORB>"
              "<DAMAGE_BACK><rank level=\"2\" value=\"5\"/></DAMAGE_BACK>"
              "<REEL_REDUCE><rank level=\"2\" value=\"7\"/></REEL_REDUCE>\n");
        own({{1, 10, 0, 1}});
        // Each row starts with the uid and the template id; the fourth and fifth values are rank
        // and experience, as 51's 3 and 40 show. Tests below refer to items by uid alone, so
        // changing a row here changes what they expect.
        bag({{11, 1001, 1}, {12, 1103, 1}, {21, 2400}, {31, 3801}, {32, 3802}, {33, 3803}, {34, 3804}, {41, 1900},
             {51, 4001, 0, 3, 40}, {52, 4001, 0, 0, 5}, {53, 4001, 0, 9, 400}, {54, 4003, 0, 2}, {55, 4004}});
        wear({{61, 1001, 1, 1}});
    }
    // The cell goes under `parent`, or straight under the scene when none is given. The parent
    // matters for buttons that report to or act on a list above the cell. The pointer is not
    // retained here, so don't use it after removing the cell.
    QD_NodeItemUnit* cell(int subType, uint64_t uid, engine::CCNode* parent = nullptr)
    {
        QD_NodeItemUnit* unit = QD_NodeItemUnit::create(subType, uid, false);
        EXPECT_NE(nullptr, unit);
        (parent ? parent : scene)->addChild(unit);
        return unit;
    }
    // Joins the names of all visible groups with commas, in the fixed order of the array.
    // Comparing with "normal1" therefore also proves that the other seven are hidden; two groups
    // showing at once would read "normal1,sale". No visible group gives an empty string.
    static std::string shownGroup(QD_NodeItemUnit* unit)
    {
        std::string shown;
        for (const char* name : {"normal1", "normal2", "change", "sale", "choose", "choose2", "open", "use"})
            if (visible(unit->getGroup(name))) shown += (shown.empty() ? "" : ",") + std::string(name);
        return shown;
    }
    // Hidden slots are skipped, so the result is packed and does not tell which slot a text came
    // from. The attribute test checks the icons slot by slot for that reason.
    static std::vector<std::string> attributes(QD_NodeItemUnit* unit)
    {
        std::vector<std::string> out;
        for (int i = 0; i < QD_NodeItemUnit::kAttributeSlots; ++i)
            if (visible(unit->getAttributeText(i))) out.push_back(text(unit->getAttributeText(i)));
        return out;
    }
};

TEST_F(ItemCell, EachSubTypeShowsItsButtonGroupAndBoard)
{
    struct Case {
        int subType;
        uint64_t uid;
        const char* group;
        bool board;
    };
    // Sub type 2 appears three times because the item decides there: box 21 gets the open button,
    // potion 31 the use button and stone 41 none. The board does not follow the buttons either: 10
    // and 11 both offer a choice, but only 10 has it.
    const Case cases[] = {
        {0, 11, "normal1", true}, {1, 51, "normal1", true}, {2, 21, "open", false},  {2, 31, "use", false},
        {2, 41, "", false},       {3, 11, "", false},       {4, 11, "change", true}, {7, 12, "change", true},
        {8, 11, "sale", false},   {9, 51, "sale", false},   {10, 11, "choose", true}, {11, 52, "choose2", false},
        {12, 11, "", false},      {40, 11, "", false},
    };
    for (const Case& c : cases) {
        QD_NodeItemUnit* unit = cell(c.subType, c.uid);
        EXPECT_EQ(c.group, shownGroup(unit)) << "sub type " << c.subType << ", item " << c.uid;
        EXPECT_EQ(c.board, visible(unit->getAttributeBoard())) << "sub type " << c.subType;
        unit->removeFromParentAndCleanup(true);
    }
}

TEST_F(ItemCell, TheRefineButtonShowsOnTreasuresOnly)
{
    // The normal group's 炼化 grows a treasure; on a sword or a ring it would lead nowhere.
    const std::pair<uint64_t, bool> cases[] = {{11, false}, {12, false}, {51, true}, {54, true}};
    for (const auto& [uid, shown] : cases) {
        // Uids below 50 are equipment and are shown with sub type 0, treasures with sub type 1.
        // Both use the same normal group, so the refine button is the only expected difference.
        QD_NodeItemUnit* unit = cell(uid < 50 ? 0 : 1, uid);
        ASSERT_NE(nullptr, unit->getTreasureRefine());
        EXPECT_TRUE(visible(unit->getNormalGroup())) << uid;
        EXPECT_EQ(shown, visible(unit->getTreasureRefine())) << uid;
        unit->removeFromParentAndCleanup(true);
    }
}

TEST_F(ItemCell, UsesLeftTodayOfARefillItem)
{
    // The count changes the label only, not the group: a spent potion shows 0 and potion 34 shows
    // an empty text, yet all three keep their use button.
    const std::pair<uint64_t, const char*> cases[] = {{31, "5"}, {32, "0"}, {34, ""}};
    for (const auto& [uid, left] : cases) {
        QD_NodeItemUnit* unit = cell(2, uid);
        EXPECT_EQ(left, text(unit->getLastTimes())) << uid;
        EXPECT_TRUE(visible(unit->getGroup("use"))) << uid;
    }
}

TEST_F(ItemCell, TheChangeButtonOfAnEmptyOrAFilledSlotSaysItPutsTheItemOn)
{
    // The change list's rows put the item on, into an empty slot as into a filled one.
    QD_NodeItemUnit* unit = cell(4, 11);
    std::vector<std::string> captions;
    // A std::function is needed because the lambda calls itself by name. It visits a node before
    // its children, so captions arrive in tree order and the exact comparison below also fails on
    // an extra or swapped label.
    std::function<void(engine::CCNode*)> collect = [&](engine::CCNode* node) {
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) captions.push_back(label->getString());
        if (node->getChildren() == nullptr) return;
        for (engine::CCObject* child : *node->getChildren()) collect(static_cast<engine::CCNode*>(child));
    };
    collect(unit->getGroup("change"));
    EXPECT_EQ((std::vector<std::string>{"装备", "详情"}), captions) << "the change button, then the detail button";
}

TEST_F(ItemCell, AUseButtonWithNoUsesLeftTodayIsDrawnGreyYetStillAnswers)
{
    // 5 left, none left, no limit row: only the spent one looks spent.
    const std::pair<uint64_t, bool> cases[] = {{31, false}, {32, true}, {34, false}};
    for (const auto& [uid, grey] : cases) {
        QD_NodeItemUnit* unit = cell(2, uid);
        engine::CCMenuItem* button = findButton(unit->getGroup("use"));
        ASSERT_NE(nullptr, button) << uid;
        // Checked apart from the colour: grey is only a tint, and a disabled button could not give
        // the player the refusal message that the use test expects.
        EXPECT_TRUE(button->isEnabled()) << uid;
        // White and grey each have equal colour channels, so comparing red alone tells them apart.
        EXPECT_EQ(grey ? engine::ccGRAY.r : engine::ccWHITE.r, button->getColor().r) << uid;
        unit->removeFromParentAndCleanup(true);
    }
}

TEST_F(ItemCell, AttributesTypeOneAndTwoFirstThenAscendingAtMostFour)
{
    struct Case {
        uint64_t uid;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {12, {"40", "120", "12.50%"}},               // ring: template values, hit in percent
        {54, {"400", "12.50%", "0.05%", "7"}},        // gem of rank 2: its rank's table; kind 40 is the fifth
        {55, {"0", "0", "0", "0"}},                   // eye: six kinds, four slots
        {11, {"50"}},
    };
    for (const Case& c : cases) {
        QD_NodeItemUnit* unit = cell(0, c.uid);
        EXPECT_EQ(c.shown, attributes(unit)) << c.uid;
        // Icons must fill from the left, with one for each text. The ring has three texts, so
        // icons 0 to 2 show and icon 3 stays hidden.
        for (int i = 0; i < QD_NodeItemUnit::kAttributeSlots; ++i)
            EXPECT_EQ(i < static_cast<int>(c.shown.size()), visible(unit->getAttributeIcon(i))) << c.uid << " " << i;
    }
    EXPECT_EQ(0, QD_NodeItemUnit::treasureAttribute(40, 2)) << "no table past the fourteen";
    EXPECT_EQ(0, QD_NodeItemUnit::treasureAttribute(17, 2));
    EXPECT_EQ(0, QD_NodeItemUnit::treasureAttribute(2, 2));
    // The 400 is the CRITIC row written in SetUp. It shows that the rank table was loaded, so the
    // zeros above are real misses and not the result of an empty table.
    EXPECT_EQ(400, QD_NodeItemUnit::treasureAttribute(7, 2));
}

TEST_F(ItemCell, WearerDescriptionAndExperienceLines)
{
    QD_NodeItemUnit* worn = cell(0, 61);
    // The name is asked from the manager instead of written out, so the test depends on the
    // wording around the name and not on the sample general.
    const std::string name = QD_GerManager::getInstance()->getGerRealName(1LL);
    EXPECT_EQ("已被\"" + name + "\"装备", text(worn->getWearerLabel()));
    EXPECT_TRUE(visible(worn->getWearerLabel()));
    ASSERT_NE(nullptr, worn->getTimelines()->getRunningSequence());
    EXPECT_STREQ("starequip", worn->getTimelines()->getRunningSequence()->getName());
    EXPECT_FALSE(visible(cell(0, 11)->getWearerLabel()));

    for (const auto& [uid, desc] : std::vector<std::pair<uint64_t, const char*>>{
             {21, "Open me"}, {31, "Energy tonic"}, {41, "A stone"}}) {
        QD_NodeItemUnit* unit = cell(2, uid);
        EXPECT_TRUE(visible(unit->getDescription())) << uid;
        EXPECT_EQ(desc, text(unit->getDescription()));
    }
    EXPECT_FALSE(visible(cell(0, 11)->getDescription()));

    // The line does not print the stored experience as it is: 51 holds 40 at rank 3 but shows 10
    // of 30, so 30 of it does not count towards the next step. At rank 0, 52 shows its full 5.
    // Rank 9 has dashes on both sides.
    const std::pair<uint64_t, const char*> exp[] = {{51, "经验：10/30"}, {52, "经验：5/10"}, {53, "经验：--/--"}};
    for (const auto& [uid, line] : exp) {
        QD_NodeItemUnit* unit = cell(1, uid);
        EXPECT_TRUE(visible(unit->getExpLabel())) << uid;
        EXPECT_EQ(line, text(unit->getExpLabel())) << uid;
    }
    EXPECT_FALSE(visible(cell(0, 11)->getExpLabel()));
    // Stars light from the left: sword 11 shows indexes 0 to 2 and hides the rest. Each pass
    // builds a new cell.
    for (int k = 0; k < QD_NodeItemUnit::kStars; ++k) EXPECT_EQ(k < 3, visible(cell(0, 11)->getStar(k))) << k;
}

TEST_F(ItemCell, AMissingItemHidesEveryGroupAndItsButtonsDoNothing)
{
    // The connection comes first so that the empty request list at the end means something:
    // without it, nothing could have been received whatever the buttons did.
    connect();
    RecordingItemList* list = new RecordingItemList();
    ASSERT_TRUE(list->init());
    // `new` leaves one reference with the caller. Autorelease gives that one up and addChild takes
    // its own, so the scene ends up as the owner.
    list->autorelease();
    scene->addChild(list);
    for (int subType : {0, 2, 4, 8, 10, 11}) {
        // No item has uid 999. The cell hangs under the recording list so that a use reported by
        // mistake would show up in `used`.
        QD_NodeItemUnit* unit = cell(subType, 999, list);
        EXPECT_EQ("", shownGroup(unit)) << subType;
        unit->onUseClicked(nullptr);
        unit->onSaleClicked(nullptr);
        unit->onOpenClicked(nullptr);
        unit->onDetailClicked(nullptr);
        unit->onChangeClicked(nullptr);
    }
    frame();
    EXPECT_TRUE(list->used.empty());
    EXPECT_EQ("", toastText());
    EXPECT_EQ(nullptr, scene->getChildByTag(popup::kBoxTag));
    EXPECT_TRUE(server.received().empty());
}

TEST_F(ItemCell, UseRefusesWhenFullOrSpentAndOtherwiseSendsOneUnit)
{
    connect();
    role()->setEnergyMax(100);
    role()->setDiscoveryTimesMax(20);
    role()->setPVPTimesMax(10);
    struct Case {
        uint64_t uid;
        int energy, discovery, pvp;
        const char* toast;
    };
    // Potion 32 is listed twice to fix the order of the checks. It has no uses left in either
    // case, but with 20 of 20 discoveries the message is about the full gauge; only at 3 of 20
    // does the daily limit get its turn.
    const Case refusals[] = {
        {31, 100, 0, 0, "体力值已满，使用失败"},
        {32, 0, 20, 0, "探险次数已满，使用失败"},
        {33, 0, 0, 10, "挑战次数已满，使用失败"},
        {32, 0, 3, 0, "今日使用次数已达上限，请明日再使用"},
        {34, 0, 0, 0, ""},  // no limit row: only a log line
    };
    for (const Case& c : refusals) {
        role()->setEnergy(c.energy);
        role()->setDiscoveryTimes(c.discovery);
        role()->setPVPTimes(c.pvp);
        cell(2, c.uid)->onUseClicked(nullptr);
        EXPECT_EQ(c.toast, toastText()) << c.uid;
        // Without this the next case could read the previous toast; the last case expects none and
        // follows one that shows a message.
        clearPopups();
    }
    role()->setEnergy(10);
    // A stack of three, so that the count of 1 in the request proves that a click uses one unit
    // and not the whole stack.
    bag({{0x701, 3801, 0, 0, 0, 3}});
    RecordingItemList* list = new RecordingItemList();
    ASSERT_TRUE(list->init());
    list->autorelease();
    scene->addChild(list);
    QD_NodeItemUnit* unit = cell(2, 0x701, list);
    // Shows the same item but stands outside the list and is not clicked. The reply is later
    // handed to this cell, not to the one that sent the request.
    QD_NodeItemUnit* other = cell(2, 0x701);
    unit->onUseClicked(nullptr);
    EXPECT_NE(nullptr, scene->getChildByTag(popup::kBoxTag)) << "the waiting indicator";
    EXPECT_EQ((std::vector<unsigned long long>{0x701}), list->used);
    // This collects what the whole test sent, so a single entry also covers the five refused
    // clicks.
    auto sent = requests(10617);
    ASSERT_EQ(1u, sent.size()) << "the refusals sent nothing";
    EXPECT_EQ(Bytes().u64(0x701).u8(1).data, sent[0].body);
    // The full frame, byte by byte: 0x000E is the length of 14, counting itself, 0x2979 is 10617,
    // then come eight bytes of uid with the high byte first and the count of 1.
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x0E, 0x00, 0x29, 0x79, 0, 0, 0, 0, 0, 0, 0x07, 0x01, 0x01}),
              testsupport::FakeGameServer::frame(10617, sent[0].body));
    // Every live cell takes the indicator away on the use reply.
    playertest::deliver(other, 10618, Bytes().u8(1));
    EXPECT_EQ(nullptr, scene->getChildByTag(popup::kBoxTag));
}

TEST_F(ItemCell, TheOpenButtonAsksTheShopToOpenTheBox)
{
    connect();
    cell(2, 21)->onOpenClicked(nullptr);
    auto sent = requests(12001);
    ASSERT_EQ(1u, sent.size());
    // The request carries the template id 2400 in two bytes, not the uid 21 the cell was built
    // with.
    EXPECT_EQ(Bytes().u16(2400).data, sent[0].body) << "the box's template id";
    // The click brought the shop's shared instance to life; dropping it keeps its state out of
    // later tests.
    QD_ShopManager::destroyInstance();
}

TEST_F(ItemCell, SaleMarkFlipsAndDetailOpensOnTheScene)
{
    QD_NodeItemUnit* unit = cell(8, 11);
    EXPECT_FALSE(visible(unit->getSaleMark()));
    unit->onSaleClicked(nullptr);
    // The mark is kept on the item's data, not in the cell, which is why a second cell built for
    // the same item shows it at once.
    EXPECT_TRUE(items()->getItemDataByUID(11)->getReadyForSell());
    EXPECT_TRUE(visible(unit->getSaleMark()));
    EXPECT_TRUE(visible(cell(8, 11)->getSaleMark())) << "a new cell reads the mark";
    unit->onSaleClicked(nullptr);
    EXPECT_FALSE(items()->getItemDataByUID(11)->getReadyForSell());
    EXPECT_FALSE(visible(unit->getSaleMark()));

    unit->onDetailClicked(nullptr);
    JN_LayerItemDetail* detail = nullptr;
    // The search covers the scene's direct children, since the detail must open on the scene and
    // not inside the cell that was clicked.
    for (engine::CCObject* child : *scene->getChildren())
        if (auto* found = dynamic_cast<JN_LayerItemDetail*>(child)) detail = found;
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ(4, detail->getZOrder());
}

TEST_F(ItemCell, ChooseButtonsOutsideTheirListsDoNothing)
{
    QD_NodeItemUnit* choose = cell(10, 11);
    // Nothing is checked after this call: the test only needs it to return without a list above
    // the cell.
    choose->onChooseClicked(nullptr);
    QD_NodeItemUnit* treasure = cell(11, 52);
    treasure->onTreChooseClicked(nullptr);
    EXPECT_FALSE(visible(treasure->getChosenMark()));
    // Sets the mark directly and works without a list, which shows that the hidden mark before it
    // came from the ignored click and not from a cell unable to show one.
    treasure->onInitSelect(true);
    EXPECT_TRUE(visible(treasure->getChosenMark()));
    for (QD_NodeItemUnit* unit : {cell(0, 11), cell(1, 52)}) {
        unit->onLevelUpClicked(nullptr);
        unit->onEnhanceClicked(nullptr);
        unit->onEnhance2Clicked(nullptr);
    }
    frame();
    for (engine::CCObject* child : *scene->getChildren()) {
        EXPECT_EQ(nullptr, dynamic_cast<QD_LayerItemUpdate*>(child));
        EXPECT_EQ(nullptr, dynamic_cast<QD_LayerItemEnhance*>(child));
        EXPECT_EQ(nullptr, dynamic_cast<QD_LayerTreasureEnhance*>(child));
    }
}

TEST_F(ItemCell, TheChangeListsHeadRowPushesTheGrowthWindowsOverTheList)
{
    bag({{51, 4001, 0, 3, 40}});
    worn({{61, 1001, 1, 1, 5}, {62, 4001, 1, 3, 1}});
    struct Case {
        uint64_t worn;
        // A pointer to member lets each row name its button, so one loop can run all three through
        // the same open and close steps.
        void (QD_NodeItemUnit::*button)(engine::CCObject*);
        std::function<bool(engine::CCNode*)> opened;
    };
    const Case cases[] = {
        {61, &QD_NodeItemUnit::onLevelUpClicked, [](engine::CCNode* n) { return dynamic_cast<QD_LayerItemUpdate*>(n); }},
        {61, &QD_NodeItemUnit::onEnhanceClicked, [](engine::CCNode* n) { return dynamic_cast<QD_LayerItemEnhance*>(n); }},
        {62, &QD_NodeItemUnit::onEnhance2Clicked,
         [](engine::CCNode* n) { return dynamic_cast<QD_LayerTreasureEnhance*>(n); }},
    };
    for (const Case& c : cases) {
        QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(4, 1, c.worn, 1);
        ASSERT_NE(nullptr, list);
        scene->addChild(list);
        // Opening a window takes the list off the scene, and the test removes it again at the end.
        // This extra reference keeps the pointer valid for the checks in between, and the release
        // at the end of the loop must match it.
        list->retain();
        auto* head = dynamic_cast<QD_NodeItemUnit*>(list->getEquip()->getChildren()->objectAtIndex(0));
        ASSERT_NE(nullptr, head);
        (head->*c.button)(nullptr);
        // The scene's last child is the one added most recently, so this is the new window if the
        // click opened one.
        engine::CCNode* top = static_cast<engine::CCNode*>(scene->getChildren()->lastObject());
        EXPECT_TRUE(c.opened(top)) << c.worn;
        auto* window = dynamic_cast<QD_LayerWindow*>(top);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(list, window->getLogicParent()) << "the list waits under the window";
        EXPECT_EQ(nullptr, list->getParent());
        window->popLayer(true);
        // The list is checked only after a frame has run, so its return need not happen inside
        // popLayer itself.
        frame();
        EXPECT_EQ(scene, list->getParent()) << "and comes back when it closes";
        list->removeFromParentAndCleanup(true);
        list->release();
    }
    // A rank-up asked of a treasure's head row opens no treasure window from a weapon.
    QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(4, 1, 61, 1);
    scene->addChild(list);
    auto* head = dynamic_cast<QD_NodeItemUnit*>(list->getEquip()->getChildren()->objectAtIndex(0));
    head->onEnhance2Clicked(nullptr);
    // The list still being the scene's last child means that no window was pushed and that the
    // list was not taken off.
    EXPECT_EQ(list, scene->getChildren()->lastObject()) << "a sword is no treasure";
}

}  // namespace
