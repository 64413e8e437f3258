// The team compare screen over the compiled sample layouts: both columns of
// rows, the top labels, the rows' detail requests, the detail reply handed to
// the equipment view's opener, the installed opener and going back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/player/GerData.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleScreensPort.h"
#include "support/GameTestSeams.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"
#include "features/team/JN_SceneTeamCompare.h"
#include "model/player/QD_DataTeamCompare.h"
#include "features/team/QD_NodeTeamCompare.h"
#include "features/team/QD_SceneTeamCompare.h"
#include "model/player/QD_TeamData.h"
#include "model/player/TeamCompareDetail.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using playertest::gerRecord;

// Puts another player's four generals beside the own three on the compare screen and checks the
// rows' order, places and names, the requests their buttons send and the opener called by the
// detail reply. SetUp() fills the record and the own line-up before open() creates the screen;
// rows(), at() and area() then read the built nodes back. Presses end either at a fake server or
// in hooks that the tests install and TearDown() replaces. A general made by general() carries one
// reference that belongs to the caller, who releases it after adding the general to an array.
GerData* general(uint64_t uid, uint16_t type, uint16_t rank, uint16_t level)
{
    auto* ger = new GerData();
    ger->setGerID(uid);
    ger->setGerTypeID(type);
    ger->setGerQuallity(rank);
    ger->setGerLevel(level);
    return ger;
}

class TeamCompareScreen : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // Starts from empty stores, so no general or role value of an earlier test shows up in the
        // columns.
        playertest::releaseStores();
        QD_RoleData::getInstance()->setUID(500);
        QD_RoleData::getInstance()->setName("阿澄");
        QD_RoleData::getInstance()->setLevel(12);
        // The fixture holds this reference for the whole test and gives it up in TearDown().
        record = new QD_DataTeamCompare();
        record->setRoleID(77);
        record->setRoleLevel(30);
        record->setRoleFightPower(123456789012ull);
        record->m_strRoleName = "Riva";
        // Gives generals 100 to 103 the kinds 10, 11, 10, 11 and the ranks 0, 6, 12, 18. The last
        // one's rank is what the name test later turns into "+8".
        for (int i = 0; i < 4; ++i) {
            GerData* ger = general(100 + i, static_cast<uint16_t>(i % 2 == 0 ? 10 : 11), static_cast<uint16_t>(i * 6), 20);
            record->getGerArray()->addObject(ger);
            // The array retains what is added, so after this it is the array that keeps the
            // general alive.
            ger->release();
        }
        // Own line-up: positions 1, 3 and 6.
        QD_TeamData* team = QD_TeamData::getInstance();
        // The index is the position less one. The gaps at positions 2, 4 and 5 are there to show
        // that the own column closes up.
        team->getTeamData(0)->ger = general(1, 10, 0, 5);
        team->getTeamData(2)->ger = general(2, 12, 13, 6);
        team->getTeamData(5)->ger = general(3, 20, 0, 7);
    }
    void TearDown() override
    {
        rolescreens::reset();
        installGameTestSeams();  // the game's own openers again
        record->release();
        // The nodes go before the stores: the screen is removed and a frame runs while the data
        // its rows were built from is still there.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        // One test hands the socket this director's scheduler; it is taken back before the base
        // class tears the window down.
        SocketClient::setScheduler(nullptr);
        GameWindowTest::TearDown();
    }

    // Returns null when the create fails, leaving the fatal check to the test.
    QD_SceneTeamCompare* open(bool teamView = false)
    {
        QD_SceneTeamCompare* screen = QD_SceneTeamCompare::create(record, teamView);
        if (screen) scene->addChild(screen);
        return screen;
    }

    // Keeps the order of the column's children and passes over nodes that are not rows. A node
    // without children may have no array at all, hence the check before the loop.
    static std::vector<QD_NodeTeamCompare*> rows(engine::CCNode* column)
    {
        std::vector<QD_NodeTeamCompare*> out;
        if (column->getChildren())
            for (engine::CCObject* child : *column->getChildren())
                if (auto* row = dynamic_cast<QD_NodeTeamCompare*>(child)) out.push_back(row);
        return out;
    }

    /// Where the row's layout root (the middle of what it draws) stands in its column.
    static engine::CCPoint at(QD_NodeTeamCompare* row)
    {
        // The layout root is the row's last child. Its position is in the row's space, so it goes
        // through world space into the column's.
        auto* root = static_cast<engine::CCNode*>(row->getChildren()->objectAtIndex(row->getChildrenCount() - 1));
        return row->getParent()->convertToNodeSpace(row->convertToWorldSpace(root->getPosition()));
    }
    /// The row's own area on the screen.
    static engine::CCRect area(QD_NodeTeamCompare* row)
    {
        const engine::CCSize size = row->getContentSize();
        // Carries the row's own rectangle, starting at its origin, into world space, so rows of
        // different columns can be compared.
        return engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height),
                                                  row->nodeToWorldTransform());
    }

    QD_DataTeamCompare* record = nullptr;
};

TEST_F(TeamCompareScreen, ColumnsStackRowsWithoutGaps)
{
    QD_SceneTeamCompare* screen = open();
    ASSERT_NE(nullptr, screen);
    // The column's content size is that of one row, not of the whole stack.
    const engine::CCSize size = screen->getEnemyPos()->getContentSize();
    const std::vector<QD_NodeTeamCompare*> enemy = rows(screen->getEnemyPos());
    ASSERT_EQ(4u, enemy.size());
    for (std::size_t i = 0; i < enemy.size(); ++i) {
        EXPECT_EQ(77, enemy[i]->getRoleID());
        EXPECT_FLOAT_EQ(size.width / 2, at(enemy[i]).x);
        // With height h the middles lie at h/2, -h/2, -3h/2 and so on, so every row after the
        // first hangs below the column node's own rectangle.
        EXPECT_FLOAT_EQ(size.height / 2 - size.height * static_cast<float>(i), at(enemy[i]).y);
    }
    EXPECT_EQ("焰尾狐", enemy[0]->getDisplayName());
    EXPECT_EQ("浪鳍兽 +8", enemy[3]->getDisplayName());  // rank 18: form 2, 18 mod 10, as the store names it
    const std::vector<QD_NodeTeamCompare*> own = rows(screen->getMyPos());
    ASSERT_EQ(3u, own.size());
    std::vector<int> kinds;
    for (std::size_t k = 0; k < own.size(); ++k) {
        kinds.push_back(own[k]->getGerType());
        EXPECT_EQ(500, own[k]->getRoleID());
        // Here k counts rows, not positions: the general at position 6 stands in the third place,
        // directly under the one from position 3.
        EXPECT_FLOAT_EQ(size.height / 2 - size.height * static_cast<float>(k), at(own[k]).y);
    }
    EXPECT_EQ((std::vector<int>{10, 12, 20}), kinds);
    EXPECT_EQ(std::string("Riva"), screen->getEnemyRoleName()->getString());
    // The top labels, found by their texts.
    std::vector<std::string> texts;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) texts.push_back(label->getString());
        if (node->getChildren())
            for (engine::CCObject* child : *node->getChildren()) walk(static_cast<engine::CCNode*>(child));
    };
    walk(screen);
    // The fight power does not fit in 32 bits, so finding it written in full also shows that it
    // was not cut on the way. "Lv.20" comes from the record's generals, whose level is 20.
    for (const char* wanted : {"Lv.30", "123456789012", "Lv.12", "阿澄", "Lv.20"})
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), std::string(wanted))) << wanted;
}

TEST_F(TeamCompareScreen, EachRowCoversItsOwnPlaceSoNoneLiesOverAnother)
{
    // The rows are windows of the screen: each covers what it draws (280 x
    // 110 round its place), so a row made later is never taken for one
    // drawn under a row left over from before.
    QD_SceneTeamCompare* screen = open();
    ASSERT_NE(nullptr, screen);
    std::vector<QD_NodeTeamCompare*> all = rows(screen->getEnemyPos());
    for (QD_NodeTeamCompare* row : rows(screen->getMyPos())) all.push_back(row);
    // Four rows of the other player and three of the own line-up.
    ASSERT_EQ(7u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::CCRect box = area(all[i]);
        const engine::CCPoint place = all[i]->getParent()->convertToWorldSpace(at(all[i]));
        EXPECT_FLOAT_EQ(280, box.size.width) << i;
        EXPECT_FLOAT_EQ(110, box.size.height) << i;
        // The place is the middle of the row, so the left edge lies 280 / 2 = 140 before it and
        // the lower edge 110 / 2 = 55 below it.
        EXPECT_FLOAT_EQ(place.x, box.getMinX() + 140) << i;
        EXPECT_FLOAT_EQ(place.y, box.getMinY() + 55) << i;
        // Takes each pair once, including pairs from different columns.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const engine::CCRect other = area(all[j]);
            const float wide = std::min(box.getMaxX(), other.getMaxX()) - std::max(box.getMinX(), other.getMinX());
            const float high = std::min(box.getMaxY(), other.getMaxY()) - std::max(box.getMinY(), other.getMinY());
            // Rows overlap only if they share more than 1 point both ways. Stacked rows share the
            // full width but no height; rows side by side get a negative width. The 1 leaves room
            // for rounding where edges meet.
            EXPECT_FALSE(wide > 1 && high > 1) << "rows " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(TeamCompareScreen, TheLineUpButtonActsNotAndShowsIt)
{
    // The screen already shows both line-ups: its 阵容 button has nothing
    // to do, and looks disabled rather than taking taps without effect.
    QD_SceneTeamCompare* screen = open();
    ASSERT_NE(nullptr, screen);
    std::vector<engine::extension::CCControlButton*> buttons;
    std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
        if (auto* button = dynamic_cast<engine::extension::CCControlButton*>(node)) buttons.push_back(button);
        if (node->getChildren())
            for (engine::CCObject* child : *node->getChildren()) walk(static_cast<engine::CCNode*>(child));
    };
    walk(screen);
    // The button is found by its title in the normal state, as it has no getter here; a button
    // without a title is passed over.
    auto lineUp = std::find_if(buttons.begin(), buttons.end(), [](engine::extension::CCControlButton* b) {
        engine::CCString* title = b->getTitleForState(engine::extension::CCControlStateNormal);
        return title && std::string(title->getCString()) == "阵容";
    });
    // Has to be fatal, since the end iterator must not be dereferenced below.
    ASSERT_NE(buttons.end(), lineUp);
    EXPECT_FALSE((*lineUp)->isEnabled());
}

TEST_F(TeamCompareScreen, ARowsNameAndLevelStandClearOfItsDetailButton)
{
    QD_SceneTeamCompare* screen = open();
    ASSERT_NE(nullptr, screen);
    std::vector<QD_NodeTeamCompare*> all = rows(screen->getEnemyPos());
    for (QD_NodeTeamCompare* row : rows(screen->getMyPos())) all.push_back(row);
    ASSERT_FALSE(all.empty());
    // A bounding box is given in the parent's space, so both corners are converted through the
    // parent. Two corners are enough as long as nothing is rotated.
    auto worldBox = [](engine::CCNode* node) {
        const engine::CCRect box = node->boundingBox();
        const engine::CCPoint low = node->getParent()->convertToWorldSpace(box.origin);
        const engine::CCPoint high =
            node->getParent()->convertToWorldSpace(engine::CCPoint(box.getMaxX(), box.getMaxY()));
        return engine::CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    for (QD_NodeTeamCompare* row : all) {
        std::vector<engine::CCLabelTTF*> labels;
        std::vector<engine::CCMenuItem*> buttons;
        std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
            if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) labels.push_back(label);
            if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) buttons.push_back(item);
            if (node->getChildren())
                for (engine::CCObject* child : *node->getChildren()) walk(static_cast<engine::CCNode*>(child));
        };
        walk(row);
        // Without a label the loops below would check nothing and the test would pass.
        ASSERT_FALSE(labels.empty());
        for (engine::CCLabelTTF* label : labels)
            for (engine::CCMenuItem* button : buttons) {
                // The face's own touch area lies under the face, left of the texts.
                const engine::CCRect b = worldBox(button);
                if (b.getMinX() < worldBox(label).getMinX()) continue;
                EXPECT_FALSE(worldBox(label).intersectsRect(b)) << row->getDisplayName() << ": " << label->getString();
            }
    }
}

TEST_F(TeamCompareScreen, RowsAskForTheirPlayersDetails)
{
    testsupport::FakeGameServer server;
    ASSERT_TRUE(server.listening());
    // The socket does its work from this scheduler, so it moves on only while frames run.
    SocketClient::setScheduler(director()->getScheduler());
    SocketClient* socket = SocketClient::getInstance();
    socket->setServerIP(testsupport::FakeGameServer::host());
    socket->setServerPort(server.port());
    // This number comes back in the other player's request as u16(9); the own row sends 0 there.
    QD_TeamData::getInstance()->setLastServerID(9);
    QD_SceneTeamCompare* screen = open();
    ASSERT_NE(nullptr, screen);
    rows(screen->getMyPos())[0]->onDel1Clicked(nullptr);
    rows(screen->getEnemyPos())[1]->onDel2Clicked(nullptr);
    // The same kind of row on a screen opened with the team view asks with message 13529, whose
    // body is the role number alone.
    QD_SceneTeamCompare* team = open(true);
    ASSERT_NE(nullptr, team);
    rows(team->getEnemyPos())[0]->onDel1Clicked(nullptr);
    testsupport::FramePump pump([this](float dt) { frame(dt); });
    // Waits for at least three messages, while the next check wants exactly three; that one also
    // guards the indexing below.
    EXPECT_TRUE(pump.runUntil([&] { return server.received().size() >= 3; }));
    ASSERT_EQ(3u, server.received().size());
    EXPECT_EQ(10442, server.received()[0].id);
    EXPECT_EQ(Bytes().u32(500).u16(0).data, server.received()[0].body);
    EXPECT_EQ(10442, server.received()[1].id);
    EXPECT_EQ(Bytes().u32(77).u16(9).data, server.received()[1].body);
    EXPECT_EQ(13529, server.received()[2].id);
    EXPECT_EQ(Bytes().u32(77).data, server.received()[2].body);
}

TEST_F(TeamCompareScreen, DetailReplyOpensTheViewOnThePressedGeneral)
{
    QD_SceneTeamCompare* screen = open();
    ASSERT_NE(nullptr, screen);
    QD_NodeTeamCompare* pressed = rows(screen->getEnemyPos())[1];  // kind 11
    int opened = 0;
    // The opener captures locals of this test by reference, so it must not outlive it; TearDown()
    // installs the game's own again.
    QD_NodeTeamCompare::equipCompareOpener() = [&](QD_SceneTeamCompare* on, TeamCompareDetail& detail) {
        ++opened;
        EXPECT_EQ(screen, on);
        // In position order general 1 (position 3) is index 0 and general 2 (position 4) is index
        // 1. The pressed row is of kind 11, which is general 2, although the reply names it first
        // in the line-up.
        EXPECT_EQ(1, detail.getSelected());
        EXPECT_EQ("Riva", detail.getRoleName());
    };
    // Generals 1 (kind 10) and 2 (kind 11); 2 goes to position 4, 1 to 3.
    Bytes body;
    // The lengths have to fit what follows: 4 for the letters of "Riva", and the closing 2 for the
    // two general records.
    body.u32(77).u16(4).raw({'R', 'i', 'v', 'a'}).u16(30).u64(1).u16(2);
    gerRecord(body, 1, 10, 0, 1, 1, 1);
    gerRecord(body, 2, 11, 0, 1, 1, 1);
    body.u16(0).u16(2).u64(2).u8(4).u64(1).u8(3).u16(0).u16(0).u16(0);
    deliver(pressed, 10443, body);
    EXPECT_EQ(1, opened);
    // A cut reply opens nothing.
    deliver(pressed, 10443, Bytes().u32(77));
    // That reply ends after the role number, so the count stays at 1 from the full one.
    EXPECT_EQ(1, opened);
}

TEST_F(TeamCompareScreen, InstalledOpenerPushesTheScreenAndBackPopsOnce)
{
    installGameTestSeams();
    rolescreens::hooks().openTeamCompare(record, false);
    // The director changes scenes at the start of a frame, so the pushed scene is not the running
    // one before this.
    frame();
    engine::CCScene* running = director()->getRunningScene();
    ASSERT_NE(scene, running);
    auto* screen = dynamic_cast<QD_SceneTeamCompare*>(running->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, screen);
    screen->onBackClicked(nullptr);
    // The second tap falls in the same frame as the first. If it popped as well, the test's own
    // scene would go too.
    screen->onBackClicked(nullptr);
    frame();
    EXPECT_EQ(scene, director()->getRunningScene());
}

TEST_F(TeamCompareScreen, WorldKingRowsAskTheEventWhenSignedOrFlagged)
{
    std::vector<uint32_t> asked;
    bool available = false;
    bool signedUp = false;
    // Three hooks in order: whether the event is there, whether the player has signed up, and the
    // request itself. They read the flags by reference, so changing a flag below takes effect at
    // the next press.
    JN_NodeTeamCompare::worldKing() = {[&] { return available; }, [&] { return signedUp; },
                                       [&](uint32_t roleID) { asked.push_back(roleID); }};
    auto* layer = new JN_SceneTeamCompare();
    ASSERT_TRUE(layer->init(record));
    layer->autorelease();
    scene->addChild(layer);
    auto* enemy = dynamic_cast<JN_NodeTeamCompare*>(rows(layer->getEnemyPos())[0]);
    auto* own = dynamic_cast<JN_NodeTeamCompare*>(rows(layer->getMyPos())[0]);
    ASSERT_TRUE(enemy && own);
    EXPECT_TRUE(enemy->getIsWorldKing());
    // With a single record only the other player's rows are flagged; the own ones come from the
    // line-up store.
    EXPECT_FALSE(own->getIsWorldKing());
    enemy->onDel1Clicked(nullptr);  // the event is not there: nothing
    EXPECT_TRUE(asked.empty());
    available = true;
    enemy->onDel1Clicked(nullptr);  // flagged row
    signedUp = true;
    // This row is not flagged, so it is the sign-up alone that lets it ask, with the own role
    // number 500.
    own->onDel1Clicked(nullptr);  // signed up
    EXPECT_EQ((std::vector<uint32_t>{77, 500}), asked);
    installGameTestSeams();  // the game's own hooks: no world-king event, nothing asked

    // Against the own event team: the own column comes from the second record.
    auto* self = new QD_DataTeamCompare();
    self->setRoleID(500);
    GerData* ger = general(9, 20, 0, 3);
    self->getGerArray()->addObject(ger);
    ger->release();
    auto* versus = new JN_SceneTeamCompare();
    ASSERT_TRUE(versus->init(record, self));
    versus->autorelease();
    // The test's reference goes before the rows are read, so they must not depend on it.
    self->release();
    scene->addChild(versus);
    const std::vector<QD_NodeTeamCompare*> mine = rows(versus->getMyPos());
    ASSERT_EQ(1u, mine.size());
    EXPECT_EQ(20, mine[0]->getGerType());
    // With a second record the own rows are flagged too, unlike in the first screen.
    EXPECT_TRUE(dynamic_cast<JN_NodeTeamCompare*>(mine[0])->getIsWorldKing());
}

}  // namespace
