// Shop model costs: the model made from a 2,000-row "goods.xml" and a
// "shop.xml" of 50 shops (tables read, shops linked to their goods, the
// mystery shop added, replies registered); and one mystery restock (10711)
// of eight goods copied into the mystery shop.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "BenchDescription.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/shop/QD_ShopManager.h"

namespace {
// Both benchmarks read the same two generated tables, written once per process and put before the
// sample resources. One has the shop singleton made inside the timed part of a pass and destroyed
// outside it. The other keeps a single model and hands it the same restock reply on every pass.
// Each destroys the singleton at its end, so the next run starts without one, and empties the
// autorelease pool after its loop.
const int kDescribed = benchsupport::describe(
    "time to make the shop model from 2,000 goods rows and 50 shops, and per 8-goods mystery restock (ms)");

// Keep this a multiple of kShops: the shop table divides the two as integers, so a remainder would
// leave the last goods in no shop.
constexpr int kGoodsRows = 2000;
constexpr int kShops = 50;

void writeFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

/// A writable folder whose goods and shop tables replace the sample ones.
void startWithLargeTables()
{
    // The static initialiser runs the lambda once, so later calls reuse the folder already
    // written.
    static const bool started = [] {
        char folder[] = "/tmp/shop_bench_XXXXXX";
        // mkdtemp fills in the X characters in place, so folder then holds the real name. If it
        // fails, the tables go under /tmp itself.
        const std::string root = mkdtemp(folder) ? folder : "/tmp";
        // mkdir makes one level at a time, so parents come first.
        for (const char* sub : {"/Res", "/Res/xml", "/Res/xml/shop"}) mkdir((root + sub).c_str(), 0700);
        std::string goods = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Goods>\n";
        for (int id = 1; id <= kGoodsRows; ++id) {
            const std::string n = std::to_string(id);
            goods += "<GoodsItem GoodsID=\"" + n + "\" GoodsName=\"货物" + n +
                     "\" GoodsDescription=\"说明\" GoodsIcon=\"item_potion.png\" Star=\"3\" BuyNum=\"5\" "
                     "MoneyType=\"1\" Price=\"100\" needVipLevel=\"0\"><Reward RewardType=\"1\" RewardValue=\"20001\" "
                     "BuyNumOnce=\"1\" level=\"0\" Ranking=\"0\"/></GoodsItem>\n";
        }
        writeFile(root + "/Res/xml/shop/goods.xml", goods + "</Goods>\n");
        std::string shops = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shops>\n";
        for (int shop = 1; shop <= kShops; ++shop) {
            shops += "<ShopItem ShopId=\"" + std::to_string(shop) + "\" ShopName=\"商店\">";
            // 2000 / 50 gives 40 consecutive ids per shop: shop 1 lists 1 to 40, shop 50 lists
            // 1961 to 2000, and no id is listed twice.
            for (int g = 0; g < kGoodsRows / kShops; ++g)
                shops += "<GoodsID>" + std::to_string((shop - 1) * (kGoodsRows / kShops) + g + 1) + "</GoodsID>";
            shops += "</ShopItem>\n";
        }
        writeFile(root + "/Res/xml/shop/shop.xml", shops + "</Shops>\n");
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, root.c_str());
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
}

void ModelMadeFrom2000GoodsAnd50Shops(benchmark::State& state)
{
    startWithLargeTables();
    for (auto _ : state) {
        // No instance exists when a pass begins, so this line bears the cost of making the model.
        benchmark::DoNotOptimize(QD_ShopManager::getInstance()->getShopArray());
        state.PauseTiming();
        QD_ShopManager::destroyInstance();
        state.ResumeTiming();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(ModelMadeFrom2000GoodsAnd50Shops)->Unit(benchmark::kMillisecond);

void MysteryRestockOfEightGoods(benchmark::State& state)
{
    startWithLargeTables();
    QD_ShopManager* shops = QD_ShopManager::getInstance();
    auto* routing = new SocketRequest();
    auto* reply = new SocketResponse(routing);
    routing->release();
    SerBuffer* data = reply->getData();
    data->WriteUINT16(0);
    data->WriteUINT8(0);
    data->WriteUINT16(10711);
    data->WriteUINT16(1);
    data->WriteUINT16(6666);
    data->WriteUINT32(100);
    data->WriteUINT16(8);
    // Eight ids, 1990 to 1997, to match the count written just before. They must lie within the
    // kGoodsRows ids of the goods table.
    for (uint16_t id = 1990; id < 1998; ++id) data->WriteUINT16(id);
    for (auto _ : state) {
        shops->onServerMsgRecv(nullptr, reply);
        benchmark::DoNotOptimize(shops->getMysteryShop());
    }
    reply->release();
    QD_ShopManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(MysteryRestockOfEightGoods)->Unit(benchmark::kMillisecond);

}  // namespace
