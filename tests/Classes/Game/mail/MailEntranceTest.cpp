/*
 * Checks that feature 107 opens the mailbox in the main scene's sub-layer slot and requests the
 * system letters, and that closing it brings the home back. A frame runs after the opening and
 * after the closing before the slot is looked at.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../main/MainSceneKit.h"
#include "main/JN_FunctionManager.h"
#include "main/JN_LayerHome.h"
#include "mail/JN_LayerMailView.h"
#include "mail/QD_MailData.h"
#include "player/QD_RoleData.h"
#include "tasks/JN_EmailInterface.h"

namespace {

class MailEntrance : public mainscenetest::MainSceneTest {
protected:
    void TearDown() override
    {
        // The layers go first and a frame passes, so no mailbox is left in the scene when the mail
        // data is destroyed.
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
    EXPECT_EQ(mailFunction.getFunctionType(), 107);
    EXPECT_TRUE(JN_FunctionManager::getInstance()->goFunction(107, nullptr));
    frame();
    auto* mailbox = dynamic_cast<JN_LayerMailView*>(main->getSubLayer());
    ASSERT_NE(mailbox, nullptr) << "the mailbox took the content slot";
    EXPECT_TRUE(mailbox->getShowRoleInfoPanel());
    // It asked for the system letters on opening.
    const std::vector<uint16_t> ids = sentIds(1);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 11401), ids.end());
    mailbox->OnClose(nullptr);
    frame();
    // The cast gives null both for an empty slot and for another layer, so this only says that the
    // mailbox is gone.
    EXPECT_EQ(dynamic_cast<JN_LayerMailView*>(main->getSubLayer()), nullptr) << "the mailbox left";
    EXPECT_NE(dynamic_cast<JN_LayerHome*>(main->getMainLayer()), nullptr) << "function 301: home again";
}

}  // namespace
