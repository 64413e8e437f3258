// UI documents: reading a 300-node document with 20 timelines from memory
// (the file already read, the loader library made), as a window does when it
// opens: reader made, document read with an owner that takes every member,
// auto-play timeline started, reader released, nodes freed with the pool.
// The nodes are sprites showing frames of a sheet already in the texture and
// frame caches, layers, colour and gradient layers, menus and plain nodes, on
// the headless director of the frame benchmarks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <string>
#include <vector>

#include "BenchDescription.h"
#include "EngineBenchSupport.h"
#include "CCBDocument.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {
// The initialiser runs before main, so the line is registered by the time the benchmark program
// prints its context. The constant only gives the call a place to run at namespace scope.
const int kDescribed = benchsupport::describe(
    "time per read of a 300-node UI document from memory (us); counters bytes (document size) and members (members bound)");
}  // namespace

namespace {

// This count only ends the filler loop of makeDocument. The 33 panels and their eight children are
// fixed there, so a value below 298 does not make the document smaller.
constexpr int kNodes = 300;
constexpr int kTimelines = 20;

/// Takes every member, as a window does.
class Owner : public engine::CCObject, public engine::extension::CCBMemberVariableAssigner {
public:
    // Returning true reports the member as taken. The node is not stored or retained, so the owner
    // holds no pointer to nodes that are freed after each read.
    bool onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) override {
        ++members;
        return true;
    }
    // Running total over all the reads made with this owner; the benchmark divides it by the
    // iteration count.
    int members = 0;
};

// Builds one keyframe whose numbers become number-only fields: two for a position, one for a
// rotation. Easings 2 to 7 carry an option of 2.0 and the others 0, so easing 3 gets 2.0 while 1
// and 9 get 0.
ccb::Keyframe key(float time, int easing, std::vector<double> numbers) {
    ccb::Keyframe k;
    k.time = time;
    k.easing = easing;
    k.easingOpt = easing >= 2 && easing <= 7 ? 2.0f : 0.0f;
    for (double n : numbers) k.value.push_back(ccb::Field{n, {}});
    return k;
}

/// A 64x64 sheet of four 32x32 frames "f0.png" .. "f3.png" in a fresh
/// temporary folder; answers the sheet's absolute path ("" on failure).
std::string writeSheet() {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/ccbi_bench_XXXXXX";
    if (!mkdtemp(folder)) return "";
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    auto* image = new engine::CCImage();
    // The file is written only if the image accepted the pixels. The image is released before the
    // result is tested, so both outcomes free it.
    const bool saved = image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                                engine::CCImage::kFmtRawData, 64, 64, 8) &&
                       image->saveToFile((std::string(folder) + "/sheet.png").c_str(), false);
    image->release();
    if (!saved) return "";
    // The stream is closed when the function returns, so the whole text is on disk before the
    // caller loads the sheet.
    std::ofstream plist(std::string(folder) + "/sheet.plist");
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < 4; ++i) {
        // Column is i % 2 and row is i / 2, each times 32: f1.png starts at {32,0}, f2.png at
        // {0,32} and f3.png at {32,32}.
        plist << "<key>f" << i << ".png</key><dict><key>frame</key><string>{{" << (i % 2) * 32 << "," << (i / 2) * 32
              << "},{32,32}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                 "<key>sourceColorRect</key><string>{{0,0},{32,32}}</string><key>sourceSize</key><string>{32,32}</string></dict>";
    }
    plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
             "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n";
    // The path is that of the plist, which names sheet.png beside it. The sprite properties of the
    // document and the final clean-up both build on this path.
    return std::string(folder) + "/sheet.plist";
}

ccb::Document makeDocument(const std::string& sheet) {
    ccb::Document doc;
    for (int t = 0; t < kTimelines; ++t) {
        ccb::Timeline timeline;
        timeline.name = "timeline" + std::to_string(t);
        timeline.id = t;
        timeline.duration = 1.5f;
        timeline.callbacks.push_back({1.5f, "onTimelineDone", ccb::kTargetOwner});
        doc.timelines.push_back(timeline);
    }
    // Timeline 0 starts as part of the read. It animates seven nodes: four reach it as their first
    // timeline and three through the step of 7.
    doc.autoPlayId = 0;
    doc.root.className = "CCLayer";
    doc.root.properties.push_back(ccb::numberProperty(ccb::kSize, "contentSize", {100, 100, 1}));
    const char* classes[] = {"CCSprite", "CCLayerColor", "CCSprite", "CCLayerGradient", "CCMenu", "CCNode"};
    // 30 panels of 9 nodes each plus the root: 300 nodes.
    for (int p = 0; p < 33; ++p) {
        ccb::Node panel;
        panel.className = "CCNode";
        panel.memberTarget = ccb::kTargetOwner;
        panel.memberName = "m_pPanel" + std::to_string(p);
        panel.properties.push_back(ccb::numberProperty(ccb::kPosition, "position", {10.0 * p, 20, 1}));
        panel.properties.push_back(ccb::numberProperty(ccb::kSize, "contentSize", {50, 10, 1}));
        for (int c = 0; c < 8; ++c) {
            ccb::Node node;
            // Eight children walk a table of six classes, shifted by one per panel. Panel 0 starts
            // with a sprite and wraps round to a sprite again at c = 6.
            node.className = classes[(p + c) % 6];
            node.memberTarget = ccb::kTargetOwner;
            node.memberName = "m_pNode" + std::to_string(p) + "_" + std::to_string(c);
            node.properties.push_back(ccb::numberProperty(ccb::kPosition, "position", {12.5 * c, 7.25, 0}));
            node.properties.push_back(ccb::numberProperty(ccb::kPoint, "anchorPoint", {0.5, 0.5}));
            node.properties.push_back(ccb::numberProperty(ccb::kSize, "contentSize", {64, 32, 0}));
            node.properties.push_back(ccb::numberProperty(ccb::kScaleLock, "scale", {1.25, 1.25, 0}));
            node.properties.push_back(ccb::numberProperty(ccb::kDegrees, "rotation", {15.5}));
            // Since c stays below 10, each tag is distinct: the last child of the last panel gets
            // 32 * 10 + 7 = 327.
            node.properties.push_back(ccb::numberProperty(ccb::kInteger, "tag", {static_cast<double>(p * 10 + c)}));
            node.properties.push_back(ccb::numberProperty(ccb::kCheck, "visible", {1}));
            if (node.className == std::string("CCSprite")) {
                ccb::Property frame;
                frame.type = ccb::kSpriteFrame;
                frame.name = "displayFrame";
                // Both fields carry text, the sheet and then the frame name, with the number left
                // at 0. Sprites fall only on even p + c, so just f0.png and f2.png are shown: p =
                // 0, c = 6 gives f2.png.
                frame.value = {ccb::Field{0, sheet}, ccb::Field{0, "f" + std::to_string((p + c) % 4) + ".png"}};
                node.properties.push_back(frame);
            }
            if (node.className == std::string("CCLayerColor") || node.className == std::string("CCSprite")) {
                node.properties.push_back(ccb::numberProperty(ccb::kColor3, "color", {200, 100, 50}));
                node.properties.push_back(ccb::numberProperty(ccb::kByte, "opacity", {200}));
            }
            // Two of every eight nodes are animated, each by two timelines.
            if (c < 2) {
                // The first timeline is (p * 2 + c) % 20 and the second lies 7 further on,
                // wrapping round: p = 8, c = 1 gives 17 and then 4. The two differ as long as
                // kTimelines is neither 1 nor 7.
                for (int t = (p * 2 + c) % kTimelines, n = 0; n < 2; t = (t + 7) % kTimelines, ++n) {
                    ccb::NodeTimeline nt;
                    nt.timelineId = t;
                    ccb::AnimatedProperty position;
                    position.name = "position";
                    position.type = ccb::kPosition;
                    // The last keyframe sits at 1.5, the timeline's duration, when the owner
                    // callback is due as well.
                    position.keyframes = {key(0, 3, {0, 0}), key(0.75f, 1, {40, 10}), key(1.5f, 1, {12.5, 7.25})};
                    ccb::AnimatedProperty rotation;
                    rotation.name = "rotation";
                    rotation.type = ccb::kDegrees;
                    rotation.keyframes = {key(0, 9, {0}), key(1.5f, 1, {15.5})};
                    nt.properties = {position, rotation};
                    node.animated.push_back(nt);
                }
            }
            panel.children.push_back(node);
        }
        doc.root.children.push_back(panel);
    }
    // Root + 33 panels of 9 = 298; two plain leaves make 300.
    while (1 + 9 * 33 + static_cast<int>(doc.root.children.size()) - 33 < kNodes) doc.root.children.push_back(ccb::Node());
    return doc;
}

// Builds the sheet and the encoded document once, then times only the making of a reader, the read
// and the reader's release. The director comes first because loading the sheet's texture needs its
// GL context.
void BM_ReadDocument300Nodes20Timelines(benchmark::State& state) {
    if (!benchsupport::startHeadlessDirector()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string sheet = writeSheet();
    if (sheet.empty()) {
        state.SkipWithError("cannot write the sprite sheet");
        return;
    }
    // Warm caches: the sheet's texture and frames are loaded before timing.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
    // f3.png is the last frame written to the plist, so finding it shows that the frames were
    // registered. Without them the sprites would not measure the cached case.
    if (!engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("f3.png")) {
        state.SkipWithError("sheet not loaded");
        return;
    }
    engine::extension::CCNodeLoaderLibrary* library =
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    // Encoding happens once, outside the timed loop, and each iteration reads the same bytes with
    // a new reader.
    const std::vector<uint8_t> bytes = ccb::encode(makeDocument(sheet));
    auto* data = new engine::extension::CCData(bytes.data(), bytes.size());
    auto* owner = new Owner();
    for (auto _ : state) {
        auto* reader = new engine::extension::CCBReader(library);
        engine::CCNode* root = reader->readNodeGraphFromData(data, owner, engine::CCSize(640, 960));
        reader->release();
        if (!root) state.SkipWithError("document rejected");
        benchmark::DoNotOptimize(root);
        // Tearing the nodes down is kept out of the measured time. The cleanup stops what the
        // auto-played timeline started, and the pop then frees the autoreleased nodes. No main
        // loop runs here to empty the pool, so without the pop the nodes of every read would pile
        // up.
        state.PauseTiming();
        root->cleanup();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    // kAvgIterations divides the total by the iterations. The document names 33 panels and 264
    // children for the owner, so a read that binds them all shows 297. The total has to be read
    // before the owner is released.
    state.counters["members"] = benchmark::Counter(owner->members, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    owner->release();
    data->release();
    const std::string folder = sheet.substr(0, sheet.rfind('/'));
    // Both files go first, because the folder can be removed only once it is empty.
    std::remove(sheet.c_str());
    std::remove((folder + "/sheet.png").c_str());
    std::remove(folder.c_str());
}
BENCHMARK(BM_ReadDocument300Nodes20Timelines)->Unit(benchmark::kMicrosecond);

}  // namespace
