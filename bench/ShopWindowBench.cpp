// Shop window costs: one buy reply (10705) handed to everything that hears
// it, the shop model, the shop window, its VIP-pack page listing 60 packs and
// the page's shown goods cells, up to the cells redrawn on their tick; and
// the mystery page's per-frame tick, which only keeps its countdown, with the
// allocations it makes while the shown second stays the same.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/stat.h>

#include "BenchDescription.h"
#include "GameBenchSupport.h"
#include "CCDirector.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/JN_ShopIngots.h"
#include "features/shop/QD_ShopMain.h"
#include "model/shop/QD_ShopManager.h"
#include "features/shop/QD_ShopMystery.h"
#include "features/shop/QD_ShopSubItem.h"

namespace {
unsigned long g_allocations = 0;
}  // namespace

// Counts every allocation of the program, so a benchmark can report the ones
// its loop makes. Kept out of line, so the compiler does not pair a call's
// malloc with another call's free.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
const int kDescribed = benchsupport::describe(
    "time per buy reply through the shop model, the shop window and a 60-pack page up to the redrawn cells (ms), "
    "and per mystery page tick with its allocations while the shown second holds (us)");

constexpr int kPacks = 60;

void writeFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

/// A writable folder whose goods and shop tables replace the sample ones:
/// shop 4 (the VIP-pack page's) sells 60 packs, goods 1-8 stock the mystery
/// shop.
void startWithPackTables()
{
    static const bool started = [] {
        char folder[] = "/tmp/shop_window_bench_XXXXXX";
        const std::string root = mkdtemp(folder) ? folder : "/tmp";
        for (const char* sub : {"/Res", "/Res/xml", "/Res/xml/shop"}) mkdir((root + sub).c_str(), 0700);
        std::string goods = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Goods>\n";
        std::string packs;
        for (int id = 1; id <= kPacks; ++id) {
            const std::string n = std::to_string(id);
            const char* reward = id <= 4 ? "RewardType=\"0\" RewardValue=\"10\"" : "RewardType=\"1\" RewardValue=\"20001\"";
            goods += "<GoodsItem GoodsID=\"" + n + "\" GoodsName=\"礼包" + n +
                     "\" GoodsDescription=\"说明\" GoodsIcon=\"item_potion.png\" Star=\"3\" BuyNum=\"50000\" "
                     "MoneyType=\"1\" Price=\"100\" needVipLevel=\"0\"><Reward " +
                     reward + " BuyNumOnce=\"1\" level=\"0\" Ranking=\"0\"/></GoodsItem>\n";
            packs += "<GoodsID>" + n + "</GoodsID>";
        }
        writeFile(root + "/Res/xml/shop/goods.xml", goods + "</Goods>\n");
        writeFile(root + "/Res/xml/shop/shop.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shops>\n"
                                                   "<ShopItem ShopId=\"4\" ShopName=\"礼包\">" +
                                                       packs + "</ShopItem>\n</Shops>\n");
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, root.c_str());
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
}

/// A reply frame of `id` with `body`, as the socket client hands it out.
SocketResponse* reply(uint16_t id, const std::vector<uint8_t>& body)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = response->getData();
    data->WriteUINT16(static_cast<uint16_t>(body.size() + 3));
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    for (uint8_t byte : body) data->WriteUINT8(byte);
    return response;
}

void BuyReplyThroughTheWindowAndASixtyPackPage(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    startWithPackTables();
    QD_ShopManager* model = QD_ShopManager::getInstance();
    auto* function = new JN_NormalShopInterface();
    auto* window = static_cast<QD_ShopMain*>(function->createFunctionDialog());
    if (!window) {
        state.SkipWithError("no shop window");
        return;
    }
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(window);
    director->replaceScene(scene);
    window->go2Page(kShopPageIngots);
    director->mainLoop();
    director->mainLoop();
    auto* page = dynamic_cast<JN_ShopIngots*>(window->getPage());
    if (!page || page->getGoodsList()->count() != kPacks) {
        state.SkipWithError("the pack page does not list the 60 packs");
        return;
    }
    SocketResponse* bought = reply(10705, {1});
    for (auto _ : state) {
        model->onServerMsgRecv(nullptr, bought);
        window->onServerMsgRecv(nullptr, bought);
        page->onServerMsgRecv(nullptr, bought);
        engine::CCArray* cells = page->getTable()->getContainer()->getChildren();
        for (unsigned int i = 0; cells && i < cells->count(); ++i) {
            auto* cell = static_cast<engine::CCNode*>(cells->objectAtIndex(i));
            if (cell->getChildrenCount() == 0) continue;
            if (auto* goods = dynamic_cast<QD_ShopSubItem*>(cell->getChildren()->objectAtIndex(0))) {
                goods->onServerMsgRecv(nullptr, bought);
                goods->tick(0.016f);  // the redraw the cell's next tick makes
            }
        }
        // The toast and the rest of the frame's bookkeeping, not measured.
        state.PauseTiming();
        engine::CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    bought->release();
    director->replaceScene(engine::CCScene::create());
    director->mainLoop();
    function->release();
    QD_ShopManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BuyReplyThroughTheWindowAndASixtyPackPage)->Unit(benchmark::kMillisecond);

void MysteryPageTick(benchmark::State& state)
{
    engine::CCDirector* director = benchsupport::startHeadlessDirector();
    if (!director) {
        state.SkipWithError("no headless GL context");
        return;
    }
    startWithPackTables();
    QD_ShopManager* model = QD_ShopManager::getInstance();
    std::vector<uint8_t> stock = {0, 1, 0x1A, 0x0A, 0xFF, 0xFF, 0xFF, 0x00, 0, 8};
    for (uint8_t id = 1; id <= 8; ++id) stock.insert(stock.end(), {0, id});
    SocketResponse* restock = reply(10711, stock);
    model->onServerMsgRecv(nullptr, restock);
    restock->release();
    auto* page = new QD_ShopMystery();
    if (!page->init()) {
        page->release();
        state.SkipWithError("no mystery page");
        return;
    }
    page->onResetWnd();
    page->tick(0.016f);
    unsigned long allocations = 0;
    unsigned long ticks = 0;
    for (auto _ : state) {
        const unsigned long before = g_allocations;
        page->tick(0.016f);
        allocations += g_allocations - before;
        ++ticks;
    }
    // The shown second changes about once a second of the run; those ticks
    // allocate the new text, the others nothing.
    state.counters["allocations_per_tick"] = ticks ? static_cast<double>(allocations) / ticks : 0;
    page->release();
    QD_ShopManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(MysteryPageTick)->Unit(benchmark::kMicrosecond);

}  // namespace
