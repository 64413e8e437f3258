// The messaging-app image share's picture work at 640 x 960, warm (the
// layouts read once before timing): the invite card built with its code and
// detail, rendered into a render texture, saved as a PNG, read back, taken
// through the quality-0.3 JPEG round trip, its 64 x 64 thumbnail cut and both
// encoded as PNG for the request.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "misc_nodes/CCRenderTexture.h"
#include "features/publisher/QD_LayerWebChatInvite.h"
#include "model/publisher/ShareImage.h"

namespace {
const int kDescribed = benchsupport::describe(
    "time to build, render and save the invite card at 640 x 960 with its JPEG round trip, thumbnail and PNG "
    "bytes, warm (ms)");

/// One share's picture work; the PNG bytes of the picture, empty on a failure.
size_t shareCard(const std::string& path)
{
    QD_LayerWebChatInvite* card = QD_LayerWebChatInvite::create();
    if (card == nullptr) return 0;
    card->setInviteCode("s2zzzz");
    card->setTextDetail("我在[12区晨星 ]等你！");
    const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
    engine::CCRenderTexture* texture =
        engine::CCRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (texture == nullptr) return 0;
    texture->begin();
    card->visit();
    texture->end();
    if (!texture->saveToFile(path.c_str())) return 0;
    shareimage::Picture saved;
    shareimage::Picture picture;
    if (!shareimage::loadFile(path, &saved) || !shareimage::jpegRoundTrip(saved, 0.3f, &picture)) return 0;
    std::vector<uint8_t> thumbnail;
    std::vector<uint8_t> image;
    if (!shareimage::encodePng(shareimage::thumbnail(picture, 64), &thumbnail) ||
        !shareimage::encodePng(picture, &image))
        return 0;
    return image.size();
}

void BM_InviteCardShared640x960(benchmark::State& state)
{
    if (!benchsupport::startWithSampleResources(CLIENT_SAMPLE_RESOURCES)) {
        state.SkipWithError("no GL context");
        return;
    }
    char folder[] = "/tmp/invite-card-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/webchat.png";
    engine::CCPoolManager* pool = engine::CCPoolManager::sharedPoolManager();
    pool->push();
    const size_t bytes = shareCard(path);
    pool->pop();
    if (bytes == 0) {
        state.SkipWithError("the card was not rendered and saved");
        return;
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    for (auto _ : state) {
        pool->push();
        benchmark::DoNotOptimize(shareCard(path));
        pool->pop();
    }
    unlink(path.c_str());
    rmdir(folder);
}
BENCHMARK(BM_InviteCardShared640x960)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
