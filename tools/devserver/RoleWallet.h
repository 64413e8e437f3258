#pragma once

// What a role pays with on the game server, and the pushes that tell the
// client its new counts.

#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace devserver {

class BodyWriter;

/// Which of a role's diamonds a payment takes first.
enum class DiamondsFirst { Bought, Bonus };

/// Takes `price` diamonds, the `first` kind first (bought ones unless told),
/// then the other, counts them as spent (goldUsed) and pushes the new counts
/// (10111, 10112). False, with nothing taken or sent, when the role has too
/// few.
bool spendDiamonds(Role& role, uint32_t price, peernet::FrameServer::Replier& replier,
                   DiamondsFirst first = DiamondsFirst::Bought);

/// Adds coins, diamonds (bought ones) and reputation, each stopping at the top
/// of its 32 bits, and pushes the new count of each one given: coins (10109),
/// reputation (10110), diamonds (10111).
void gainCurrencies(Role& role, uint32_t coin, uint32_t gold, uint32_t reputation,
                    peernet::FrameServer::Replier& replier);

/// Adds `exp` trainer experience and `coin` coins (coins stop at the top of
/// their 32 bits), raises the level to the last one of `levels` (experience
/// needed for levels 2, 3, ...) the experience reaches, and pushes the new
/// experience (10108), coins (10109) and, when it rose, level (10107).
void gainExpAndCoins(Role& role, uint64_t exp, uint64_t coin, const std::vector<uint64_t>& levels,
                     peernet::FrameServer::Replier& replier);

/// The items of the client's table that are a role's currencies, not bag items.
constexpr uint16_t kBadgeItem = 20006;
constexpr uint16_t kCoinItem = 20007;
constexpr uint16_t kDiamondItem = 20008;

/// Currency items gathered from a list of rewards.
struct CurrencyGain {
    uint64_t coins = 0;
    uint64_t diamonds = 0;
    uint64_t badges = 0;
};

/// Adds `count` of template `id` to `gain` when it is a currency item; false
/// (nothing added) for any other template.
bool addCurrencyItem(uint16_t id, uint32_t count, CurrencyGain& gain);

/// gainCurrencies for gathered currencies, each stopping at the top of its
/// 32 bits; nothing is sent for an empty gain.
void gainCurrencies(Role& role, const CurrencyGain& gain, peernet::FrameServer::Replier& replier);

/// A general's record as the client reads it (10406, 10474 and the lists).
void writeGeneral(BodyWriter& out, const General& g);

/// Adds a new general of kind `type` with unique id `uid` (rank and level as
/// a new record has them) to the role; returns the 10406 body that tells the
/// client of it.
Bytes addGeneral(Role& role, uint16_t type, uint64_t uid);

/// Items going into a role's bag and what the client must be told of them.
struct BagGain {
    /// New records (10613).
    std::vector<Item> added;
    /// Stacks that grew: unique id and new count (10614).
    std::vector<std::pair<uint64_t, uint16_t>> grown;
};

/// The largest unique id of the role's items, worn ones included; 0 for none.
uint64_t topItemUid(const Role& role);

/// Puts `count` of template `id` into the role's bag. A stacking template
/// (`growth.stacking`) first fills the role's stack of it (up to 65535); what
/// is left becomes a new record with the next unique id. A template the
/// client's item table knows and keeps apart (its Stack "false": equipment,
/// treasures) comes as `count` records of one each; any other template as new
/// records of up to 65535.
void addToBag(Role& role, uint16_t id, uint32_t count, const ItemGrowth& growth, BagGain& gain);

/// Gives the role a reward's items (template, count): the currency items as
/// coins, diamonds and badges, pushed as gainCurrencies does, the others into
/// the bag as addToBag puts them, pushed as sendBagGain does.
void grantItems(Role& role, const std::vector<std::pair<uint16_t, uint32_t>>& items, const ItemGrowth& growth,
                peernet::FrameServer::Replier& replier);

/// Tells the client of `gain`: the grown stacks (10614), then the new
/// records (10613); nothing for an empty side.
void sendBagGain(const BagGain& gain, peernet::FrameServer::Replier& replier);
/// The same pushes, for a sender other than the connection's replier.
std::vector<Broadcast> bagGainPushes(const BagGain& gain);

/// Credits a payment of `yuan` to `role`: the package of that price (else ten
/// diamonds a yuan and no extra) adds its diamonds to the bought ones and to
/// the total bought, and its extra to the bonus ones (its first-purchase
/// extra, where it has one, while its mask bit is clear); the first payment of a
/// role also gives the first top-up's rewards (diamonds as bonus ones, coins,
/// badges, items into the bag as `addToBag` puts them, generals with uids from
/// `nextGeneralUid`); the VIP level rises to the last one the total bought
/// reaches. Returns the pushes in the order they go: coins (10109), badges
/// (10110), diamonds (10111), bonus diamonds (10112), VIP level (10113), the
/// bag (10614, 10613) and generals (10406) for what changed, and last the
/// package mask with the top-up result (10131), which shows the player the
/// first top-up box or "充值成功!".
/// Credits `bought` diamonds of a top-up `package` (null for none: no extra)
/// as creditPayment does. The last push, the package mask (10131), carries
/// the top-up result only when `withResult`: a purchase whose reply tells
/// the result itself sends the mask alone.
std::vector<Broadcast> creditPackage(Role& role, const SdkPayItem* package, uint64_t bought, const SdkData& sdk,
                                     const ItemGrowth& growth, const std::function<uint64_t()>& nextGeneralUid,
                                     bool withResult);

std::vector<Broadcast> creditPayment(Role& role, uint32_t yuan, const SdkData& sdk, const ItemGrowth& growth,
                                     const std::function<uint64_t()>& nextGeneralUid);

/// Takes `price` of a goods' currency `money` (1 diamonds, bonus ones after
/// the bought ones; 2 coins; 3 badges; 4 spending points) and pushes the new
/// count; false (nothing taken) when short or for another currency.
bool payPrice(Role& role, uint8_t money, uint32_t price, peernet::FrameServer::Replier& replier);

/// Sells `count` of the goods `goods` to the role, of which `bought` were
/// sold since the last refresh and at most `limit` may be (0 unlimited): the
/// result of the buy reply 10705: 1 sold (the price taken and the goods
/// given, both pushed: currencies, 10614 and 10613 for items, 10474 for
/// generals), 2 to 5 the price's currency short, 7 the VIP level too low, 8
/// the limit reached; nothing changes unless sold.
uint8_t sellGoods(Role& role, const ShopGoods& goods, uint8_t count, uint32_t bought, uint32_t limit,
                  const ItemGrowth& growth, peernet::FrameServer::Replier& replier);

/// The count of item `id` the role holds over all its stacks.
uint32_t heldItems(const Role& role, uint16_t id);
/// Takes `count` of item `id` from the role's stacks and pushes the changed
/// stacks (10614) and the emptied ones (10619); false (nothing taken) when
/// the role holds fewer.
bool takeItems(Role& role, uint16_t id, uint32_t count, peernet::FrameServer::Replier& replier);

}  // namespace devserver
