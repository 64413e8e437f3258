// The game's screen roles as the screen check and the explorer read them:
// what floats over every window of the main scene rather than belonging to
// one screen.

#include "shell/GameScreenRoles.h"

#include <gtest/gtest.h>

#include "features/social/QD_LayerChatMain.h"
#include "features/tasks/JN_AchievementComplate.h"
#include "ui/frame/QD_LayerWindow.h"

namespace {

TEST(GameScreenRoles, TheChatButtonAndTheAchievementNoticeFloatOverEveryScreen)
{
    const client::ScreenRoles roles = gameScreenRoles();
    // The achievement notice is queued over the main scene, whatever screen
    // shows under it, and goes by itself: a screen opened while it passes is
    // not covered by a screen left behind, and a finger goes through it.
    auto* notice = new JN_AchievementComplate();
    EXPECT_TRUE(roles.isFloating(notice));
    EXPECT_FALSE(notice->isTouchEnabled());
    notice->release();
    auto* chat = new QD_LayerChatMain();
    EXPECT_TRUE(roles.isFloating(chat));
    chat->release();
    QD_LayerWindow* window = QD_LayerWindow::create();
    EXPECT_FALSE(roles.isFloating(window));
}

}  // namespace
