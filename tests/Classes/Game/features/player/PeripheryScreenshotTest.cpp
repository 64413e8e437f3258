// The handbook's monster tab and the role detail from the sample layouts,
// compared with frames painted from the layouts' rectangles. Label areas are
// masked in both frames and checked for ink on their own; the rounded and
// bordered edges of the art are masked too.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SocketClientHeartbeat.h"
#include "PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "model/player/QD_DataShowPic.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "features/player/QD_LayerShowPic.h"
#include "model/player/QD_PicShow.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace peripheryscreenshottest {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

constexpr unsigned int kNow = 1400000000u;

class FixedClock : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return kNow; }
};

class PeripheryScreenshot : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_DataShowPic::destroyInstance();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        GameWindowTest::TearDown();
    }
};

void fill(engine::CCArray* list, const std::vector<std::pair<int, int>>& pics, bool activata)
{
    for (const auto& pic : pics) {
        auto* entry = new QD_PicShow();
        entry->setID(static_cast<uint16_t>(pic.first));
        entry->setShape(static_cast<uint16_t>(pic.second));
        entry->setActivata(activata);
        list->addObject(entry);
        entry->release();
    }
}

TEST_F(PeripheryScreenshot, HandbookMonsterTab)
{
    QD_DataShowPic* store = QD_DataShowPic::getInstance();
    store->getGerTempletes()->removeAllObjects();
    fill(store->getGerTempletes(), {{10, 1}, {10, 2}, {11, 1}, {11, 2}}, false);
    fill(store->m_pGerGather, {{10, 1}, {11, 1}}, false);
    QD_LayerShowPic* window = QD_LayerShowPic::create(kShowPicGer);
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // A colour layer; the title band (640 x 130, #22345a with a 3-point
    // gold border) in the role header's place, which the window hides, with
    // the title and the close button (56 x 56) at (590, 909) above the
    // broadcast strip's lane; the frame (620 x 698, rounded) at (320, 473),
    // from 8 points under the strip down to the command bar; three tabs
    // (160 x 56) at (130 + 190 i, 790), the first selected. The grid's one
    // row: cells 120 x 136 from x = 20, faces (80-point discs) centred at
    // (80 + 120 k, 702); the two not collected are darkened by the "invalid"
    // cover.
    const Rgba8 background{24, 40, 64, 255};
    const Box band{320, 895, 640, 130};
    const Rgba8 bandFill{0x22, 0x34, 0x5a, 0xff};
    const Box panel{320, 473, 620, 698};
    const Box close{590, 909, 56, 56};
    const Rgba8 panelFill{0x30, 0x48, 0x6e, 0xff};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    paint(expected, band, 0, Rgba8{0xd9, 0xb2, 0x5c, 0xff});
    paint(expected, band, 3, bandFill);
    paint(expected, panel, 0, panelFill);
    for (int i = 0; i < 3; ++i)
        paint(expected, Box{130 + 190 * i, 790, 160, 56}, 0,
              i == 0 ? Rgba8{0xe0, 0xa9, 0x3a, 0xff} : Rgba8{0x4a, 0x5a, 0x78, 0xff});
    paint(expected, close, 0, Rgba8{0xc0, 0x40, 0x40, 0xff});
    const Rgba8 faces[4] = {{0xe0, 0x60, 0x30, 0xff}, {0xe0, 0x60, 0x30, 0xff}, {0x30, 0x80, 0xe0, 0xff},
                            {0x30, 0x80, 0xe0, 0xff}};
    for (int k = 0; k < 4; ++k) {
        const bool invalid = k % 2 == 1;
        paint(expected, Box{80 + 120 * k, 702, 40, 40}, 0,
              invalid ? overTexture(faces[k], Rgba8{0, 0, 0, 0xa0}) : faces[k]);
    }

    const Rgba8 mask{255, 0, 255, 255};
    const Box title{320, 909, 120, 40};
    EXPECT_TRUE(hasInk(actual, title, bandFill)) << "the title";
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(hasInk(actual, Box{80 + 120 * k, 642, 110, 24}, panelFill)) << k;
    // The cover is round like the face: nothing darkens the corners around it.
    for (int k = 1; k < 4; k += 2)
        for (int dx : {-36, 36})
            for (int dy : {-36, 36})
                EXPECT_FALSE(hasInk(actual, Box{80 + 120 * k + dx, 702 + dy, 4, 4}, panelFill))
                    << "a corner of covered face " << k;
    const Box closeLabel{590, 909, 40, 24};
    EXPECT_TRUE(hasInk(actual, closeLabel, Rgba8{0xc0, 0x40, 0x40, 0xff})) << "the close button's label";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, title, 0, mask);
        maskEdges(*frame, panel, 12, mask);
        maskEdges(*frame, close, 10, mask);
        paint(*frame, closeLabel, 0, mask);  // its label
        for (int i = 0; i < 3; ++i) {
            maskEdges(*frame, Box{130 + 190 * i, 790, 160, 56}, 10, mask);
            paint(*frame, Box{130 + 190 * i, 790, 80, 34}, 0, mask);  // the caption
        }
        for (int k = 0; k < 4; ++k) {
            maskEdges(*frame, Box{80 + 120 * k, 702, 120, 120}, 40, mask);
            paint(*frame, Box{80 + 120 * k, 642, 120, 28}, 0, mask);
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PeripheryScreenshot, RoleDetailWithCountdowns)
{
    SocketClient::destroyInstance();
    SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedClock(); });
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setName("阿澄");
    role->setLevel(5);
    role->setEXP(2500);
    role->setEnergy(10);
    role->setEnergyMax(100);
    role->setNextEnergyTime(kNow + 75);
    role->setPVPTimes(3);
    role->setPVPTimesMax(10);
    role->setNextPvpcvTime(kNow + 600);
    QD_LayerRoleDetail* window = QD_LayerRoleDetail::create();
    ASSERT_NE(nullptr, window);
    scene->addChild(window, 3);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The running scene is black, under the window's dimming (black at 160
    // of 255), behind the panel (580 x 750, rounded) at
    // (320, 505), which ends above the command bar; the portrait's default
    // card at (160, 760); two menu buttons (180 x 52) at (200, 300) and
    // (440, 300); the close button (48 x 48) at (560, 850); the head button
    // (120 x 40) at (440, 645); three buttons (140 x 48) at (140 + 180 i,
    // 235); the music and sound switches (140 x 48) at (200, 175) and
    // (440, 175), showing "on".
    const Rgba8 black{0, 0, 0, 255};
    const Rgba8 panelFill{0x2c, 0x3e, 0x5c, 0xff};
    const Box panel{320, 505, 580, 750};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, overStraight(black, black, 160 / 255.0));
    paint(expected, panel, 0, panelFill);
    const Box card{160, 760, 130, 170};
    const Box menus[2] = {{200, 300, 180, 52}, {440, 300, 180, 52}};
    const Box close{560, 850, 48, 48};
    const Box head{440, 645, 120, 40};
    const Box buttons[3] = {{140, 235, 140, 48}, {320, 235, 140, 48}, {500, 235, 140, 48}};
    const Box switches[2] = {{200, 175, 140, 48}, {440, 175, 140, 48}};
    for (const Box& b : menus) paint(expected, b, 0, Rgba8{0xe0, 0xa9, 0x3a, 0xff});
    paint(expected, close, 0, Rgba8{0xc0, 0x40, 0x40, 0xff});
    paint(expected, head, 0, Rgba8{0x4a, 0x6a, 0x98, 0xff});
    for (const Box& b : buttons) paint(expected, b, 0, Rgba8{0x4a, 0x6a, 0x98, 0xff});
    for (const Box& b : switches) paint(expected, b, 0, Rgba8{0x40, 0xa0, 0x60, 0xff});

    // Texts: the name, title, level and experience column; the currencies;
    // the counters with their countdowns.
    const Box upper{420, 765, 330, 170};
    const Box currencies{260, 586, 260, 170};
    const Box counters{260, 434, 240, 120};
    const Box countdowns{450, 434, 220, 120};
    for (const Box* text : {&upper, &currencies, &counters, &countdowns})
        EXPECT_TRUE(hasInk(actual, *text, panelFill));
    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        for (const Box* text : {&upper, &currencies, &counters, &countdowns}) paint(*frame, *text, 0, mask);
        paint(*frame, Box{260, 354, 260, 34}, 0, mask);  // the last counter line
        maskEdges(*frame, panel, 12, mask);
        paint(*frame, card, 0, mask);  // the title card comes from the sample sheet
        for (const Box* b : {&menus[0], &menus[1], &close, &head, &buttons[0], &buttons[1], &buttons[2], &switches[0],
                             &switches[1]}) {
            maskEdges(*frame, *b, 10, mask);
            paint(*frame, Box{b->cx, b->cy, b->w - 20, b->h - 12}, 0, mask);  // captions
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace peripheryscreenshottest
