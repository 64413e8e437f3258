/*
 * Keeps the state of the firecracker event in one shared store, fed by server messages. The
 * constructor registers the store for its reply ids, the cs_ methods send requests, and
 * onServerMsgRecv routes each answer to its read method, which parses into locals and then
 * commits. The discount queries combine two pieces of state: the tier list from 13102 and the
 * server-wide count, which 13104 also refreshes. The time queries compare the stored times with
 * the socket's server time, so nothing here expires on its own.
 */
#include "model/activities/QD_FireCrackerManager.h"

#include <vector>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/treasurehouse/detail/RewardBlock.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/NewArray.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RewardData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

QD_FireCrackerManager* g_fireCrackerManager = nullptr;

using playermsg::WireReader;

void logFireCrackerCut(uint16_t id, const SerBuffer* buf)
{
    engine::CCLog("[Error]:firecracker reply %d cut short at byte %u; nothing changed", id, buf->m_nReadPos);
}

/// Skips `n` whole reward blocks; false when one is cut short.
bool skipRewards(SerBuffer* buf, uint32_t n)
{
    // Each block is parsed into an object and dropped at once; only the advanced read position and
    // the success matter. Zero blocks succeed without reading.
    for (uint32_t i = 0; i < n; ++i) {
        QD_RewardData* reward = treasurewire::readReward(buf);
        if (!reward) return false;
        reward->release();
    }
    return true;
}

}  // namespace

p_discount* p_discount::create(uint32_t count, uint8_t discount)
{
    auto* tier = new p_discount();
    tier->count = count;
    tier->discount = discount;
    tier->autorelease();
    return tier;
}

p_firecracker_rank* p_firecracker_rank::create()
{
    auto* entry = new p_firecracker_rank();
    entry->autorelease();
    return entry;
}

p_firecracker_rank::~p_firecracker_rank()
{
    if (reward) reward->release();
}

void p_firecracker_rank::setReward(QD_RewardData* fresh)
{
    // Retaining before releasing matters when `fresh` is already the current reward: the other
    // order could destroy it in between.
    if (fresh) fresh->retain();
    if (reward) reward->release();
    reward = fresh;
}

QD_FireCrackerManager* QD_FireCrackerManager::getInstance()
{
    if (!g_fireCrackerManager) g_fireCrackerManager = new QD_FireCrackerManager();
    return g_fireCrackerManager;
}

void QD_FireCrackerManager::destroyInstance()
{
    if (!g_fireCrackerManager) return;
    QD_FireCrackerManager* manager = g_fireCrackerManager;
    // The global is cleared before the release, so code run by the destructor finds no instance
    // rather than a dying one.
    g_fireCrackerManager = nullptr;
    manager->release();
}

bool QD_FireCrackerManager::hasInstance() { return g_fireCrackerManager != nullptr; }

QD_FireCrackerManager::QD_FireCrackerManager()
    : m_pDiscountList(modelbase::newArray()), m_pRankList(modelbase::newArray())
{
    SocketClient* socket = SocketClient::getInstance();
    // The same kReplies array drives registration and removal, so an id added there is covered in
    // both places; onServerMsgRecv still needs a case for it.
    for (uint16_t id : kReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_FireCrackerManager::onServerMsgRecv),
                                       this);
}

QD_FireCrackerManager::~QD_FireCrackerManager()
{
    // At shutdown the socket may already be gone; then there is nothing to unregister from.
    if (SocketClient::isAlive())
        for (uint16_t id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pDiscountList->release();
    m_pRankList->release();
}

// --- queries ----------------------------------------------------------------

bool QD_FireCrackerManager::getIsOpen() const
{
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    // Both bounds are strict: with start 100 and close 200, the event is open from 101 to 199.
    return m_nOpenFlag != 0 && m_nStartTime < now && now < m_nCloseTime;
}

bool QD_FireCrackerManager::getIsRewardTime() const
{
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    // The open flag is not consulted, so after a 13102 with flag 0 this still answers from the
    // times kept before.
    return m_nRewardTime < now && now < m_nCloseTime;
}

bool QD_FireCrackerManager::getIsClose() const
{
    // At exactly the close time both this and getIsOpen() are false.
    return m_nOpenFlag != 0 && SocketClient::getInstance()->getServerTime() > m_nCloseTime;
}

int QD_FireCrackerManager::getNowDiscount() const
{
    // Scanned from the back, so tiers are expected in ascending count. With counts 10, 50, 100 and
    // 60 set-offs, 100 fails and 50 matches: index 1.
    for (int i = static_cast<int>(m_pDiscountList->count()) - 1; i >= 0; --i)
        if (static_cast<p_discount*>(m_pDiscountList->objectAtIndex(i))->count <= m_nServerSetoffNumber) return i;
    return -1;
}

p_discount* QD_FireCrackerManager::getCurrentDiscount() const
{
    const int index = getNowDiscount();
    return index < 0 ? nullptr : static_cast<p_discount*>(m_pDiscountList->objectAtIndex(index));
}

p_discount* QD_FireCrackerManager::getNextDiscount() const
{
    const unsigned int count = m_pDiscountList->count();
    if (count == 0) return nullptr;
    // No current tier gives -1 + 1 = 0, the first tier. With three tiers and the last one current,
    // 2 + 1 = 3 is out of range and is clamped to 2.
    const unsigned int next = static_cast<unsigned int>(getNowDiscount() + 1);
    return static_cast<p_discount*>(m_pDiscountList->objectAtIndex(next < count ? next : count - 1));
}

bool QD_FireCrackerManager::getDiscountList(engine::CCArray* out) const
{
    if (m_pDiscountList->count() == 0) return false;
    if (out) out->addObjectsFromArray(m_pDiscountList);
    return true;
}

unsigned int QD_FireCrackerManager::getDiscountCount() const { return m_pDiscountList->count(); }

p_firecracker_rank* QD_FireCrackerManager::getRankArrayItem(unsigned short index) const
{
    return index < m_pRankList->count() ? static_cast<p_firecracker_rank*>(m_pRankList->objectAtIndex(index)) : nullptr;
}

uint16_t QD_FireCrackerManager::getRankCount() const { return static_cast<uint16_t>(m_pRankList->count()); }

// --- requests ---------------------------------------------------------------

void QD_FireCrackerManager::cs_firecracker_open() { playermsg::send(13101, 13102); }

// Passes 0 where the other requests name their reply; kReplies holds no id for this one either.
void QD_FireCrackerManager::cs_firecracker_close() { playermsg::send(13105, 0); }

void QD_FireCrackerManager::cs_firecracker_setoff(unsigned char kind)
{
    playermsg::send(13106, 13107, [kind](SerBuffer& body) { body.WriteUINT8(kind); });
}

void QD_FireCrackerManager::cs_firecracker_rank() { playermsg::send(13108, 13109); }

void QD_FireCrackerManager::cs_firecracker_get_reward() { playermsg::send(13111, 13112); }

// --- replies ----------------------------------------------------------------

void QD_FireCrackerManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    switch (id) {
    case 13102: readOpen(buf); break;
    case 13104: readPush(buf); break;
    case 13107: readSetoff(buf); break;
    case 13109: readRank(buf); break;
    case 13112: readGetReward(buf); break;
    default: break;
    }
}

void QD_FireCrackerManager::readOpen(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t flag = 0;
    if (!in.u8(flag)) {
        logFireCrackerCut(13102, buf);
        return;
    }
    // The flag alone is enough here: the rest is not read, and the times, texts and tiers keep
    // their last values.
    if (flag == 0) {
        m_nOpenFlag = 0;
        return;
    }
    std::string name, description, icon;
    uint32_t start = 0, reward = 0, close = 0, server = 0, own = 0;
    uint8_t marked = 0, traded = 0, rank = 0, could = 0;
    uint16_t returnGold = 0, n = 0;
    if (!(in.text(name) && in.text(description) && in.text(icon) && in.u32(start) && in.u32(reward) &&
          in.u32(close) && in.u32(server) && in.u8(marked) && in.u8(traded) && in.u32(own) && in.u8(rank) &&
          in.u8(could) && in.u16(returnGold) && in.u16(n))) {
        logFireCrackerCut(13102, buf);
        return;
    }
    // The tiers go into a new array so that a cut in the middle of them leaves the current list in
    // place.
    engine::CCArray* tiers = modelbase::newArray();
    for (uint16_t i = 0; i < n; ++i) {
        uint32_t count = 0;
        uint8_t discount = 0;
        if (!(in.u32(count) && in.u8(discount))) {
            tiers->release();
            logFireCrackerCut(13102, buf);
            return;
        }
        tiers->addObject(p_discount::create(count, discount));
    }
    m_nOpenFlag = flag;
    if (!name.empty()) m_activityName = name;
    if (!description.empty()) m_activityDescription = description;
    if (!icon.empty()) m_activityIcon = icon;
    m_nStartTime = start;
    m_nRewardTime = reward;
    m_nCloseTime = close;
    m_nServerSetoffNumber = server;
    m_nMarkedPrice = marked;
    m_nCurrentTradedPrice = traded;
    m_nSetOffNumber = own;
    m_nRank = rank;
    m_nCouldGetReward = could;
    m_nReturnGold = returnGold;
    m_pDiscountList->release();
    m_pDiscountList = tiers;
}

void QD_FireCrackerManager::readPush(SerBuffer* buf)
{
    WireReader in(buf);
    uint32_t server = 0;
    uint8_t traded = 0;
    if (!(in.u32(server) && in.u8(traded))) {
        logFireCrackerCut(13104, buf);
        return;
    }
    // Moving this count is what shifts getNowDiscount() between 13102 replies; the tier list
    // itself stays.
    m_nServerSetoffNumber = server;
    m_nCurrentTradedPrice = traded;
}

void QD_FireCrackerManager::readSetoff(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0, could = 0;
    if (!in.u8(result)) {
        logFireCrackerCut(13107, buf);
        return;
    }
    // Any other result leaves the counts as they were and the rest of the body unread.
    if (result != 1) return;
    uint32_t own = 0;
    uint16_t returnGold = 0, n = 0;
    // The draws after the counts are the panel's; they are checked here too,
    // so the counts never change for a reply the panel refuses.
    const uint32_t start = buf->m_nReadPos;
    const bool whole = in.u32(own) && in.u16(returnGold) && in.u8(could) && in.u16(n) && skipRewards(buf, n);
    // Rewound to just after the result byte, on success and failure alike, so the next reader of
    // this buffer meets the counts first.
    buf->m_nReadPos = start;
    if (!whole) {
        logFireCrackerCut(13107, buf);
        return;
    }
    m_nSetOffNumber = own;
    m_nReturnGold = returnGold;
    m_nCouldGetReward = could;
}

void QD_FireCrackerManager::readRank(SerBuffer* buf)
{
    WireReader in(buf);
    uint16_t n = 0;
    if (!in.u16(n)) {
        logFireCrackerCut(13109, buf);
        return;
    }
    engine::CCArray* entries = modelbase::newArray();
    for (uint16_t i = 0; i < n; ++i) {
        // The entry is autoreleased, so the failure path below need not release it; the array
        // retains those that were added.
        p_firecracker_rank* entry = p_firecracker_rank::create();
        uint16_t k = 0;
        bool whole = in.u8(entry->rank) && in.text(entry->roleName) && in.u32(entry->mark) && in.u16(k);
        // A count of 0 means no reward block follows, and the entry's reward stays null.
        if (whole && k != 0) {
            QD_RewardData* reward = treasurewire::readReward(buf);
            whole = reward != nullptr;
            if (reward) {
                entry->setReward(reward);
                reward->release();
            }
        }
        if (!whole) {
            entries->release();
            logFireCrackerCut(13109, buf);
            return;
        }
        entries->addObject(entry);
    }
    m_pRankList->release();
    m_pRankList = entries;
}

void QD_FireCrackerManager::readGetReward(SerBuffer* buf)
{
    WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) {
        logFireCrackerCut(13112, buf);
        return;
    }
    if (result == 1) {
        // The reward is only checked for completeness and the position restored, leaving the count
        // and the block for a later reader.
        const uint32_t start = buf->m_nReadPos;
        uint16_t k = 0;
        const bool whole = in.u16(k) && (k == 0 || skipRewards(buf, 1));
        buf->m_nReadPos = start;
        if (!whole) {
            logFireCrackerCut(13112, buf);
            return;
        }
    }
    // Any result but 1 clears the got flag yet leaves the could-get flag alone; result 1 sets them
    // to 1 and 0.
    m_nHasGotReward = result == 1;
    if (result == 1) m_nCouldGetReward = 0;
}
