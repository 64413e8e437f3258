/*
 * Keeps the client's copy of the treasure-house event and turns server replies into changes of it.
 * Requests go out by message id, and their replies come back through onServerMsgRecv() and
 * diliverMsg() to a reader that parses into locals before it commits. Explorations take a detour:
 * their turns wait in a queue, and the replacement cards reach the board only when a turn is taken
 * or the queue is discarded. Rewards are reference counted, so a parsed one has to be either
 * stored or released on every way out.
 */
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"

#include <algorithm>
#include <cstdio>

#include "Common/DescriptionCommonUnit.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/treasurehouse/detail/RewardBlock.h"
#include "model/base/CCFunctionDataSource.h"
#include "platform/CCCommon.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RewardData.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

QD_KingTreasuresEventManager* g_kingTreasuresEventManager = nullptr;
// Set when the ten-exploration request is sent and added to the mark when its reply arrives. It
// lives outside the store, so destroyInstance() does not reset it.
uint16_t g_tenTimesCount = 0;

// As many as the board has places; a refresh reply announcing more is dropped whole, without a log
// line.
constexpr uint16_t kMaxRefreshCards = 16;
// In replies that begin with a result, other codes end the reader quietly.
constexpr uint16_t kResultOk = 1;

using playermsg::WireReader;

void logTreasuresCut(uint16_t id, const SerBuffer* buf)
{
    engine::CCLog("[Error]:treasure house reply %d cut short at byte %u; nothing changed", id, buf->m_nReadPos);
}

bool readCard(WireReader& in, p_treaHouse_card& card)
{
    // The chain fixes the wire order and stops at the first missing field, which can leave the
    // card half filled; callers drop it then.
    return in.u8(card.position) && in.u8(card.kind) && in.u8(card.rewardType) && in.u8(card.count) &&
           in.u32(card.value);
}

/// u16 n and n cards; false when cut short.
bool readCards(WireReader& in, std::vector<p_treaHouse_card>& out)
{
    uint16_t n = 0;
    if (!in.u16(n)) return false;
    for (uint16_t i = 0; i < n; ++i) {
        p_treaHouse_card card;
        // On failure `out` keeps the cards read so far, so callers pass a local and discard it.
        if (!readCard(in, card)) return false;
        out.push_back(card);
    }
    return true;
}

/// u16 n and n {u8 box, u8 not used}; false when cut short.
bool readBoxNumbers(WireReader& in, std::vector<uint8_t>& out)
{
    uint16_t n = 0;
    if (!in.u16(n)) return false;
    for (uint16_t i = 0; i < n; ++i) {
        uint8_t box = 0, unused = 0;
        // The second byte has no use here but must be consumed, or the next pair would start one
        // byte early.
        if (!(in.u8(box) && in.u8(unused))) return false;
        out.push_back(box);
    }
    return true;
}

/// u16 n and n turns; false when cut short.
bool readTurns(WireReader& in, std::vector<p_treaHouse_card_oneTime>& out)
{
    uint16_t n = 0;
    if (!in.u16(n)) return false;
    for (uint16_t i = 0; i < n; ++i) {
        p_treaHouse_card_oneTime turn;
        if (!(readCards(in, turn.hitCards) && readCards(in, turn.newCards))) return false;
        out.push_back(std::move(turn));
    }
    return true;
}

/// One ranker with its reward (a new retained one in `reward`); false when
/// cut short (nothing retained).
bool readRanker(WireReader& in, p_treaHouse_ranker& entry, QD_RewardData*& reward)
{
    if (!(in.u8(entry.unused) && in.u16(entry.rank) && in.u32(entry.mark) && in.text(entry.name))) return false;
    // The reward comes last on the wire, so a failure in the fields before it leaves nothing to
    // release.
    reward = treasurewire::readReward(in.buffer());
    return reward != nullptr;
}

/// Copies a freshly read entry into a kept one; the kept entry's reward is
/// refilled from `fresh` (owned by the caller, released here).
void storeRanker(p_treaHouse_ranker& kept, const p_treaHouse_ranker& read, QD_RewardData* fresh)
{
    // Copied field by field: plain assignment would also replace the kept reward with the one in
    // `read`, which readRanker() leaves null.
    kept.unused = read.unused;
    kept.rank = read.rank;
    kept.mark = read.mark;
    kept.name = read.name;
    treasurewire::storeReward(kept.reward, fresh);
}

/// The "quality.xml" colour of row `star`; white without the row.
engine::ccColor3B starColour(int star)
{
    engine::ccColor3B white{255, 255, 255};
    DescriptionCommonUnit* row =
        QD_DescriptionCommonTable::getInstance()->getDesCommon("quality.xml", static_cast<unsigned short>(star));
    if (!row) return white;
    auto channel = [row](const char* name) {
        // Clamped before the cast, which would otherwise wrap: 300 gives 255 instead of 44, and -5
        // gives 0 instead of 251.
        const int value = row->queryValue(name)->toInt();
        return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    };
    return engine::ccColor3B{channel("r"), channel("g"), channel("b")};
}

}  // namespace

// --- the rank entry ---------------------------------------------------------

p_treaHouse_ranker& p_treaHouse_ranker::operator=(const p_treaHouse_ranker& other)
{
    if (this == &other) return *this;
    unused = other.unused;
    rank = other.rank;
    mark = other.mark;
    name = other.name;
    // Goes through setReward() so that each entry holds its own reference to the shared reward.
    setReward(other.reward);
    return *this;
}

p_treaHouse_ranker::~p_treaHouse_ranker()
{
    if (reward) reward->release();
}

void p_treaHouse_ranker::setReward(QD_RewardData* fresh)
{
    // Retain comes before release: if `fresh` is the reward already held and this is its last
    // reference, releasing first would destroy it.
    if (fresh) fresh->retain();
    if (reward) reward->release();
    reward = fresh;
}

// --- the store --------------------------------------------------------------

QD_KingTreasuresEventManager* QD_KingTreasuresEventManager::getInstance()
{
    if (!g_kingTreasuresEventManager) g_kingTreasuresEventManager = new QD_KingTreasuresEventManager();
    return g_kingTreasuresEventManager;
}

void QD_KingTreasuresEventManager::destroyInstance()
{
    if (!g_kingTreasuresEventManager) return;
    QD_KingTreasuresEventManager* manager = g_kingTreasuresEventManager;
    // Cleared before the release, so hasInstance() is already false while the destructor runs.
    g_kingTreasuresEventManager = nullptr;
    manager->release();
}

bool QD_KingTreasuresEventManager::hasInstance() { return g_kingTreasuresEventManager != nullptr; }

uint16_t QD_KingTreasuresEventManager::getTenTimesCount() { return g_tenTimesCount; }

QD_KingTreasuresEventManager::QD_KingTreasuresEventManager()
{
    // The socket is handed this object as target for each id in kReplies, so the destructor walks
    // the same list to unregister it.
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kReplies)
        socket->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_KingTreasuresEventManager::onServerMsgRecv), this);
}

QD_KingTreasuresEventManager::~QD_KingTreasuresEventManager()
{
    // Only the raw pointers need releasing here; the rank entries release their rewards in their
    // own destructors.
    for (QD_RewardData*& reward : m_pBoxRewards)
        if (reward) reward->release();
    if (m_pRankReward) m_pRankReward->release();
    m_turns.clear();
    if (SocketClient::isAlive())
        for (uint16_t id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_KingTreasuresEventManager::getRewardStage() const
{
    // Measured on the server's clock. With a stop time of 100 and an end time of 200, 101 to 199
    // give true; before the first list both are 0 and the answer is false.
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    return m_nStopTime < now && now < m_nEndTime;
}

bool QD_KingTreasuresEventManager::getIsBoxOpened(unsigned char box) const
{
    // The range test must come first, because the box number indexes the flags directly and they
    // end at slot 5.
    return box > kBoxCount || m_bOpenedBoxes[box];
}

bool QD_KingTreasuresEventManager::getBoxDetailByPos(unsigned short box, unsigned int& need) const
{
    // Searched by the box number the server sent, since a threshold's slot need not match it. When
    // nothing matches, `need` is left as it was.
    for (const BoxThreshold& threshold : m_thresholds)
        if (threshold.box == box) {
            need = threshold.need;
            return true;
        }
    return false;
}

bool QD_KingTreasuresEventManager::getBoxRewardInfoByIndex(std::vector<PropInfo>& out, unsigned short index) const
{
    // The index is the entry's place in the box reply, counted from 0, not the box number.
    if (index >= kBoxCount || !m_pBoxRewards[index]) return false;
    return m_pBoxRewards[index]->getAllItemsPropInfo(out);
}

QD_RewardData* QD_KingTreasuresEventManager::getRewardDataByIndex(unsigned char index) const
{
    // The pointer is borrowed: the store keeps its reference and releases it in the destructor, so
    // a caller that holds on to it must retain it.
    return index < kBoxCount ? m_pBoxRewards[index] : nullptr;
}

bool QD_KingTreasuresEventManager::queryTop20RankInfoByIndex(p_treaHouse_ranker& out, unsigned short index) const
{
    if (index >= kTopRanks) return false;
    // Indexes from getRank() up to 19 succeed too and give a default entry or a row left from a
    // longer earlier list.
    out = m_topRanks[index];
    return true;
}

bool QD_KingTreasuresEventManager::queryCardByPos(p_treaHouse_card& out, unsigned short pos) const
{
    if (pos < 1 || pos > kBoardSize) return false;
    // Positions count from 1 and the array from 0, so position 16 is m_board[15].
    out = m_board[pos - 1];
    return true;
}

void QD_KingTreasuresEventManager::putOnBoard(const p_treaHouse_card& card)
{
    // Cards for other positions are dropped, which keeps the index within 0 to 15.
    if (card.onBoard()) m_board[card.position - 1] = card;
}

bool QD_KingTreasuresEventManager::getFrontOneTimeExplore(std::vector<p_treaHouse_card>& out)
{
    if (m_turns.empty()) return false;
    // This refers into the queue, so both card lists must be used before pop_front() destroys the
    // turn.
    const p_treaHouse_card_oneTime& turn = m_turns.front();
    out.insert(out.end(), turn.hitCards.begin(), turn.hitCards.end());
    for (const p_treaHouse_card& card : turn.newCards) putOnBoard(card);
    m_turns.pop_front();
    return true;
}

void QD_KingTreasuresEventManager::releaseAllTurnInfo()
{
    // Oldest turn first, so when several turns replace the same place, the newest card is the one
    // that stays.
    for (const p_treaHouse_card_oneTime& turn : m_turns)
        for (const p_treaHouse_card& card : turn.newCards) putOnBoard(card);
    m_turns.clear();
}

const std::string& QD_KingTreasuresEventManager::currencyName(uint8_t rewardType)
{
    // Type 3 is slot 0 and type 7 slot 4. Both the names and the empty fallback are static because
    // a reference is returned.
    static const std::string names[] = {"钻石数量", "金币数量", "徽章数量", "训练师经验", "精灵经验"};
    static const std::string none;
    return rewardType >= 3 && rewardType <= 7 ? names[rewardType - 3] : none;
}

uint16_t QD_KingTreasuresEventManager::currencyItem(uint8_t rewardType)
{
    // The slots follow the same order as in currencyName(), so the two tables have to change
    // together.
    static constexpr uint16_t items[] = {QD_RewardData::kGoldItem, QD_RewardData::kCoinItem,
                                         QD_RewardData::kReputationItem, QD_RewardData::kRoleExpItem,
                                         QD_RewardData::kGerExpItem};
    return rewardType >= 3 && rewardType <= 7 ? items[rewardType - 3] : 0;
}

bool QD_KingTreasuresEventManager::getSampleInfo(const p_treaHouse_card& card, unsigned short multiplier,
                                                 std::string& detail, engine::ccColor3B& colour) const
{
    // These defaults serve lamp bursts and double cards, which count as 1 in white, and prizes of
    // an unlisted type, whose name stays empty.
    std::string name;
    uint32_t number = 1;
    colour = engine::ccColor3B{255, 255, 255};
    if (card.kind == p_treaHouse_card::kDouble) {
        name = "下次双倍奖励";
    } else if (card.kind == p_treaHouse_card::kLampBurst) {
        name = "爆灯";
    } else if (card.kind == p_treaHouse_card::kPrize) {
        if (card.rewardType == 2) {
            number = card.count;
            // Only the low 16 bits of the value form the template id. Without a template the name
            // is empty and the colour white, but the number is still shown.
            if (ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(card.value & 0xFFFF)) {
                name = item->getName();
                colour = starColour(item->getItemStar());
            }
        } else if (card.rewardType == 1) {
            number = card.count;
            if (GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(card.value & 0xFFFF)) {
                name = ger->getGerName();
                colour = starColour(ger->getGerStar());
            }
        } else if (card.rewardType >= 3 && card.rewardType <= 7) {
            name = currencyName(card.rewardType);
            // Currencies take their amount from the value and ignore the count: type 4 with value
            // 500 and multiplier 2 reads "金币数量*1000".
            number = card.value;
        }
    }
    char text[256];
    // Text that does not fit is cut at the buffer's size instead of running past it.
    std::snprintf(text, sizeof text, "%s*%d", name.c_str(), static_cast<int>(number * multiplier));
    detail = text;
    return true;
}

// --- requests ---------------------------------------------------------------

void QD_KingTreasuresEventManager::cs_treaHouse_get_list() { playermsg::send(13001, 13003); }

// The first number is the request, the second the reply that diliverMsg() handles. The free count
// drops when a successful reply arrives, not here.
void QD_KingTreasuresEventManager::cs_treaHouse_explore_one() { playermsg::send(13006, 13007); }

void QD_KingTreasuresEventManager::cs_treaHouse_explore_ten()
{
    playermsg::send(13009, 13010);
    // Lowered at sending, and readExplore() does not lower it again for a ten. The test stops the
    // unsigned field at 0: 14 left gives 4, 6 left gives 0.
    m_nFreeTimes = m_nFreeTimes > 10 ? m_nFreeTimes - 10 : 0;
    // A price of 0 makes every exploration free: the full ten are counted.
    const int32_t gold = std::max<int32_t>(QD_RoleData::getInstance()->getGold(), 0);
    // With 470 gold and a price of 50 this gives 9; with 1000 gold the 20 is capped at 10. The
    // zero test also guards the division.
    g_tenTimesCount =
        m_nOneTimeNeedGold == 0 ? 10 : static_cast<uint16_t>(std::min<int32_t>(gold / m_nOneTimeNeedGold, 10));
}

void QD_KingTreasuresEventManager::cs_treaHouse_refresh() { playermsg::send(13011, 13012); }

void QD_KingTreasuresEventManager::cs_treaHouse_open_base_box(unsigned char box)
{
    // The body is the box number alone; the opened flags wait for the reply.
    playermsg::send(13013, 13014, [box](SerBuffer& body) { body.WriteUINT8(box); });
}

void QD_KingTreasuresEventManager::cs_treaHouse_get_rankInfo() { playermsg::send(13016, 13017); }

void QD_KingTreasuresEventManager::cs_treaHouse_get_rank_Reward() { playermsg::send(13018, 13019); }

void QD_KingTreasuresEventManager::cs_treaHouse_get_baseBoxRewardInfo() { playermsg::send(13020, 13021); }

// --- replies ----------------------------------------------------------------

void QD_KingTreasuresEventManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    diliverMsg(static_cast<unsigned short>(id), buf);
}

void QD_KingTreasuresEventManager::diliverMsg(unsigned short id, SerBuffer* buf)
{
    if (!buf) return;
    // A new reply needs an entry in kReplies to arrive and a case here to be read. 13007 and 13010
    // share one reader, told apart by the flag.
    switch (id) {
    case 13003: readList(buf); break;
    case 13005: readOpen(buf); break;
    case 13007: readExplore(buf, false); break;
    case 13010: readExplore(buf, true); break;
    case 13012: readRefresh(buf); break;
    case 13014: readOpenBox(buf); break;
    case 13017: readRankInfo(buf); break;
    case 13019: readRankReward(buf); break;
    case 13021: readBoxInfo(buf); break;
    default: break;  // 13024 carries nothing for the store
    }
}

void QD_KingTreasuresEventManager::setOpenedBoxes(const std::vector<uint8_t>& boxes)
{
    // The list is the full set, not an addition, so old flags are cleared first: {1, 3} leaves
    // just those two set. Numbers above 5 are ignored.
    std::fill(std::begin(m_bOpenedBoxes), std::end(m_bOpenedBoxes), false);
    for (uint8_t box : boxes)
        if (box <= kBoxCount) m_bOpenedBoxes[box] = true;
}

void QD_KingTreasuresEventManager::readList(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t phase = 0, freeTimes = 0, progress = 0;
    std::vector<uint8_t> opened;
    uint32_t end = 0, stop = 0;
    std::vector<p_treaHouse_card> cards;
    uint16_t onePrice = 0, refreshPrice = 0;
    // The reads follow the wire order, with the opened boxes ahead of the end time and the stop
    // time at the very end; reordering them would misread the body.
    if (!(in.u8(phase) && in.u8(freeTimes) && in.u8(progress) && readBoxNumbers(in, opened) && in.u32(end) &&
          readCards(in, cards) && in.u16(onePrice) && in.u16(refreshPrice) && in.u32(stop))) {
        logTreasuresCut(13003, buf);
        return;
    }
    // Any phase other than 1, 2 or 3 leaves the open state as it was.
    if (phase == 1 || phase == 3) m_bIsOpen = true;
    else if (phase == 2) m_bIsOpen = false;
    m_nFreeTimes = freeTimes;
    m_nBoxProgress = progress;
    setOpenedBoxes(opened);
    m_nEndTime = end;
    // Only places named by a card are overwritten; the others keep what they hold.
    for (const p_treaHouse_card& card : cards) putOnBoard(card);
    m_nOneTimeNeedGold = onePrice;
    m_nRefreshNeedCoin = refreshPrice;
    m_nStopTime = stop;
}

void QD_KingTreasuresEventManager::readOpen(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t open = 0;
    if (!in.u8(open)) {
        logTreasuresCut(13005, buf);
        return;
    }
    m_bIsOpen = open == 1;
    // A close sends nothing and leaves the stored data in place; an opening asks for the list, the
    // ranks and the box rewards, each filled in by its own reply.
    if (!m_bIsOpen) return;
    cs_treaHouse_get_list();
    cs_treaHouse_get_rankInfo();
    cs_treaHouse_get_baseBoxRewardInfo();
}

void QD_KingTreasuresEventManager::readExplore(SerBuffer* buf, bool ten)
{
    const uint16_t id = ten ? 13010 : 13007;
    WireReader in(buf);
    uint8_t result = 0, unused = 0, progress = 0;
    if (!in.u8(result)) {
        logTreasuresCut(id, buf);
        return;
    }
    // Tested before the rest is read, so a refusal that ends after this byte is not logged as cut
    // short.
    if (result != kResultOk) return;
    std::vector<p_treaHouse_card_oneTime> turns;
    // The ten reply has one extra byte ahead of the progress; the `!ten` test skips that read for
    // a single exploration, and the rest of the layout is shared.
    if (!((!ten || in.u8(unused)) && in.u8(progress) && readTurns(in, turns))) {
        logTreasuresCut(id, buf);
        return;
    }
    m_nBoxProgress = progress;
    // Queued instead of put on the board: getFrontOneTimeExplore() places a turn's new cards as it
    // hands out its hits, so the board does not run ahead of the display.
    for (p_treaHouse_card_oneTime& turn : turns) m_turns.push_back(std::move(turn));
    // The mark is advanced locally, for a ten by the count fixed at sending; the next rank info
    // reply overwrites it with the server's value.
    if (ten) {
        m_selfRank.mark += g_tenTimesCount;
    } else {
        m_nFreeTimes = m_nFreeTimes > 0 ? m_nFreeTimes - 1 : 0;
        m_selfRank.mark += 1;
    }
}

void QD_KingTreasuresEventManager::readRefresh(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    uint16_t n = 0;
    // The card count is expected only after a successful result, so a bare refusal passes here and
    // leaves at the next test without a log line.
    if (!in.u8(result) || (result == kResultOk && !in.u16(n))) {
        logTreasuresCut(13012, buf);
        return;
    }
    if (result != kResultOk || n > kMaxRefreshCards) return;
    std::vector<p_treaHouse_card> cards;
    for (uint16_t i = 0; i < n; ++i) {
        p_treaHouse_card card;
        if (!readCard(in, card)) {
            logTreasuresCut(13012, buf);
            return;
        }
        cards.push_back(card);
    }
    // Placed only once all are read, so a reply cut at the fifth card does not leave four new ones
    // on the board.
    for (const p_treaHouse_card& card : cards) putOnBoard(card);
}

void QD_KingTreasuresEventManager::readOpenBox(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) {
        logTreasuresCut(13014, buf);
        return;
    }
    if (result != kResultOk) return;
    std::vector<uint8_t> opened;
    if (!readBoxNumbers(in, opened)) {
        logTreasuresCut(13014, buf);
        return;
    }
    // The reply lists the opened boxes as a whole, so the number sent in the request need not be
    // remembered.
    setOpenedBoxes(opened);
}

void QD_KingTreasuresEventManager::readRankInfo(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0, taken = 0;
    if (!in.u8(result)) {
        logTreasuresCut(13017, buf);
        return;
    }
    if (result != kResultOk) return;
    p_treaHouse_ranker self;
    QD_RewardData* selfReward = nullptr;
    uint16_t n = 0;
    if (!(in.u8(taken) && readRanker(in, self, selfReward) && in.u16(n))) {
        // The entry may have been read whole with only the count missing; its reward is then owned
        // here and has to be released.
        if (selfReward) selfReward->release();
        logTreasuresCut(13017, buf);
        return;
    }
    // A list longer than the twenty places is not read; the rest applies.
    std::vector<p_treaHouse_ranker> top;
    // Kept beside the entries, whose own reward pointers stay null, so that their destructors do
    // not release what storeRanker() takes over.
    std::vector<QD_RewardData*> topRewards;
    bool whole = true;
    if (n <= kTopRanks) {
        top.resize(n);
        for (uint16_t i = 0; i < n && whole; ++i) {
            QD_RewardData* reward = nullptr;
            whole = readRanker(in, top[i], reward);
            // A failed read retains nothing, so only the rewards of complete rows are listed for
            // release.
            if (whole) topRewards.push_back(reward);
        }
    }
    if (!whole) {
        // Cannot be null here, because the check above returned unless readRanker() had produced
        // it.
        selfReward->release();
        for (QD_RewardData* reward : topRewards) reward->release();
        logTreasuresCut(13017, buf);
        return;
    }
    m_bRankRewardTaken = taken == 1;
    storeRanker(m_selfRank, self, selfReward);
    // With a longer list the player's own entry is already updated, while the previous count and
    // top entries stay.
    if (n > kTopRanks) return;
    m_nRankCount = n;
    // Each row has its reward at the same index by now. Entries from n on are not cleared, so
    // m_nRankCount tells how many are current.
    for (uint16_t i = 0; i < n; ++i) storeRanker(m_topRanks[i], top[i], topRewards[i]);
}

void QD_KingTreasuresEventManager::readRankReward(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0, rank = 0;
    if (!in.u8(result)) {
        logTreasuresCut(13019, buf);
        return;
    }
    if (result != kResultOk) return;
    QD_RewardData* reward = nullptr;
    // The reward is read only after the rank byte arrived; a null one counts as cut short and
    // leaves nothing to release.
    if (!(in.u8(rank) && (reward = treasurewire::readReward(buf)))) {
        logTreasuresCut(13019, buf);
        return;
    }
    // The rank is one byte here but two in the rank info reply. The taken flag is not touched;
    // only that other reply sets it.
    m_selfRank.rank = rank;
    treasurewire::storeReward(m_pRankReward, reward);
}

void QD_KingTreasuresEventManager::readBoxInfo(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t n = 0;
    if (!in.u16(n)) {
        logTreasuresCut(13021, buf);
        return;
    }
    // Entries after the fifth are left unread: a count of 7 gives 5.
    const int count = std::min<int>(n, kBoxCount);
    BoxThreshold thresholds[kBoxCount];
    // Starts as nulls so that the failure path can walk all five slots, whichever of them were
    // filled.
    QD_RewardData* rewards[kBoxCount] = {};
    for (int i = 0; i < count; ++i) {
        if (!(in.u8(thresholds[i].box) && in.u32(thresholds[i].need) && (rewards[i] = treasurewire::readReward(buf)))) {
            for (QD_RewardData* reward : rewards)
                if (reward) reward->release();
            logTreasuresCut(13021, buf);
            return;
        }
    }
    // Slots follow the order of the reply; with fewer than five entries the later slots keep their
    // earlier threshold and reward.
    for (int i = 0; i < count; ++i) {
        m_thresholds[i] = thresholds[i];
        treasurewire::storeReward(m_pBoxRewards[i], rewards[i]);
    }
}
