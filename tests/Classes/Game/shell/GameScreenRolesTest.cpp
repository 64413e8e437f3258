// The game's screen roles as the screen check and the explorer read them:
// what is a window of a screen, and what passes over every screen instead.

#include "shell/GameScreenRoles.h"

#include <gtest/gtest.h>

#include "features/social/QD_LayerChatMain.h"
#include "features/tasks/JN_AchievementComplate.h"
#include "ui/widgets/QD_LayerRewardMore.h"

namespace {

TEST(GameScreenRoles, TheAchievementNoticeIsAToastNoWindowOfAScreen)
{
    const client::ScreenRoles roles = gameScreenRoles();
    // The achievement notice is queued over the main scene, whatever screen
    // shows under it, and goes by itself: a screen opened while it passes is
    // not covered by a screen left behind, and a finger goes through it.
    auto* notice = new JN_AchievementComplate();
    EXPECT_FALSE(roles.isWindow(notice));
    EXPECT_FALSE(roles.isFloating(notice));
    EXPECT_FALSE(notice->isTouchEnabled());
    notice->release();
    // The chat button floats; a window of a screen is a window.
    auto* chat = new QD_LayerChatMain();
    EXPECT_TRUE(roles.isFloating(chat));
    EXPECT_TRUE(roles.isWindow(chat));
    chat->release();
    auto* rewards = new QD_LayerRewardMore();
    EXPECT_TRUE(roles.isWindow(rewards));
    EXPECT_FALSE(roles.isFloating(rewards));
    rewards->release();
}

}  // namespace
