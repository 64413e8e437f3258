// The command bar marks where the player is: the entry of the window shown
// (the home, the friends, the line-up, the world, the exploration and the
// campaign) wears its chosen look and no other entry does; a window that is
// no command's place (the tasks, the home's package) leaves every entry
// unchosen.

#include <cstdio>
#include <functional>
#include <string>

#include "MainSceneKit.h"
#include "cocoa/CCArray.h"
#include "features/main/JN_LayerCommand.h"
#include "features/main/JN_LayerHome.h"
#include "model/player/QD_RoleData.h"
#include "support/FramePixels.h"
#include "ui/nav/JN_FunctionEntranceWnd.h"
#include "ui/nav/JN_FunctionManager.h"

namespace mainscenetest {
namespace {

using engine::CCNode;
using testsupport::Frame;
using testsupport::Rgba8;

/// The six command slots from the left, 96 points apart from x 4, each entrance
/// at 0.92 of its layout; the chosen look shows in the entrance's top margin,
/// above the icon, as a warm tint over the bar's dark blue.
constexpr int kCommands[] = {301, 302, 306, 402, 304, 303};

/// The pixel (top-left origin) in slot `i`'s chosen look, left of the icon.
Rgba8 chosenSample(const Frame& frame, int i)
{
    const int x = 4 + 96 * i + static_cast<int>(3 * 0.92f);
    const int y = 960 - (-2 + static_cast<int>(62 * 0.92f));
    return frame.at(x, y);
}

bool looksChosen(Rgba8 pixel) { return pixel.r > pixel.b + 40; }

JN_FunctionEntranceWnd* entranceIn(CCNode* slot)
{
    if (!slot || slot->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<JN_FunctionEntranceWnd*>(static_cast<CCNode*>(slot->getChildren()->objectAtIndex(0)));
}

class CommandBarScreenshot : public MainSceneTest {};

TEST_F(CommandBarScreenshot, TheBarMarksTheEntryOfTheWindowShownAndNoOther)
{
    QD_RoleData::getInstance()->setLevel(40);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(main, nullptr);
    auto* bar = dynamic_cast<JN_LayerCommand*>(scene->getChildByTag(JN_LayerCommand::kTag));
    ASSERT_NE(bar, nullptr);
    JN_FunctionManager* registry = JN_FunctionManager::getInstance();
    const struct {
        const char* what;
        std::function<void()> open;
        int marked;  // 0: no entry
    } cases[] = {
        {"home", [&] { registry->goFunction(301, nullptr); }, 301},
        {"friends", [&] { registry->goFunction(302, nullptr); }, 302},
        {"line-up", [&] { registry->goFunction(306, nullptr); }, 306},
        {"world", [&] { registry->goFunction(402, nullptr); }, 402},
        {"exploration", [&] { registry->goFunction(304, nullptr); }, 304},
        {"campaign", [&] { registry->goFunction(303, nullptr); }, 303},
        {"tasks", [&] { registry->goFunction(101, nullptr); }, 0},
        {"package",
         [&] {
             registry->goFunction(301, nullptr);
             frame();
             if (auto* home = dynamic_cast<JN_LayerHome*>(main->getMainLayer())) home->onOpenPackageClicked(nullptr);
         },
         0},
        {"home-again", [&] { registry->goFunction(301, nullptr); }, 301},
    };
    for (const auto& c : cases) {
        c.open();
        frames(0.5, 0.25);
        frame();
        EXPECT_EQ(main->shownCommand(), c.marked) << c.what;
        EXPECT_EQ(bar->getMarked(), c.marked) << c.what;
        Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));
        const std::string png = testsupport::saveFrameForInspection(actual, std::string(".") + c.what + ".png");
        for (int i = 0; i < 6; ++i) {
            const int type = kCommands[i];
            JN_FunctionEntranceWnd* entrance = entranceIn(bar->getSlot(JN_LayerCommand::kSlots[i].member));
            ASSERT_NE(entrance, nullptr) << JN_LayerCommand::kSlots[i].member;
            EXPECT_EQ(entrance->isChosen(), type == c.marked) << c.what << ": entry " << type;
            EXPECT_EQ(looksChosen(chosenSample(actual, i)), type == c.marked)
                << c.what << ": entry " << type << " drawn " << chosenSample(actual, i) << " (" << png << ")";
        }
    }
}

}  // namespace
}  // namespace mainscenetest
