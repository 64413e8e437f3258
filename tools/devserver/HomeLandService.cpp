/*
 * Keeps for each account a stead of machines that grow seeds, and a pet, and answers the requests
 * about them. answer() picks a method by frame id; the method reads the body, finds the player's
 * own stead or a friend's, makes its checks and only then changes state and replies. Steads are
 * built from the world data when first needed and live in m_steads from then on. A sown machine
 * becomes harvestable through tick(), which must be run repeatedly with the players to push to.
 * Charging and fusing change the friend's stead but use up the actor's own tries and reward the
 * actor.
 */
#include "HomeLandService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"

#include <algorithm>

namespace devserver {
namespace {

// Refusal codes of 20204 (the client's Home Land error table).
constexpr uint8_t kOnlyFriends = 3;
constexpr uint8_t kFriendSteadClosed = 4;
constexpr uint8_t kMachineOpen = 5;
constexpr uint8_t kMachineOutOfOrder = 6;
constexpr uint8_t kNoSuchMachine = 7;
constexpr uint8_t kHomeLandDiamondsShort = 8;
constexpr uint8_t kNotSown = 10;
// A machine with a growing seed refuses sowing with this code; one whose seed is already ripe
// refuses with kHarvestFirst instead.
constexpr uint8_t kSown = 12;
constexpr uint8_t kNoSuchSeed = 13;
constexpr uint8_t kNotRipe = 14;
constexpr uint8_t kNoHarvest = 15;
constexpr uint8_t kNoSuchGeneral = 16;
constexpr uint8_t kFriendPetResting = 17;
constexpr uint8_t kFriendMachineBusy = 18;
constexpr uint8_t kFriendMachineLocked = 19;
constexpr uint8_t kNoFusionsLeft = 20;
constexpr uint8_t kNoChargesLeft = 21;
constexpr uint8_t kChargeWithoutSeed = 22;
constexpr uint8_t kFriendWithoutPet = 23;
constexpr uint8_t kNoPet = 24;
constexpr uint8_t kSamePet = 25;
constexpr uint8_t kNoSuchPlayer = 26;
constexpr uint8_t kHarvestFirst = 27;

// Seed kinds and the reward kinds a harvest pays in.
constexpr uint8_t kCoinSeed = 1;
constexpr uint8_t kCoinReward = 1;
// Reward kinds are numbered apart from seed kinds. Harvest pays any seed that is not a coin seed
// in reputation, so a seed's type must not be sent as the reward kind.
constexpr uint8_t kReputationReward = 3;

// A charge: how long the friend's machine stays busy, the output it adds
// (percent) and the coins the charger gets.
constexpr uint32_t kChargeSeconds = 600;
// Charges add up in percent points: two of them on one growing machine make addEnergy 10, which
// tick() applies once, when the seed ripens.
constexpr uint32_t kChargeAdd = 5;
constexpr uint32_t kChargeCoins = 100;
// A gene fusion: how long the friend's pet rests, the output it adds to the
// friend's machines (percent) and the reputation the fuser gets.
constexpr uint32_t kFusionRestSeconds = 3600;
constexpr uint8_t kFusionAdd = 1;
constexpr uint32_t kFusionReputation = 20;

// Caps the numbers unlock() accepts, even if the world data has a rule for a higher one.
constexpr size_t kMachinesAtMost = 6;

/// Refuses a request with its code (20204).
void refuseHomeLand(peernet::FrameServer::Replier& replier, uint8_t code) {
    // The body is the code alone. Request methods return this call directly, so a refusal must
    // come before anything is spent or changed.
    replier.send(20204, BodyWriter().u8(code).bytes());
}

/// A role id, then the body.
Bytes prefixed(uint32_t roleId, const Bytes& body) {
    Bytes out = BodyWriter().u32(roleId).bytes();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace

// An empty clock falls back on the system time. A clock passed in drives ripening, pet rest and
// machine busy times alike, since all of them are read from m_clock.
HomeLandService::HomeLandService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)) {}

bool HomeLandService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    // True means the id belongs here, not that a reply went out: a malformed body is logged, left
    // unanswered and still returns true. Only an unknown id gives false.
    switch (frame.id) {
        case 20205:
            if (!refuseBody(frame)) {
                // Null before login or without a role; the reply then carries an empty name and
                // the zeroed stead of steadBody().
                const SteadState* own = ownState(account);
                replier.send(20206, steadBody(own, own != nullptr ? account->account.role->name : ""));
            }
            return true;
        case 20226:
            if (!refuseBody(frame)) replier.send(20227, logBody(ownState(account)));
            return true;
        case 20207: friendStead(frame, replier, account); return true;
        case 20209: unlock(frame, replier, account); return true;
        case 20211: uproot(frame, replier, account); return true;
        case 20213: harvest(frame, replier, account); return true;
        case 20215: sow(frame, replier, account); return true;
        case 20218: changePet(frame, replier, account); return true;
        case 20220: fuse(frame, replier, account); return true;
        case 20223: charge(frame, replier, account); return true;
        case 20228: friendLog(frame, replier, account); return true;
        default: return false;
    }
}

void HomeLandService::tick(const std::vector<const AccountEntry*>& players, std::vector<Push>& out) {
    const uint32_t now = m_clock();
    for (size_t i = 0; i < players.size(); ++i) {
        const AccountEntry* player = players[i];
        if (!player->account.role) continue;
        // Looks up without creating, so a stead that no request has loaded yet is passed over; its
        // growing times start only when state() builds it.
        const auto found = m_steads.find(player->account.accid);
        if (found == m_steads.end()) continue;
        for (Machine& m : found->second.machines) {
            // Skips machines with no seed, machines already ripe (end is 0) and those still
            // growing. A seed ripens in the very second its end is reached.
            if (m.seed == 0 || m.end == 0 || m.end > now) continue;
            // Ripe: the growing time is over and the harvest waits.
            const HomeLandSeed* seed = seedOf(m.seed);
            const uint32_t base = baseProduct(seed != nullptr ? seed->type : kCoinSeed, player->account.role->level);
            // The owner's level now, not at sowing, sets the base. Charges and fusions are summed
            // before the percentage is taken: base 200 with addEnergy 10 and matingAdd 3 gives 200
            // + 200 * 13 / 100 = 226. The division rounds down, so base 50 with 5 percent gains 2.
            m.harvest = base + base * (m.addEnergy + found->second.matingAdd) / 100;
            // A seed with end 0 is what marks a machine as ripe for harvest(), sow() and charge().
            // Clearing it also keeps the next tick from reckoning and pushing the same machine
            // again.
            m.end = 0;
            m.stop = 0;
            BodyWriter w;
            writeMachine(w, m);
            // The push names its receiver by position in `players`, so the caller must match it
            // against the same list.
            out.push_back({i, 20217, w.bytes()});
        }
    }
}

// --- State ---

HomeLandService::SteadState& HomeLandService::state(uint32_t accid, const std::string& name) {
    // Steads are kept by account id, while the world data is matched by account name. The data is
    // read once; after that the stored stead holds every change made by requests.
    auto found = m_steads.find(accid);
    if (found != m_steads.end()) return found->second;
    // The entry is made before the data is searched, so an account without data keeps a closed
    // stead and is not searched for again.
    SteadState& s = m_steads[accid];
    const HomeLandStead* data = nullptr;
    for (const HomeLandStead& stead : m_world.homeland.steads)
        if (stead.account == name) data = &stead;
    if (data == nullptr) return s;
    s.open = true;
    s.energyTimes = data->energyTimes;
    s.matingTimes = data->matingTimes;
    s.matingAdd = data->matingAdd;
    s.petType = data->petType;
    s.petUid = data->petUid;
    s.petQuality = data->petQuality;
    s.petLevel = data->petLevel;
    const uint32_t now = m_clock();
    for (const HomeLandMachine& m : data->machines) {
        Machine machine;
        machine.number = m.number;
        machine.seed = m.seed;
        // Turns the remaining time into a moment on the clock: ripeIn 60 loaded at 1000 gives end
        // 1060. A seed with ripeIn 0 gets end 0 and so starts out ripe, with the harvest the data
        // names.
        machine.end = m.seed != 0 && m.ripeIn > 0 ? now + m.ripeIn : 0;
        machine.harvest = m.harvest;
        machine.addEnergy = m.addEnergy;
        machine.productTimes = m.productTimes;
        s.machines.push_back(machine);
    }
    // unlock() takes the last machine as the highest number, so the list must stay in number
    // order.
    std::sort(s.machines.begin(), s.machines.end(),
              [](const Machine& a, const Machine& b) { return a.number < b.number; });
    // An age becomes a moment: 300 seconds ago at 1000 gives 700. An age beyond the clock gives 0,
    // as the unsigned subtraction would otherwise wrap to a huge time.
    for (const HomeLandLog& l : data->logs) s.logs.push_back(Log{l, now > l.ago ? now - l.ago : 0});
    return s;
}

HomeLandService::SteadState* HomeLandService::ownState(AccountEntry* account) {
    if (account == nullptr || !account->account.role) return nullptr;
    return &state(account->account.accid, account->account.name);
}

const Account* HomeLandService::accountOfRole(uint32_t roleId) const {
    // The role id on the wire is compared with the account id; the two are one number here. An
    // account without a role is not found.
    for (const Account& a : m_world.accounts)
        if (a.accid == roleId && a.role) return &a;
    return nullptr;
}

HomeLandService::SteadState* HomeLandService::friendOf(AccountEntry* account, uint32_t roleId,
                                                      peernet::FrameServer::Replier& replier) {
    // On null the refusal has already been sent, so callers just return. On success the player is
    // known to be logged in with a role, which is why fuse() and charge() use their own stead and
    // role without a null check.
    if (ownState(account) == nullptr) {
        refuseHomeLand(replier, kNoSuchPlayer);
        return nullptr;
    }
    if (roleId == account->account.accid) {
        refuseHomeLand(replier, kOnlyFriends);
        return nullptr;
    }
    const Account* other = accountOfRole(roleId);
    if (other == nullptr) {
        refuseHomeLand(replier, kNoSuchPlayer);
        return nullptr;
    }
    // Loads the friend's stead if need be, so a friend who has not logged in can still be visited,
    // charged and fused with.
    SteadState& stead = state(other->accid, other->name);
    if (!stead.open) {
        refuseHomeLand(replier, kFriendSteadClosed);
        return nullptr;
    }
    return &stead;
}

// The pointer leads into the stead's own list, so changes made through it stay. Null means the
// machine is not unlocked.
HomeLandService::Machine* HomeLandService::machineOf(SteadState& stead, uint8_t number) {
    for (Machine& m : stead.machines)
        if (m.number == number) return &m;
    return nullptr;
}

const HomeLandSeed* HomeLandService::seedOf(uint16_t item) const {
    for (const HomeLandSeed& s : m_world.homeland.seeds)
        if (s.item == item) return &s;
    return nullptr;
}

uint32_t HomeLandService::baseProduct(uint8_t seedType, uint16_t level) const {
    // The last row the level has reached; below every row, the first.
    const HomeLandProduct* row = nullptr;
    // Relies on rows in rising level order, because the last match in table order wins. With rows
    // for levels 1, 10 and 20, level 15 gets the row of 10.
    for (const HomeLandProduct& p : m_world.homeland.products)
        if (row == nullptr || p.level <= level) row = &p;
    if (row == nullptr) return 0;
    return seedType == kCoinSeed ? row->coin : row->reputation;
}

// --- Bodies ---

void HomeLandService::writeMachine(BodyWriter& w, const Machine& m) {
    // This layout is shared by the stead bodies, the ripening push and the replies to unlocking,
    // harvesting and sowing; a changed field changes all of them.
    w.u8(m.number).u16(m.seed).u32(m.end).u32(m.harvest).u32(m.addEnergy).u32(m.stop).u8(m.productTimes);
}

Bytes HomeLandService::steadBody(const SteadState* stead, const std::string& name) const {
    // Information: name, energy times, mating times, mating cool second,
    // mating add, pet type, pet uid, pet quality, pet level, last refresh;
    // then u16 count x machines.
    BodyWriter w;
    w.string(name);
    if (stead == nullptr || !stead->open) {
        // Must match the open stead's fields below in width and order, ending in a machine count
        // of 0, or the client would read the body out of step.
        w.u8(0).u8(0).u32(0).u8(0).u16(0).u64(0).u16(0).u16(0).u32(0).u16(0);
        return w.bytes();
    }
    w.u8(stead->energyTimes).u8(stead->matingTimes).u32(stead->matingCool).u8(stead->matingAdd);
    w.u16(stead->petType).u64(stead->petUid).u16(stead->petQuality).u16(stead->petLevel).u32(0);
    w.u16(stead->machines.size());
    for (const Machine& m : stead->machines) writeMachine(w, m);
    return w.bytes();
}

Bytes HomeLandService::logBody(const SteadState* stead) {
    // u16 count x {name, type, machine, monster name, add, trigger time}, oldest first.
    BodyWriter w;
    if (stead == nullptr) return w.u16(0).bytes();
    w.u16(stead->logs.size());
    for (const Log& l : stead->logs)
        w.string(l.line.name).u8(l.line.type).u8(l.line.machine).string(l.line.monster).u8(l.line.add).u32(l.when);
    return w.bytes();
}

// --- Requests ---

void HomeLandService::friendStead(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                  AccountEntry* account) {
    uint32_t roleId = 0;
    if (!BodyReader(frame.body).u32(roleId)) return cutShort(frame, "the friend's role id");
    const SteadState* stead = friendOf(account, roleId, replier);
    // The friend's role name is shown, though the stead was found by account name. The account
    // lookup can't fail here, since friendOf() has just made the same one.
    if (stead != nullptr) replier.send(20208, prefixed(roleId, steadBody(stead, accountOfRole(roleId)->role->name)));
}

void HomeLandService::unlock(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    uint8_t number = 0;
    if (!BodyReader(frame.body).u8(number)) return cutShort(frame, "the machine number");
    SteadState* own = ownState(account);
    const HomeLandMachineRule* rule = nullptr;
    for (const HomeLandMachineRule& r : m_world.homeland.machines)
        if (r.number == number) rule = &r;
    if (own == nullptr || rule == nullptr || number > kMachinesAtMost)
        return refuseHomeLand(replier, kNoSuchMachine);
    if (machineOf(*own, number) != nullptr) return refuseHomeLand(replier, kMachineOpen);
    // Machines open in number order.
    const uint8_t highest = own->machines.empty() ? 0 : own->machines.back().number;
    // With machines 1 and 2 open, 3 passes, 4 is out of order and 2 was already refused as open.
    // An empty stead starts at 1. Appending the next number also keeps the list sorted.
    if (number != highest + 1) return refuseHomeLand(replier, kMachineOutOfOrder);
    // Comes last among the checks because it takes the diamonds; any refusal after it would cost
    // the player for nothing.
    if (!spendDiamonds(*account->account.role, rule->needDiamond, replier))
        return refuseHomeLand(replier, kHomeLandDiamondsShort);
    Machine machine;
    machine.number = number;
    own->machines.push_back(machine);
    BodyWriter w;
    writeMachine(w, machine);
    replier.send(20210, w.bytes());
}

void HomeLandService::uproot(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    uint8_t number = 0;
    if (!BodyReader(frame.body).u8(number)) return cutShort(frame, "the machine number");
    SteadState* own = ownState(account);
    Machine* machine = own != nullptr ? machineOf(*own, number) : nullptr;
    if (machine == nullptr) return refuseHomeLand(replier, kNoSuchMachine);
    // The seed and whatever it had grown are gone; the machine stays unlocked.
    *machine = Machine{};
    machine->number = number;
    replier.send(20212, BodyWriter().u8(number).bytes());
}

void HomeLandService::harvest(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    uint8_t number = 0;
    if (!BodyReader(frame.body).u8(number)) return cutShort(frame, "the machine number");
    SteadState* own = ownState(account);
    Machine* machine = own != nullptr ? machineOf(*own, number) : nullptr;
    if (machine == nullptr) return refuseHomeLand(replier, kNoSuchMachine);
    if (machine->seed == 0) return refuseHomeLand(replier, kNotSown);
    // Only tick() clears the end of a growing seed, so a harvest is refused until the tick has
    // run, even if the time is already up.
    if (machine->end != 0) return refuseHomeLand(replier, kNotRipe);
    // A ripe seed can have yielded nothing, as when the product table is empty. Sowing is refused
    // over it too, so uprooting is what frees the machine.
    if (machine->harvest == 0) return refuseHomeLand(replier, kNoHarvest);
    const HomeLandSeed* seed = seedOf(machine->seed);
    // An unknown seed counts as a coin seed, the same choice tick() makes when it reckons the
    // yield, so amount and currency agree.
    const bool coins = seed == nullptr || seed->type == kCoinSeed;
    const uint32_t yield = machine->harvest;
    Role& role = *account->account.role;
    if (coins) {
        role.coin += yield;
        replier.send(10109, BodyWriter().u32(role.coin).bytes());
    } else {
        role.reputation += yield;
        replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    }
    // Kept aside because the reset below wipes the machine; only its number and the count of
    // harvests survive, while charges are lost with the seed.
    const uint8_t times = machine->productTimes;
    *machine = Machine{};
    machine->number = number;
    machine->productTimes = static_cast<uint8_t>(times + 1);
    BodyWriter w;
    writeMachine(w, *machine);
    w.u8(coins ? kCoinReward : kReputationReward).u32(yield);
    replier.send(20214, w.bytes());
}

void HomeLandService::sow(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                          AccountEntry* account) {
    BodyReader reader(frame.body);
    uint8_t number = 0;
    uint16_t item = 0;
    if (!reader.u8(number) || !reader.u16(item)) return cutShort(frame, "the machine number and the seed");
    SteadState* own = ownState(account);
    Machine* machine = own != nullptr ? machineOf(*own, number) : nullptr;
    if (machine == nullptr) return refuseHomeLand(replier, kNoSuchMachine);
    const HomeLandSeed* seed = seedOf(item);
    if (seed == nullptr) return refuseHomeLand(replier, kNoSuchSeed);
    if (machine->seed != 0)
        return refuseHomeLand(replier, machine->end == 0 ? kHarvestFirst : kSown);
    // A seed the role holds is used up; otherwise it is bought.
    Role& role = *account->account.role;
    auto held = std::find_if(role.items.begin(), role.items.end(),
                             [&](const Item& i) { return i.id == item && i.count > 0; });
    // A held item's entry stays in the list when its count falls to 0, which is why the search
    // asks for a count above 0. A seed not held and priced at 0 is sown free.
    if (held != role.items.end()) {
        --held->count;
    } else if (seed->price > 0 && !spendDiamonds(role, seed->price, replier)) {
        return refuseHomeLand(replier, kHomeLandDiamondsShort);
    }
    machine->seed = item;
    // At least one second, so the end always lies after the moment of sowing.
    machine->end = m_clock() + std::max<uint32_t>(seed->ripeTime, 1);
    machine->harvest = 0;
    machine->stop = 0;
    BodyWriter w;
    writeMachine(w, *machine);
    replier.send(20216, w.bytes());
}

void HomeLandService::changePet(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                AccountEntry* account) {
    uint64_t uid = 0;
    if (!BodyReader(frame.body).u64(uid)) return cutShort(frame, "the general's uid");
    SteadState* own = ownState(account);
    if (own == nullptr) return refuseHomeLand(replier, kNoSuchPlayer);
    // Uid 0 takes the pet away. This has to come before the same-pet test, which would otherwise
    // match a stead without a pet, whose uid is also 0.
    if (uid == 0) {
        if (own->petUid == 0) return refuseHomeLand(replier, kNoPet);
        own->petUid = 0;
        own->petType = 0;
        own->petQuality = 0;
        own->petLevel = 0;
        replier.send(20219, BodyWriter().u64(0).bytes());
        return;
    }
    if (uid == own->petUid) return refuseHomeLand(replier, kSamePet);
    const Role& role = *account->account.role;
    const auto general = std::find_if(role.generals.begin(), role.generals.end(),
                                      [&](const General& g) { return g.uid == uid; });
    if (general == role.generals.end()) return refuseHomeLand(replier, kNoSuchGeneral);
    // Type, rank and level are copied as they stand now, so the stead can show the pet without
    // looking up the general. The fusion bonus and rest time belong to the stead and stay when the
    // pet changes.
    own->petUid = uid;
    own->petType = static_cast<uint16_t>(general->type);
    own->petQuality = general->rank;
    own->petLevel = general->level;
    replier.send(20219, BodyWriter().u64(uid).bytes());
}

void HomeLandService::fuse(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           AccountEntry* account) {
    uint32_t roleId = 0;
    if (!BodyReader(frame.body).u32(roleId)) return cutShort(frame, "the friend's role id");
    SteadState* friendStead = friendOf(account, roleId, replier);
    if (friendStead == nullptr) return;
    SteadState& stead = *friendStead;
    SteadState* own = ownState(account);
    if (stead.petUid == 0 && stead.petType == 0) return refuseHomeLand(replier, kFriendWithoutPet);
    const uint32_t now = m_clock();
    // The rest belongs to the friend's pet, so it holds against every player; the tries checked
    // next are the actor's own.
    if (stead.matingCool > now) return refuseHomeLand(replier, kFriendPetResting);
    if (own->matingTimes == 0) return refuseHomeLand(replier, kNoFusionsLeft);
    --own->matingTimes;
    stead.matingCool = now + kFusionRestSeconds;
    // Stops at 255, the most the byte can hold; a plain sum of 255 + 1 would wrap to 0 and lose
    // the whole bonus.
    stead.matingAdd = static_cast<uint8_t>(std::min(255, stead.matingAdd + kFusionAdd));
    // Type 2 marks a fusion, which concerns no single machine, hence number 0. The time sent to
    // the client is the `now` stored beside the line.
    stead.logs.push_back(Log{HomeLandLog{account->account.role->name, 2, 0, "", kFusionAdd, 0}, now});
    Role& role = *account->account.role;
    role.reputation += kFusionReputation;
    replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    BodyWriter w;
    w.u8(own->matingTimes).u16(1).u8(kReputationReward).u32(kFusionReputation);
    w.u32(roleId).u32(stead.matingCool).u8(stead.matingAdd);
    replier.send(20221, w.bytes());
}

void HomeLandService::charge(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    BodyReader reader(frame.body);
    uint32_t roleId = 0;
    uint8_t number = 0;
    if (!reader.u32(roleId) || !reader.u8(number)) return cutShort(frame, "the friend's role id and machine");
    SteadState* friendStead = friendOf(account, roleId, replier);
    if (friendStead == nullptr) return;
    SteadState& stead = *friendStead;
    SteadState* own = ownState(account);
    Machine* machine = machineOf(stead, number);
    if (machine == nullptr) return refuseHomeLand(replier, kFriendMachineLocked);
    const uint32_t now = m_clock();
    // Charges count only when tick() reckons the yield, so a machine that is empty or already ripe
    // would gain nothing from one.
    if (machine->seed == 0 || machine->end == 0)
        return refuseHomeLand(replier, kChargeWithoutSeed);
    if (machine->stop > now) return refuseHomeLand(replier, kFriendMachineBusy);
    if (own->energyTimes == 0) return refuseHomeLand(replier, kNoChargesLeft);
    --own->energyTimes;
    machine->addEnergy += kChargeAdd;
    // Only blocks further charges until then, for 600 seconds; the growing time in end is not
    // touched.
    machine->stop = now + kChargeSeconds;
    stead.logs.push_back(Log{HomeLandLog{account->account.role->name, 1, number, "", kChargeAdd, 0}, now});
    Role& role = *account->account.role;
    role.coin += kChargeCoins;
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    BodyWriter w;
    w.u32(roleId).u8(number).u8(own->energyTimes).u32(machine->addEnergy).u32(machine->stop);
    w.u16(1).u8(kCoinReward).u32(kChargeCoins);
    replier.send(20224, w.bytes());
}

void HomeLandService::friendLog(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                AccountEntry* account) {
    uint32_t roleId = 0;
    if (!BodyReader(frame.body).u32(roleId)) return cutShort(frame, "the friend's role id");
    if (const SteadState* stead = friendOf(account, roleId, replier)) replier.send(20229, prefixed(roleId, logBody(stead)));
}

bool HomeLandService::refuseBody(const peernet::Frame& frame) {
    // True means refused and logged, so callers answer only on false.
    if (frame.body.empty()) return false;
    m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
          " bytes where none belongs, not answered");
    return true;
}

// Returns nothing, which lets a request method log and leave in one return statement. No reply is
// sent, unlike a refusal with a code.
void HomeLandService::cutShort(const peernet::Frame& frame, const char* missing) {
    m_log("tcp " + std::to_string(frame.id) + " without " + missing + ", not answered");
}

}  // namespace devserver
