/*
 * Checks the two places where mail meets the main scene. Function 107 puts the mailbox in the sub
 * layer slot, and closing it brings the home layer back. The home layer also holds a mail
 * entrance, whose badge is driven by the unread counts in message 11421.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/main/JN_LayerHome.h"
#include "features/mail/JN_LayerMailView.h"
#include "features/mail/JN_NodeEmailEntry.h"
#include "features/tasks/JN_DailyInterface.h"
#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "model/mail/QD_MailData.h"
#include "model/player/QD_RoleData.h"
#include "features/mail/JN_EmailInterface.h"

namespace {

class MailEntrance : public mainscenetest::MainSceneTest {
protected:
    void TearDown() override
    {
        // The scene is emptied and a frame run before the mail store is destroyed, so no mail
        // layer is left on it when the store goes.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_MailData::destroyInstance();
        MainSceneTest::TearDown();
    }
};

TEST_F(MailEntrance, TheMailFunctionOpensTheMailboxAsTheMainScenesSubLayerAndItsCloseGoesHome)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_RoleData::getInstance()->setLevel(40);
    JN_EmailInterface mailFunction;
    // Ties the number passed to goFunction() below to the mail interface's own type.
    EXPECT_EQ(mailFunction.getFunctionType(), 107);
    EXPECT_TRUE(JN_FunctionManager::getInstance()->goFunction(107, nullptr));
    frame();
    auto* mailbox = dynamic_cast<JN_LayerMailView*>(main->getSubLayer());
    ASSERT_NE(mailbox, nullptr) << "the mailbox took the content slot";
    EXPECT_TRUE(mailbox->getShowRoleInfoPanel());
    // It asked for the system letters on opening.
    const std::vector<uint16_t> ids = sentIds(1);
    // The id is searched for, not compared with the whole list, so other requests sent by then do
    // no harm.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 11401), ids.end());
    mailbox->OnClose(nullptr);
    frame();
    EXPECT_EQ(dynamic_cast<JN_LayerMailView*>(main->getSubLayer()), nullptr) << "the mailbox left";
    EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr) << "function 301: home again";
}

/// The first node of type T under `node`, depth first.
template <typename T>
T* findUnder(engine::CCNode* node)
{
    // A match is returned before its children are looked at. A null node casts to null and falls
    // through to the final return.
    if (auto* found = dynamic_cast<T*>(node)) return found;
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* found = findUnder<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

TEST_F(MailEntrance, TheHomesMailSlotHoldsTheMailEntranceWhoseBadgeFollowsTheUnreadCounts)
{
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    QD_RoleData::getInstance()->setLevel(40);
    JN_NodeEmailEntry* entrance = findUnder<JN_NodeEmailEntry>(main->getMainLayer());
    ASSERT_NE(entrance, nullptr) << "no shared entrance is left for the mail";
    ASSERT_NE(entrance->getEventNode(), nullptr);

    JN_DailyInterface other;
    EXPECT_FALSE(entrance->setDataSource(&other)) << "only the mail interface";
    EXPECT_EQ(JN_NodeEmailEntry::create(nullptr), nullptr);

    const struct {
        std::vector<uint8_t> counts;
        bool badge;
    } cases[] = {{{0, 0}, false}, {{2, 0}, true}, {{0, 1}, true}, {{0, 0, 4}, false}};
    // Only the first two counts light the badge: 2,0 and 0,1 show it, while 0,0,4 does not. That
    // last case follows a lit badge, so it also proves that the badge is hidden again.
    for (const auto& c : cases) {
        playertest::Bytes counts;
        // The body is a 16-bit number of counts, then one byte for each: 2,0 is sent as the number
        // 2 followed by the bytes 2 and 0.
        counts.u16(c.counts.size()).raw(c.counts);
        // The store gets the message first, so it already has the new counts when the entrance
        // handles the same one.
        playertest::deliver(QD_MailData::getInstance(), 11421, counts);
        playertest::deliver(entrance, 11421, counts);
        frame();
        EXPECT_EQ(entrance->getEventNode()->isVisible(), c.badge) << c.counts.size();
    }
}

}  // namespace
