// The sample item table and the daily use limits agree: an item with a use
// limit is one the player uses (a refill item), so the bag's and the fight's
// item cells offer it with their use button, which they show for usable
// items only.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"

namespace {

using RefillItemsSampleData = gametest::GameWindowTest;

constexpr int kUsableItemType = 38;

TEST_F(RefillItemsSampleData, EveryItemWithADailyUseLimitIsAUsableItem)
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RESOURCES) + "/xml/item/Item_UseTimes.xml");
    ASSERT_TRUE(in.is_open());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex row(R"re(<times\s+id="(\d+)")re");
    ItemManager* items = ItemManager::getInstance();
    int seen = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
        const auto id = static_cast<uint16_t>(std::stoi((*it)[1]));
        ++seen;
        const ItemTemplete* item = items->getItemTempleteByID(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->getItemType(), kUsableItemType) << "item " << id << " has a use limit but no use button";
    }
    EXPECT_GT(seen, 0);
    ItemManager::destroyInstance();
}

}  // namespace
