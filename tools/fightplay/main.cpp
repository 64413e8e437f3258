// fightplay: plays one fight reply headless (or in a window) and writes its
// trace and frames.
//
//   fightplay RECORD [--kind N] [--uid N] [--level N] [--vip N] [--speedup]
//             [--seed N] [--resources DIR] [--out DIR --every N] [--trace FILE]
//             [--until over|result|delay-over|SECONDS] [--skip-at SECONDS]
//             [--draw-all] [--windowed]
//
// RECORD is a reply frame, binary or as hexadecimal text ("#" comments).
// Frames are stepped at 1/60 s on a fake clock, so the same record, seed and
// options give the same trace and the same pixels. Headless, only the frames
// that are written are drawn (the others step the game without drawing);
// --draw-all draws every frame. Exit status 0 when the stop phase was
// reached, 1 for a refused or unreadable record or a stall, 2 for a usage
// error.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "FightRunner.h"
#include "features/battle/QD_ActionManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/gl/GLSurface.h"
#include "platform/linux/image/ImageCodec.h"
#include "platform/linux/text/TextRenderer.h"
#include "support/CCUserDefault.h"

namespace {

const char* const kUsage =
    "usage: fightplay RECORD [--kind N] [--uid N] [--level N] [--vip N] [--speedup] [--seed N]\n"
    "                 [--resources DIR] [--out DIR --every N] [--trace FILE]\n"
    "                 [--until over|result|delay-over|SECONDS] [--skip-at SECONDS] [--draw-all] [--windowed]\n";

double g_clock = 1000.0;

void readClock(engine::cc_timeval* now, void*)
{
    const double seconds = std::floor(g_clock);
    now->tv_sec = static_cast<int32_t>(seconds);
    now->tv_usec = static_cast<int32_t>(std::lround((g_clock - seconds) * 1e6));
}

bool savePng(engine::platform::GLSurface* surface, const std::string& path)
{
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> png;
    return surface->readPixels(rgba)
           && engine::platform::encodePng(rgba.data(), static_cast<unsigned>(surface->width()),
                                          static_cast<unsigned>(surface->height()), 4, png,
                                          engine::platform::PngRows::Quick)
           && engine::platform::writeFileAtomically(path, png);
}

bool number(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char* argv[])
{
    fightplay::Options options;
    std::string recordPath;
    std::string resources = FIGHTPLAY_RESOURCES;
    std::string outDir;
    std::string tracePath;
    int every = 0;
    bool windowed = false;
    bool drawAll = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](double& out) {
            if (i + 1 >= argc || !number(argv[i + 1], out)) {
                std::fprintf(stderr, "fightplay: %s needs a number\n%s", arg.c_str(), kUsage);
                std::exit(2);
            }
            ++i;
        };
        double v = 0;
        if (arg == "--kind") { value(v); options.kind = static_cast<uint32_t>(v); }
        else if (arg == "--uid") { value(v); options.uid = static_cast<int>(v); }
        else if (arg == "--level") { value(v); options.level = static_cast<int>(v); }
        else if (arg == "--vip") { value(v); options.vip = static_cast<int>(v); }
        else if (arg == "--seed") { value(v); options.seed = static_cast<unsigned>(v); }
        else if (arg == "--every") { value(v); every = static_cast<int>(v); }
        else if (arg == "--skip-at") { value(v); options.skipAt = v; }
        else if (arg == "--speedup") options.speedup = true;
        else if (arg == "--windowed") windowed = true;
        else if (arg == "--draw-all") drawAll = true;
        else if ((arg == "--resources" || arg == "--out" || arg == "--trace" || arg == "--until") && i + 1 < argc) {
            const std::string text = argv[++i];
            if (arg == "--resources") resources = text;
            if (arg == "--out") outDir = text;
            if (arg == "--trace") tracePath = text;
            if (arg == "--until") {
                if (number(text.c_str(), v)) options.untilSeconds = v;
                else if (text == "over" || text == "result" || text == "delay-over") options.untilPhase = text;
                else { std::fprintf(stderr, "fightplay: unknown --until %s\n%s", text.c_str(), kUsage); return 2; }
            }
        } else if (arg[0] != '-' && recordPath.empty()) recordPath = arg;
        else { std::fprintf(stderr, "fightplay: unknown argument %s\n%s", arg.c_str(), kUsage); return 2; }
    }
    if (recordPath.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream in(recordPath, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> frame;
    std::string error;
    if (!in.good() && !in.eof()) error = "cannot read " + recordPath;
    if (!error.empty() || !fightplay::readRecord(file, frame, error)) {
        std::fprintf(stderr, "fightplay: %s\n", error.c_str());
        return 1;
    }

    // A scratch data folder: user defaults of the run go there.
    // It lies in the temporary folder ($TMPDIR, else /tmp) and is removed on every way out.
    const char* tmp = std::getenv("TMPDIR");
    std::string scratchTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/fightplay.XXXXXX";
    if (!mkdtemp(scratchTemplate.data())) {
        std::fprintf(stderr, "fightplay: no scratch folder in %s\n", tmp && *tmp ? tmp : "/tmp");
        return 1;
    }
    const char* scratch = scratchTemplate.c_str();
    struct ScratchFolder {
        const char* path;
        ~ScratchFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } scratchFolder{scratch};
    if (!outDir.empty()) mkdir(outDir.c_str(), 0755);
    engine::CCFileUtilsLinux::setResourceRoots(resources, scratch);
    engine::CCFileUtils::purgeFileUtils();

    // The font library reads its configuration while the GL driver loads:
    // the two are independent and each takes a good part of the start.
    std::thread fontStart([] { engine::platform::TextRenderer::shared(); });
    engine::platform::GLSurfaceOptions surfaceOptions;
    surfaceOptions.width = 640;
    surfaceOptions.height = 960;
    std::unique_ptr<engine::platform::GLSurface> owned = windowed
                                                             ? engine::platform::createWindowedGLSurface(surfaceOptions)
                                                             : engine::platform::createHeadlessGLSurface(surfaceOptions);
    fontStart.join();
    if (!owned) {
        std::fprintf(stderr, "fightplay: no OpenGL ES 2.0 surface\n");
        return 1;
    }
    engine::platform::GLSurface* surface = owned.get();
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->setSurface(std::move(owned));
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setFrameClock(&readClock, nullptr);
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    view->setDesignResolutionSize(640, 960, engine::kResolutionFit);
    director->runWithScene(engine::CCScene::create());
    // A frame that is not written is stepped without drawing
    // (CCDirector::setDrawsFrames): the clock, the scheduler, scene changes,
    // every visit and the autorelease pool move on exactly as in a drawn
    // frame, but no draw call reaches GL. A window shows every frame.
    drawAll = drawAll || windowed;
    int stepped = 0;  // frames the runner has stepped
    auto written = [&](int n) { return !outDir.empty() && every > 0 && n % every == 0; };
    auto step = [&] {
        g_clock += 1.0 / 60;
        director->setDrawsFrames(drawAll || written(stepped + 1));
        director->mainLoop();
        ++stepped;
        if (windowed) {
            surface->pollEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    };
    step();
    stepped = 0;

    int saved = 0;
    auto drawn = [&](int n) {
        if (!written(n)) return;
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%05d.png", n);
        if (savePng(surface, outDir + name)) ++saved;
    };
    if (!windowed) {
        // Headless, nothing hears the music or the effects: the player's
        // switches for both are off, so the sound engine is never started.
        engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
        defaults->setBoolForKey("musicOff", true);
        defaults->setBoolForKey("soundOff", true);
    }
    fightplay::Runner runner(options, step, drawn);
    const int status = runner.run(frame, error);
    if (status != 0) std::fprintf(stderr, "fightplay: %s\n", error.c_str());
    if (status == 0 && !outDir.empty()) {
        // The last frame is written too; when it was stepped without
        // drawing, it is drawn now as the frame loop would have drawn it.
        director->drawFrameIfSkipped();
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%05d.png", runner.frames());
        if (savePng(surface, outDir + name)) ++saved;
    }
    if (!tracePath.empty()) {
        std::ofstream trace(tracePath, std::ios::binary);
        for (const std::string& line : runner.trace()) trace << line << '\n';
    }
    director->end();
    director->mainLoop();
    // The effect layouts stay cached for the life of a game; here the run ends.
    QD_ActionManager::purgeFileCache();
    std::printf("fightplay: %d frames, %zu events, %d pictures\n", runner.frames(), runner.trace().size(), saved);
    return status;
}
