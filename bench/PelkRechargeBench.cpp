// The recharge centre's layout costs: laying out a 20 KB help text in the
// text-only web view (the chooser's and the forms' description), and the
// channel chooser laid out again after the status bar turns (five channel
// buttons and the help text fitted in the new width).

#include <benchmark/benchmark.h>

#include <json/value.h>

#include <string>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCDirector.h"
#include "UIScreen.h"
#include "UIWebView.h"
#include "ViewControllers/RechargeCenter/PelkChooseRechargeTypeViewController.h"

namespace {
const int kDescribed = benchsupport::describe(
    "wall time per 20 KB help text laid out in the text-only web view, and per channel chooser laid out again "
    "after a rotation (us)");

/// About 20 KB of help: coloured paragraphs with line breaks and entities.
std::string helpText()
{
    std::string html = "<html><body style=\"font-size:16px\">";
    for (int i = 0; html.size() < 20 * 1024; ++i) {
        html += "<font color=\"#FF6600\">充值帮助 " + std::to_string(i) +
                "：</font>充值成功后一般1-10分钟到账，如未到账请联系客服 &amp; 保留订单号。<br/>";
    }
    return html + "</body></html>";
}

void BM_HelpTextLayout20KB(benchmark::State& state)
{
    if (!benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::string html = helpText();
    uikit::UIWebView view(uikit::UIRect{10, 0, 300, 10});
    view.loadHTMLString(html);
    for (auto _ : state) {
        view.loadHTMLString(html);
        benchmark::DoNotOptimize(view.fittedHeight());
    }
}
BENCHMARK(BM_HelpTextLayout20KB)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_ChooserRelayoutAfterRotation(benchmark::State& state)
{
    if (!benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    uikit::UIScreen::setStatusBarOrientation(1);
    PelkChooseRechargeTypeViewController chooser;
    chooser.view();
    Json::Value reply(Json::objectValue);
    reply["result"].append(0);
    reply["payServerDesc"] = "<font color=\"#FF6600\">充值帮助：</font><br/>充值成功后一般1-10分钟到账，如未到账请联系客服。";
    for (int type = 0; type < 5; ++type) {
        Json::Value channel(Json::objectValue);
        channel["type"] = type;
        reply["paies"].append(channel);
    }
    chooser.requestQueryPaymentChannelDidFinish(reply);
    // The turn must reach the chooser: three columns in landscape.
    uikit::UIScreen::setStatusBarOrientation(3);
    if (chooser.rechargeTypeBtns().size() != 5 || chooser.rechargeTypeBtns()[4]->frame().y != 58) {
        state.SkipWithError("the chooser did not lay out again after the turn");
        return;
    }
    uikit::UIScreen::setStatusBarOrientation(1);
    int orientation = 1;
    for (auto _ : state) {
        orientation = orientation == 1 ? 3 : 1;
        uikit::UIScreen::setStatusBarOrientation(orientation);
        benchmark::DoNotOptimize(chooser.contentHeight());
    }
    uikit::UIScreen::setStatusBarOrientation(1);
}
BENCHMARK(BM_ChooserRelayoutAfterRotation)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
