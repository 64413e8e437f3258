/*
 * Runs exploration for each account: exploring spends discovery points and opens encounters or
 * shops, which are then fought, collected, given up or bought from. Every handled request goes
 * through answer, which gets the account's state, lets expire close or renew what is due, and only
 * then calls the handler. Handlers return the reply body and send their pushes while building it,
 * so the client hears new balances and items before the reply. Encounters are kept in a vector, so
 * pointers from findActive hold only until one is added or removed. The world's data is read only;
 * progress, shelves and purchase counts live in the role state.
 */
#include "ExplorationService.h"

#include "SystemClock.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

namespace devserver {
namespace {

/// Writes what `paid` gives over the coins and role experience of a fight
/// reply's reward record (result, a skipped field, the fighters, the
/// actions, the fight result, then the reward) and, when it names one, over
/// the experience of each general's entry; clears the level-up mark of
/// each general's experience entry (this server raises no general, so the
/// result must not show one rising) and puts `drops` {template, count} in
/// place of the record's items. What the record does not hold whole stays
/// as it is.
void writeExplorationReward(Bytes& reply, const ExploreChapter::DungeonReward& paid,
                            const std::vector<std::pair<uint16_t, uint32_t>>& drops) {
    // Starts past the result byte and the two-byte skipped field. From here at is either a valid
    // position or reply.size() + 1, the mark for having run out of data; once set, later skips and
    // reads keep it, so the bounds tests below need no separate error flag.
    size_t at = 3;
    auto skip = [&](size_t n) { at = at + n <= reply.size() ? at + n : reply.size() + 1; };
    auto u16At = [&]() -> size_t {
        if (at + 2 > reply.size()) {
            at = reply.size() + 1;
            return 0;
        }
        const size_t v = static_cast<size_t>(reply[at]) << 8 | reply[at + 1];
        at += 2;
        return v;
    };
    const size_t fighters = u16At();
    skip(fighters * 24);  // id, type, position, HP, max HP, SP, rank
    // The count comes from the record, so the loop also stops once the position has run out. An
    // action with 3 targets takes 2 + 2 + 3 + 1 + 4 + 1 = 13 bytes.
    for (size_t actions = u16At(); actions > 0 && at <= reply.size(); --actions) {
        skip(2);  // position, action id
        // Read as signed because a negative target count stands for no target bytes; as an
        // unsigned number it would skip far past the record.
        const auto targets = static_cast<int16_t>(u16At());
        skip(static_cast<size_t>(std::max<int16_t>(0, targets)) + 1 + 4 + 1);  // targets, SP, HP, flags
    }
    skip(1);  // the fight result
    // Needs at least one reward and eight more bytes, because put writes without a bounds test of
    // its own. A record that ran out earlier reads a count of 0 and leaves here unchanged.
    if (u16At() < 1 || at + 8 > reply.size()) return;
    auto put = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) reply[at++] = static_cast<uint8_t>(v >> shift);
    };
    put(paid.coin);
    put(paid.roleExp);
    for (size_t generals = u16At(); generals > 0; --generals) {
        skip(1);  // line-up index
        // Without a general experience in the data the four bytes are stepped over and the
        // record's own number stays. The level-up mark after them is cleared in both cases.
        if (paid.gerExp && at + 4 <= reply.size())
            put(*paid.gerExp);
        else
            skip(4);  // the record's experience
        if (at >= reply.size()) return;
        reply[at++] = 0;  // the level-up mark
    }
    skip(4);  // reserved
    const size_t itemsAt = at;
    // The count is read first, which moves the position by two, and the skip then passes six bytes
    // per item. itemsAt stays on the count so that the count is replaced together with the items.
    skip(u16At() * 6);  // template, level, rank, count
    if (at > reply.size()) return;
    const size_t itemsEnd = at;
    BodyWriter items;
    items.u16(drops.size());
    for (const auto& [item, count] : drops) items.u16(item).u8(0).u8(0).u16(count);
    // The new list may be longer or shorter than the old one, so it is cut out and inserted
    // instead of overwritten. Bytes after the list move along and keep their order.
    reply.erase(reply.begin() + static_cast<std::ptrdiff_t>(itemsAt), reply.begin() + static_cast<std::ptrdiff_t>(itemsEnd));
    reply.insert(reply.begin() + static_cast<std::ptrdiff_t>(itemsAt), items.bytes().begin(), items.bytes().end());
}

/// The refresh ticket and the diamonds a manual shop refresh costs without one.
constexpr uint16_t kExplorationRefreshTicket = 20003;
constexpr uint32_t kExplorationRefreshPrice = 10;
/// The explore shop that the shop window shows as its mystery page.
constexpr uint16_t kMysteryPageShop = 6666;
/// Items that force a levy and a treasure hunt.
constexpr uint16_t kLevyBook = 21108;
constexpr uint16_t kTreasureToken = 21109;

// Called for chapter types 2 and 3 only, so the second value is the template for type 3.
uint16_t shopTemplateForType(uint8_t type) { return type == 2 ? 6666 : 8888; }

/// Takes `count` of item `id` from the role's bag; false (nothing taken) when it holds fewer.
bool takeExplorationItems(Role& role, uint16_t id, uint32_t count) {
    // Everything held is added up before anything is taken, so a refusal leaves the bag as it was.
    // The sum is 64-bit because many stacks could pass 32 bits.
    uint64_t held = 0;
    for (const Item& item : role.items)
        if (item.id == id) held += item.count;
    if (held < count) return false;
    for (Item& item : role.items) {
        if (item.id != id || count == 0) continue;
        // Stacks are used up in bag order. Taking 5 from stacks of 3 and 4 empties the first and
        // leaves 2 in the second; the empty stack is removed below.
        const uint32_t take = std::min<uint32_t>(item.count, count);
        item.count = static_cast<uint16_t>(item.count - take);
        count -= take;
    }
    role.items.erase(std::remove_if(role.items.begin(), role.items.end(),
                                    [](const Item& item) { return item.count == 0; }),
                     role.items.end());
    return true;
}

}  // namespace

ExplorationService::ExplorationService(const World& world, Clock clock)
    : m_world(world), m_clock(clock ? std::move(clock) : Clock(systemNow)) {}

// Null for an id the world does not have. The pointer leads into the world's data, so adding or
// removing encounters does not affect it.
const ExploreChapter* ExplorationService::chapter(uint16_t id) const {
    for (const ExploreChapter& c : m_world.exploration.chapters)
        if (c.id == id) return &c;
    return nullptr;
}

// The pointer leads into the active vector and is no longer valid after openEncounter or an erase
// on the same state.
ExplorationService::Encounter* ExplorationService::findActive(RoleState& s, uint16_t chapterId) {
    for (Encounter& e : s.active)
        if (e.chapter == chapterId) return &e;
    return nullptr;
}

// Returns the account's exploration state and fills it on first use. Requests without an account
// share the entry under key 0.
ExplorationService::RoleState& ExplorationService::state(const AccountEntry* account) {
    RoleState& s = m_roles[account ? account->account.accid : 0];
    if (s.started) return s;
    s.started = true;
    // Both counters continue from the role's explored count. With 7 explores behind it and 3
    // chapters in the opening list, the next opening is entry 7 % 3 = 1.
    if (account && account->account.role) s.nextOpen = s.explores = account->account.role->explored;
    // The shops must exist before the chapters are opened below, since openShop only switches on a
    // shop already in this list. Each shop gets its own copy of the goods because rotate reorders
    // them.
    for (const ExploreShop& data : m_world.exploration.shops) {
        Shop shop;
        shop.data = &data;
        shop.goods = data.goods;
        s.shops.push_back(shop);
    }
    const uint32_t now = m_clock();
    for (uint16_t id : m_world.exploration.openAtStart) {
        const ExploreChapter* c = chapter(id);
        if (c == nullptr) continue;
        if (c->type == 2 || c->type == 3)
            openShop(s, c->type, now);
        else
            openEncounter(s, *c, now);
    }
    return s;
}

// Opens the first closed shop of the type's template and starts its refresh time. Null means that
// no such shop exists or that all of them are open already, and then nothing changes.
ExplorationService::Shop* ExplorationService::openShop(RoleState& s, uint8_t type, uint32_t now) {
    for (Shop& shop : s.shops) {
        if (shop.data->templateId != shopTemplateForType(type) || shop.active) continue;
        shop.active = true;
        shop.refreshTime = now + shop.data->refreshAfter;
        return &shop;
    }
    return nullptr;
}

ExplorationService::Encounter& ExplorationService::openEncounter(RoleState& s, const ExploreChapter& c, uint32_t now) {
    Encounter e;
    e.chapter = c.id;
    e.closeTime = now + c.closeAfter;
    e.collectTime = now + c.collectAfter;
    // One entry per dungeon of the chapter, in the same order, with 0 for not yet passed. The
    // other methods use one index for both lists.
    e.best.assign(c.dungeons.size(), 0);
    s.active.push_back(e);
    // The reference holds only until the next encounter is added, as the vector may then move its
    // contents.
    return s.active.back();
}

void ExplorationService::writeShop(BodyWriter& out, const Shop& shop) const {
    out.u16(shop.data->shop).u32(shop.refreshTime).u16(shop.goods.size());
    for (uint16_t id : shop.goods) out.u16(id);
}

void ExplorationService::rotate(Shop& shop) {
    // Each rotation starts again from the data's order, so the shift does not build up on the
    // previous one. Goods A B C become B C A, then C A B, then A B C. An empty shelf is left out,
    // as the remainder by its size would divide by zero.
    shop.goods = shop.data->goods;
    if (!shop.goods.empty()) {
        shop.rotation = (shop.rotation + 1) % shop.goods.size();
        std::rotate(shop.goods.begin(), shop.goods.begin() + static_cast<long>(shop.rotation), shop.goods.end());
    }
    // Purchase counts belong to one shelf, so each refresh lets the role buy up to the limits
    // again.
    shop.bought.clear();
    shop.refreshTime = m_clock() + shop.data->refreshAfter;
}

// Closes encounters whose time has come and renews the shelves that are due, with a push for each.
// Running it before each handler means that no handler works on an encounter past its closing
// time.
void ExplorationService::expire(RoleState& s, peernet::FrameServer::Replier& replier) {
    const uint32_t now = m_clock();
    for (auto it = s.active.begin(); it != s.active.end();) {
        if (it->closeTime > now) {
            ++it;
            continue;
        }
        replier.send(10509, BodyWriter().u16(it->chapter).bytes());
        it = s.active.erase(it);
    }
    for (Shop& shop : s.shops) {
        if (!shop.active || shop.refreshTime > now) continue;
        // The next refresh counts from now and not from the missed time. A shop with a 600-second
        // interval looked at 1500 seconds after opening rotates once and is next due at 2100.
        rotate(shop);
        BodyWriter out;
        writeShop(out, shop);
        replier.send(10730, out.bytes());
    }
}

bool ExplorationService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                AccountEntry* account) {
    switch (frame.id) {
        // Ids are checked before the state is touched, so a request for another service neither
        // creates a state nor sets off the pushes of expire.
        case 10501: case 10504: case 10507: case 10510: case 10512: case 10514: case 10516: case 10518:
        case 10520: case 10701: case 10704: case 10710: case 10720: break;
        default: return false;
    }
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    RoleState& s = state(account);
    expire(s, replier);
    switch (frame.id) {
        // Here and below the handler runs to build the argument before send is called, which puts
        // its own pushes ahead of the reply.
        case 10501: replier.send(10502, exploreOnce(s, role, replier)); break;
        case 10504: replier.send(10505, dungeonList(s, frame.body)); break;
        case 10507: replier.send(10508, challenge(s, role, frame.body, replier)); break;
        case 10510: replier.send(10511, giveUp(s, frame.body)); break;
        case 10512: replier.send(10513, listBody(s)); break;
        case 10514: replier.send(10515, collect(s, role, frame.body, replier)); break;
        case 10516: replier.send(10517, forceCollect(s, role, frame.body, replier)); break;
        case 10518: replier.send(10519, BodyWriter().u8(m_world.exploration.autoVipLimit).bytes()); break;
        case 10520: replier.send(10521, passReward(s, role, frame.body, replier)); break;
        case 10701: replier.send(10702, buyCounts(s)); break;
        case 10704: replier.send(10705, buy(s, role, frame.body, replier)); break;
        case 10710: replier.send(10711, shopList(s)); break;
        case 10720: replier.send(10721, refresh(s, role, frame.body, replier)); break;
        default: break;
    }
    return true;
}

std::vector<ExplorationService::OpenShop> ExplorationService::openShops(AccountEntry* account,
                                                                      peernet::FrameServer::Replier& replier) {
    RoleState& s = state(account);
    // Shop times may have passed since the last request, so shelves are renewed, with their
    // pushes, before they are handed out.
    expire(s, replier);
    std::vector<OpenShop> open;
    for (const Shop& shop : s.shops)
        if (shop.active) open.push_back({shop.data->shop, shop.refreshTime, shop.goods, shop.bought});
    return open;
}

// Spends one discovery point, opens the next chapter of the list if it can, and pays the explore
// reward. All refusals come before the point is taken: 5 without a role, 3 without points, 2 when
// the active encounters have reached the limit.
Bytes ExplorationService::exploreOnce(RoleState& s, Role* role, peernet::FrameServer::Replier& replier) {
    const Exploration& data = m_world.exploration;
    if (role == nullptr) return BodyWriter().u8(5).bytes();
    if (role->discovery == 0) return BodyWriter().u8(3).bytes();
    if (s.active.size() >= data.activeLimit) return BodyWriter().u8(2).bytes();
    const uint32_t now = m_clock();
    const uint8_t before = role->discovery;
    --role->discovery;
    ++m_explores;
    ++s.explores;
    // Now and then an explore is critical and pays its multiple.
    const bool critical = data.critEvery > 0 && data.crit > 1 && s.explores % data.critEvery == 0;
    const uint32_t times = critical ? data.crit : 1;
    std::vector<const Encounter*> opened;
    if (!data.opens.empty()) {
        const uint16_t id = data.opens[s.nextOpen % data.opens.size()];
        // Moves on even when the chapter turns out to be open already or unknown, so one blocked
        // entry does not hold up the rest of the list.
        ++s.nextOpen;
        const ExploreChapter* c = chapter(id);
        if (c != nullptr && (c->type == 2 || c->type == 3)) {
            // A shop opens through its own push, ahead of the explore reply.
            if (const Shop* shop = openShop(s, c->type, now)) {
                BodyWriter out;
                writeShop(out, *shop);
                replier.send(10713, out.bytes());
                // Shop 6666 is also the shop window's mystery page, whose
                // model takes new goods from the refresh push alone.
                if (shop->data->shop == kMysteryPageShop) replier.send(10730, out.bytes());
            }
        } else if (c != nullptr && findActive(s, id) == nullptr) {
            // At most one encounter is added per explore, so the stored pointer is still valid
            // when the reply is written below.
            opened.push_back(&openEncounter(s, *c, now));
        }
    }
    BodyWriter out;
    out.u8(1).u16(opened.size());
    for (const Encounter* e : opened) out.u16(e->chapter).u32(e->closeTime).u32(e->collectTime).u8(e->collected);
    out.u32(data.roleExp * times).u32(data.gerExp * times).u32(data.coin * times).u8(critical ? data.crit : 1);
    // Worked out after the point was spent, so the push carries the lowered count together with
    // the time that belongs to it.
    const uint32_t next = discoveryDue(*role, m_world, now);
    (void)before;
    replier.send(10115, BodyWriter().u8(role->discovery).u32(next).bytes());
    // The header shows the trainer's experience and coins from these pushes; the reply only tells the reward.
    gainExpAndCoins(*role, data.roleExp * times, data.coin * times, m_world.campaign.levels, replier);
    return out.bytes();
}

Bytes ExplorationService::dungeonList(RoleState& s, const Bytes& body) {
    uint16_t id = 0;
    if (!BodyReader(body).u16(id)) return BodyWriter().u16(0).u16(0).u8(100).bytes();
    const Encounter* e = findActive(s, id);
    const ExploreChapter* c = chapter(id);
    BodyWriter out;
    out.u16(id);
    if (e == nullptr || c == nullptr) return out.u16(0).u8(100).bytes();
    // Counts the passed dungeons from the start of the chapter. As challenge demands the one
    // before, there are no gaps: best values 1, 1, 0 list the first two dungeons.
    size_t passed = 0;
    while (passed < e->best.size() && e->best[passed] > 0) ++passed;
    out.u16(passed);
    for (size_t i = 0; i < passed; ++i) out.u16(c->dungeons[i]).u8(e->best[i]);
    return out.u8(100).bytes();
}

// Fights one dungeon, which is found by searching the chapters of the active encounters, as the
// request names no chapter. Refusals are 5 for an unreadable body or a dungeon in no active
// encounter, 3 for one already passed, 4 when the one before is not passed, and 6 when the world
// has no fight record.
Bytes ExplorationService::challenge(RoleState& s, Role* role, const Bytes& body,
                                    peernet::FrameServer::Replier& replier) {
    uint16_t dungeon = 0;
    if (!BodyReader(body).u16(dungeon)) return BodyWriter().u8(5).u16(0).bytes();
    for (Encounter& e : s.active) {
        const ExploreChapter* c = chapter(e.chapter);
        if (c == nullptr) continue;
        const auto at = std::find(c->dungeons.begin(), c->dungeons.end(), dungeon);
        if (at == c->dungeons.end()) continue;
        const size_t index = static_cast<size_t>(at - c->dungeons.begin());
        if (e.best[index] > 0) return BodyWriter().u8(3).u16(0).bytes();
        if (index > 0 && e.best[index - 1] == 0) return BodyWriter().u8(4).u16(0).bytes();
        if (m_world.exploration.fight.empty()) return BodyWriter().u8(6).u16(0).bytes();
        // The fight always counts as won, so the dungeon is marked before the reply is built. This
        // opens the next one and keeps the reward from being paid twice.
        e.best[index] = 1;
        // The record's fight as the role's line-up plays it (result, a skipped field, then the fight).
        Bytes reply = role != nullptr ? FightBuilder(m_world).withLineup(m_world.exploration.fight, 3, *role)
                                      : m_world.exploration.fight;
        // A dungeon without reward data keeps the record's own numbers in the reply, and nothing
        // is paid for it.
        if (index < c->dungeonRewards.size()) {
            const ExploreChapter::DungeonReward& paid = c->dungeonRewards[index];
            static const std::vector<std::pair<uint16_t, uint32_t>> kNone;
            const auto& drops = index < c->dungeonDrops.size() ? c->dungeonDrops[index] : kNone;
            // The reply shows the same experience, coins and drops that are granted below. Without
            // a role the reply is still rewritten, but nothing is paid.
            writeExplorationReward(reply, paid, drops);
            if (role != nullptr) {
                gainExpAndCoins(*role, paid.roleExp, paid.coin, m_world.campaign.levels, replier);
                // The drops reach the bag (and the purse) before the answer that shows them.
                grantItems(*role, drops, m_world.itemGrowth, replier);
            }
        }
        // Has to be added last, as the rewriting above may change the reply's length.
        reply.push_back(0);  // the dungeon's state after the fight: done
        return reply;
    }
    return BodyWriter().u8(5).u16(0).bytes();
}

Bytes ExplorationService::giveUp(RoleState& s, const Bytes& body) {
    uint16_t id = 0;
    BodyReader(body).u16(id);
    const Encounter* e = findActive(s, id);
    const ExploreChapter* c = chapter(id);
    if (e == nullptr || c == nullptr) return BodyWriter().u8(2).bytes();
    if (!c->giveUp) return BodyWriter().u8(3).bytes();
    // The pointer's distance from the start of the vector is its index, which gives the iterator
    // to erase. Nothing may use the encounter afterwards.
    s.active.erase(s.active.begin() + (e - s.active.data()));
    return BodyWriter().u8(1).bytes();
}

Bytes ExplorationService::listBody(const RoleState& s) const {
    BodyWriter out;
    out.u16(s.active.size());
    for (const Encounter& e : s.active) out.u16(e.chapter).u32(e.closeTime).u32(e.collectTime).u8(e.collected);
    return out.bytes();
}

// Pays an encounter whose collect time has come and removes it: type 4 gives coins, type 5 its
// treasure items. The refusals leave it in place: 3 when it is not active, 5 when already
// collected, 2 when too early, 4 for any other type.
Bytes ExplorationService::collect(RoleState& s, Role* role, const Bytes& body,
                                  peernet::FrameServer::Replier& replier) {
    uint16_t id = 0;
    BodyReader(body).u16(id);
    BodyWriter out;
    out.u16(id).u8(0);
    Encounter* e = findActive(s, id);
    const ExploreChapter* c = chapter(id);
    if (e == nullptr || c == nullptr) return out.u16(3).bytes();
    if (e->collected) return out.u16(5).bytes();
    if (m_clock() < e->collectTime) return out.u16(2).bytes();
    if (c->type != 4 && c->type != 5) return out.u16(4).bytes();
    if (role != nullptr && c->type == 4) {
        role->coin += c->coin;
        replier.send(10109, BodyWriter().u32(role->coin).bytes());
    }
    // A treasure hunt's items reach the bag before the answer that shows them.
    if (role != nullptr && c->type == 5) grantItems(*role, c->treasure, m_world.itemGrowth, replier);
    s.active.erase(s.active.begin() + (e - s.active.data()));
    return out.u16(1).bytes();
}

// Pays to end the waiting time of an encounter; the reward itself still comes through collect.
// Kind 1 pays with items, kind 2 with reputation and kind 3 with diamonds.
Bytes ExplorationService::forceCollect(RoleState& s, Role* role, const Bytes& body,
                                      peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint16_t id = 0;
    uint8_t kind = 0;
    in.u16(id);
    in.u8(kind);
    BodyWriter out;
    out.u16(id).u8(kind);
    Encounter* e = findActive(s, id);
    const ExploreChapter* c = chapter(id);
    if (e == nullptr || c == nullptr || role == nullptr) return out.u8(2).bytes();
    if (c->type != 4 && c->type != 5) return out.u8(2).bytes();
    // Must come before the price is read, because the kind less one is the index into the costs.
    if (kind < 1 || kind > 3) return out.u8(6).bytes();
    const uint32_t price = c->cost[kind - 1];
    bool paid = false;
    if (kind == 1) {
        paid = takeExplorationItems(*role, c->type == 4 ? kLevyBook : kTreasureToken, price);
    } else if (kind == 2) {
        // Compared before subtracting, so the reputation never drops below zero and a refusal
        // changes nothing.
        paid = role->reputation >= price;
        if (paid) {
            role->reputation -= price;
            replier.send(10110, BodyWriter().u32(role->reputation).bytes());
        }
    } else {
        paid = spendDiamonds(*role, price, replier);
    }
    if (!paid) return out.u8(3).bytes();
    // Collect refuses only while the clock is below this time, so setting it to now lets the next
    // collect pass. The closing time is unchanged.
    e->collectTime = m_clock();
    return out.u8(1).bytes();
}

Bytes ExplorationService::passReward(RoleState& s, Role* role, const Bytes& body,
                                     peernet::FrameServer::Replier& replier) {
    uint16_t id = 0;
    BodyReader(body).u16(id);
    Encounter* e = findActive(s, id);
    const ExploreChapter* c = chapter(id);
    if (e == nullptr || c == nullptr || c->type != 1) return BodyWriter().u8(2).bytes();
    // The test for an empty list is needed because all_of is true for one, which would reward a
    // chapter without dungeons at once.
    const bool all = !e->best.empty() && std::all_of(e->best.begin(), e->best.end(), [](uint8_t b) { return b > 0; });
    if (!all || e->perfectRewarded) return BodyWriter().u8(3).bytes();
    // The encounter stays active after this reward, so the flag is what keeps a second request
    // from being paid.
    e->perfectRewarded = true;
    if (role != nullptr) {
        role->coin += c->coin;
        replier.send(10109, BodyWriter().u32(role->coin).bytes());
    }
    return BodyWriter().u8(1).bytes();
}

Bytes ExplorationService::buyCounts(const RoleState& s) const {
    // Gathered first because the number of entries goes ahead of them and depends on how many
    // goods each open shop holds. Goods not yet bought are listed with 0.
    std::vector<std::pair<uint16_t, std::pair<uint16_t, uint16_t>>> entries;
    for (const Shop& shop : s.shops) {
        if (!shop.active) continue;
        for (uint16_t id : shop.goods) {
            const auto found = shop.bought.find(id);
            entries.push_back({shop.data->shop, {id, found == shop.bought.end() ? 0 : found->second}});
        }
    }
    BodyWriter out;
    out.u16(entries.size());
    for (const auto& e : entries) out.u16(e.first).u16(e.second.first).u16(e.second.second);
    return out.bytes();
}

Bytes ExplorationService::buy(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    constexpr uint8_t kSold = 1, kNoSuchShop = 9, kUnknownFault = 10;
    BodyReader in(body);
    uint16_t shopId = 0;
    uint16_t sellId = 0;
    uint8_t count = 0;
    if (!in.u16(shopId) || !in.u16(sellId) || !in.u8(count) || count == 0 || role == nullptr)
        return BodyWriter().u8(kUnknownFault).bytes();
    for (Shop& shop : s.shops) {
        if (shop.data->shop != shopId || !shop.active) continue;
        // Sold as its goods record says: the price taken, the goods given.
        const auto record = std::find_if(m_world.shops.goods.begin(), m_world.shops.goods.end(), [&](const ShopGoods& g) {
            return g.shop == shopId && g.goods == sellId;
        });
        // The goods must be on the shop's present shelf and also have a record in the world, since
        // the price and limit come from the record.
        if (std::find(shop.goods.begin(), shop.goods.end(), sellId) == shop.goods.end() ||
            record == m_world.shops.goods.end())
            return BodyWriter().u8(kUnknownFault).bytes();
        const auto before = shop.bought.find(sellId);
        const uint32_t bought = before == shop.bought.end() ? 0 : before->second;
        // The earlier purchases go in with the record's limit, so the limit covers the whole time
        // between two rotations and not a single request.
        const uint8_t result = sellGoods(*role, *record, count, bought, record->limit, m_world.itemGrowth, replier);
        // Noted only after a sale, so a refused purchase uses up none of the limit.
        if (result == kSold) shop.bought[sellId] = static_cast<uint16_t>(bought + count);
        return BodyWriter().u8(result).bytes();
    }
    return BodyWriter().u8(kNoSuchShop).bytes();
}

Bytes ExplorationService::shopList(const RoleState& s) const {
    BodyWriter out;
    size_t active = 0;
    // The count is written ahead of the shops, so the open ones are counted in a pass of their
    // own.
    for (const Shop& shop : s.shops) active += shop.active ? 1 : 0;
    out.u16(active);
    for (const Shop& shop : s.shops)
        if (shop.active) writeShop(out, shop);
    return out.bytes();
}

Bytes ExplorationService::refresh(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    uint16_t shopId = 0;
    BodyReader(body).u16(shopId);
    for (Shop& shop : s.shops) {
        if (shop.data->shop != shopId || !shop.active) continue;
        if (role == nullptr) return BodyWriter().u8(3).bytes();
        // A ticket goes without a push (the client's exploration model takes
        // it); diamonds are pushed.
        if (!takeExplorationItems(*role, kExplorationRefreshTicket, 1) &&
            !spendDiamonds(*role, kExplorationRefreshPrice, replier))
            return BodyWriter().u8(2).bytes();
        // A paid refresh does the same as a timed one: it moves the shelf on, clears the purchase
        // counts and starts the full interval again.
        rotate(shop);
        BodyWriter out;
        out.u8(1).u16(1);
        writeShop(out, shop);
        return out.bytes();
    }
    return BodyWriter().u8(3).bytes();
}

}  // namespace devserver
