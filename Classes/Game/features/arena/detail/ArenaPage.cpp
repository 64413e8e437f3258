/*
 * Switches one content area between the arena's three pages and keeps the tabs, unread badge,
 * challenge count and countdown around it up to date. The challenge and report lists are built at
 * once, while the top eight takes two steps: enterTopEight changes the page number and
 * showTopEight fills the area when the reply comes. A replay also takes two: chooseReplay stores
 * the fight and playReplay uses it later. The page methods change m_page but do not repaint the
 * tabs, so the caller follows them with refreshTabs.
 */
#include "features/arena/detail/ArenaPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/base/NSGameHelper.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "model/arena/QD_DataPVPManager.h"
#include "features/arena/QD_LayerPVPRanking.h"
#include "features/arena/QD_LyaerReportTop8.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "model/mail/QD_MailData.h"
#include "features/mail/QD_MailList.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/WireReader.h"

namespace arena {
namespace {

constexpr float kArenaReplaySlideSeconds = 0.2f;
/// The replay of a top-eight fight: fight kind, mailbox table, replay type.
constexpr uint32_t kArenaReplayKind = 7;
constexpr unsigned char kArenaReplayTable = 4;
constexpr unsigned char kArenaReplayType = 3;
// This result byte ends playReplay before any fight data is read; other values are taken to be
// followed by a fight.
constexpr uint8_t kArenaReplayExpired = 2;
constexpr int kArenaBadgeMax = 99;

}  // namespace

ArenaPage::~ArenaPage()
{
    releaseMember(m_pMailNum);
    releaseMember(m_pReport);
    releaseMember(m_pScramble);
    releaseMember(m_pReportTop8);
    releaseMember(m_pRestCount);
    releaseMember(m_pRestRecovery);
    releaseMember(m_pContainer);
    releaseMember(m_pNodeMailNum);
}

// The chain stops at the first name that matches, so one call fills at most one member, and false
// leaves the name free for the owning window's own members.
bool ArenaPage::bind(const char* name, engine::CCNode* node)
{
    return bindMember(name, "MailNum", node, m_pMailNum) || bindMember(name, "Report", node, m_pReport)
           || bindMember(name, "Scramble", node, m_pScramble) || bindMember(name, "rest_count", node, m_pRestCount)
           || bindMember(name, "m_pContainer", node, m_pContainer)
           || bindMember(name, "m_pNodeMailNum", node, m_pNodeMailNum)
           || bindMember(name, "rest_recovery", node, m_pRestRecovery)
           || bindMember(name, "ReportTop8", node, m_pReportTop8);
}

// Null stands both for an unknown page number and for a tab the layout did not supply, so callers
// have to test it.
engine::CCMenuItemImage* ArenaPage::getTab(int page) const
{
    switch (page) {
    case kChallenges: return m_pScramble;
    case kReports: return m_pReport;
    case kTopEight: return m_pReportTop8;
    default: return nullptr;
    }
}

void ArenaPage::prepareTabs()
{
    // Tabs still unbound are skipped, so this has an effect only after the layout has been loaded.
    for (engine::CCMenuItemImage* tab : {m_pScramble, m_pReport, m_pReportTop8})
        if (tab) tab->setIsScale(false);
}

void ArenaPage::replaceContent(QD_LayerWindow* window, engine::CCNode* layout)
{
    if (!m_pContainer) return;
    if (layout) layout->setPosition(engine::CCPointZero);
    // Removing with cleanup also stops the old page's timers and actions, and the area never holds
    // two pages at once.
    m_pContainer->removeAllChildrenWithCleanup(true);
    m_pContainer->addChild(window);
}

bool ArenaPage::showChallenges()
{
    // m_page starts as kReports, so the first call on a new object passes this test and builds the
    // list.
    if (m_page == kChallenges || !m_pContainer) return false;
    QD_LayerPVPRanking* list = QD_LayerPVPRanking::create(m_pContainer->getContentSize());
    if (!list) {
        engine::CCLog("[Error]:the ladder list cannot be built; the page stays");
        return false;
    }
    // Set only once the list exists: after a failed build the number still matches what is on
    // screen, and the next click tries again.
    m_page = kChallenges;
    replaceContent(list);
    return true;
}

bool ArenaPage::showReports(bool fit)
{
    // Sent before the page test, so pressing the tab of the page already shown still asks for
    // fresh reports.
    QD_MailData::getInstance()->cs_hist_get_list(kmMailsLadderReports);
    if (m_page == kReports || !m_pContainer) return false;
    QD_MailList* list = QD_MailList::create();
    if (!list) {
        engine::CCLog("[Error]:the report list cannot be built; the page stays");
        return false;
    }
    m_page = kReports;
    list->setCurrentTable(kmMailsLadderReports);
    if (fit) list->setScrollSize(m_pContainer->getContentSize());
    replaceContent(list, list->getLayout());
    return true;
}

bool ArenaPage::enterTopEight()
{
    if (m_page == kTopEight) return false;
    // Changed before the reply arrives, so a second click in the meantime returns false. The old
    // content stays visible until showTopEight replaces it.
    m_page = kTopEight;
    return true;
}

void ArenaPage::showTopEight(SerBuffer* buffer, bool fit)
{
    if (QD_LyaerReportTop8* list = QD_LyaerReportTop8::create()) {
        replaceContent(list, list->getLayout());
        list->setData(buffer);
        if (fit && m_pContainer) list->setScrollSize(m_pContainer->getContentSize());
    } else {
        engine::CCLog("[Error]:the top-eight list cannot be built; the page stays");
    }
    // Placed after both branches so that a list that cannot be built does not leave the waiting
    // message up.
    QD_Message::sharedQD_Message()->removeALLMessage();
}

void ArenaPage::refreshTabs(bool enableAll)
{
    // The order must follow the Page enum, because the page number is the index: 0 challenges, 1
    // reports, 2 top eight.
    engine::CCMenuItemImage* tabs[] = {m_pScramble, m_pReport, m_pReportTop8};
    for (int page = kChallenges; page <= kTopEight; ++page) {
        engine::CCMenuItemImage* tab = tabs[page];
        if (!tab) continue;
        if (enableAll) tab->setEnabled(true);
        if (page == m_page)
            tab->selected();
        else
            tab->unselected();
        // Disabled last, so the shown page's tab ignores presses. Going from page 0 to page 2, the
        // enabling above frees tab 0 again and only tab 2 ends up disabled.
        if (enableAll && page == m_page) tab->setEnabled(false);
    }
}

void ArenaPage::refreshBadge()
{
    const int unread = QD_MailData::getInstance()->queryMailUnRead(kmMailsLadderReports);
    if (m_pNodeMailNum) m_pNodeMailNum->setVisible(unread > 0);
    if (unread > 0 && m_pMailNum) {
        char text[16];
        // Large counts are capped: 7 unread shows "7", 150 shows "99". With none unread the text
        // is left as it was and only the badge is hidden.
        std::snprintf(text, sizeof text, "%d", std::min(unread, kArenaBadgeMax));
        m_pMailNum->setString(text);
    }
}

void ArenaPage::refreshChallenges()
{
    if (!m_pRestCount) return;
    char text[48];
    std::snprintf(text, sizeof text, "剩余次数:%d/%d", static_cast<int>(QD_RoleData::getInstance()->getPVPTimes()),
                  QD_DataPVPManager::kChallengesPerDay);
    m_pRestCount->setString(text);
}

void ArenaPage::tickRecovery()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    long long left = 0;
    // With the full number of challenges nothing is recovering, so the countdown stays at zero.
    if (role->getPVPTimes() < QD_DataPVPManager::kChallengesPerDay) {
        // Both times are made signed first, so a moment already past gives a negative number. With
        // the next recovery at 1000, a server time of 940 leaves 60; at 1003 the result is -3,
        // which rewrites the challenge count and shows zero.
        left = static_cast<long long>(role->getNextPvpcvTime()) -
               static_cast<long long>(SocketClient::getInstance()->getServerTime());
        if (left < 0) {
            refreshChallenges();
            left = 0;
        }
    }
    if (!m_pRestRecovery) return;
    char text[48];
    std::snprintf(text, sizeof text, "下次恢复：%s", NSGameHelper::formatTimeStringMS_colon(left).c_str());
    m_pRestRecovery->setString(text);
}

uint64_t ArenaPage::chooseReplay(QD_NodeReportBox* row)
{
    // Each call overwrites the stored fight, so playReplay shows the row chosen last. The row must
    // not be null.
    row->getReportInfo(m_chosen);
    return row->getReportUid();
}

void ArenaPage::playReplay(SerBuffer* buffer)
{
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return;
    if (result == kArenaReplayExpired) {
        QD_Message::sharedQD_Message()->showMessage("战报已经过期");
        return;
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    QD_NetStructFight reader;
    // Parsing goes on in the same buffer the result byte was read from, so that byte has to be
    // taken first.
    sc_fight* fight = reader.sc_fight_request(buffer);
    if (!fight) {
        engine::CCLog("[Error]:top-eight replay 10810 cut short; no battle");
        return;
    }
    fight->kind = kArenaReplayKind;
    // Names and replay id come from the row kept by chooseReplay, not from the reply, with the
    // second name passed before the first.
    engine::CCScene* battle = QD_SceneGame::scene(fight, m_chosen.secondName.c_str(), m_chosen.firstName.c_str(),
                                                  m_chosen.replayId, kArenaReplayTable, kArenaReplayType);
    if (!battle) return;
    // The transition is only decoration: if it cannot be made, the battle is pushed directly.
    // Pushing keeps the current scene underneath, ready to return to.
    if (engine::CCScene* slide = engine::CCTransitionSlideInR::create(kArenaReplaySlideSeconds, battle))
        engine::CCDirector::sharedDirector()->pushScene(slide);
    else
        engine::CCDirector::sharedDirector()->pushScene(battle);
}

}  // namespace arena
