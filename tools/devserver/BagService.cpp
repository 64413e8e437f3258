#include "BagService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <vector>

namespace devserver {

namespace {

constexpr uint8_t kUniteFailed = 0;
constexpr uint8_t kSellMissing = 2, kSellWorn = 3;
/// A sale names at most this many records (more than any bag holds).
constexpr uint16_t kMaxSold = 1000;
/// The reward records name coins by their item (type 1 = item).
constexpr uint8_t kItemReward = 1;

uint32_t heldCount(const Role& role, uint16_t id) {
    uint32_t held = 0;
    for (const Item& item : role.items)
        if (item.id == id) held += item.count;
    return held;
}

/// Takes `count` of `id` from the role's stacks in bag order.
void take(Role& role, uint16_t id, uint32_t count) {
    for (Item& item : role.items) {
        if (item.id != id || count == 0) continue;
        const uint32_t taken = std::min<uint32_t>(item.count, count);
        item.count = static_cast<uint16_t>(item.count - taken);
        count -= taken;
    }
    role.items.erase(std::remove_if(role.items.begin(), role.items.end(), [](const Item& i) { return i.count == 0; }),
                     role.items.end());
}

uint64_t topGeneralUid(const Role& role) {
    uint64_t top = 0;
    for (const General& general : role.generals) top = std::max(top, general.uid);
    return top;
}

}  // namespace

bool BagService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    switch (frame.id) {
        case 10631: replier.send(10632, unite(role, frame.body, replier)); return true;
        case 10607: replier.send(10608, sell(role, frame.body, replier)); return true;
        default: return false;
    }
}

Bytes BagService::unite(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint16_t id = 0;
    if (role == nullptr || !in.u16(id)) return BodyWriter().u8(kUniteFailed).bytes();
    const auto& pieces = m_world.bag.pieces;
    auto piece = std::find_if(pieces.begin(), pieces.end(), [id](const BagWorld::Piece& p) { return p.item == id; });
    if (piece == pieces.end()) return BodyWriter().u8(kUniteFailed).bytes();
    // The client's store takes the pieces from the first stack of the id and
    // completes a short stack with universal pieces; the server does the same.
    auto stack = std::find_if(role->items.begin(), role->items.end(), [id](const Item& i) { return i.id == id; });
    if (stack == role->items.end()) return BodyWriter().u8(kUniteFailed).bytes();
    // New uids are taken before anything goes, so none repeats a record the
    // client still holds until it applies the reply.
    const uint64_t newItemUid = topItemUid(*role) + 1;
    const uint32_t held = stack->count;
    if (held < piece->need) {
        const uint32_t missing = piece->need - held;
        if (missing > piece->universalMax || heldCount(*role, piece->universal) < missing)
            return BodyWriter().u8(kUniteFailed).bytes();
        role->items.erase(stack);
        take(*role, piece->universal, missing);
    } else {
        stack->count = static_cast<uint16_t>(held - piece->need);
        if (stack->count == 0) role->items.erase(stack);
    }
    if (piece->general) {
        General general;
        general.uid = topGeneralUid(*role) + 1;
        general.type = piece->makes;
        role->generals.push_back(general);
        replier.send(10474, BodyWriter().u16(1).u64(general.uid).u16(general.type).u16(general.rank)
                                .u16(general.level).u32(general.attack).u32(general.hp).u64(general.power)
                                .u64(general.exp).bytes());
    } else {
        Item item;
        item.uid = newItemUid;
        item.id = piece->makes;
        role->items.push_back(item);
        replier.send(10613, BodyWriter().u16(1).u64(item.uid).u16(item.id).u8(item.level).u8(item.rank)
                                .u16(item.count).u32(0).u16(0).bytes());
    }
    // The reply goes after the new record, so the window that shows the
    // result finds it in the store.
    return BodyWriter().u8(1).u16(id).bytes();
}

Bytes BagService::sell(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint16_t count = 0;
    if (role == nullptr || !in.u16(count) || count == 0 || count > kMaxSold) return BodyWriter().u8(kSellMissing).bytes();
    std::vector<uint64_t> uids(count);
    for (uint64_t& uid : uids)
        if (!in.u64(uid)) return BodyWriter().u8(kSellMissing).bytes();
    uint64_t coin = 0;
    for (size_t i = 0; i < uids.size(); ++i) {
        const uint64_t uid = uids[i];
        if (std::find(uids.begin(), uids.begin() + i, uid) != uids.begin() + i)
            return BodyWriter().u8(kSellMissing).bytes();
        if (std::any_of(role->worn.begin(), role->worn.end(), [uid](const WornItem& w) { return w.uid == uid; }))
            return BodyWriter().u8(kSellWorn).bytes();
        auto item = std::find_if(role->items.begin(), role->items.end(), [uid](const Item& it) { return it.uid == uid; });
        if (item == role->items.end()) return BodyWriter().u8(kSellMissing).bytes();
        const auto& prices = m_world.bag.prices;
        auto price = std::find_if(prices.begin(), prices.end(),
                                  [id = item->id](const BagWorld::Price& p) { return p.item == id; });
        coin += static_cast<uint64_t>(price != prices.end() ? price->coin : m_world.bag.coinPerItem) * item->count;
    }
    for (uint64_t uid : uids)
        role->items.erase(std::find_if(role->items.begin(), role->items.end(),
                                       [uid](const Item& it) { return it.uid == uid; }));
    const uint32_t gained = static_cast<uint32_t>(std::min<uint64_t>(coin, 0xFFFFFFFFu - role->coin));
    role->coin += gained;
    replier.send(10109, BodyWriter().u32(role->coin).bytes());
    // The coins gained are the sale's one reward record, as the equipment
    // window shows them, and then the total, as the formula window reads it.
    BodyWriter out;
    out.u8(1);
    if (gained > 0)
        out.u16(1).u8(kItemReward).u16(kCoinItem).u32(gained);
    else
        out.u16(0);
    return out.u32(gained).bytes();
}

}  // namespace devserver
