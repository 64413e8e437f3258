/*
 * Shows two daily energy windows and sends the claim for them. The window data lives in
 * QD_MoneyEevntManager; the panel keeps no copy and reads it again on each refresh, tick and claim
 * reply. onResetWnd() fills the labels, then either asks for new windows or hands over to
 * timeTick(), which picks the button states from the server time. A click sends a request, and its
 * reply comes back through onServerMsgRecv(), which reports the result and marks the panel dirty.
 * The manager must exist and be registered before the panel, because the handler relies on what
 * the manager took from the same reply.
 */
#include "features/activities/QD_LayerEventRecoveryEnergy.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "support/CCUserDefault.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEventEnergy.h"

namespace {

using engine::extension::CCControlButton;

// The constructor and the destructor both walk this list, so an id added here is registered and
// unregistered together.
constexpr uint16_t kRecoveryEnergyReplies[] = {QD_MoneyEevntManager::kEnergyReply,
                                               QD_MoneyEevntManager::kGetEnergyReply};
// Compared with getIsGet(); every other value is shown as already claimed.
constexpr uint8_t kClaimable = 1;

// Converts to the device's time zone, so the hours shown and the date check both depend on it.
// localtime_r fills a struct of our own, which lets one expression use two results without sharing
// a buffer.
std::tm localOf(long long seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

// Titles are stored per control state, so callers pass the state they have just put the button in:
// normal when enabled, disabled otherwise. A button the layout did not bind is skipped.
void title(CCControlButton* button, const char* text, unsigned int state)
{
    if (button) button->setTitleForState(engine::CCString::create(text), state);
}

void enableRecoveryButton(CCControlButton* button, bool enabled)
{
    if (button) button->setEnabled(enabled);
}

/// A window that is open now: enabled with "领取" while it may be claimed.
void showOpen(CCControlButton* button, const QD_MoneyEventEnergy* window)
{
    if (window->getIsGet() == kClaimable) {
        enableRecoveryButton(button, true);
        title(button, "领取", engine::extension::CCControlStateNormal);
    } else {
        enableRecoveryButton(button, false);
        title(button, "已领取", engine::extension::CCControlStateDisabled);
    }
}

/// A window that has ended.
void showEnded(CCControlButton* button, const QD_MoneyEventEnergy* window)
{
    enableRecoveryButton(button, false);
    // A flag still claimable after the end means the energy was not taken, hence "已过期" instead of
    // "已领取".
    title(button, window->getIsGet() == kClaimable ? "已过期" : "已领取", engine::extension::CCControlStateDisabled);
}

void showNotStarted(CCControlButton* button)
{
    enableRecoveryButton(button, false);
    title(button, "未开始", engine::extension::CCControlStateDisabled);
}

// The "_1" keys mirror which window is open. The "_2" keys are cleared here but not set, so a mark
// made during an open window survives the ticks until that window closes.
void setKeys(bool noonOpen, bool eveningOpen)
{
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    defaults->setBoolForKey("isClickEnergy1_1", noonOpen);
    defaults->setBoolForKey("isClickEnergy2_1", eveningOpen);
    // A "looked at" key lasts while its own window is open.
    if (!noonOpen) defaults->setBoolForKey("isClickEnergy1_2", false);
    if (!eveningOpen) defaults->setBoolForKey("isClickEnergy2_2", false);
}

}  // namespace

QD_LayerEventRecoveryEnergy* QD_LayerEventRecoveryEnergy::create()
{
    return createWithInit<QD_LayerEventRecoveryEnergy>();
}

QD_LayerEventRecoveryEnergy::QD_LayerEventRecoveryEnergy()
{
    QD_MoneyEevntManager::getInstance();  // registered before the panel
    for (uint16_t id : kRecoveryEnergyReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventRecoveryEnergy::onServerMsgRecv), this);
}

QD_LayerEventRecoveryEnergy::~QD_LayerEventRecoveryEnergy()
{
    // The socket client may be destroyed before the panel at shutdown; asking for its instance
    // then must be avoided.
    if (SocketClient::isAlive())
        for (uint16_t id : kRecoveryEnergyReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // These releases match the members bound in onAssignCCBMemberVariable(); a new bound member
    // needs a line in both places.
    releaseMember(m_pRecoveryEnerger);
    releaseMember(m_pBtNoon);
    releaseMember(m_pBtEvening);
    releaseMember(m_pTime1);
    releaseMember(m_pTime2);
    releaseMember(m_pParticle);
}

bool QD_LayerEventRecoveryEnergy::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Stays hidden until a claim succeeds.
    if (m_pParticle) m_pParticle->setVisible(false);
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerEventRecoveryEnergy::timeTick), kTickSeconds);
    // The scheduled tick first fires after a full interval, so the initial state is set directly,
    // once loading has bound the members.
    onResetWnd();
    return true;
}

void QD_LayerEventRecoveryEnergy::onResetWnd()
{
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const QD_MoneyEventEnergy* noon = events->getEventEnergyByIndex(0);
    const QD_MoneyEventEnergy* evening = events->getEventEnergyByIndex(1);
    const long long now = SocketClient::getInstance()->getServerTime();
    char text[64];
    if (m_pRecoveryEnerger) {
        std::snprintf(text, sizeof text, "%d", noon->getEnergy());
        m_pRecoveryEnerger->setString(text);
    }
    if (m_pTime1) {
        // Minutes are dropped: a window from 12:00 to 13:30 local time reads "中午:12～13点".
        std::snprintf(text, sizeof text, "中午:%d～%d点", localOf(noon->getStartTime()).tm_hour,
                      localOf(noon->getEnTime()).tm_hour);
        m_pTime1->setString(text);
    }
    if (m_pTime2) {
        std::snprintf(text, sizeof text, "下午:%d～%d点", localOf(evening->getStartTime()).tm_hour,
                      localOf(evening->getEnTime()).tm_hour);
        m_pTime2->setString(text);
    }
    // Windows of another local date are yesterday's (or older): refetch.
    const std::tm today = localOf(now);
    // The noon start stands for the date of both windows. Year, month and day are all compared,
    // since the day alone would match 5 March with 5 April. A start time of 0 falls around 1
    // January 1970 and so also leads to a refetch.
    const std::tm stored = localOf(noon->getStartTime());
    if (today.tm_year != stored.tm_year || today.tm_mon != stored.tm_mon || today.tm_mday != stored.tm_mday) {
        for (CCControlButton* button : {m_pBtNoon, m_pBtEvening}) {
            enableRecoveryButton(button, false);
            title(button, "刷新中", engine::extension::CCControlStateDisabled);
        }
        events->cs_activity_energy();
        return;
    }
    timeTick(0);
}

// The chain needs the four times in ascending order, as each branch relies on the earlier ones
// having failed. Starts are inclusive and ends exclusive: with windows 12–14 and 18–20, 14:00
// sharp shows noon as ended and evening as not started, and 18:00 sharp opens the evening. The
// elapsed time is ignored, which is why onResetWnd() can pass 0.
void QD_LayerEventRecoveryEnergy::timeTick(float)
{
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const QD_MoneyEventEnergy* noon = events->getEventEnergyByIndex(0);
    const QD_MoneyEventEnergy* evening = events->getEventEnergyByIndex(1);
    const long long t = SocketClient::getInstance()->getServerTime();
    if (t < noon->getStartTime()) {
        showNotStarted(m_pBtNoon);
        showNotStarted(m_pBtEvening);
        setKeys(false, false);
    } else if (t < noon->getEnTime()) {
        showOpen(m_pBtNoon, noon);
        showNotStarted(m_pBtEvening);
        setKeys(true, false);
    } else if (t < evening->getStartTime()) {
        showEnded(m_pBtNoon, noon);
        showNotStarted(m_pBtEvening);
        setKeys(false, false);
    } else if (t < evening->getEnTime()) {
        showEnded(m_pBtNoon, noon);
        showOpen(m_pBtEvening, evening);
        setKeys(false, true);
    } else {
        showEnded(m_pBtNoon, noon);
        showEnded(m_pBtEvening, evening);
        setKeys(false, false);
    }
}

void QD_LayerEventRecoveryEnergy::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id == QD_MoneyEevntManager::kEnergyReply) {
        dirty();
        return;
    }
    if (id != QD_MoneyEevntManager::kGetEnergyReply) return;
    // Takes down the waiting message put up by onNoonClick(). Done before the result is read, so
    // it also goes when the result is unreadable or unknown.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (buf->ReadUINT8(&result)) {
        if (result == 1) {
            // The energy of the window the manager has just marked claimed.
            QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
            const QD_MoneyEventEnergy* evening = events->getEventEnergyByIndex(1);
            // The reply is not read for a window, so the time decides. With windows 12–14 and
            // 18–20, a reply at 12:30 gives noon and one at 18:05 gives evening; a noon claim
            // answered just after 14:00 still counts as noon, because the evening start is the
            // boundary.
            const bool eveningClaimed =
                static_cast<long long>(SocketClient::getInstance()->getServerTime()) >= evening->getStartTime();
            const QD_MoneyEventEnergy* claimed = eveningClaimed ? evening : events->getEventEnergyByIndex(0);
            char text[96];
            std::snprintf(text, sizeof text, "成功领取，体力恢复%d点。", claimed->getEnergy());
            QD_Message::sharedQD_Message()->showMessage(text);
            if (m_pParticle) {
                m_pParticle->setVisible(true);
                // Restarts the emitter, so a second claim on the same panel plays the effect
                // again.
                m_pParticle->resetSystem();
            }
        } else if (result == 2) {
            QD_Message::sharedQD_Message()->showMessage("不在领取体力的时间段");
        } else if (result == 3) {
            QD_Message::sharedQD_Message()->showMessage("已经领取过体力了");
        }
    }
    // Reached for every result, refusals included, so the buttons are brought back in line with
    // the manager's data.
    dirty();
}

bool QD_LayerEventRecoveryEnergy::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                            engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first binding that succeeds; names unknown here fall through to the
    // base window.
    return bindMember(name, "m_pRecoveryEnerger", node, m_pRecoveryEnerger) ||
           bindMember(name, "m_pBtNoon", node, m_pBtNoon) || bindMember(name, "m_pBtEvening", node, m_pBtEvening) ||
           bindMember(name, "m_pTime1", node, m_pTime1) || bindMember(name, "m_pTime2", node, m_pTime2) ||
           bindMember(name, "m_pParticle", node, m_pParticle) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::ControlSelector QD_LayerEventRecoveryEnergy::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    // The null check must come before strcmp, which requires a valid string.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onNoonClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEventRecoveryEnergy::onNoonClick);
    if (std::strcmp(name, "onEveningClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEventRecoveryEnergy::onEveningClick);
    return nullptr;
}

void QD_LayerEventRecoveryEnergy::onNoonClick(engine::CCObject*, unsigned int)
{
    // The indicator goes up before the request is sent; the claim reply removes it.
    QD_Message::sharedQD_Message()->showMessage("", kClaimWaitSeconds);
    QD_MoneyEevntManager::getInstance()->cs_role_get_energy();
}

void QD_LayerEventRecoveryEnergy::onEveningClick(engine::CCObject* sender, unsigned int event)
{
    // The request carries no window, so both buttons can share one handler.
    onNoonClick(sender, event);
}
