/*
 * Keeps a raid's banner in step with the raid's online flag, both on server messages and once a
 * second. init registers one handler for the ids that ids() gathers and starts the timer, and the
 * destructor unregisters the same ids. Messages end in onResetWnd, except the over message, which
 * only stops the timer. Timer ticks update the effects alone, without the base refresh.
 */
#include "features/raid/detail/RaidBanner.h"

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/QD_Message.h"

namespace boss_detail {

namespace {

/// The role level push every banner refreshes on.
constexpr uint16_t kBannerRoleLevelPush = 10107;
constexpr int kBannerSecondsPerDay = 86400;

}  // namespace

RaidBanner::~RaidBanner()
{
    // The socket client can be gone before the banner, and then there is nothing to unregister
    // from.
    if (!SocketClient::isAlive()) return;
    for (uint16_t id : ids()) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

// Used for both registering and unregistering, so it must give the same ids throughout the
// banner's life; a stateId of 0 is left out.
std::vector<uint16_t> RaidBanner::ids() const
{
    std::vector<uint16_t> all = {kBannerRoleLevelPush};
    all.insert(all.end(), m_spec.refreshIds.begin(), m_spec.refreshIds.end());
    if (m_spec.stateId) all.push_back(m_spec.stateId);
    all.push_back(m_spec.overId);
    return all;
}

bool RaidBanner::init()
{
    if (!JN_NodeBannerEntry::init()) return false;
    // A banner is its layout's size, as the rows that hold it are.
    setContentSize(getUnitSize());
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&RaidBanner::onBannerMsg);
    for (uint16_t id : ids()) socket->registerResponseObject(id, handler, this);
    schedule(static_cast<engine::ScheduleSelector>(&RaidBanner::UpDataState), 1.0f);
    m_bTimer = true;
    return true;
}

bool RaidBanner::online() const
{
    if (!QD_EventManager::hasInstance()) return false;
    QD_EventManager* events = QD_EventManager::getInstence();
    // Any record index other than 0 reads the lab raid's flag.
    return m_spec.recordIndex == 0 ? events->getIsHulaoOnLine() : events->getIsNanMOnLine();
}

int RaidBanner::beginTime() const
{
    if (!QD_EventManager::hasInstance()) return 0;
    auto* raid = static_cast<QD_EventData*>(
            QD_EventManager::getInstence()->getEvenlist()->objectAtIndex(static_cast<unsigned>(m_spec.recordIndex)));
    return raid->getBeginTime();
}

void RaidBanner::onResetWnd()
{
    JN_NodeBannerEntry::onResetWnd();
    if (isEnabled()) showActivities(online());
}

void RaidBanner::onBannerMsg(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    // Returns before the refresh below, so the effects stay as they are until something else
    // updates them.
    if (messageId == m_spec.overId) {
        unschedule(static_cast<engine::ScheduleSelector>(&RaidBanner::UpDataState));
        m_bTimer = false;
        return;
    }
    if (messageId == m_spec.stateId) QD_Message::sharedQD_Message()->removeALLMessage();
    onResetWnd();
}

void RaidBanner::UpDataState(float)
{
    const int now = SocketClient::isAlive() ? static_cast<int>(SocketClient::getInstance()->getServerTime()) : 0;
    // Days truncate toward zero, as the server counts them.
    if (beginTime() / kBannerSecondsPerDay != now / kBannerSecondsPerDay) {
        // A raid begun at 864100 lies on day 10: a tick at 950399 is still day 10, while one at
        // 950400 is day 11 and stops the timer. The effects are still updated on that last tick.
        unschedule(static_cast<engine::ScheduleSelector>(&RaidBanner::UpDataState));
        m_bTimer = false;
    }
    if (isEnabled()) showActivities(online());
}

}  // namespace boss_detail
