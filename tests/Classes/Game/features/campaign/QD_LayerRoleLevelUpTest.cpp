/*
 * Builds the level-up pop-up in a live scene and reads back what it shows. The fixture puts the
 * present level, energy, discovery times and title into the role singleton, while the values from
 * before the level-up are passed to create, so a test has to set the role first and call shown
 * afterwards. Helpers then look up labels by wording, compare positions in world space and place
 * generals in the team. Closing, registering and sharing are driven by calling the pop-up's
 * handlers directly, and their effects are read from the scene tree.
 */
#include "features/campaign/QD_LayerRoleLevelUp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_SceneRegist.h"
#include "model/login/QD_ServerList.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/WeiboManager.h"
#include "Classes/Game/features/publisher/ShareTextsFile.h"
#include "model/player/QD_TeamData.h"

namespace qd_layerroleleveluptest {

// An unbound label yields a marker string, so a missing layout binding shows up as a failed
// comparison and not as a null dereference.
std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }

/// A window counting its refreshes.
class CountingWindow : public QD_LayerWindow {
public:
    static CountingWindow* create() { return createWithInit<CountingWindow>(); }
    // Overrides the base refresh without calling it, so a refresh does nothing here except raise
    // the count.
    void onResetWnd() override { ++resets; }
    int resets = 0;
};

class RoleLevelUp : public gametest::GameWindowTest {
protected:
    // These are the values after the level-up. The ones before it, 4 discovery times and 30
    // energy, are fixed in shown.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setName("Ivo");
        role->setLevel(12);
        role->setEnergy(50);
        role->setDiscoveryTimes(9);
        role->setTitle(2);
    }
    void TearDown() override
    {
        // The feature table is made by the pop-up without the registry that releases it.
        JN_FunctionConfigure::destroyInstance();
        GameWindowTest::TearDown();
    }
    // The second argument of create is the old discovery times and the third the old energy. One
    // frame runs before returning. If create fails the result is null, so callers assert on it
    // before using it.
    QD_LayerRoleLevelUp* shown(int preLevel)
    {
        QD_LayerRoleLevelUp* popup = QD_LayerRoleLevelUp::create(preLevel, 4, 30);
        if (popup) scene->addChild(popup, 4);
        frame();
        return popup;
    }
    // Makes the general known to the manager and puts it in the line-up. The array takes its own
    // reference in addObject, so the object is held twice. The position's pointer is simply
    // overwritten, so a test should use each position once.
    void placeGeneral(int pos, uint64_t uid, uint16_t type)
    {
        auto* ger = new GerData();
        ger->setGerID(uid);
        ger->setGerTypeID(type);
        QD_GerManager::getInstance()->getGerDataArray()->addObject(ger);
        TeamDataStruct* position = QD_TeamData::getInstance()->getTeamData(pos);
        position->ger = ger;  // the creation reference goes to the position
    }
};

TEST_F(RoleLevelUp, FillsTheRolePanelAndBlocksTheTutorialWhileUp)
{
    struct Case {
        int preLevel;
        bool limit;
    };
    // The line-up size row must stay hidden from 11 to 12 and appear from 9 to 12, so both
    // outcomes are checked against the same role. The other expectations do not depend on the old
    // level.
    for (const Case& c : {Case{11, false}, Case{9, true}}) {
        SCOPED_TRACE(c.preLevel);
        QD_LayerRoleLevelUp* popup = shown(c.preLevel);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(text(popup->getPreLevel()), std::to_string(c.preLevel));
        EXPECT_EQ(text(popup->getNowLevel()), "12");
        EXPECT_EQ(text(popup->getPreEnergy()), "30");
        EXPECT_EQ(text(popup->getNextEnergy()), "50");
        EXPECT_EQ(text(popup->getPreDistime()), "4");
        EXPECT_EQ(text(popup->getNowDistime()), "9");
        EXPECT_EQ(popup->getNodeLimit()->isVisible(), c.limit);
        EXPECT_TRUE(popup->getNodeDisTime()->isVisible());
        // Title 2 needs level 30, which is at least the role's 12.
        EXPECT_TRUE(popup->getNodeTitle()->isVisible());
        EXPECT_EQ(text(popup->getTitleDetail()), "已经达到升级到[王(lv.30)]的等级需求");
        EXPECT_EQ(text(popup->getTitleNeed()), "需要精灵榜排名达到：100以上");
        EXPECT_TRUE(QD_TutorialManager::getInstance()->getBlockingTable()["QD_LayerRoleLevelUp"]);
        // Removal has to clear the blocking entry. The pop-up may be gone after this, so the next
        // check reads the tutorial manager and not the pointer.
        popup->removeFromParentAndCleanup(true);
        EXPECT_FALSE(QD_TutorialManager::getInstance()->getBlockingTable()["QD_LayerRoleLevelUp"]);
    }
    QD_RoleData::getInstance()->setTitle(1);  // needs 10, below 12: no hint
    QD_LayerRoleLevelUp* popup = shown(11);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getNodeTitle()->isVisible());
}

/// The label under `node` that reads `text`, or null.
engine::CCLabelTTF* labelReading(engine::CCNode* node, const std::string& text)
{
    // Searches depth first, testing the node itself before its children. A null node fails the
    // cast and has no children, so it gives null.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node); label && label->getString() == text) return label;
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* found = labelReading(static_cast<engine::CCNode*>(children->objectAtIndex(i)), text)) return found;
    return nullptr;
}

// A position is expressed in the parent's space, so the parent converts it. World values let a
// caption and a number under different parents be compared. The node must have a parent.
float screenY(engine::CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()).y; }

TEST_F(RoleLevelUp, EachRowSaysWhatItCountsBesideItsValues)
{
    // Starts from 9 because the line-up size row, hidden when coming from 11, is one of the four
    // rows compared below.
    QD_LayerRoleLevelUp* popup = shown(9);
    ASSERT_NE(popup, nullptr);
    struct Row {
        const char* caption;
        engine::CCLabelTTF* before;
        engine::CCLabelTTF* now;
    } const rows[] = {
        {"训练师等级", popup->getPreLevel(), popup->getNowLevel()},
        {"体力", popup->getPreEnergy(), popup->getNextEnergy()},
        {"探险次数", popup->getPreDistime(), popup->getNowDistime()},
        {"上阵数量", popup->getPreLimitGer(), popup->getLimitGer()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        engine::CCLabelTTF* caption = labelReading(popup, row.caption);
        ASSERT_NE(caption, nullptr) << "the row has no caption";
        ASSERT_NE(row.before, nullptr);
        ASSERT_NE(row.now, nullptr);
        EXPECT_FLOAT_EQ(screenY(caption), screenY(row.before)) << "the caption stands in its row";
        EXPECT_FLOAT_EQ(screenY(caption), screenY(row.now));
        // Comparing the old value is enough to put the caption at the left, as long as the layout
        // keeps old before new.
        EXPECT_LT(caption->getParent()->convertToWorldSpace(caption->getPosition()).x,
                  row.before->getParent()->convertToWorldSpace(row.before->getPosition()).x)
            << "the caption comes first";
    }
}

TEST_F(RoleLevelUp, GuestIsOfferedRegistrationAndCancelClosesTellingTheRegistryOnce)
{
    QD_ServerList::getInstance()->setIsGuest(true);
    // The home window at the tag path 101 -> 102 -> 108.
    engine::CCNode* main = engine::CCNode::create();
    engine::CCNode* container = engine::CCNode::create();
    CountingWindow* home = CountingWindow::create();
    scene->addChild(main, 0, 101);
    main->addChild(container, 0, 102);
    container->addChild(home, 0, 108);
    QD_RoleData::getInstance()->setLevel(13);  // no feature opens at 13
    QD_LayerRoleLevelUp* popup = shown(12);
    ASSERT_NE(popup, nullptr);
    // Closing takes the pop-up out of the scene, which could free it. This reference keeps it
    // readable until the release at the end.
    popup->retain();
    // For a guest, confirming must not close the pop-up at once, so it still has a parent
    // afterwards.
    popup->onConfirmClicked(nullptr, 0);
    EXPECT_NE(popup->getParent(), nullptr) << "the box comes first";
    popup->goClose(nullptr);  // "取消"
    EXPECT_TRUE(popup->hasToldRegistry());
    EXPECT_EQ(popup->getParent(), nullptr);
    frame();
    // Exactly one refresh: 0 would mean the home window was not reached, and 2 that closing had
    // told it twice.
    EXPECT_EQ(home->resets, 1);
    popup->release();
}

TEST_F(RoleLevelUp, RegisteringCoversThePopUpWhichClosesWhenRegistrationGoes)
{
    QD_ServerList::getInstance()->setIsGuest(true);
    QD_RoleData::getInstance()->setLevel(13);
    QD_LayerRoleLevelUp* popup = shown(12);
    ASSERT_NE(popup, nullptr);
    // Registration detaches the pop-up from the scene while the test still needs its state, so the
    // test holds a reference of its own.
    popup->retain();
    popup->goRegist(nullptr);  // "注册"
    QD_SceneRegist* regist = nullptr;
    engine::CCArray* children = scene->getChildren();
    // The registration layer is recognised by its class among the scene's direct children. One
    // nested deeper would not be found.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* r = dynamic_cast<QD_SceneRegist*>(children->objectAtIndex(i))) regist = r;
    ASSERT_NE(regist, nullptr);
    EXPECT_EQ(popup->getParent(), nullptr) << "covered by registration";
    // Being covered also leaves the pop-up without a parent, so the missing parent alone does not
    // mean closed. This flag tells the two states apart.
    EXPECT_FALSE(popup->hasToldRegistry());
    regist->popLayer(true);
    frame();
    frame();
    EXPECT_TRUE(popup->hasToldRegistry()) << "back from registration, it closes";
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(RoleLevelUp, ShareBoastsWithTheLineUpAndTheLevelReward)
{
    QD_RoleData::getInstance()->setLevel(30);
    // The first entry is empty and the second carries the format, so taking the wrong entry would
    // lose the boast.
    sharetest::writeShareTexts(writable, {{"", ""}, {"%s升到了%d级", ""}});
    // Positions 0 and 3 leave a gap between them, and both generals have type 10. The text must
    // skip the empty positions and still list the same name twice.
    placeGeneral(0, 901, 10);
    placeGeneral(3, 904, 10);
    QD_LayerRoleLevelUp* popup = shown(29);
    ASSERT_NE(popup, nullptr);
    // Taken before the click, so the share window can be looked up even if the pop-up leaves its
    // parent.
    engine::CCNode* parent = popup->getParent();
    popup->onShareClick(nullptr, 0);
    QD_LayerWeiboShare* share = nullptr;
    engine::CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* s = dynamic_cast<QD_LayerWeiboShare*>(children->objectAtIndex(i))) share = s;
    ASSERT_NE(share, nullptr);
    const std::string name = QD_GerManager::getInstance()->getGerRealName(901LL);
    EXPECT_STREQ(share->labelMember("text_message")->getString(),
                 ("Ivo升到了30级," + name + "," + name + ",是本训练师的得利干将，谁来与我决一死战？").c_str());
    EXPECT_STREQ(share->labelMember("text_money")->getString(), "1300金币");
    EXPECT_EQ(0, share->getType());
}

TEST_F(RoleLevelUp, ShareTextFillsOneNameThenOneLevelAndCopiesTheRest)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // A placeholder is filled once, and the level only after the name: in "%d then %s" the %d
    // comes too early and is copied as it stands. An unknown %x and a lone trailing % are copied
    // too, while %% shrinks to a single %.
    const Case cases[] = {
        {"%s %d %s %d", "Ivo 7 %s %d"},
        {"%d then %s", "%d then Ivo"},
        {"%x 100%% %", "%x 100% %"},
        {"", ""},
    };
    // With no generals the closing phrase follows the text directly, even when the format is
    // empty.
    for (const Case& c : cases)
        EXPECT_EQ(QD_LayerRoleLevelUp::shareText(c.format, "Ivo", 7, {}),
                  std::string(c.expected) + ",是本训练师的得利干将，谁来与我决一死战？")
            << c.format;
    const std::string longName(5000, 'a');
    // A name far longer than usual must come through whole. The 2 stands for ",x", one comma and
    // the one-letter general, and both size and strlen count UTF-8 bytes.
    EXPECT_EQ(QD_LayerRoleLevelUp::shareText("%s", longName, 1, {"x"}).size(), 5000 + 2 + std::strlen(",是本训练师的得利干将，谁来与我决一死战？"));
}

}  // namespace qd_layerroleleveluptest
