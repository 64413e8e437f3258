// The resource updater: comparing a 2,000-file "NewVer.xml" with a
// 2,000-file "Ver.xml" (both parsed, the download list built), and
// downloading 200 files of 4 KB from a loopback server through the HTTP
// client into the writable folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchDescription.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "model/login/VersionManager.h"
#include "network/CCHttpClient.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/FramePump.h"
#include "support/LoopbackHttpServer.h"

namespace {
// Both benchmarks drive engine::VersionManager over the two folders of one static Roots object.
// The comparison writes its lists to disk and calls the manager directly, with no network. The
// download scripts a local server, then steps a scheduler through a frame pump until the manager
// finishes or fails. Because the folders are shared, files that would change a later pass are
// removed: after the loop in the comparison, before each pass in the download.
const int kDescribed = benchsupport::describe(
    "time per comparison of two 2,000-file version lists and per download of 200 files of 4 KB (ms); counters to_download and finished (files)");
}  // namespace

namespace {

// Log sink that drops each line, so printing does not weigh on the timings.
void quiet(const char*, void*) {}

/// A version list of `count` files; every `changedEvery`-th checksum differs
/// between two lists made with different `salt`s.
std::string list(const std::string& version, int count, int changedEvery, int salt, int size = 4096)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<List>\n  <Signature Version=\"" + version + "\"/>\n";
    for (int i = 0; i < count; ++i) {
        // With changedEvery 10 and salt 7, file 20 gets 627 instead of 620, while file 21 keeps
        // 651. changedEvery is a divisor and must not be 0; salt 0 gives the plain sums.
        const int sum = i % changedEvery == 0 ? i * 31 + salt : i * 31;
        text += "  <File Name=\"Res/data/file" + std::to_string(i) + ".bin\" Size=\"" + std::to_string(size) +
                "\" Version=\"2\" CheckSum=\"" + std::to_string(sum) + "\"/>\n";
    }
    return text + "</List>\n";
}

void write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(path, std::ios::binary) << text;
}

/// Resource and writable folders of the program's own, made once.
struct Roots {
    std::filesystem::path bundle;
    std::filesystem::path data;
    Roots()
    {
        // The process id keeps the folders of two simultaneous runs apart.
        const auto base = std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()));
        bundle = base / "bundle";
        data = base / "data";
        std::filesystem::create_directories(bundle);
        std::filesystem::create_directories(data);
        engine::CCFileUtilsLinux::setResourceRoots(bundle.string(), data.string());
        engine::CCFileUtils::purgeFileUtils();
        engine::CCLogSetSink(&quiet, nullptr);
    }
    // The parent of bundle is the base folder, so data goes with it.
    ~Roots() { std::filesystem::remove_all(bundle.parent_path()); }
};

Roots& roots()
{
    // Made on the first call, not at program start, so the resource roots change only once a
    // benchmark here runs.
    static Roots made;
    return made;
}

void BM_CompareTwoThousandFileLists(benchmark::State& state)
{
    Roots& r = roots();
    write(r.bundle / "Res.xml", list("1", 10, 1, 0));
    write(r.data / "Ver.xml", list("2", 2000, 1, 0));
    // Every tenth checksum differs from Ver.xml, which makes 200 of the 2,000 entries.
    write(r.data / "NewVer.xml", list("3", 2000, 10, 7));
    size_t listed = 0;
    for (auto _ : state) {
        auto* manager = new engine::VersionManager();
        manager->compareVerFile();
        listed = manager->getDownloadList()->count();
        manager->release();
        // Emptying the pool inside the loop counts the cleanup in the time and keeps objects from
        // piling up over the passes.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["to_download"] = static_cast<double>(listed);
    std::filesystem::remove(r.data / "Ver.xml");
    std::filesystem::remove(r.data / "NewVer.xml");
}
BENCHMARK(BM_CompareTwoThousandFileLists)->Unit(benchmark::kMillisecond);

void BM_DownloadTwoHundredFiles(benchmark::State& state)
{
    Roots& r = roots();
    testsupport::LoopbackHttpServer http;
    // The length equals the Size that list() writes by default.
    const std::string body(4096, 'x');
    constexpr int kFiles = 200;
    http.route("/jn/chn/MiniVer.xml", [] {
        testsupport::ScriptedReply reply;
        reply.body = "<List><Signature Version=\"2\"/></List>";
        return reply;
    }());
    http.route("/jn/chn/NewVer.xml", [] {
        testsupport::ScriptedReply reply;
        reply.body = list("2", kFiles, 1, 0);
        return reply;
    }());
    for (int i = 0; i < kFiles; ++i) {
        testsupport::ScriptedReply reply;
        reply.body = body;
        http.route("/jn/chn/Res/data/file" + std::to_string(i) + ".bin", reply);
    }
    // An empty list at version 1: the bundle names none of the 200 files, and the server offers
    // version 2.
    write(r.bundle / "Res.xml", list("1", 0, 1, 0));
    auto* scheduler = new engine::CCScheduler();
    // The client and the pump must share this scheduler, since the pump's steps are what drive it.
    engine::extension::CCHttpClient::createInstance(scheduler);
    testsupport::FramePump pump = testsupport::FramePump::forScheduler(scheduler);
    pump.setRealPause(std::chrono::microseconds(0));
    bool finished = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes what the previous pass left, so that each one starts from the same state.
        std::filesystem::remove_all(r.data / "Res");
        std::filesystem::remove(r.data / "Ver.xml");
        std::filesystem::remove(r.data / "MiniVer.xml");
        engine::VersionManager* manager = engine::VersionManager::create(http.url(""));
        // Holds the manager through the pass; the release() after the wait gives this reference
        // back.
        manager->retain();
        state.ResumeTiming();
        manager->init();
        bool downloading = false;
        finished = pump.runUntil(
            [&] {
                if (!downloading && manager->getStatus() == engine::VersionManager::kListReady) {
                    // The condition is checked repeatedly and may see kListReady more than once;
                    // the flag lets download() be called a single time per pass.
                    downloading = true;
                    manager->download();
                }
                // Failure ends the wait too, instead of leaving the pump to run on.
                return manager->isFinished() || manager->getStatus() == engine::VersionManager::kFailed;
            },
            10000000);
        manager->release();
    }
    state.counters["finished"] = finished ? 1 : 0;
    // The client goes before the scheduler it was created with.
    engine::extension::CCHttpClient::destroyInstance();
    scheduler->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
// A fixed count, as every pass makes hundreds of requests and the library would otherwise choose
// the number itself.
BENCHMARK(BM_DownloadTwoHundredFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
