/*
 * Keeps the banner's effects in step with the dungeon record. The banner registers for the level
 * push once its layout is ready, and each push runs the same refresh as onResetWnd.
 */
#include "features/endless/JN_NodeAbssyEntry.h"

#include "Common/SocketClient.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"

namespace {

/// The role level push the banner refreshes on.
constexpr uint16_t kAbssyRoleLevelPush = 10107;

}  // namespace

JN_NodeAbssyEntry* JN_NodeAbssyEntry::create()
{
    auto* banner = new JN_NodeAbssyEntry();
    if (!banner->init()) {
        banner->release();
        return nullptr;
    }
    banner->setType(kType);
    banner->autorelease();
    return banner;
}

JN_NodeAbssyEntry::~JN_NodeAbssyEntry()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kAbssyRoleLevelPush, this);
}

bool JN_NodeAbssyEntry::init()
{
    if (!JN_NodeBannerEntry::init()) return false;
    // A banner is its layout's size, as the rows that hold it are.
    setContentSize(getUnitSize());
    // Comes last, so a banner whose layout failed has registered nothing.
    SocketClient::getInstance()->registerResponseObject(
            kAbssyRoleLevelPush, static_cast<engine::NodeDataSelector>(&JN_NodeAbssyEntry::onLevelMsg), this);
    return true;
}

void JN_NodeAbssyEntry::onResetWnd()
{
    JN_NodeBannerEntry::onResetWnd();
    if (!isEnabled()) return;
    // Asking hasInstance first keeps a mere refresh from creating the event manager. Without a
    // manager or a record the effects are off; with 3 lives they play at begin time 0 and stop at
    // a later one.
    QD_EventData2* dungeon = QD_EventManager::hasInstance() ? QD_EventManager::getInstence()->endlessDungeon() : nullptr;
    showActivities(dungeon && dungeon->getChallengeTimes() != 0 && dungeon->getBeginTime() == 0);
}

void JN_NodeAbssyEntry::onLevelMsg(engine::CCNode*, void*) { onResetWnd(); }
