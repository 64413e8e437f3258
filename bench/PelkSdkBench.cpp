// The publisher SDK's costs: a headless director frame with a 40-view SDK
// screen (labels, coloured boxes, a clipped panel) over a solid scene; the
// mirror's rebuild after one label of that screen changed; and 100 SDK
// server requests overlapping against a loopback server, timed until every
// completion has been delivered on the main thread.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "ClientSettings.h"
#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "PelkProject.h"
#include "UIKitOverlay.h"
#include "UILabel.h"
#include "UIWindow.h"
#include "Utility/PelkDispatch.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/LoopbackHttpServer.h"

namespace {
// Each benchmark sets up its state untimed and then times one step. makeScreen builds the window
// for the first two: one lets mainLoop drive a UIKitOverlay set as the director's notification
// node, the other calls sync on the overlay itself. The third needs no director; it points the
// client settings at a loopback server, sends its requests and drains PelkMainQueue until its
// counter is full.
const int kDescribed = benchsupport::describe(
    "wall time per headless frame with a 40-view SDK screen, per mirror rebuild after one label change, and per "
    "batch of 100 overlapping SDK requests delivered on the main thread (us)");

using namespace uikit;

/// A window with 40 views: 10 rows of a box, a label, a button-like box
/// and a clipped panel.
std::shared_ptr<UIWindow> makeScreen(std::shared_ptr<UILabel>* firstLabel)
{
    // The window itself is not one of the 40 views: each of the ten rows adds a box, a label, a
    // panel and the panel's inner view.
    auto window = std::make_shared<UIWindow>(UIRect{0, 0, 320, 480});
    window->setWindowLevel(1);
    window->setBackgroundColor(UIColor::white());
    for (int row = 0; row < 10; ++row) {
        // Rows are 46 apart and 40 high, so row 9 starts at 424 and ends at 464, inside the
        // 480-high window.
        const float y = 10.0f + 46.0f * row;
        auto box = std::make_shared<UIView>(UIRect{10, y, 40, 40});
        box->setBackgroundColor({0.2f, 0.4f, 0.8f, 1});
        auto label = std::make_shared<UILabel>(UIRect{60, y, 150, 40});
        label->setText("第" + std::to_string(row + 1) + "行");
        label->setFont(14, false);
        auto panel = std::make_shared<UIView>(UIRect{220, y, 90, 40});
        panel->setBackgroundColor(UIColor::withAlpha(UIColor::black(), 0.75f));
        panel->setClipsToBounds(true);
        // The inner view reaches x 125 in a panel 90 wide, so 35 of its width lies outside and the
        // clip has something to cut.
        auto inner = std::make_shared<UIView>(UIRect{5, 5, 120, 30});
        inner->setBackgroundColor(UIColor::orange());
        panel->addSubview(inner);
        window->addSubview(box);
        window->addSubview(label);
        window->addSubview(panel);
        // Written without a null check, so the caller must pass a valid pointer.
        if (row == 0) *firstLabel = label;
    }
    window->setVisible(true);
    return window;
}

void BM_SdkScreenFrame(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 120, 0, 255}));
    director->replaceScene(scene);
    std::shared_ptr<UILabel> label;
    auto window = makeScreen(&label);
    UIKitOverlay* overlay = UIKitOverlay::create();
    director->setNotificationNode(overlay);
    // One untimed frame takes up the replaced scene and the first showing of the window, which
    // would otherwise fall into the first timed pass.
    director->mainLoop();
    for (auto _ : state) director->mainLoop();
    director->setNotificationNode(nullptr);
    window->setVisible(false);
}
BENCHMARK(BM_SdkScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_SdkRemirrorAfterOneLabelChange(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::shared_ptr<UILabel> label;
    auto window = makeScreen(&label);
    UIKitOverlay* overlay = UIKitOverlay::create();
    // No director holds the overlay here, so the function keeps its own reference until the
    // release below.
    overlay->retain();
    overlay->sync();
    int turn = 0;
    for (auto _ : state) {
        // Row 0 starts as "第1行"; turn 1 sets "第一行", turn 2 sets "第1行" again, so every pass brings
        // a real change of text.
        label->setText(++turn % 2 ? "第一行" : "第1行");
        overlay->sync();
    }
    state.counters["rebuilt"] = overlay->rebuiltLastSync();
    overlay->release();
    window->setVisible(false);
}
BENCHMARK(BM_SdkRemirrorAfterOneLabelChange)->Unit(benchmark::kMicrosecond);

void BM_HundredOverlappingRequests(benchmark::State& state)
{
    testsupport::LoopbackHttpServer server;
    testsupport::ScriptedReply reply;
    reply.body = R"({"codes":[0]})";
    server.route("/iossrv/qo.do", reply);
    client::ClientSettings::shared().sdkServerBase = server.url("/iossrv/");
    for (auto _ : state) {
        int delivered = 0;
        for (int i = 0; i < 100; ++i) {
            // The callback ignores the JSON, so a completion counts whatever it carries.
            PelkDataInterface::sharedInstance()->queryRechargeStatusWithRechargeId(
                "o" + std::to_string(i), [&delivered](const Json::Value&) { ++delivered; });
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (delivered < 100 && std::chrono::steady_clock::now() < deadline) {
            // Waiting in slices of 100 ms lets the loop look at the deadline again even when
            // nothing arrives.
            PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(100));
        }
        if (delivered < 100) state.SkipWithError("not every completion arrived within 10 s");
    }
}
BENCHMARK(BM_HundredOverlappingRequests)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
