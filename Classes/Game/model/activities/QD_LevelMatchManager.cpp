/*
 * Keeps one ranking list and two times in a singleton and replaces them from server replies.
 * Construction registers the object with the socket client, which then hands matching replies to
 * onServerMsgRecv. That handler parses into local variables and a fresh array through readUnits,
 * and swaps them into the members once the parse has succeeded. A refresh request goes out without
 * waiting; its result arrives later through the same handler.
 */
#include "model/activities/QD_LevelMatchManager.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/NewArray.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/activities/QD_LevelMatchUnit.h"

namespace {

QD_LevelMatchManager* g_levelMatchManager = nullptr;

constexpr uint16_t kLevelMatchReplies[] = {QD_LevelMatchManager::kPush, QD_LevelMatchManager::kRefreshReply};

}  // namespace

QD_LevelMatchManager* QD_LevelMatchManager::getInstance()
{
    if (!g_levelMatchManager) g_levelMatchManager = new QD_LevelMatchManager();
    return g_levelMatchManager;
}

bool QD_LevelMatchManager::hasInstance() { return g_levelMatchManager != nullptr; }

void QD_LevelMatchManager::destroy()
{
    if (!g_levelMatchManager) return;
    QD_LevelMatchManager* manager = g_levelMatchManager;
    // The global is cleared before the object is emptied and released, so hasInstance() already
    // answers false while that happens.
    g_levelMatchManager = nullptr;
    manager->m_pArray->removeAllObjects();
    manager->release();
}

QD_LevelMatchManager::QD_LevelMatchManager() : m_pArray(modelbase::newArray())
{
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kLevelMatchReplies)
        socket->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LevelMatchManager::onServerMsgRecv), this);
}

QD_LevelMatchManager::~QD_LevelMatchManager()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kLevelMatchReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pArray->release();
}

void QD_LevelMatchManager::cs_activity_levelRank_refresh() { playermsg::send(kRefreshRequest, kRefreshReply); }

engine::CCArray* QD_LevelMatchManager::readUnits(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint16_t count = 0;
    if (!in.u16(count)) return nullptr;
    engine::CCArray* units = modelbase::newArray();
    // Each unit needs at least 35 bytes, so a count the body cannot hold
    // ends at the first missing unit rather than building thousands.
    for (uint16_t i = 0; i < count; ++i) {
        // The unit comes back autoreleased and the array retains it, so there is no release here,
        // and releasing the array on failure is enough cleanup.
        QD_LevelMatchUnit* unit = QD_LevelMatchUnit::create(buf);
        if (!unit) {
            units->release();
            return nullptr;
        }
        units->addObject(unit);
    }
    return units;
}

void QD_LevelMatchManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    uint32_t stop = 0, end = 0;
    // The push carries two times ahead of the units, while the refresh starts directly with the
    // units, so a refresh leaves the stored times as they were.
    if (id == kPush) {
        playermsg::WireReader in(buf);
        if (!(in.u32(stop) && in.u32(end))) {
            engine::CCLog("[Error]:level race reply %d cut short at byte %u; nothing changed", id, buf->m_nReadPos);
            return;
        }
    } else if (id != kRefreshReply) {
        return;
    }
    engine::CCArray* units = readUnits(buf);
    if (!units) {
        engine::CCLog("[Error]:level race reply %d cut short at byte %u; nothing changed", id, buf->m_nReadPos);
        return;
    }
    if (id == kPush) {
        m_nStopTime = stop;
        m_nEndTime = end;
    }
    // The array object itself is replaced, not refilled. Code that keeps the result of getArray()
    // across replies must retain it, and must fetch it again to see new rows.
    m_pArray->release();
    m_pArray = units;
}
