/*
 * Answers the shop, box-item and summon requests of the game port and pushes what they change.
 * answer() looks up the account's RoleState, asks the exploration service which of its shops are
 * open, restocks an overdue mystery shop, and only then hands the request to a handler. Handlers
 * return the reply body, which answer() sends, so whatever they push on the way goes out before
 * the reply. Bought counts, mystery order and prize positions live in RoleState in memory, while
 * bag, currencies and generals change in the account's Role. A false result means the request was
 * not answered here, as for a purchase in an open explore shop.
 */
#include "ShopService.h"

#include "SystemClock.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <chrono>

namespace devserver {
namespace {

/// The mystery shop's refresh ticket, and the diamonds a refresh costs without one.
constexpr uint16_t kShopRefreshTicket = 20003;
// Charged only when the bag holds no ticket, since refresh() looks for the ticket first.
constexpr uint32_t kShopRefreshPrice = 10;

// Purchase results (10705).
constexpr uint8_t kBought = 1;
constexpr uint8_t kNoSuchShop = 9;
constexpr uint8_t kUnknownFault = 10;

// Draw and box results (12004, 12002).
constexpr uint8_t kShopDiamondsShort = 2;
constexpr uint8_t kItemShort = 3;
constexpr uint8_t kShopDrawRefused = 4;
// The 12002 codes are numbered apart from those of 12004: 3 means a refused box here but missing
// items in a draw, so the two sets cannot be mixed.
constexpr uint8_t kBoxItemShort = 2;
constexpr uint8_t kBoxRefused = 3;

// Packs the shop into the high half and the goods into the low half, so both can be read back from
// the key: shop 6666 with goods 5 gives 436862981, and shifting that right by 16 gives 6666 again.
// boughtCounts() and restockMystery() rely on this layout.
uint32_t shopGoodsKey(uint16_t shop, uint16_t goods) { return (static_cast<uint32_t>(shop) << 16) | goods; }

// One above the highest uid the role holds, or 1 when it has no generals. A new general must be in
// role.generals before the next call, or two of them would get the same uid.
uint64_t nextGeneralUid(const Role& role) {
    uint64_t top = 0;
    for (const General& g : role.generals) top = std::max(top, g.uid);
    return top + 1;
}

// The prize list shared by the 12002 and 12004 replies: a 16-bit count, then a kind byte and a
// 32-bit value for each prize.
void writePrizes(BodyWriter& out, const std::vector<Prize>& prizes) {
    out.u16(prizes.size());
    for (const Prize& p : prizes) out.u8(p.kind).u32(p.value());
}

}  // namespace

// Without a clock the service runs on systemNow; a given clock replaces it for every time used
// here.
ShopService::ShopService(const World& world, ExplorationService& exploration, Clock clock)
    : m_world(world), m_exploration(exploration), m_clock(clock ? std::move(clock) : Clock(systemNow)) {
    // Box end times count from this moment, so the date a client sees for a box stays the same
    // from one list to the next.
    m_start = m_clock();
}

// Creates an account's state on first use, with the mystery stock in the world's order and its
// first refresh one full period away. Requests without an account share the entry under id 0. The
// map keeps its elements in place, so the returned reference stays valid when other accounts are
// added.
ShopService::RoleState& ShopService::state(const AccountEntry* account) {
    RoleState& s = m_roles[account ? account->account.accid : 0];
    if (s.started) return s;
    s.started = true;
    s.mystery = m_world.shops.mystery;
    s.mysteryRefresh = m_clock() + m_world.shops.mysteryRefreshAfter;
    // One position per summon box, in the order of the world's boxes; draw() and
    // drawsToGuarantee() use the same index for both lists.
    s.nextPrize.assign(m_world.shops.boxes.size(), 0);
    return s;
}

// Takes the first row that matches both ids; null when there is none, which buy() turns into a
// refusal.
const ShopGoods* ShopService::goods(uint16_t shop, uint16_t goodsId) const {
    for (const ShopGoods& g : m_world.shops.goods)
        if (g.shop == shop && g.goods == goodsId) return &g;
    return nullptr;
}

// The mystery shop is tested first because its id is also that of an explore shop; the explore
// test below would otherwise turn it away.
bool ShopService::sellsShop(uint16_t shop) const {
    if (shop == kMysteryShop) return mysteryStocked();
    // An explore shop's goods are the exploration service's, open or not.
    const auto& explore = m_world.exploration.shops;
    if (std::any_of(explore.begin(), explore.end(), [shop](const ExploreShop& e) { return e.shop == shop; }))
        return false;
    return std::any_of(m_world.shops.goods.begin(), m_world.shops.goods.end(),
                       [shop](const ShopGoods& g) { return g.shop == shop; });
}

bool ShopService::exploreShopOpen(const std::vector<ExplorationService::OpenShop>& open, uint16_t shop) const {
    return std::any_of(open.begin(), open.end(), [shop](const ExplorationService::OpenShop& o) { return o.shop == shop; });
}

void ShopService::restockMystery(RoleState& s) {
    // The slots are typed (the world's check keeps generals in the first
    // four, items in the last four): each kind turns within its own slots.
    const std::vector<uint16_t>& stock = m_world.shops.mystery;
    // The bound by stock.size() keeps the split inside a stock of fewer than four entries; the
    // items part is then empty.
    const auto firstItem = stock.begin() + static_cast<long>(std::min<size_t>(stock.size(), kMysteryGeneralSlots));
    std::vector<uint16_t> generals(stock.begin(), firstItem);
    std::vector<uint16_t> items(firstItem, stock.end());
    // The turn starts from the world's stock each time, not from the last result, so the counter
    // holds the whole shift. With stock 11, 12, 13, 14, 21, 22, the first restock gives 12, 13,
    // 14, 11, 22, 21 and the second 13, 14, 11, 12, 21, 22.
    ++s.rotation;
    if (!generals.empty())
        std::rotate(generals.begin(), generals.begin() + static_cast<long>(s.rotation % generals.size()), generals.end());
    if (!items.empty())
        std::rotate(items.begin(), items.begin() + static_cast<long>(s.rotation % items.size()), items.end());
    s.mystery = std::move(generals);
    s.mystery.insert(s.mystery.end(), items.begin(), items.end());
    // Only the mystery shop's counts are dropped, so its goods can be bought again while the
    // counts of the ordinary shops go on. erase() returns the next entry, which keeps the iterator
    // usable.
    for (auto it = s.bought.begin(); it != s.bought.end();)
        it = (it->first >> 16) == kMysteryShop ? s.bought.erase(it) : std::next(it);
    s.mysteryRefresh = m_clock() + m_world.shops.mysteryRefreshAfter;
}

// One shop entry: id, refresh time, number of goods, goods ids. shopList() writes explore shops in
// the same shape, so the fields and their order must stay alike.
void ShopService::writeMystery(BodyWriter& out, const RoleState& s) const {
    out.u16(kMysteryShop).u32(s.mysteryRefresh).u16(s.mystery.size());
    for (uint16_t id : s.mystery) out.u16(id);
}

// Works on demand, not by a timer: the stock turns when the account's next request arrives at or
// after the due time. However many periods have passed, it turns once, and the next refresh is
// counted from now.
void ShopService::expire(RoleState& s, peernet::FrameServer::Replier& replier) {
    if (!mysteryStocked() || s.mysteryRefresh > m_clock()) return;
    restockMystery(s);
    BodyWriter out;
    writeMystery(out, s);
    replier.send(10730, out.bytes());
}

bool ShopService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    switch (frame.id) {
        // Other ids leave here before any state is created or the exploration service is asked.
        case 10701: case 10704: case 10710: case 10720: case 12001: case 12003: case 12007: break;
        default: return false;
    }
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    RoleState& s = state(account);
    const std::vector<ExplorationService::OpenShop> open = m_exploration.openShops(account, replier);
    // The mystery shop is the explore general shop while that one is open.
    const bool mysteryHere = mysteryFor(role) && !exploreShopOpen(open, kMysteryShop);
    // Has to come before the handlers, so that lists show the new order and a purchase counts
    // against the cleared limits.
    if (mysteryHere) expire(s, replier);
    switch (frame.id) {
        case 10701: replier.send(10702, boughtCounts(s, open)); return true;
        case 10710: replier.send(10711, shopList(s, open, mysteryHere)); return true;
        case 10704: {
            // Open explore shops and unknown shops are the exploration service's.
            uint16_t shop = 0;
            // An open explore shop is tested before the shop's own stock, so id 6666 goes to the
            // exploration service while its general shop is open. A body too short for a shop id
            // is left to that service as well.
            if (!BodyReader(frame.body).u16(shop) || exploreShopOpen(open, shop) ||
                (shop == kMysteryShop ? !mysteryHere : !sellsShop(shop)))
                return false;
            replier.send(10705, buy(s, role, frame.body, replier));
            return true;
        }
        case 10720: {
            uint16_t shop = 0;
            const bool read = BodyReader(frame.body).u16(shop);
            if (!read || shop != kMysteryShop || !mysteryHere) return false;
            replier.send(10721, refresh(s, role, replier));
            return true;
        }
        case 12001: replier.send(12002, openBox(role, frame.body, replier)); return true;
        case 12003: replier.send(12004, draw(s, role, frame.body, replier)); return true;
        case 12007: {
            replier.send(12008, boxList());
            // The boxes' counters and summon items follow the list.
            pushBoxCounters(s, replier);
            return true;
        }
        default: return false;
    }
}

// Without a role there is no level to compare, so the mystery shop stays hidden before login.
bool ShopService::mysteryFor(const Role* role) const {
    return mysteryStocked() && role != nullptr && role->level >= m_world.shops.mysteryLevel;
}

void ShopService::afterRoleInfo(peernet::FrameServer::Replier& replier) {
    // No card taken yet: every prize lies hidden. Card kinds 1 and 2 carry a
    // general's or an item's id, 3 to 5 an amount.
    BodyWriter out;
    // The first number is the count of taken cards, the second that of hidden ones. Card kinds are
    // not the prize kinds of give(): kind 1 is a general here, but coins there.
    out.u16(0).u16(m_world.shops.cards.size());
    for (const Prize& p : m_world.shops.cards) out.u8(p.kind).u32(p.kind <= 2 ? p.id : p.count);
    replier.send(11102, out.bytes());
}

// Explore goods are listed with a zero when none were bought, while this service's own shops
// appear only with the entries kept in s.bought.
Bytes ShopService::boughtCounts(RoleState& s, const std::vector<ExplorationService::OpenShop>& open) const {
    struct Triple {
        uint16_t shop, goods, count;
    };
    std::vector<Triple> triples;
    for (const ExplorationService::OpenShop& shop : open) {
        for (uint16_t id : shop.goods) {
            const auto found = shop.bought.find(id);
            triples.push_back({shop.shop, id, found == shop.bought.end() ? uint16_t(0) : found->second});
        }
    }
    for (const auto& [k, count] : s.bought)
        triples.push_back({static_cast<uint16_t>(k >> 16), static_cast<uint16_t>(k & 0xFFFF), count});
    BodyWriter out;
    out.u16(triples.size());
    for (const Triple& t : triples) out.u16(t.shop).u16(t.goods).u16(t.count);
    return out.bytes();
}

Bytes ShopService::shopList(const RoleState& s, const std::vector<ExplorationService::OpenShop>& open,
                            bool mysteryHere) const {
    BodyWriter out;
    // The count goes out before the entries, so the extra one must hang on the same condition as
    // the mystery entry written last.
    out.u16(open.size() + (mysteryHere ? 1 : 0));
    for (const ExplorationService::OpenShop& shop : open) {
        out.u16(shop.shop).u32(shop.refreshTime).u16(shop.goods.size());
        for (uint16_t id : shop.goods) out.u16(id);
    }
    if (mysteryHere) writeMystery(out, s);
    return out.bytes();
}

// Reads shop, goods and a count of at least 1. The bought count grows only when sellGoods()
// reports success.
Bytes ShopService::buy(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint16_t shop = 0, goodsId = 0;
    uint8_t count = 0;
    if (!in.u16(shop) || !in.u16(goodsId) || !in.u8(count) || count == 0 || role == nullptr)
        return BodyWriter().u8(kUnknownFault).bytes();
    if (!sellsShop(shop)) return BodyWriter().u8(kNoSuchShop).bytes();
    const ShopGoods* g = goods(shop, goodsId);
    // Mystery goods need both a row in the goods table and a place in the account's current stock.
    const bool stocked =
        shop != kMysteryShop || std::find(s.mystery.begin(), s.mystery.end(), goodsId) != s.mystery.end();
    if (g == nullptr || !stocked) return BodyWriter().u8(kUnknownFault).bytes();
    // The lookup adds a zero entry for goods not bought before, which a failed purchase removes
    // again below; otherwise boughtCounts() would list it.
    uint16_t& bought = s.bought[shopGoodsKey(shop, goodsId)];
    // Mystery goods have a limit of one until the next restock, whatever their row says; other
    // shops use the row's limit.
    const uint8_t result =
            sellGoods(*role, *g, count, bought, shop == kMysteryShop ? 1 : g->limit, m_world.itemGrowth, replier);
    if (result == kBought) bought = static_cast<uint16_t>(bought + count);
    else if (bought == 0) s.bought.erase(shopGoodsKey(shop, goodsId));
    return BodyWriter().u8(result).bytes();
}

// Pays with a ticket if the bag has one, else with diamonds, and restocks only after payment. The
// reply starts with 1 when done, 2 when the diamonds fall short and 3 without a role. A paid
// refresh also starts a new waiting period.
Bytes ShopService::refresh(RoleState& s, Role* role, peernet::FrameServer::Replier& replier) {
    if (role == nullptr) return BodyWriter().u8(3).bytes();
    // The ticket goes without a push: the client's exploration model takes it.
    auto ticket = std::find_if(role->items.begin(), role->items.end(),
                               [](const Item& item) { return item.id == kShopRefreshTicket; });
    if (ticket != role->items.end()) {
        // A stack used up is erased so that no item with count 0 stays in the bag.
        if (--ticket->count == 0) role->items.erase(ticket);
    } else if (!spendDiamonds(*role, kShopRefreshPrice, replier)) {
        return BodyWriter().u8(2).bytes();
    }
    restockMystery(s);
    BodyWriter out;
    // Result 1, then a list of one shop in the form shopList() uses.
    out.u8(1).u16(1);
    writeMystery(out, s);
    return out.bytes();
}

Bytes ShopService::boxList() const {
    BodyWriter out;
    out.u16(m_world.shops.boxes.size());
    for (const SummonBox& box : m_world.shops.boxes) {
        out.u16(box.id).u32(box.cost1).u32(box.cost10).u8(box.activity ? 1 : 0).u32(box.discount);
        // endsAfter is relative to the service's start; 0 means no end and is sent as 0 rather
        // than as the start time.
        out.u32(box.endsAfter == 0 ? 0 : m_start + box.endsAfter);
    }
    return out.bytes();
}

// Checks that the item is a known box and that the role holds one before anything changes, then
// takes one and gives all its rewards.
Bytes ShopService::openBox(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    uint16_t itemId = 0;
    if (!BodyReader(body).u16(itemId) || role == nullptr) return BodyWriter().u8(kBoxRefused).bytes();
    const BoxItem* box = nullptr;
    for (const BoxItem& b : m_world.shops.boxItems)
        if (b.item == itemId) box = &b;
    if (box == nullptr) return BodyWriter().u8(kBoxRefused).bytes();
    // The client takes the opened box from its bag itself.
    auto held = std::find_if(role->items.begin(), role->items.end(), [itemId](const Item& i) { return i.id == itemId; });
    if (held == role->items.end()) return BodyWriter().u8(kBoxItemShort).bytes();
    // The box leaves before give() runs, because adding rewards can grow the item list and make
    // this iterator invalid.
    if (--held->count == 0) role->items.erase(held);
    give(*role, box->rewards, replier);
    BodyWriter out;
    out.u8(1);
    writePrizes(out, box->rewards);
    return out.u16(itemId).bytes();
}

// Type 0 pays with the box's items for one draw, type 1 with cost1 for one, and type 2 with cost10
// for ten. Box and type are checked before payment, and nothing is drawn unless payment succeeds.
Bytes ShopService::draw(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint32_t boxId = 0;
    uint8_t type = 0;
    if (!in.u32(boxId) || !in.u8(type) || type > 2 || role == nullptr) return BodyWriter().u8(kShopDrawRefused).bytes();
    size_t index = 0;
    while (index < m_world.shops.boxes.size() && m_world.shops.boxes[index].id != boxId) ++index;
    if (index == m_world.shops.boxes.size()) return BodyWriter().u8(kShopDrawRefused).bytes();
    const SummonBox& box = m_world.shops.boxes[index];
    if (type == 0) {
        if (!takeItems(*role, box.item, box.itemCount, replier)) return BodyWriter().u8(kItemShort).bytes();
    } else if (!payPrice(*role, 1, type == 1 ? box.cost1 : box.cost10, replier)) {
        return BodyWriter().u8(kShopDiamondsShort).bytes();
    }
    std::vector<Prize> prizes;
    const size_t draws = type == 2 ? 10 : 1;
    for (size_t i = 0; i < draws; ++i) {
        // Prizes come in list order, not at random, and wrap at the end: with 5 prizes and
        // position 3, ten draws take indexes 3, 4, 0, 1, 2, 3, 4, 0, 1, 2 and leave the position
        // at 13. It is not reduced, because drawsToGuarantee() counts draws from it.
        prizes.push_back(box.prizes[s.nextPrize[index] % box.prizes.size()]);
        ++s.nextPrize[index];
    }
    give(*role, prizes, replier);
    pushBoxCounters(s, replier);
    BodyWriter out;
    out.u8(1);
    writePrizes(out, prizes);
    return out.bytes();
}

uint32_t ShopService::drawsToGuarantee(const RoleState& s, size_t box) const {
    const uint32_t need = m_world.shops.boxes[box].needCalls;
    if (need == 0) return 0;
    // Ranges from 1 to need: with 10 needed, 23 draws leave 7, and after exactly 20 a full 10 is
    // shown again, not 0.
    return need - static_cast<uint32_t>(s.nextPrize[box] % need);
}

void ShopService::pushBoxCounters(const RoleState& s, peernet::FrameServer::Replier& replier) const {
    const auto& boxes = m_world.shops.boxes;
    // The 12012 body carries no count, just fixed places for two boxes, so another number of boxes
    // could not be expressed.
    if (boxes.size() != 2) return;
    replier.send(12012, BodyWriter()
                            .u32(drawsToGuarantee(s, 0))
                            .u32(drawsToGuarantee(s, 1))
                            .u32(boxes[0].item)
                            .u32(boxes[0].itemCount)
                            .u32(boxes[1].item)
                            .u32(boxes[1].itemCount)
                            .bytes());
}

// Applies every prize to the role first and pushes afterwards, so ten coin prizes in one draw
// cause a single 10109.
void ShopService::give(Role& role, const std::vector<Prize>& prizes, peernet::FrameServer::Replier& replier) {
    BagGain items;
    std::vector<General> generals;
    bool coin = false, gold = false, reputation = false, exp = false;
    for (const Prize& p : prizes) {
        switch (p.kind) {
            case 1: role.coin += p.count; coin = true; break;
            case 2: role.gold += p.count; gold = true; break;
            case 3: role.reputation += p.count; reputation = true; break;
            case 4: role.exp += p.count; exp = true; break;
            case 5: break;  // general experience goes to no one here
            case 6: addToBag(role, p.id, p.count, m_world.itemGrowth, items); break;
            case 7:
                for (uint16_t i = 0; i < p.count; ++i) {
                    General g;
                    // The push into role.generals below lets the next pass see this uid: a role
                    // whose highest is 7 gets 8, then 9.
                    g.uid = nextGeneralUid(role);
                    g.type = p.id;
                    role.generals.push_back(g);
                    generals.push_back(g);
                }
                break;
            default: break;
        }
    }
    // Currency pushes carry the role's new total, not the amount gained.
    if (coin) replier.send(10109, BodyWriter().u32(role.coin).bytes());
    if (gold) replier.send(10111, BodyWriter().u32(role.gold).bytes());
    if (reputation) replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    if (exp) replier.send(10108, BodyWriter().u64(role.exp).bytes());
    sendBagGain(items, replier);
    if (!generals.empty()) {
        BodyWriter out;
        out.u16(generals.size());
        for (const General& g : generals) writeGeneral(out, g);
        replier.send(10474, out.bytes());
    }
}

}  // namespace devserver
