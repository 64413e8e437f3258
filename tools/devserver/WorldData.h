#pragma once

// The dev server's world: everything it answers with, read once from a
// readable JSON file before anything listens. Reading checks every key and
// type; each fault is reported as "FILE:LINE:COLUMN: message" and the whole
// file is refused.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

using Bytes = std::vector<uint8_t>;

/// One owned general as the generals list carries it.
struct General {
    uint64_t uid = 0;
    uint16_t type = 0;
    uint16_t rank = 0;
    uint16_t level = 1;
    uint32_t attack = 0;
    /// 0 lets the client compute attack and HP from the template.
    uint32_t hp = 0;
    uint64_t power = 0;
    uint64_t exp = 0;
};

/// One bag item. An item begins at level 1, as an equipment's detail shows
/// it before it is reinforced.
struct Item {
    uint64_t uid = 0;
    uint16_t id = 0;
    uint8_t level = 1;
    uint8_t rank = 0;
    uint16_t count = 1;
    uint32_t rankExpiry = 0;
    uint16_t exp = 0;
};

/// One item worn by a general.
struct WornItem {
    uint64_t uid = 0;
    uint16_t id = 0;
    uint8_t level = 1;
    uint8_t rank = 0;
    uint64_t general = 0;
    uint8_t pos = 0;
    uint32_t rankExpiry = 0;
    uint16_t exp = 0;
};

struct ItemUse {
    uint16_t item = 0;
    uint8_t left = 0;
};

/// What a task's hand-in or a daily reward pays: an item or a general by
/// template id.
struct TaskPay {
    /// 1 an item, 2 a general.
    uint8_t type = 1;
    uint16_t id = 0;
    uint16_t number = 0;
};

struct DailyState {
    uint8_t type = 0;
    uint8_t value = 0;
    uint8_t got = 0;
    /// What collecting it pays: the day's row of the client's daily reward
    /// table.
    std::vector<TaskPay> pays;
};

/// What a task of the client's task table counts (its condition type) and
/// the count that completes it.
struct TaskCondition {
    uint8_t type = 0;
    /// The progress that completes it; for a condition on one thing (a
    /// chapter, a general type) the id of that thing.
    uint32_t target = 0;
    /// The progress shown after the slash: what completes a condition on one thing.
    uint32_t value = 0;
};

/// One task of a role: its list (1 main, 2 daily, 3 achievements), status
/// (1 acceptable, 2 in progress, 3 ready to hand in, 4 handed in) and
/// progress; what handing it in pays and which achievement that finishes.
struct TaskState {
    uint32_t id = 0;
    uint8_t kind = 0;
    uint8_t status = 1;
    uint32_t value = 0;
    /// The progress that completes it (the task table's condition target);
    /// finishing an achievement brings its progress up to it.
    uint32_t target = 0;
    std::vector<TaskPay> pays;
    /// Achievements set to status 3 (and pushed) when this task is handed in.
    std::vector<uint32_t> finishes;
};

/// A campaign dungeon a role had won before the server started: its best
/// score (stars) and the attempts it has left today.
struct CampaignClear {
    uint8_t type = 1;
    uint16_t dungeon = 0;
    uint8_t stars = 3;
    /// Attempts left today; unset, the dungeon's full day.
    std::optional<uint16_t> left;
};

struct Role {
    std::string name;
    /// 1 male, 2 female.
    uint8_t sex = 2;
    /// 1 enters the game at once; anything else plays the opening story first.
    uint8_t entry = 1;
    /// The tutorial's part: every step before the next part's first is passed.
    uint16_t guide = 0;
    /// Explores made before the server started: where the data's rotation of
    /// opened chapters stands for this role.
    uint32_t explored = 0;
    // The role record of the role-information reply; the timed counters'
    // next-recovery seconds go as 0 (already due).
    uint16_t level = 1;
    uint64_t exp = 0;
    uint32_t coin = 0;
    /// Badges.
    uint32_t reputation = 0;
    /// Diamonds, bonus diamonds and spending points.
    uint32_t gold = 0;
    uint32_t goldBonus = 0;
    uint32_t goldUsed = 0;
    uint8_t vip = 0;
    /// Diamonds bought so far (VIP progress).
    uint32_t goldPay = 0;
    uint16_t energy = 200;
    /// Exploration counts, ladder fights and plunders left.
    uint8_t discovery = 0;
    uint8_t pvp = 0;
    uint8_t plunder = 0;
    /// Microblog shares that still pay their coins today.
    uint8_t shares = 0;
    uint8_t title = 0;
    /// Head portrait: 0 for the title's frame, else quality * 10000000 + general type.
    uint32_t head = 0;
    std::vector<General> generals;
    std::vector<Item> items;
    std::vector<WornItem> worn;
    std::vector<ItemUse> itemUse;
    std::vector<DailyState> daily;
    std::vector<TaskState> tasks;
    /// Campaign dungeons won before the server started, by difficulty the
    /// campaign's first dungeons in order; the progress of each difficulty
    /// stands after its last one.
    std::vector<CampaignClear> campaign;
    /// Line-up: the general uid standing in positions 1-6, 0 for an empty
    /// one; the file's, then kept while the server runs.
    uint64_t lineup[6] = {};
    // Kept while the server runs (not in the file):
    /// Purchases made today by kind 1-5 (energy, explore times, ladder
    /// fights, plunders, coins); index 0 is unused.
    uint16_t bought[6] = {};
    /// The ladder reminder and the night mute switches.
    bool pvpPush = false;
    bool nightMute = false;
    /// Top-up packages bought before: bit (package id mod 1000) - 1.
    uint32_t payMask = 0;
    /// The server second the next plunder comes back; 0 while none is due.
    uint32_t plunderDue = 0;
    /// The server seconds the next energy point, explore and ladder fight
    /// come back (see regainCounter); 0 while none is due.
    uint32_t energyDue = 0;
    uint32_t discoveryDue = 0;
    uint32_t pvpDue = 0;
};

struct Account {
    std::string name;
    /// The password as typed (registered) or as handed out (guest).
    std::string password;
    bool guest = false;
    uint32_t accid = 0;
    /// 2 asks the client for the invite-code box at role creation.
    uint8_t invite = 0;
    std::optional<Role> role;
};

struct Server {
    std::string name;
    int id = 0;
    /// 1 maintenance, 2 new, other values full.
    int state = 2;
};

struct Notice {
    uint32_t id = 0;
    std::string title;
    std::string text;
};

struct ResourceFile {
    /// Path below the resource base and the client's writable folder.
    std::string name;
    int version = 1;
    std::string content;
    /// MD5 of the content, lower-case hex.
    std::string checksum;
};

/// What one daily purchase of a kind gives and costs.
struct Purchase {
    /// 1 energy, 2 explore times, 3 ladder fights, 4 plunders, 5 coins.
    uint8_t kind = 0;
    /// What one purchase adds.
    uint32_t gain = 0;
    /// Diamonds of the first, second, ... purchase of the day; as many
    /// purchases a day as prices.
    std::vector<uint32_t> prices;
};

/// A player of the ladder arena's list.
struct ArenaPlayer {
    uint32_t roleId = 0;
    std::string name;
    /// 1 male, 0 female.
    uint8_t male = 1;
    uint8_t level = 1;
    uint8_t title = 0;
    uint64_t power = 0;
    uint16_t rank = 0;
    /// 0 for the title's face, else variant * 10000000 + general type.
    uint32_t head = 0;
    /// The line-up a challenge meets: each general's type, level and rank.
    std::vector<std::array<uint16_t, 3>> generals;
};

/// A stored top-eight fight of the ladder arena.
struct ArenaReplay {
    uint64_t id = 0;
    std::string first;
    std::string second;
    uint16_t firstNumber = 0;
    uint16_t secondNumber = 0;
    /// Seconds between the fight and the reply.
    uint32_t age = 0;
};

/// The ladder arena ("arena"): every role starts at `rank` before the
/// listed players; a challenge is the recorded fight, won.
struct Arena {
    uint16_t rank = 0;
    std::vector<ArenaPlayer> players;
    /// The fight record of a challenge (a 10805 frame's record).
    Bytes fight;
    std::vector<ArenaReplay> replays;
    /// The fight record of every replay (a 10810 frame's record).
    Bytes replay;
};

/// A broadcast push ready to send.
struct Broadcast {
    uint16_t id = 0;
    Bytes body;
};

/// One chapter exploration can open: its kind and what it pays.
struct ExploreChapter {
    uint16_t id = 0;
    /// 1 dungeons, 2 and 3 a shop, 4 a levy, 5 a treasure hunt.
    uint8_t type = 1;
    bool giveUp = false;
    /// Dungeon ids in fighting order (dungeon encounters).
    std::vector<uint16_t> dungeons;
    /// Coins a levy collects, or the coins of a dungeon encounter's perfect reward.
    uint32_t coin = 0;
    /// Seconds from opening to closing, and to the collect time.
    uint32_t closeAfter = 3600;
    uint32_t collectAfter = 0;
    /// Prices of forcing a collection: items, badges, diamonds.
    uint32_t cost[3] = {1, 50, 20};
    /// The items {template, count} a treasure hunt hands over when collected.
    std::vector<std::pair<uint16_t, uint32_t>> treasure;
    /// What winning each dungeon pays, in the order of `dungeons` (none
    /// listed: the fight pays nothing).
    struct DungeonReward {
        uint32_t coin = 0;
        uint32_t roleExp = 0;
        /// What each general of the line-up gains; none given: the fight
        /// record's own figures.
        std::optional<uint32_t> gerExp;
    };
    std::vector<DungeonReward> dungeonRewards;
    /// The items {template, count} winning each dungeon drops, in the order of
    /// `dungeons` (none listed: the fight drops nothing).
    std::vector<std::vector<std::pair<uint16_t, uint32_t>>> dungeonDrops;
};

/// One explore shop: its shop id, the template it stands for and its goods.
struct ExploreShop {
    uint16_t shop = 0;
    uint16_t templateId = 6666;
    uint32_t refreshAfter = 3600;
    std::vector<uint16_t> goods;
};

/// What exploring gives and opens.
struct Exploration {
    uint8_t autoVipLimit = 0;
    /// Open encounters beyond which an explore is refused (result 2).
    uint8_t activeLimit = 10;
    uint32_t roleExp = 0;
    uint32_t gerExp = 0;
    uint32_t coin = 0;
    /// The multiplier of a critical explore, which pays it times the above.
    uint8_t crit = 1;
    /// Every how many explores of a role one is critical; 0 never.
    uint32_t critEvery = 0;
    std::vector<ExploreChapter> chapters;
    /// Chapters successive explores open, round and round; 0 opens nothing.
    std::vector<uint16_t> opens;
    /// Chapters open when a role first asks for its list.
    std::vector<uint16_t> openAtStart;
    std::vector<ExploreShop> shops;
    /// The body of a won fight in the campaign reply layout (result, skipped
    /// u16, fight, reward, score); the encounter reply adds the state byte.
    Bytes fight;
};

/// One campaign dungeon as the server keeps it.
struct CampaignDungeon {
    uint16_t id = 0;
    /// Energy one won fight, and each sweep, costs.
    uint16_t cost = 6;
    /// Attempts per day.
    uint16_t maxTimes = 5;
    /// The index in `Campaign::fights` of the fight a challenge plays.
    size_t fight = 0;
    /// The dungeon's own reward, as the client's dungeon table promises it:
    /// when set, a won fight and each sweep pay these coins and role
    /// experience, and the fight reply carries them (and the general
    /// experience, and the dungeon's own drops) instead of the record's reward.
    bool ownReward = false;
    uint32_t coin = 0;
    uint32_t roleExp = 0;
    uint32_t gerExp = 0;
    /// With the dungeon's own reward: the items (template, count) a won
    /// fight and each sweep drop, listed in the reply and put in the bag.
    std::vector<std::pair<uint16_t, uint32_t>> drops;
    /// The monsters the dungeon fields, as the client's chapter table places
    /// them: {type, level, rank, position 1-6}; none known: the fight's own.
    std::vector<std::array<uint16_t, 4>> foes;
};

/// One campaign chapter: its dungeons in fighting order (ids rise by one).
struct CampaignChapter {
    uint16_t id = 0;
    std::vector<CampaignDungeon> dungeons;
};

/// A campaign fight: the body of a 10207 reply (result 1, skipped u16, fight,
/// reward, score) and what the server reads of it.
struct CampaignFight {
    std::string name;
    Bytes body;
    uint32_t coin = 0;
    uint32_t roleExp = 0;
    /// Where the reward starts in `body` (its presence field), and the line-up
    /// index and level-up flag of each of its general experience entries.
    size_t rewardAt = 0;
    std::vector<std::pair<uint8_t, uint8_t>> gerEntries;
    /// The reward's items: template and count.
    std::vector<std::pair<uint16_t, uint32_t>> items;
    /// Stars; 0 is a lost fight.
    uint8_t score = 0;
};

/// The campaign: the same chapters in every difficulty the role has
/// progress in, the fights the dungeons play, and the level table.
struct Campaign {
    /// Difficulties (1 normal, 2 hard, 3 god) a role has progress in.
    std::vector<uint8_t> types;
    std::vector<CampaignChapter> chapters;
    std::vector<CampaignFight> fights;
    /// Total experience that reaches level 2, 3, ... in turn.
    std::vector<uint64_t> levels;
    /// Sweeps one sweep request does at most.
    uint8_t sweepTimes = 10;
};

/// One goods the shop service sells in a shop of the client's "shop.xml" or
/// in the mystery shop: its price, its limit, its VIP floor and what one
/// purchase gives.
struct ShopGoods {
    uint16_t shop = 0;
    uint16_t goods = 0;
    /// 1 diamonds (bonus diamonds first), 2 coins, 3 badges, 4 spending points.
    uint8_t money = 1;
    uint32_t price = 0;
    /// Purchases allowed; 0 unlimited.
    uint16_t limit = 0;
    uint8_t vip = 0;
    /// What one purchase gives: a general (type 0) or an item, and how many.
    uint8_t rewardType = 1;
    uint16_t rewardValue = 0;
    uint16_t rewardCount = 1;
};

/// A prize as a box or summon reply carries it: kind 1-5 an amount of coins,
/// diamonds, badges, role or general experience; 6 items, 7 generals.
struct Prize {
    uint8_t kind = 1;
    uint16_t id = 0;
    uint16_t count = 1;
    /// The u32 of the reward entry: the amount, or the id over the count.
    uint32_t value() const {
        return kind <= 5 ? count : (static_cast<uint32_t>(id) << 16) | count;
    }
};

/// One summon box: its prices, its discount activity, its summon item and
/// the prizes its draws hand out in turn.
struct SummonBox {
    uint16_t id = 0;
    uint32_t cost1 = 0;
    uint32_t cost10 = 0;
    bool activity = false;
    uint32_t discount = 100;
    /// Seconds from the server's start to the end of the activity.
    uint32_t endsAfter = 0;
    /// Every this many draws bring the guaranteed prize: the data puts it at
    /// this place of the prize list, and the counter the client shows counts
    /// the role's draws down to it.
    uint32_t needCalls = 0;
    /// The item a draw of type 0 takes, and how many.
    uint16_t item = 0;
    uint16_t itemCount = 1;
    std::vector<Prize> prizes;
};

/// An item that opens into rewards (12001).
struct BoxItem {
    uint16_t item = 0;
    std::vector<Prize> rewards;
};

/// What the shop service sells and draws.
struct Shops {
    std::vector<ShopGoods> goods;
    /// The mystery shop's stock, as goods ids of `goods` in shop 6666, and
    /// the seconds between its refreshes.
    std::vector<uint16_t> mystery;
    uint32_t mysteryRefreshAfter = 7200;
    /// The role level from which the mystery shop is stocked (below it the
    /// shop lists carry no mystery entry, which would also open the
    /// exploration general shop, the same shop 6666).
    uint16_t mysteryLevel = 1;
    std::vector<SummonBox> boxes;
    std::vector<BoxItem> boxItems;
    /// The card draw's six hidden prizes (11102 after the role information).
    std::vector<Prize> cards;
};

/// One world boss: when it opens, what it is, what fighting it gives, the
/// other players' damage and the report of its last raid.
struct RaidBoss {
    /// Seconds from the server's start to the opening (negative: already
    /// open when the server starts), and how long the raid runs.
    int64_t beginAfter = -60;
    uint32_t length = 3600;
    uint64_t hp = 1000000;
    uint16_t level = 1;
    /// The general kind the boss fights as in a player's attack (0: the
    /// second side of the recorded fight as it stands).
    uint16_t bossType = 0;
    /// Seconds a player waits after a fight before the next one.
    uint32_t reviveAfter = 30;
    /// Percent one inspiration adds.
    uint16_t buffStep = 10;
    /// Damage, coins and badges one fight of the player gives.
    uint64_t fightDamage = 10000;
    uint32_t coins = 100;
    uint32_t badges = 10;
    /// Other players attacking: their names and the damage each hit does;
    /// every second while the raid is open a few of them hit.
    std::vector<std::string> attackers;
    uint64_t attackerDamage = 1000;
    /// The last raid's report: its id, the boss level, the seconds it lasted,
    /// the boss HP, the ranking and the lucky players.
    int32_t reportId = 0;
    uint16_t reportLevel = 0;
    uint32_t reportSeconds = 0;
    uint64_t reportHp = 0;
    std::vector<std::pair<std::string, uint64_t>> reportRanking;
    std::vector<std::string> reportLucky;
    /// The fight a player's attack plays: the body of an 11232 (12432)
    /// reply with result 1 (result, skipped u16, fight record, reborn time,
    /// coins, badges); the server writes the reborn time, coins and badges.
    Bytes fight;
};

/// The two world bosses, when the data names them.
struct Raids {
    bool present = false;
    RaidBoss tower;
    RaidBoss lab;
};

/// One letter of a role's mailbox (tables 1-3).
struct MailLetter {
    uint64_t uid = 0;
    /// 1 system, 2 personal, 3 union.
    uint8_t table = 1;
    /// 1 notice, 2 with attachments, 3 or 4 friend request, 5 or 6 letter.
    uint8_t type = 1;
    uint32_t sender = 0;
    std::string senderName;
    std::string content;
    /// Sent this many seconds before the server started.
    uint32_t ago = 0;
    uint16_t templateId = 0;
    /// Template parameters, each sent as a 32-bit integer.
    std::vector<int32_t> params;
    /// Attachments: item and general type ids with counts.
    std::vector<std::pair<uint16_t, uint32_t>> items;
    std::vector<std::pair<uint16_t, uint32_t>> generals;
    bool unread = true;
};

/// One battle report of a role's mailbox (table 4 ladder, 5 treasure robbery).
struct MailReport {
    uint64_t uid = 0;
    uint8_t table = 4;
    uint8_t flags = 0x90;
    std::string name;
    uint32_t sender = 0;
    uint32_t ago = 0;
    uint16_t value = 0;
    bool unread = true;
    /// The fight record the report replays (a fight the server played, as
    /// a won challenge's); empty: the mail world's replay.
    Bytes fight;
};

/// The mailbox of one account's role.
struct Mailbox {
    std::string account;
    std::vector<MailLetter> letters;
    std::vector<MailReport> reports;
};

/// What the mail service starts with.
struct MailWorld {
    std::vector<Mailbox> boxes;
    /// The fight body every report replays (a 13000 frame's body); empty
    /// when the data names none (replays are then answered as expired).
    Bytes replay;
};

/// An account of the publisher SDK's server.
struct SdkAccount {
    std::string name;
    std::string password;
};

/// The publisher SDK server's data: its accounts and its pay-cancel
/// messages (page-address prefix, message), in order.
/// A payment channel the SDK server offers: its type (0 to 5) and the HTML
/// description its recharge form shows.
struct SdkPayChannel {
    int type = 0;
    std::string desc;
};

/// A top-up package of the client's table "shop/pay.xml": the diamonds it
/// buys, the extra diamonds it gives, its price in yuan, and the extra its
/// first purchase gives instead (0: the usual extra).
struct SdkPayItem {
    uint32_t id = 0;
    uint32_t gold = 0;
    uint32_t bonus = 0;
    uint32_t price = 0;
    uint32_t firstExtra = 0;
};

/// A reward of the first top-up ("shop/firstpay.xml"): type 1 an item (the
/// currency items 20006, 20007 and 20008 are badges, coins and diamonds), type
/// 2 a general.
struct SdkFirstPayReward {
    uint8_t type = 1;
    uint16_t id = 0;
    uint32_t count = 0;
};

struct SdkData {
    std::vector<SdkAccount> accounts;
    std::vector<std::pair<std::string, std::string>> payMessages;
    /// The channel list's answer: channels in button order, help HTML, hot-line.
    std::vector<SdkPayChannel> payChannels;
    std::string payHelp;
    std::string payTel;
    /// What a payment credits, from the client's tables: the packages, the
    /// first top-up's rewards, and the diamonds bought that each VIP level
    /// needs (index = level, from "role_vip_config.xml").
    std::vector<SdkPayItem> payItems;
    /// The packages a build on the game's own accounts shows
    /// ("shop/payApp.xml"): the platform store sells each under its id.
    std::vector<SdkPayItem> storePayItems;
    std::vector<SdkFirstPayReward> firstPay;
    std::vector<uint32_t> vipPay;
};

/// One machine of a Home Land stead as the data sets it up; a seed with
/// `ripe_in` above 0 grows until that many seconds after the first request.
struct HomeLandMachine {
    uint8_t number = 0;
    uint16_t seed = 0;
    uint32_t ripeIn = 0;
    uint32_t harvest = 0;
    uint32_t addEnergy = 0;
    uint8_t productTimes = 0;
};

/// One line of a Home Land log: a friend's charge (type 1) or gene fusion (type 2).
struct HomeLandLog {
    std::string name;
    uint8_t type = 1;
    uint8_t machine = 0;
    std::string monster;
    uint8_t add = 0;
    /// Seconds before the request.
    uint32_t ago = 0;
};

/// An account's Home Land: the owner's counts, the guardian pet, the
/// unlocked machines and the log lines.
struct HomeLandStead {
    std::string account;
    uint8_t energyTimes = 0;
    uint8_t matingTimes = 0;
    uint8_t matingAdd = 0;
    uint16_t petType = 0;
    uint64_t petUid = 0;
    uint16_t petQuality = 0;
    uint16_t petLevel = 0;
    std::vector<HomeLandMachine> machines;
    std::vector<HomeLandLog> logs;
};

/// A seed of the client's Home Land table: its item, what it grows (1
/// coins, 3 reputation), its growing time in seconds and price in diamonds.
struct HomeLandSeed {
    uint16_t item = 0;
    uint8_t type = 1;
    uint32_t ripeTime = 0;
    uint32_t price = 0;
};

/// What unlocking a machine of the client's Home Land table costs.
struct HomeLandMachineRule {
    uint8_t number = 0;
    uint16_t needLevel = 0;
    uint32_t needDiamond = 0;
};

/// A harvest's base output from an owner's level on.
struct HomeLandProduct {
    uint16_t level = 0;
    uint32_t coin = 0;
    uint32_t reputation = 0;
};

/// The Home Land steads by account (an account without one has an empty
/// stead), and the seeds, machines and products of the client's own table.
struct HomeLand {
    std::vector<HomeLandStead> steads;
    std::vector<HomeLandSeed> seeds;
    std::vector<HomeLandMachineRule> machines;
    std::vector<HomeLandProduct> products;
};

/// The endless dungeon: when it opens, the lives and star of a day, the
/// stages' three choices, the bonuses courage buys, the rank lists, the
/// stage after which a pass reward waits and its draw, and the fight every
/// choice plays (a campaign fight record; its score byte is dropped).
struct DungeonEvent {
    bool present = false;
    /// Seconds from the server's start to the opening (negative: open).
    int64_t beginAfter = -60;
    /// Seconds the event stays open from its opening (0: it never ends).
    uint32_t length = 0;
    uint8_t lives = 3;
    uint8_t star = 1;
    /// The three stage ids offered at each stage; the last row repeats.
    std::vector<std::array<uint16_t, 3>> stages;
    /// Courage a won fight pays; what one bonus step costs and adds (percent).
    /// A stage of the stage table pays its own courage instead, the number
    /// its card promises.
    uint32_t moralePerWin = 5;
    /// Courage by stage id, from the client's stage table ("table").
    std::map<uint16_t, uint32_t> stageMorale;
    /// Coins by stage id, from the same table: a stage with its coins pays
    /// them as the fight's reward (coin items) in place of the record's.
    std::map<uint16_t, uint32_t> stageCoins;
    uint32_t buffCost = 10;
    uint16_t buffStep = 5;
    /// Rank rows {name, score} by star 1 to 4, today's and yesterday's.
    std::map<uint8_t, std::vector<std::pair<std::string, uint16_t>>> ranks;
    std::map<uint8_t, std::vector<std::pair<std::string, uint16_t>>> lastRanks;
    /// Passing this stage count makes a pass reward wait (0: never).
    uint16_t passRewardAfter = 0;
    /// The three rewards of a draw {type, type id, num}; the first is won.
    std::vector<std::array<uint32_t, 3>> draw;
    /// The 11332 body of a won fight: result 1, skipped u16, fight, reward;
    /// and the reward's items (template, count), which the role gets.
    Bytes fight;
    std::vector<std::pair<uint16_t, uint32_t>> fightItems;
    /// Bytes of the reward at the end of `fight`.
    size_t fightRewardSize = 0;
    /// The monsters each stage id fields: type, level, rank and position 1-6
    /// (the stage table's boss position holds its pictured kind).
    std::map<uint16_t, std::vector<std::array<uint16_t, 4>>> foes;
};

/// Equipment growth and item use: what the item service charges and grants.
/// Reinforce costs `reinforceCoin` x (level + 1) per level step and gives
/// one level a step (an automatic reinforce up to `autoSteps` steps); a
/// rank-up costs `rankCoin` per rank gained, or what `rankRows` make it; a
/// treasure's rank follows its experience through `treasureExp`
/// (`treasureExp5` for the templates of `fiveStarItems`); a potion refills
/// `amount` of its kind (1 energy, 2 explore count, 3 challenge count).
struct ItemGrowth {
    struct Potion {
        uint16_t item = 0;
        uint8_t kind = 0;
        uint16_t amount = 0;
    };
    uint32_t reinforceCoin = 100;
    uint8_t autoSteps = 3;
    uint32_t rankCoin = 500;
    std::vector<uint16_t> treasureExp;
    std::vector<uint16_t> treasureExp5;
    std::vector<uint16_t> fiveStarItems;
    std::vector<Potion> potions;
    /// The challenge-count cap a potion refills to.
    uint8_t pvpMax = 10;
    /// Read from the client's tables when `tables` names its xml folder: the
    /// reinforce step's base cost by the item's current level, the percent
    /// ratios by item type and by star, and each item template's type and
    /// star. Without them a step costs reinforceCoin x (level + 1).
    bool reinforceTables = false;
    std::map<uint16_t, uint32_t> levelCost;
    std::map<uint16_t, uint32_t> typeRatio;
    std::map<uint16_t, uint32_t> starRatio;
    std::map<uint16_t, std::pair<uint16_t, uint16_t>> itemTypeStar;
    /// The rank-up coin rows {star, rank, coin} of the same tables, in file
    /// order: the coins an equipment of that star has cost up to that rank.
    /// With them a rank-up costs what the rank-up window shows; without them
    /// rankCoin per rank gained.
    std::vector<std::array<int64_t, 3>> rankRows;
    /// The item templates whose copies share one stack in the bag (the
    /// table's Stack "true"), from the same tables.
    std::set<uint16_t> stacking;
};
/// One item or general an activity entry pays.
struct ActivityPay {
    uint16_t type = 0;
    uint8_t level = 0;
    uint8_t rank = 0;
    /// Items only.
    uint16_t count = 1;
};

/// One cost of an exchange entry: kind 1 coin, 2 diamonds, 3 badges, 4 role
/// experience, 5 general experience (an amount); 6 an item, 7 a general (an
/// id and a number).
struct ActivityCost {
    uint8_t kind = 0;
    uint32_t amount = 0;
    uint16_t id = 0;
    uint16_t number = 0;
};

/// One entry of a configurable activity.
struct ActivityEntry {
    uint16_t drawId = 0;
    std::string text;
    /// Negative: no limit.
    int16_t max = 1;
    /// Claims available now (rewards; exchanges are limited by their costs).
    uint16_t can = 1;
    /// A recharge activity's entry: the role's recharge (tenths of a yuan,
    /// the activity's type value) that opens its claims.
    uint32_t need = 0;
    uint32_t coin = 0, roleExp = 0, gerExp = 0, gold = 0, reputation = 0;
    std::vector<ActivityPay> items;
    std::vector<ActivityPay> generals;
    std::vector<ActivityCost> costs;
};

/// One configurable activity; times are seconds from the server's start.
struct Activity {
    uint16_t id = 0;
    std::string icon;
    std::string name;
    uint8_t type = 0;
    std::string description;
    int64_t startAfter = -3600;
    int64_t stopAfter = 86400;
    bool permanent = false;
    uint32_t typeValue = 0;
    std::vector<ActivityEntry> entries;
};

/// The configurable activities every role sees, and the two energy windows
/// of a day (seconds from the server's start, and their length).
/// One reward of the worship sign-in or its box: types 1 to 5 carry an
/// amount, 6 (item) and 7 (general) an id and a number.
struct WorshipReward {
    uint8_t type = 1;
    uint32_t amount = 0;
    uint16_t id = 0;
    uint16_t number = 0;
    /// The 32-bit value of 11948 and 11950.
    uint32_t value() const { return type == 6 || type == 7 ? uint32_t{id} << 16 | number : amount; }
};
/// The worship sign-in: what a sign-in and the five-day box pay, and the
/// days accounts have signed in a row before the server starts.
struct Worship {
    std::vector<WorshipReward> signRewards;
    std::vector<WorshipReward> boxRewards;
    std::map<std::string, uint8_t> days;
};
struct Activities {
    Worship worship;
    std::vector<Activity> list;
    int64_t noonAfter = -600;
    int64_t eveningAfter = 21600;
    uint32_t windowLength = 7200;
    uint8_t energy = 30;
};
/// One chat line of the world: the scripted speaker's or a recent message.
struct ChatLine {
    uint8_t channel = 1;
    std::string name;
    std::string text;
    uint8_t title = 0;
    uint32_t role = 0;
    std::string location;
    /// Recent messages: sent this many seconds before the server started.
    uint32_t ago = 0;
};

/// A player of the friend lists: a friend of an account, or one offered to add.
struct FriendEntry {
    uint32_t role = 0;
    std::string name;
    bool male = true;
    uint8_t level = 1;
    uint8_t title = 0;
    uint64_t power = 0;
    /// Seconds since the player went offline; 0 while online.
    uint32_t offlineFor = 0;
    std::string location;
    uint32_t head = 0;
    /// The Home Land general shown and its rank.
    uint16_t monster = 0;
    uint16_t rank = 0;
    /// The friend's energy gift waits to be taken.
    bool gift = false;
    /// The player already sent the friend energy today.
    bool sent = false;
    /// Seconds from the server's start to the end of an open gold window (0: none).
    uint32_t goldFor = 0;
    /// The line-up another player's view shows: each general's type, level and rank.
    std::vector<std::array<uint16_t, 3>> generals;
};

/// The friends of one account.
struct FriendBook {
    std::string account;
    std::vector<FriendEntry> friends;
};

/// A player who entered an account's invite code (11831).
struct InvitedPlayer {
    uint32_t role = 0;
    std::string name;
    bool male = true;
    uint8_t level = 1;
    uint8_t title = 0;
    bool paid = false;
};

/// The settings window and invitations: the setting kinds every role lists
/// (10125), the gift codes (12201), the players who entered each account's
/// code (11831) and the accounts that have entered a code before.
struct SocialSettings {
    std::vector<uint8_t> settingKinds;
    /// The one code that gives its rewards (once per account), and one already used.
    std::string validGiftCode;
    std::string usedGiftCode;
    uint32_t giftCoin = 0;
    uint32_t giftGold = 0;
    /// {item id, number} and general template ids.
    std::vector<std::pair<uint16_t, uint16_t>> giftItems;
    std::vector<uint16_t> giftGenerals;
    /// Per account name.
    std::map<std::string, std::vector<InvitedPlayer>> invited;
    std::vector<std::string> codeEntered;
};

/// The social side: chat, the emperor's name, feedback, friends.
struct SocialWorld {
    /// Lines the scripted speaker pushes (12603) in turn to every role in
    /// the game, one every `speakerInterval` seconds.
    std::vector<ChatLine> speaker;
    int speakerInterval = 4;
    /// Recent messages of channels 1 and 3 (12609), oldest first.
    std::vector<ChatLine> recent;
    /// Names every role starts with muted (12607).
    std::vector<std::string> mutes;
    /// The worship sign-in's emperor (11946); empty for none.
    std::string emperor;
    /// Whether feedback is open (10133).
    bool feedbackOpen = true;
    /// Each account's friends, and the players offered to add (11707) or
    /// found by name (11721).
    std::vector<FriendBook> friendBooks;
    std::vector<FriendEntry> players;
    /// Energy gifts a player may take a day.
    uint8_t giftsPerDay = 5;
};
/// General growth: what the level-up, rank-up, restore and sale requests need
/// of the general kinds and the game's tables.
struct GrowthKind {
    uint16_t type = 0;
    uint8_t star = 0;
    /// The god step's (rank 9) and the saint step's (rank 19) costs {item id, number}.
    std::vector<std::pair<uint16_t, uint32_t>> god;
    std::vector<std::pair<uint16_t, uint32_t>> saint;
};

struct Growth {
    std::vector<GrowthKind> kinds;
    /// The experience at which level L ends, at index L.
    std::vector<uint64_t> levelExp;
    /// Rank-up coin rows {star, rank, coin}.
    std::vector<std::array<uint32_t, 3>> rankCoin;
    /// Diamonds a restore costs.
    uint32_t restoreGold = 0;
    /// Coin a sold general pays, by template star (index 0 for an unknown kind).
    std::vector<uint32_t> saleCoin;
    /// Read from the client's tables when "tables" names its xml folder: each
    /// general kind's base attack and HP, and each item template's attack
    /// (attribute 1) and HP (attribute 2). With them the server reckons a
    /// general's figures from its level, rank and worn items; without them
    /// the figures stay as the data gives them.
    bool statTables = false;
    std::map<uint16_t, std::pair<uint32_t, uint32_t>> kindBase;
    std::map<uint16_t, std::pair<uint32_t, uint32_t>> itemBase;
};

/// A fighter on the World King's battlefield ladder as the data gives it,
/// with the team another player sees when comparing line-ups.
struct WorldKingFighter {
    uint32_t roleId = 0;
    std::string name;
    uint8_t male = 1;
    uint16_t level = 1;
    uint8_t title = 0;
    uint64_t power = 0;
    uint32_t head = 0;
    uint16_t server = 1;
    uint8_t hp = 100;
    /// Each general's type, level and rank.
    std::vector<std::array<uint16_t, 3>> generals;
};

/// A line of the World King records: for an own record `attack` (the player
/// attacked), `won`, the enemy in `attacker` and the rank after it; for a
/// global line its type, both names and the streak. `age` counts seconds
/// back from the server's start.
struct WorldKingRecordLine {
    uint8_t type = 0;
    uint8_t attack = 1;
    uint8_t won = 1;
    std::string attacker;
    std::string defender;
    uint16_t rank = 1;
    uint16_t streak = 0;
    uint16_t kills = 0;
    uint64_t replayId = 0;
    uint32_t age = 0;
};

/// The World King event: whether it is open and for how long, the sign-up's
/// VIP and level needs and how long it stays open, the attempts and their
/// prices, the accounts signed up from the start and the ladder (rank 1 first).
struct WorldKing {
    bool open = true;
    uint32_t endsIn = 86400;
    uint8_t group = 1;
    uint8_t signVip = 0;
    uint16_t signLevel = 0;
    /// Seconds the sign-up stays open after the server starts; 0: closed.
    uint32_t signEndsIn = 3600;
    uint8_t attempts = 5;
    uint8_t attemptsTotal = 10;
    uint8_t attemptPrice = 10;
    uint16_t resetPrice = 20;
    std::vector<std::string> signedAccounts;
    std::vector<WorldKingFighter> ladder;
    /// The guess's six stakes (three odd, three even) and the guesses placed by others.
    std::vector<uint32_t> guessStakes{1000, 5000, 10000, 1000, 5000, 10000};
    /// Seconds the guess stays open after the server starts; 0: closed.
    uint32_t guessEndsIn = 86400;
    uint32_t guessOdd = 3;
    uint32_t guessEven = 1;
    /// The attempts left and own records of the accounts signed up from the
    /// start (a later sign-up has `attemptsTotal` and none), and the
    /// battlefield's global lines.
    std::vector<WorldKingRecordLine> ownRecords;
    std::vector<WorldKingRecordLine> records;
};

/// The lucky-star event of random composition: it runs for `luckySeconds`
/// from the server's start (0: no event), with its description and the lucky
/// stars of general and of equipment composition (at most seven each, 1-7).
struct ComposeEvent {
    uint32_t luckySeconds = 0;
    std::string content;
    std::vector<uint8_t> luckyGeneralStars;
    std::vector<uint8_t> luckyEquipmentStars;
    /// One formula: its id (the formula item's), kind (1 generals, 2
    /// equipment), product, materials in slot order and coins.
    struct Formula {
        uint16_t id = 0;
        uint8_t kind = 0;
        uint16_t target = 0;
        std::vector<uint16_t> materials;
        uint32_t coin = 0;
    };
    /// Random composition of five materials of one kind and star: its coins
    /// and the products of the next star it draws from, in turn.
    struct Random {
        uint8_t kind = 0;
        uint8_t star = 0;
        uint32_t coin = 0;
        std::vector<uint16_t> products;
    };
    std::vector<Formula> formulas;
    std::vector<Random> random;
    /// Stars of the general kinds and equipment ids composition may use.
    std::map<uint16_t, uint8_t> generalStars;
    std::map<uint16_t, uint8_t> equipmentStars;
};

/// The bag's side of the world: what each piece stack unites into and what
/// each item sells for.
struct BagWorld {
    struct Piece {
        uint16_t item = 0;
        /// The general type (general pieces) or item template it makes.
        uint16_t makes = 0;
        bool general = false;
        /// Pieces one result takes, and how many of them universal pieces may replace.
        uint16_t need = 0;
        uint16_t universalMax = 0;
        /// The universal piece that completes this stack.
        uint16_t universal = 0;
    };
    struct Price {
        uint16_t item = 0;
        uint32_t coin = 0;
    };
    std::vector<Piece> pieces;
    std::vector<Price> prices;
    /// Coin an item without a price sells for.
    uint32_t coinPerItem = 10;
};

/// One treasure's compose state as the loading barrier's 10902 carries it.
struct RobComposeState {
    uint8_t composeId = 0;
    uint8_t state = 0;
    uint32_t value = 0;
};

/// The king tournament's state as the loading barrier's 12102 carries it.
struct KingEvent {
    /// Seconds from the request to the next fight phase.
    uint32_t beginIn = 3600;
    /// 1 sign-up open, 3 fights in progress.
    uint8_t state = 1;
    uint8_t round = 1;
    uint16_t score = 0;
    uint32_t lastPeriod = 0;
    std::string champion;
    uint16_t lastRank = 0;
    uint8_t bufferLevel = 0;
    bool joined = false;
    uint16_t currentRank = 0;
    /// One row of the last period's rank list: the total and the scores of
    /// its rounds 1 to 3.
    struct Rank {
        std::string name;
        uint32_t total = 0;
        std::vector<int16_t> scores;
    };
    /// One fight of the last period: its round (1-3), the two players' role
    /// ids, its stage (1 the final, 2 the semi-finals, s the 2^s players'
    /// stage), whether the first won, and its replay id.
    struct Fight {
        uint8_t round = 1;
        uint32_t first = 0;
        uint32_t second = 0;
        uint8_t stage = 1;
        bool firstWon = true;
        uint64_t replay = 0;
    };
    /// The last period's rank list, best first, and its fights.
    std::vector<Rank> lastRanks;
    std::vector<Fight> lastFights;
};

/// The cross-server championship's state as 12921 carries it: the stage,
/// the seconds from the request to its end (0 none), the edition, the
/// sign-up, the preliminaries' end, the servers' synchronisation and the
/// names in the sky and the earth list.
struct Championship {
    uint8_t status = 0;
    uint32_t endsIn = 0;
    uint16_t session = 0;
    bool signedUp = false;
    bool preOver = false;
    bool allServersOk = false;
    std::vector<std::string> sky;
    std::vector<std::string> earth;
};

/// One player of the emperor tournament's bracket as 12804 carries it: how
/// far the player came (1 first stage, 2 second stage, 3 final, 4 champion's
/// final) and the title whose face is the portrait.
struct EmperorPlayer {
    uint32_t roleId = 0;
    std::string name;
    uint8_t title = 0;
    uint8_t reached = 1;
    uint8_t male = 1;
};

/// The emperor tournament's current edition as its state (12804) tells it:
/// edition, stage (1-3, 4 over), game within the stage, the seconds from the
/// request to the next game (or to the next edition once over), the
/// champion's role id (0 none yet) and the eight players in bracket order.
/// Not open (no edition) without the data's "emperor".
struct EmperorEdition {
    bool open = false;
    uint8_t session = 1;
    uint8_t round = 1;
    uint8_t lround = 0;
    uint32_t nextIn = 3600;
    uint32_t champion = 0;
    std::vector<EmperorPlayer> players;
};

/// The tournaments beside the king's, as far as the loading barrier asks.
struct Tournaments {
    /// Seconds from the server's start to the emperor tournament's first start.
    uint32_t emperorOpensIn = 86400;
    /// The emperor tournament's edition the state tells.
    EmperorEdition emperor;
    /// Not open without the data.
    Championship championship;
};

/// A member of a 3v3 team, or a row of the 3v3 ladder (with its points), as
/// the data gives it.
struct TeamMatchMember {
    uint32_t roleId = 0;
    std::string name;
    uint8_t male = 1;
    uint8_t title = 0;
    uint32_t head = 0;
    uint16_t level = 1;
    uint64_t power = 0;
    uint32_t score = 0;
    /// The line-up another player's view shows: each general's type, level and rank.
    std::vector<std::array<uint16_t, 3>> generals;
};

/// A 1V3 report of the 3v3 ladder: won, the seconds before the server's
/// start it was fought, the winner's and the fighter who beat all three.
struct TeamMatchReport {
    uint8_t won = 1;
    uint32_t age = 0;
    std::string winName;
    std::string godName;
};

/// The 3v3 team match: whether it is open and for how long (or when it opens
/// next), the player's start rank and points, the free refreshes of each team
/// and the diamonds of a paid one, the player's two team mates, the opposing
/// players (teams of three in turn), the ladder (rank 1 first) and the 1V3
/// reports.
struct TeamMatch {
    bool open = true;
    uint32_t closesIn = 7200;
    uint32_t opensIn = 3600;
    uint32_t rank = 50;
    uint32_t score = 0;
    uint8_t freeRefreshes = 2;
    uint32_t refreshPrice = 10;
    std::vector<TeamMatchMember> mates;
    std::vector<TeamMatchMember> rivals;
    std::vector<TeamMatchMember> ladder;
    std::vector<TeamMatchReport> reports;
};

/// One player of the perfect race's final bracket.
struct RaceFinalist {
    uint32_t roleId = 0;
    std::string name;
    uint8_t male = 1;
    uint8_t title = 0;
    uint32_t head = 0;
};

/// An account whose race edition starts signed up at `step` (the group's
/// waiting or live step, the quarter-final's live step ...) instead of at the
/// sign-up, so that a launch can walk the edition's later steps on its own.
struct RaceStart {
    std::string account;
    uint8_t step = 1;
};

/// The perfect race's scripted edition ("race"): sign-up open from the
/// server's start for `signEndsIn` seconds, from level `signLevel`; a signed
/// player's edition moves to the semi-final's waiting step `moveAfter`
/// seconds after the sign-up, with the eight finalists (positions 1-8 in
/// order) and the quarter-final winners (positions of 1-8, for 9 to 12);
/// the last edition's champion; the guess's coin amounts.
struct RaceEdition {
    uint32_t signEndsIn = 3600;
    uint16_t signLevel = 20;
    uint32_t moveAfter = 4;
    std::string lastChampion;
    std::vector<RaceFinalist> finalists;
    std::vector<uint8_t> quarterWinners;
    std::vector<uint32_t> coins;
    /// Accounts already signed up, with the step their edition starts at.
    std::vector<RaceStart> starts;
};

/// A player holding a piece of a treasure, whom treasure robbing offers.
struct RobTarget {
    uint8_t composeId = 0;
    uint32_t roleId = 0;
    std::string name;
    uint8_t male = 1;
    uint16_t level = 1;
    uint8_t title = 0;
    uint64_t power = 0;
    /// The piece (item id) of the compose entry the player holds.
    uint16_t piece = 0;
};

/// Treasure robbing: the protection value, the compose states and the
/// players who hold pieces.
struct RobWorld {
    uint32_t protection = 0;
    std::vector<RobComposeState> states;
    std::vector<RobTarget> targets;
};

/// A store product: its id (a pay item's decimal id) and the diamonds it gives.
struct StoreProduct {
    std::string id;
    uint32_t diamonds = 0;
};

/// A purchased store transaction the store still holds unfinished.
struct StoreUnfinished {
    /// The account that bought it: the only one the store hands it to.
    std::string account;
    std::string id;
    std::string product;
    std::string receipt;
};

/// "store": the store peer's products and the purchases a run starts with.
struct StoreWorld {
    std::vector<StoreProduct> products;
    std::vector<StoreUnfinished> unfinished;
};

/// One microblog service the dev server plays (Sina or Tencent): the app it
/// authorises (key and secret as in the client's "xml/weiboconfig.xml"), the
/// player's user id there, how long a token lasts, the official account the
/// game follows, and how many seconds must pass between two posts.
struct MicroblogPeer {
    std::string appKey;
    std::string appSecret;
    std::string userId;
    uint32_t expiresIn = 0;
    std::string officialAccount;
    uint32_t minPostSeconds = 0;
};

/// "sharing": the microblog peers.
struct SharingWorld {
    MicroblogPeer sina;
    MicroblogPeer tencent;
    /// The system letter that brings the first microblog binding's reward
    /// (11810); none is sent without one.
    bool hasBindLetter = false;
    MailLetter bindLetter;
};
/// One rank of the level race: the name and experience of a rival (the
/// player's own row is its role).
struct LevelRaceRival {
    std::string name;
    uint64_t exp = 0;
};
/// What a rank of the level race wins: the five amounts (coin, the two
/// refresh tickets, diamonds, badges) and items and generals.
struct LevelRacePrize {
    uint32_t amounts[5] = {0, 0, 0, 0, 0};
    std::vector<ActivityPay> items;
    std::vector<ActivityPay> generals;
};
/// "level_race" of an account's "events": the race's stop and end (seconds
/// from the server's start), the rivals and the prizes by rank from 1.
struct LevelRace {
    uint32_t stopAfter = 172800;
    uint32_t endAfter = 259200;
    std::vector<LevelRaceRival> rivals;
    std::vector<LevelRacePrize> prizes;
};
/// A rebate line: type 1 coin, 2 diamonds, 3 badges; the percent returned
/// of the amount counted.
struct RebateLine {
    uint8_t type = 1;
    uint8_t ratio = 0;
    uint32_t amount = 0;
};
/// One rebate activity of the gift-money event; status 0-5 as the client
/// shows it (3 claimable, 4 claimed).
struct RebateActivity {
    uint8_t id = 0;
    std::string name;
    uint8_t status = 1;
    int64_t startAfter = -3600;
    uint32_t closeAfter = 86400;
    uint32_t rewardAfter = 86400;
    std::vector<RebateLine> lines;
};
/// "gift_money" of an account's "events": the rebate event.
struct GiftMoney {
    std::string name;
    std::string description;
    std::string icon;
    int64_t startAfter = -3600;
    uint32_t closeAfter = 259200;
    std::vector<RebateActivity> activities;
};
/// "events": the events screen's timed events of one account.
struct AccountEvents {
    std::optional<LevelRace> levelRace;
    std::optional<GiftMoney> giftMoney;
};
/// A reward block as the client reads it: the five amounts, item views
/// {id, level, rank, count} and general views {type, level, rank}.
struct EventReward {
    uint32_t coin = 0, roleExp = 0, gerExp = 0, gold = 0, reputation = 0;
    struct ItemView {
        uint16_t id = 0;
        uint8_t level = 1;
        uint8_t rank = 0;
        uint16_t count = 1;
    };
    struct GeneralView {
        uint16_t type = 0;
        uint16_t level = 1;
        uint16_t rank = 0;
    };
    std::vector<ItemView> items;
    std::vector<GeneralView> generals;
};

/// Another player of an event's rank list.
struct EventRanker {
    std::string name;
    uint32_t mark = 0;
};

/// One prize of the treasure-house board: kind 1 a prize of `type` (1
/// general, 2 item: value the template, count the number; 3-7 diamonds,
/// coins, badges, trainer and monster experience: value the amount), 2 a
/// lamp burst, 3 a double card.
struct TreasureCard {
    uint8_t kind = 1;
    uint8_t type = 0;
    uint8_t count = 0;
    uint32_t value = 0;
};

/// The treasure house ("treasure_events.treasure_house"); times are seconds
/// from the server's start.
struct TreasureHouse {
    uint32_t stopIn = 259200;
    /// The reward phase after the stop.
    uint32_t rewardFor = 86400;
    uint8_t freeTimes = 0;
    uint16_t price = 0;
    uint16_t refreshPrice = 0;
    /// The cards a board is dealt from, round and round: the first sixteen
    /// make the first board; each hit card and each refresh deals the next.
    std::vector<TreasureCard> pool;
    struct Box {
        uint32_t need = 0;
        EventReward reward;
    };
    /// Milestone boxes 1-5 in order.
    std::vector<Box> boxes;
    std::vector<EventRanker> rankers;
    /// The reward of rank 1, 2, ...; ranks past the list have none.
    std::vector<EventReward> rankRewards;
};

/// The firecracker ("treasure_events.firecracker"); times are seconds from
/// the server's start.
struct FireCrackerEvent {
    std::string name;
    std::string description;
    std::string icon;
    uint32_t rewardIn = 259200;
    uint32_t rewardFor = 86400;
    uint32_t serverCount = 0;
    /// Diamonds one set-off costs before the discount.
    uint8_t price = 10;
    uint16_t returnGold = 0;
    struct Tier {
        uint32_t count = 0;
        /// Tenths of the list price.
        uint8_t discount = 10;
    };
    std::vector<Tier> tiers;
    /// What successive blessings give, round and round.
    std::vector<EventReward> draws;
    std::vector<EventRanker> rankers;
    std::vector<EventReward> rankRewards;
};

/// "treasure_events": the treasure house and the firecracker, open for the
/// accounts named.
struct TreasureEvents {
    std::vector<std::string> accounts;
    bool hasHouse = false;
    TreasureHouse house;
    bool hasFireCracker = false;
    FireCrackerEvent fireCracker;
};

struct World {
    /// The local time of day (seconds) the server's world clock starts at;
    /// negative: the wall clock.
    int32_t clockStart = -1;
    /// The client's task table by task id ("task_tables": its folder).
    std::map<uint32_t, TaskCondition> taskConditions;
    std::string gateType = "0";
    std::string gateVersion;
    std::string gateUrl;
    std::string resourceVersion = "1";
    std::vector<ResourceFile> resourceFiles;
    std::string notice;
    std::vector<Server> servers;
    std::vector<Account> accounts;
    /// What a role created while running starts with (its name and sex come
    /// from the client, its generals from the starter choice).
    Role newRole;
    uint32_t topNotice = 0;
    uint32_t contentNotice = 0;
    std::vector<Notice> notices;
    std::vector<Broadcast> broadcasts;
    /// Seconds between two broadcast pushes.
    int broadcastInterval = 5;
    /// 12301 with a version below this one is answered 2.
    std::string lowestClientVersion = "0";
    Exploration exploration;
    Campaign campaign;
    Shops shops;
    /// The caps every role has (push 10186 after the role information): the
    /// energy cap and the explore-times cap.
    uint8_t energyMax = 100;
    uint8_t discoveryMax = 20;
    /// The daily purchases by kind; a kind without one is refused.
    std::vector<Purchase> purchases;
    /// The body of reply 10185 (result 1, the fight, the reward, the score)
    /// for the opening story's demo fight; empty when the data names none.
    Bytes demoFight;
    Arena arena;
    /// The tower raid and the lab raid.
    Raids raids;
    /// The mailboxes and the report replay.
    MailWorld mail;
    SdkData sdk;
    HomeLand homeland;
    WorldKing worldking;
    ComposeEvent compose;
    /// The endless dungeon.
    DungeonEvent dungeon;
    /// Equipment growth and item use.
    ItemGrowth itemGrowth;
    /// The activities and the energy windows.
    Activities activities;
    /// Chat, the emperor's name and feedback.
    SocialWorld social;
    /// General growth.
    Growth growth;
    /// The settings window's rows, gift codes and invitations.
    SocialSettings socialSettings;
    /// The bag: piece unions and sale prices.
    BagWorld bag;
    /// Treasure robbing.
    RobWorld rob;
    /// The king tournament.
    KingEvent king;
    /// The store peer.
    StoreWorld store;
    /// The microblog peers.
    SharingWorld sharing;
    Tournaments tournaments;
    /// The 3v3 team match.
    TeamMatch teamMatch;
    /// The perfect race.
    RaceEdition race;
    /// The level race and the gift-money rebate, by account name.
    std::map<std::string, AccountEvents> events;
    /// The treasure house and the firecracker.
    TreasureEvents treasureEvents;

    // Made, copied, moved and ended by functions defined once, in
    // WorldData.cpp: the members are many, and every file that makes or
    // ends a world would otherwise compile them all again.
    World();
    World(const World&);
    World(World&&);
    World& operator=(const World&);
    World& operator=(World&&);
    ~World();
};

/// One fighter of a fight body.
struct FightSeat {
    uint64_t id = 0;
    uint16_t type = 0;
    /// 1 to 6 on the first side, -1 to -6 on the second.
    int8_t position = 0;
    uint32_t hp = 0;
    uint8_t rank = 0;
    /// The HP bar's full length; 0 for a seat that starts at full HP.
    uint32_t maxHp = 0;
};

/// A fight record in a reply body and where it lies in it.
struct RecordedFight {
    size_t begin = 0;
    /// Past the record; where the reading stopped when it ends early.
    size_t end = 0;
    std::vector<FightSeat> seats;
    /// 1 when the first side won.
    uint8_t result = 0;
};

/// Reads the fight record (fighters, actions, the fight result) that starts
/// at `at` in `body`: null when it is whole, else the part that ends early.
const char* readFightRecord(const Bytes& body, size_t at, RecordedFight& out);

/// Reads a whole 10207 reply frame (u16 length, flag, u16 id, body) into
/// `out`: the body, its reward's coin and role experience, and its score.
/// False with `why` set when the frame is not a well-formed result-1 reply.
bool readCampaignFight(const Bytes& frame, CampaignFight& out, std::string& why);

/// Reads a whole 11232 reply frame (u16 length, flag, u16 id, body) into
/// `out` (the body). False with `why` set when the frame is not a well-formed
/// result-1 raid fight reply.
bool readRaidFight(const Bytes& frame, Bytes& out, std::string& why);

/// A player the world lists who is no account's role (the arena ladder, the
/// World King ladder, the 3v3 members, friends and the players offered), as
/// a view of another player's line-up shows him.
struct ListedPlayer {
    uint32_t roleId = 0;
    std::string name;
    uint16_t level = 1;
    uint64_t power = 0;
    /// Each general's type, level and rank.
    std::vector<std::array<uint16_t, 3>> generals;
};

/// The first listed player with that role id, in the order above; none when
/// no list names him.
std::optional<ListedPlayer> listedPlayer(const World& world, uint32_t roleId);

/// Reads and checks the world file; on any fault returns false and fills
/// `errors` with one "FILE:LINE:COLUMN: message" line per fault.
bool readWorld(const std::string& path, World& world, std::vector<std::string>& errors);
/// The same over text already read; `path` names it in messages and anchors
/// the files that resource entries name.
bool parseWorld(const std::string& text, const std::string& path, World& world, std::vector<std::string>& errors);

/// Compares dotted versions numerically ("1.10" > "1.9"); a missing part counts
/// as 0. Answers -1, 0 or 1; a part that is not a number sorts below every number.
int compareVersions(const std::string& a, const std::string& b);

/// MD5 of bytes as 32 lower-case hex digits.
std::string md5Hex(const std::string& bytes);

}  // namespace devserver
