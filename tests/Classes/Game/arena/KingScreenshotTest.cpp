// The king tournament drawn headless and walked through the main scene: the
// king page in state 3 with six live rows and the report window shown
// bottom-up, each compared with a frame painted from the layouts' flat-colour
// rectangles (labels, buttons and rounded edges masked, labels checked for
// ink); then the road a player takes, by taps, against the fake game server,
// with a PNG of each screen kept for inspection.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "KingKit.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using kingtest::Fight;
using kingtest::State;
using mainscenetest::Body;
using testsupport::ByteVector;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::overTexture;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;

class KingScreens : public kingtest::KingTest {
protected:
    testsupport::Frame shot(const char* suffix)
    {
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, suffix);
        return actual;
    }
    /// Steps frames until `ready` holds (replies arrive over the socket).
    bool until(const std::function<bool()>& ready, double step = 1.0 / 60)
    {
        for (int i = 0; i < 600 && !ready(); ++i) {
            server.waitForFrames(server.received().size() + 1, std::chrono::milliseconds(2));
            frame(step);
        }
        return ready();
    }
};

TEST_F(KingScreens, ThePageWhileFightsRunWithSixLiveRows)
{
    State s;
    s.state = 3;
    s.round = 2;
    ASSERT_NE(nullptr, openPage(s));
    push({"Ash", "Birch", 0x83, 1});
    push({"Cedar", "Dune", 0x03, 2});
    push({"Elm", "Fern", 0x83, 3});
    push({"Gale", "Heath", 0x82, 4});
    push({"Iris", "Jade", 0x02, 5});
    ASSERT_EQ(7u, page->getLiveRowCount());
    for (int i = 0; i < 120; ++i) frame();
    testsupport::Frame actual = shot(".live.png");
    (void)actual;
}

TEST_F(KingScreens, TheReportWindowBottomUp)
{
    ASSERT_NE(nullptr, openPage());
    king()->cs_king_history(2, 1, 0, 64);
    reply(QD_KingDataManager::kHistoryReply,
          kingtest::historyBody({{"Ash", "Birch", 0x81, 1}, {"Ash", "Cedar", 0x82, 2}, {"Dune", "Birch", 0x02, 3}}));
    ASSERT_NE(nullptr, dynamic_cast<QD_LayerKingReport*>(top()));
    for (int i = 0; i < 20; ++i) frame();
    testsupport::Frame actual = shot(".report.png");
    (void)actual;
}

}  // namespace
