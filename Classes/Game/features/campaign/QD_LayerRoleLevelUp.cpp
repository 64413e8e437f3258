/*
 * Shows what a level gain changed and settles what follows when the player leaves the pop-up.
 * Loading the layout routes its nodes through onAssignCCBMemberVariable and its button names
 * through onResolveCCBCCControlSelector; the panel is then filled from the values before the gain.
 * Confirming reaches goClose directly, or through a question box for guests of level 10 and up.
 * Two flags steer the closing: m_bTold sends the first goClose through goCheck, and m_bRegistering
 * turns the next onResetWnd into a close.
 */
#include "features/campaign/QD_LayerRoleLevelUp.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/login/QD_SceneRegist.h"
#include "model/login/QD_ServerList.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/WeiboManager.h"
#include "model/player/QD_TeamData.h"

namespace {

// Key in the tutorial's blocking table; onEnter and onExit must use the same one, or the block
// would stay set after the pop-up has gone.
constexpr const char* kRoleLevelUpBlockingName = "QD_LayerRoleLevelUp";

}  // namespace

QD_LayerRoleLevelUp* QD_LayerRoleLevelUp::create(int preLevel, int preDiscoveryTimes, int preEnergy)
{
    auto* popup = new QD_LayerRoleLevelUp();
    if (!popup->init(preLevel, preDiscoveryTimes, preEnergy)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

QD_LayerRoleLevelUp::~QD_LayerRoleLevelUp()
{
    // m_pLayout is not released here: it is held only as a child, without a retain of its own.
    m_rolePanel.release();
    releaseMember(m_onOk);
    releaseMember(m_pGoShare);
}

bool QD_LayerRoleLevelUp::init(int preLevel, int preDiscoveryTimes, int preEnergy)
{
    if (!QD_LayerWindow::init()) return false;
    // Added before the layout, so it lies beneath the layout's own buttons.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    m_pLayout = loadResource("ccbfiles/gui_result_rolelvup.ccbi");
    if (!m_pLayout) return false;
    addChild(m_pLayout);

    // Must follow loadResource, since the labels it writes to are bound while the layout is read.
    m_rolePanel.fill(preLevel, preEnergy, preDiscoveryTimes, playerpanel::TitleHint::kNeedReachesLevel);
    return true;
}

bool QD_LayerRoleLevelUp::onAssignCCBMemberVariable(engine::CCObject* target, const char* member, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, member, node)) return true;
    if (target != this) return false;
    // The chain stops at the first binder that accepts the name; false tells the reader that
    // nobody took it.
    return m_rolePanel.bind(member, node) || bindMember(member, "m_onOk", node, m_onOk)
           || bindMember(member, "m_pGoShare", node, m_pGoShare);
}

engine::ControlSelector QD_LayerRoleLevelUp::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onConfirmClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRoleLevelUp::onConfirmClicked);
    if (std::strcmp(name, "onShareClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRoleLevelUp::onShareClick);
    return nullptr;
}

void QD_LayerRoleLevelUp::onEnter()
{
    QD_TutorialManager::getInstance()->getBlockingTable()[kRoleLevelUpBlockingName] = true;
    QD_LayerWindow::onEnter();
    // On the first entry m_bRegistering is still false, so this does nothing; on a re-entry after
    // goRegist it closes the pop-up.
    onResetWnd();
}

void QD_LayerRoleLevelUp::onExit()
{
    QD_TutorialManager::getInstance()->getBlockingTable()[kRoleLevelUpBlockingName] = false;
    QD_LayerWindow::onExit();
}

void QD_LayerRoleLevelUp::onResetWnd()
{
    if (m_bRegistering) goClose();
}

void QD_LayerRoleLevelUp::onConfirmClicked(engine::CCObject*, unsigned int)
{
    // Level 10 is the first to ask: a guest at level 9 closes at once, a guest at level 10 gets
    // the box, whose two answers lead to goRegist and goClose.
    if (QD_RoleData::getInstance()->getLevel() > 9 && QD_ServerList::getInstance()->getIsGuest()) {
        QD_Message::sharedQD_Message()->showMessage(
            "注册提示", "训练师，注册正式帐号", "注册", "取消", this,
            static_cast<engine::CallFuncOSelector>(&QD_LayerRoleLevelUp::goRegist),
            static_cast<engine::CallFuncOSelector>(&QD_LayerRoleLevelUp::goClose));
        return;
    }
    goClose();
}

void QD_LayerRoleLevelUp::goRegist(engine::CCObject*)
{
    QD_SceneRegist* regist = QD_SceneRegist::create(105);
    // Without a screen to show or a parent, registration is skipped and the pop-up closes as if
    // the player had declined.
    if (!regist || !getParent()) {
        goClose();
        return;
    }
    m_bRegistering = true;
    // The pop-up itself stays in the tree to wait for onResetWnd; the pointer is cleared because
    // nothing retains the removed layout.
    if (m_pLayout) {
        m_pLayout->removeFromParentAndCleanup(true);
        m_pLayout = nullptr;
    }
    pushLayer(regist, true);
}

void QD_LayerRoleLevelUp::goClose(engine::CCObject*)
{
    // The first call hands over to goCheck, which also removes the pop-up; a later call finds
    // m_bTold set and just refreshes and removes.
    if (!m_bTold) {
        goCheck();
        return;
    }
    refreshHome();
    removeFromParentAndCleanup(true);
}

void QD_LayerRoleLevelUp::goCheck()
{
    // Set before the registry is called, so a goClose arriving during that call cannot report the
    // level twice.
    m_bTold = true;
    const bool taken = JN_FunctionManager::getInstance()->onRoleLevelUp(QD_RoleData::getInstance()->getLevel());
    // The home window is refreshed here only when the registry returns false for this level.
    if (!taken) refreshHome();
    removeFromParentAndCleanup(true);
}

// Walks from the running scene through tags 101, 102 and 108 to the home window and marks it
// dirty. A missing node at any step, or one that is not a QD_LayerWindow, ends the walk without
// effect.
void QD_LayerRoleLevelUp::refreshHome()
{
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCNode* main = running ? running->getChildByTag(101) : nullptr;
    engine::CCNode* container = main ? main->getChildByTag(102) : nullptr;
    auto* home = container ? dynamic_cast<QD_LayerWindow*>(container->getChildByTag(108)) : nullptr;
    if (home) home->dirty();
}

void QD_LayerRoleLevelUp::onShareClick(engine::CCObject*, unsigned int)
{
    QD_LayerWeiboShare* share = QD_LayerWeiboShare::create();
    if (!share) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    const int level = role->getLevel();
    std::vector<std::string> names;
    QD_TeamData* team = QD_TeamData::getInstance();
    for (int pos = 0; pos < 6; ++pos) {
        TeamDataStruct* position = team->getTeamData(pos);
        // Empty positions are skipped, so the list may hold fewer than six names.
        if (position && position->ger)
            names.push_back(QD_GerManager::getInstance()->getGerRealName(static_cast<long long>(position->ger->getGerID())));
    }
    WeiboManager* weibo = WeiboManager::getInstance();
    const std::string format = weibo->getRandmessage(1, weibo->getWeiboType() == 2 ? 1 : 0);
    char reward[16];
    // The reward text grows by 10 per level from 1000: level 25 gives "1250". Sixteen bytes hold
    // any 32-bit int with its sign and terminator.
    std::snprintf(reward, sizeof reward, "%d", level * 10 + 1000);
    share->setString(shareText(format, role->getName(), level, names), reward);
    if (getParent()) pushLayer(share, true);
}

// Scans the format by hand, so unexpected sequences are copied rather than read as missing
// arguments. With "%s Lv%d 100%%", role "Ash", level 12 and names A and B, the text before the
// closing challenge is "Ash Lv12 100%,A,B".
std::string QD_LayerRoleLevelUp::shareText(const std::string& format, const std::string& roleName, int level,
                                           const std::vector<std::string>& names)
{
    std::string text;
    bool nameUsed = false;
    bool levelUsed = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Past the end this is '\0', so a lone '%' as the last character falls through to the
        // plain copy.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (c == '%' && next == 's' && !nameUsed) {
            text += roleName;
            nameUsed = true;
            ++i;
        } else if (c == '%' && next == 'd' && nameUsed && !levelUsed) {
            text += std::to_string(level);
            levelUsed = true;
            ++i;
        } else if (c == '%' && next == '%') {
            text += '%';
            ++i;
        } else {
            text += c;
        }
    }
    for (const std::string& name : names) text += "," + name;
    text += ",是本训练师的得利干将，谁来与我决一死战？";
    return text;
}
