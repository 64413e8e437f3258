// Building the general equipment page (six generals wearing six items each,
// six lieutenants) and the line-up page over the sample tables and layouts,
// adding each to the running scene and taking it down. Tables, layouts,
// sheets and textures are warm (one build before timing).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/LieutenantData.h"
#include "features/team/QD_LayerGerEquipment.h"
#include "features/team/QD_LayerGerTeam.h"
#include "model/player/QD_TeamData.h"

namespace {
// Fills the general, item and team singletons through their own message handlers, then times
// building a page from them. Both cases share buildPage, which differs from a drawn benchmark in
// that no frame is run: the time covers construction, attaching to the scene and teardown. The
// data must arrive in the order used by fullLineUp, because lieutenants are set from generals
// looked up by uid. One message helper, deliver, writes the common header for all three handlers.
const int kDescribed = benchsupport::describe(
    "time per equipment page and per line-up page built and taken down, warm caches (ms)");
}  // namespace

namespace {

// The start is tried once per process and its outcome kept, so the second case reuses the running
// director.
bool startWithSampleResources()
{
    static const bool started = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
        return benchsupport::startHeadlessDirector() != nullptr;
    }();
    return started;
}

/// Hands one reply (id and the body `fill` writes) to `owner`.
template <typename Owner, typename Fill>
void deliver(Owner* owner, uint16_t id, Fill fill)
{
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    fill(*data);
    owner->onServerMsgRecv(nullptr, reply);
    reply->release();
}

/// Generals 1-6 in the line-up wearing items 100 g + k in slots 1-6, generals
/// 11-16 as lieutenants; role level 35.
void fullLineUp()
{
    QD_RoleData::getInstance()->setLevel(35);
    const uint16_t kinds[] = {10, 11, 12, 20, 10, 11};
    deliver(QD_GerManager::getInstance(), 10402, [&](SerBuffer& d) {
        // Twelve records: uids 1 to 6 and 11 to 16, with 7 to 10 skipped in the loop. Count and
        // skip must be changed together.
        d.WriteUINT16(12);
        for (uint64_t uid = 1; uid <= 16; ++uid) {
            if (uid > 6 && uid < 11) continue;
            d.WriteUINT64(uid);
            // Kinds wrap every six uids, so lieutenant 11 has index 10 % 6 = 4 and kind 10, and
            // lieutenant 16 has index 3 and kind 20.
            d.WriteUINT16(kinds[(uid - 1) % 6]);
            d.WriteUINT16(12);
            d.WriteUINT16(30);
            d.WriteUINT32(500);
            d.WriteUINT32(3000);
            d.WriteUINT64(1000 * uid);
            d.WriteUINT64(0);
        }
    });
    deliver(ItemManager::getInstance(), 10605, [&](SerBuffer& d) {
        // Six generals times six slots.
        d.WriteUINT16(36);
        for (uint64_t g = 1; g <= 6; ++g)
            for (uint8_t k = 1; k <= 6; ++k) {
                // Uid 304 is the item of general 3 in slot 4. The owner and slot are written again
                // below, and slot 3 alone uses kind 1002.
                d.WriteUINT64(100 * g + k);
                d.WriteUINT16(k == 3 ? 1002 : 1001);
                d.WriteUINT8(1);
                d.WriteUINT8(0);
                d.WriteUINT64(g);
                d.WriteUINT8(k);
                d.WriteUINT32(0);
                d.WriteUINT16(0);
            }
    });
    deliver(QD_TeamData::getInstance(), 10412, [&](SerBuffer& d) {
        d.WriteUINT16(6);
        for (uint64_t g = 1; g <= 6; ++g) {
            d.WriteUINT64(g);
            d.WriteUINT8(static_cast<uint8_t>(g));
            d.WriteUINT16(6);
            // Names the same item uids as the item message above; the two must agree for a
            // general's slots to resolve.
            for (uint8_t k = 1; k <= 6; ++k) d.WriteUINT64(100 * g + k);
        }
    });
    for (int i = 0; i < 6; ++i) {
        LieutenantData* lieutenant = QD_TeamData::getInstance()->getLieutenant(i);
        // Looks up uids 11 to 16, so the general message has to be delivered before this loop.
        lieutenant->setGer(QD_GerManager::getInstance()->getGerDataByUID(11 + i));
        lieutenant->setAtkID(1);
        lieutenant->setHP(2);
    }
}

template <typename Build>
void buildPage(benchmark::State& state, Build build)
{
    // Leaves before touching the scene, as there is no running scene to use without a started
    // director.
    if (!startWithSampleResources()) {
        state.SkipWithError("no GL context");
        return;
    }
    fullLineUp();
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (engine::CCNode* warm = build()) scene->addChild(warm);  // tables, layouts and textures load once
    // Clears the whole scene, so the timed pages are added to an empty one.
    scene->removeAllChildrenWithCleanup(true);
    for (auto _ : state) {
        engine::CCNode* page = build();
        if (!page) {
            state.SkipWithError("the page could not be built");
            break;
        }
        scene->addChild(page);
        // Detaching drops the scene's reference, but with no frame run the page still has its
        // autorelease reference; the pop below is what finally destroys it, inside the timing.
        page->removeFromParentAndCleanup(true);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}

void BuildEquipmentPage(benchmark::State& state)
{
    // The factory returns the page's own type, which buildPage stores as a node; it is called once
    // for the warm-up and once per iteration.
    buildPage(state, [] { return QD_LayerGerEquipment::create(3); });
}
BENCHMARK(BuildEquipmentPage)->Unit(benchmark::kMillisecond);

void BuildLineUpPage(benchmark::State& state)
{
    buildPage(state, [] { return QD_LayerGerTeam::create(1); });
}
BENCHMARK(BuildLineUpPage)->Unit(benchmark::kMillisecond);

}  // namespace
