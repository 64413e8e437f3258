/*
 * Shows the outcome of a finished fight in stages and then leaves the battle scene. init reads the
 * layouts, which fill the member pointers through onAssignCCBMemberVariable, and builds a role
 * panel and a ger panel only when the reward calls for them. The stages run in a fixed order: role
 * panel, ger panel, then m_pNodeFinalResult. m_pRolePanel and m_pGerPanel are the shared state: a
 * non-null pointer means that stage is still to be passed, so the button handlers set it to null
 * on removal. Leaving goes through leave, which m_bLeft limits to one run, and a code handed to
 * QD_RoleData goes with some of the exits.
 */
#include "features/battle/QD_LayerResultPve.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "features/battle/QD_SceneGame.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/login/QD_ServerList.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/base/QD_Audio.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"
#include "textures/CCTextureCache.h"
#include "ui/widgets/NodeText.h"

namespace {

// Builds the window that goReguest pushes. It is shared by all result windows and stays null until
// setRegistrationMaker is called; with null, the player just moves on to the next stage.
QD_LayerWindow* (*g_registrationMaker)() = nullptr;

// Key for the level limit that init looks up before it shows the adventure tip after a lost fight.
constexpr unsigned short kExplorationFunction = 304;
// The value of expBefore with all 64 bits set means no earlier experience is known, and init then
// builds no role panel, even if the level rose.
constexpr uint64_t kNoExpBefore = ~0ULL;

// The format must contain exactly one %lld, because the value is always passed as long long. Text
// beyond 159 characters is cut by snprintf. A null label is skipped, so a layout may omit it.
void setResultNumber(engine::CCLabelTTF* label, const char* format, long long value)
{
    if (!label) return;
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

// Returns an autoreleased window, so the caller must add it to a parent or retain it to keep it.
// When init fails, the reference from new is dropped here and the result is null.
QD_LayerResultPve* QD_LayerResultPve::create(sc_fight* fight, p_reward* reward, bool /*firstFailed*/)
{
    auto* window = new QD_LayerResultPve();
    if (!window->init(fight, reward)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Registers the maker for result kind 1. Touch on the battle scene is switched off only once a
// window exists, so a failed creation leaves the scene responsive.
void QD_LayerResultPve::registerKind()
{
    QD_SceneGame::registerResultLayer(1, [](QD_SceneGame* scene) -> engine::CCNode* {
        QD_LayerResultPve* window = create(scene->getFight(), scene->getReward(), scene->getFirstFailed());
        if (window) scene->setTouch(false);
        return window;
    });
}

// Releases the bound layout members. m_pRolePanel and m_pGerPanel are not in the list because the
// window holds them only as children.
QD_LayerResultPve::~QD_LayerResultPve()
{
    for (int i = 0; i < kDrops; ++i) {
        releaseMember(m_pItem[i]);
        releaseMember(m_pItemName[i]);
    }
    for (int k = 0; k < kGerRows; ++k) {
        releaseMember(m_pNode[k]);
        releaseMember(m_pGerName[k]);
        releaseMember(m_pExpPre[k]);
        releaseMember(m_pExpNow[k]);
    }
    releaseMember(m_pTextExp);
    releaseMember(m_pTextGerExp);
    releaseMember(m_pTextCoin);
    releaseMember(m_pStar);
    releaseMember(m_pNodeFinalResult);
    m_rolePanel.release();
    releaseMember(m_pNodeTip);
    releaseMember(m_pLabelAdventure);
    releaseMember(m_pAdvenTureTip);
    releaseMember(m_pShopToy);
    releaseMember(m_pBtnPowerUp);
    releaseMember(m_pMenuUpger);
    releaseMember(m_pTtfUpger);
    // The completion callback targets this window, so it is cleared before the reference goes, in
    // case the timelines outlive the window.
    if (m_pStarTimelines) m_pStarTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pStarTimelines);
    releaseMember(m_pTimelines);
}

// Fails on a null fight or reward, or when the main layout cannot be read. Missing star or panel
// layouts are tolerated, and their stages are skipped.
bool QD_LayerResultPve::init(sc_fight* fight, p_reward* reward)
{
    if (!fight || !reward || !QD_LayerWindow::init()) return false;
    // Reading the layout with this window as owner binds the labels and nodes, so nothing that
    // uses them may run before this call.
    engine::CCNode* root = readLayout("ccbfiles/gui_result_pve.ccbi", this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    nodetext::show(m_pNodeTip, false);

    QD_RoleData* role = QD_RoleData::getInstance();
    uint32_t coins = reward->coin;
    // Only result 1 counts as a win; any other value takes the losing branch, which builds no
    // panels and no stars.
    if (fight->result == 1) {
        nodetext::show(m_pShopToy, false);
        nodetext::show(m_pNodeTip, false);
        if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed("win");
        fillGerPanel(reward);
        // The role's level is compared with the one stored before the fight: 9 before and 10 now
        // builds the panel, 10 and 10 does not.
        if (reward->levelBefore < static_cast<int>(role->getLevel()) && reward->expBefore != kNoExpBefore)
            fillRolePanel(reward);
        // Timelines are requested only for scores 1 to 3; a score of 2 runs "star2". Any other
        // score shows no stars, and starOver is then not called.
        if (reward->score > 0 && reward->score <= 3) {
            engine::CCNode* stars = readLayout("ccbfiles/obj_result_star.ccbi", this, &m_pStarTimelines);
            if (stars && m_pStar) {
                m_pStar->addChild(stars);
                if (m_pStarTimelines) {
                    char name[8];
                    std::snprintf(name, sizeof name, "star%d", reward->score);
                    // The callback is set before the run starts, so the end of the animation
                    // cannot be missed.
                    m_pStarTimelines->setAnimationCompletedCallback(
                        this, static_cast<engine::CallFuncSelector>(&QD_LayerResultPve::starOver));
                    m_pStarTimelines->runAnimationsForSequenceNamed(name);
                }
            }
        }
    } else {
        if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed("lose");
        // A lost fight shows "+0" coins whatever the reward holds, while the two experience labels
        // still show the reward's values.
        coins = 0;
        // A negative bestScoreBefore keeps the tip hidden. From 0 upwards the tip appears with the
        // power-up and shop buttons, and its adventure part also needs the level limit to be met.
        if (reward->bestScoreBefore < 0) {
            nodetext::show(m_pNodeTip, false);
        } else {
            nodetext::show(m_pBtnPowerUp, true);
            nodetext::show(m_pShopToy, true);
            nodetext::show(m_pNodeTip, true);
            if (static_cast<int>(role->getLevel())
                < JN_FunctionConfigure::getInstance()->getFunctionLimitLevel(kExplorationFunction)) {
                nodetext::show(m_pAdvenTureTip, false);
                nodetext::show(m_pLabelAdventure, false);
            }
        }
    }
    setResultNumber(m_pTextExp, "+%lld", reward->roleExp);
    // Only the first entry's gain is shown, as one figure for the gers; an empty list gives "+0".
    setResultNumber(m_pTextGerExp, "+%lld", reward->gerExps ? reward->gerExps->exp : 0);
    setResultNumber(m_pTextCoin, "+%lld", coins);
    fillDrops(reward);

    // Picks the first visible stage. With a role panel, the ger panel waits hidden behind it; with
    // a ger panel alone, that panel stays visible; with neither, the final node appears at once.
    // This does not depend on the star animation ever finishing.
    nodetext::show(m_pNodeFinalResult, false);
    if (m_pRolePanel)
        nodetext::show(m_pGerPanel, false);
    else if (!m_pGerPanel)
        nodetext::show(m_pNodeFinalResult, true);
    return true;
}

// Fills one row for each entry that levelled up, packed from row 0: levelled entries at positions
// 2 and 5 use rows 0 and 1. The panel is created on the first usable entry, so a null m_pGerPanel
// tells the other methods that there is nothing to show.
void QD_LayerResultPve::fillGerPanel(const p_reward* reward)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    QD_GerManager* gers = QD_GerManager::getInstance();
    int k = 0;
    for (const p_ger_exp* entry = reward->gerExps; entry && k < kGerRows; entry = entry->next) {
        if (entry->levelUp != 1) continue;
        // An index outside the line-up or an empty position gives no row.
        if (entry->teamPos >= kGerRows) continue;
        TeamDataStruct* position = team->getTeamData(entry->teamPos);
        GerData* ger = position ? position->ger : nullptr;
        if (!ger) continue;
        if (!m_pGerPanel) {
            m_pGerPanel = readLayout("ccbfiles/gui_result_gerlvup.ccbi", this);
            if (!m_pGerPanel) return;
            addChild(m_pGerPanel);
            // Reading the layout has just bound the rows. They are all hidden first, so that only
            // the filled ones appear.
            for (engine::CCNode* row : m_pNode) nodetext::show(row, false);
        }
        const uint64_t now = ger->getGerExp();
        // The stored experience already includes the gain, so the earlier total is found by
        // subtraction: 500 now with a gain of 120 gives 380. If the gain is not below the total, 0
        // is used, which keeps the unsigned subtraction from wrapping.
        const uint64_t before = now > entry->exp ? now - entry->exp : 0;
        if (m_pGerName[k]) m_pGerName[k]->setString(gers->getGerRealName(static_cast<long long>(ger->getGerID())).c_str());
        setResultNumber(m_pExpPre[k], "%lld", gers->calLevelByExp(before));
        setResultNumber(m_pExpNow[k], "%lld", ger->getGerLevel());
        nodetext::show(m_pNode[k], true);
        ++k;
    }
}

// The layout must be read before fill, since reading it binds the labels that m_rolePanel writes
// to. If it is missing, m_pRolePanel stays null and this stage is skipped.
void QD_LayerResultPve::fillRolePanel(const p_reward* reward)
{
    m_pRolePanel = readLayout("ccbfiles/gui_result_rolelvup.ccbi", this);
    if (!m_pRolePanel) return;
    addChild(m_pRolePanel);
    m_rolePanel.fill(reward->levelBefore, reward->energyBefore, reward->exploreCountBefore,
                     playerpanel::TitleHint::kLevelReachesNeed);
}

void QD_LayerResultPve::fillDrops(const p_reward* reward)
{
    int i = 0;
    // The slot index advances with each drop, even when no icon could be made, so icon and name
    // stay in step. Drops beyond kDrops are not shown.
    for (const p_drop* drop = reward->drops; drop && i < kDrops; drop = drop->next, ++i) {
        engine::CCNode* icon = nullptr;
        std::string name;
        // Stays 0 when no template is found for the drop, and the name is then coloured as for
        // star 0.
        int star = 0;
        // A count below 1 marks a general; the wire sends 0xFFFF, which a
        // signed reading sees as -1.
        if (static_cast<int16_t>(drop->count) < 1) {
            icon = QD_NodeGer::create(drop->typeId, static_cast<short>(drop->level), static_cast<short>(drop->rank));
            name = QD_GerManager::getInstance()->getGerRealName(drop->typeId, drop->rank);
            if (GerTemplete* t = QD_GerManager::getInstance()->getGerTempleteByID(drop->typeId)) star = t->getGerStar();
        } else {
            QD_NodeItem* item = QD_NodeItem::create(drop->typeId);
            if (item) item->setNum(drop->count);
            icon = item;
            if (ItemTemplete* t = ItemManager::getInstance()->getItemTempleteByID(drop->typeId)) {
                name = t->getName();
                star = t->getItemStar();
            }
        }
        if (icon && m_pItem[i]) {
            // Places the icon at the middle of its slot: a slot of 100 by 80 puts it at (50, 40).
            const engine::CCSize holder = m_pItem[i]->getContentSize();
            icon->setPosition(engine::CCPoint(holder.width / 2, holder.height / 2));
            m_pItem[i]->addChild(icon);
        }
        if (m_pItemName[i]) {
            m_pItemName[i]->setString(name.c_str());
            NSGameHelper::setColorByStar(m_pItemName[i], star);
        }
    }
}

// Called once per named node while a layout is read, and serves all the layouts this window owns.
// The base class gets first claim on a name; a name nobody knows returns false.
bool QD_LayerResultPve::onAssignCCBMemberVariable(engine::CCObject* target, const char* member, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, member, node)) return true;
    if (target != this || !member) return false;
    char name[32];
    // Drop names in the layout count from 1 while the arrays count from 0, so "item1" binds
    // m_pItem[0]. The ger rows below count from 0 on both sides.
    for (int i = 0; i < kDrops; ++i) {
        std::snprintf(name, sizeof name, "item%d", i + 1);
        if (bindMember(member, name, node, m_pItem[i])) return true;
        std::snprintf(name, sizeof name, "itemname%d", i + 1);
        if (bindMember(member, name, node, m_pItemName[i])) return true;
    }
    for (int k = 0; k < kGerRows; ++k) {
        std::snprintf(name, sizeof name, "m_pNode%d", k);
        if (bindMember(member, name, node, m_pNode[k])) return true;
        std::snprintf(name, sizeof name, "m_pGerName%d", k);
        if (bindMember(member, name, node, m_pGerName[k])) return true;
        std::snprintf(name, sizeof name, "text_expPre%d", k);
        if (bindMember(member, name, node, m_pExpPre[k])) return true;
        std::snprintf(name, sizeof name, "text_expNow%d", k);
        if (bindMember(member, name, node, m_pExpNow[k])) return true;
    }
    return bindMember(member, "text_exp", node, m_pTextExp) || bindMember(member, "text_ger_exp", node, m_pTextGerExp)
           || bindMember(member, "text_coin", node, m_pTextCoin) || bindMember(member, "star", node, m_pStar)
           || bindMember(member, "m_pNodeFinalResult", node, m_pNodeFinalResult)
           || m_rolePanel.bind(member, node) || bindMember(member, "m_pNodeTip", node, m_pNodeTip)
           || bindMember(member, "m_pLabelAdventure", node, m_pLabelAdventure)
           || bindMember(member, "m_pAdvenTureTip", node, m_pAdvenTureTip)
           || bindMember(member, "m_pShopToy", node, m_pShopToy) || bindMember(member, "btn_powerUp", node, m_pBtnPowerUp)
           || bindMember(member, "menu_upger", node, m_pMenuUpger) || bindMember(member, "ttf_upger", node, m_pTtfUpger);
}

// Maps a menu callback name from the layout to its handler. The names must match the layout
// exactly, and an unknown one gives null. Handlers for control events have a different signature
// and are resolved in the next method.
engine::CallFuncOSelector QD_LayerResultPve::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    static const Entry kEntries[] = {
        {"onCallGerClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onCallGerClick)},
        {"onCallItemClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onCallItemClick)},
        {"onGerEntranceClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onGerEntranceClick)},
        {"onGerLevelUpClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onGerLevelUpClick)},
        {"onAdventureClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onAdventureClick)},
        {"onEquiEntranceClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onEquiEntranceClick)},
        {"onBackClick", static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::onBackClick)},
    };
    for (const Entry& e : kEntries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

engine::ControlSelector QD_LayerResultPve::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::ControlSelector selector;
    };
    static const Entry kEntries[] = {
        {"onConfirmClicked", static_cast<engine::ControlSelector>(&QD_LayerResultPve::onConfirmClicked)},
        {"onShareClick", static_cast<engine::ControlSelector>(&QD_LayerResultPve::onShareClick)},
        {"onConfirmClicked2", static_cast<engine::ControlSelector>(&QD_LayerResultPve::onConfirmClicked2)},
        {"onShopClick", static_cast<engine::ControlSelector>(&QD_LayerResultPve::onShopClick)},
        {"onPowerUpClicked", static_cast<engine::ControlSelector>(&QD_LayerResultPve::onPowerUpClicked)},
    };
    for (const Entry& e : kEntries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

void QD_LayerResultPve::onResetWnd() { showNext(); }

// Detaches the star callback as the window leaves the stage, so starOver cannot run on a window
// that is no longer shown.
void QD_LayerResultPve::onExit()
{
    if (m_pStarTimelines) m_pStarTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

// Runs when the star animation ends. It clears its own callback first, so it runs once per
// animation, then shows the earliest stage still pending.
void QD_LayerResultPve::starOver()
{
    if (m_pStarTimelines) m_pStarTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    if (m_pRolePanel)
        nodetext::show(m_pRolePanel, true);
    else if (m_pGerPanel)
        nodetext::show(m_pGerPanel, true);
    else
        nodetext::show(m_pNodeFinalResult, true);
}

// Shows the ger panel if there is one, otherwise the final node. It does not look at the role
// panel, which onConfirmClicked removes beforehand.
void QD_LayerResultPve::showNext()
{
    if (m_pGerPanel)
        nodetext::show(m_pGerPanel, true);
    else
        nodetext::show(m_pNodeFinalResult, true);
}

// Returns true when the prompt was opened, which needs a guest account at level 10 or higher. The
// caller must then not advance by itself, because both answers, goReguest and goCancel, call
// showNext.
bool QD_LayerResultPve::askGuestRegistration()
{
    if (QD_RoleData::getInstance()->getLevel() <= 9 || !QD_ServerList::getInstance()->getIsGuest()) return false;
    QD_Message::sharedQD_Message()->showMessage(
        "注册提示", "训练师，注册正式帐号", "注册", "取消", this,
        static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::goReguest),
        static_cast<engine::CallFuncOSelector>(&QD_LayerResultPve::goCancel));
    return true;
}

void QD_LayerResultPve::onConfirmClicked(engine::CCObject*, unsigned int)
{
    if (m_pRolePanel) {
        m_pRolePanel->removeFromParentAndCleanup(true);
        // Removing the panel may destroy it, and this pointer holds no reference, so it must be
        // cleared before starOver or onBackClick tests it.
        m_pRolePanel = nullptr;
    }
    if (!askGuestRegistration()) showNext();
}

void QD_LayerResultPve::goReguest(engine::CCObject*)
{
    // The next stage is made visible first, so it is already in place beneath the registration
    // window.
    showNext();
    if (QD_LayerWindow* regist = g_registrationMaker ? g_registrationMaker() : nullptr) pushLayer(regist, true);
}

void QD_LayerResultPve::setRegistrationMaker(QD_LayerWindow* (*make)()) { g_registrationMaker = make; }

bool QD_LayerResultPve::hasRegistrationMaker() { return g_registrationMaker != nullptr; }

void QD_LayerResultPve::goCancel(engine::CCObject*) { showNext(); }

// The guest prompt takes precedence: while it is open nothing advances here. Otherwise a waiting
// ger panel replaces the role panel.
void QD_LayerResultPve::onShareClick(engine::CCObject*, unsigned int)
{
    if (askGuestRegistration()) return;
    if (m_pGerPanel) {
        if (m_pRolePanel) {
            m_pRolePanel->removeFromParentAndCleanup(true);
            m_pRolePanel = nullptr;
        }
        nodetext::show(m_pGerPanel, true);
    } else {
        nodetext::show(m_pNodeFinalResult, true);
    }
}

// Closes the ger panel, the last stage before the final node, which is therefore shown
// unconditionally.
void QD_LayerResultPve::onConfirmClicked2(engine::CCObject*, unsigned int)
{
    if (m_pGerPanel) {
        m_pGerPanel->removeFromParentAndCleanup(true);
        m_pGerPanel = nullptr;
    }
    nodetext::show(m_pNodeFinalResult, true);
}

// Hands over a number that is cast without a range check, so callers must pass a valid
// kSceneTipLayerType value. This window uses 1 to 8.
void QD_LayerResultPve::writeCode(int code)
{
    QD_RoleData::getInstance()->setWillShowLayer(static_cast<kSceneTipLayerType>(code));
}

// Pops the battle scene at most once and returns false on later calls. Without the m_bLeft latch,
// a second tap would pop the scene underneath as well.
bool QD_LayerResultPve::leave()
{
    if (m_bLeft) return false;
    m_bLeft = true;
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    // An empty path in the configuration leaves the current music as it is.
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Sprite frames hold references to their textures, so unused frames go first; in the reverse
    // order, their textures would still count as used.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    return true;
}

// The latch is checked before the code is written, so of two quick taps on these menu entries the
// first wins: ger then item keeps code 1.
void QD_LayerResultPve::leaveWithCode(int code)
{
    if (m_bLeft) return;
    writeCode(code);
    leave();
}

// These six handlers differ only in their code, and they leave even while a panel is showing,
// unlike onBackClick.
void QD_LayerResultPve::onCallGerClick(engine::CCObject*) { leaveWithCode(1); }
void QD_LayerResultPve::onCallItemClick(engine::CCObject*) { leaveWithCode(2); }
void QD_LayerResultPve::onGerEntranceClick(engine::CCObject*) { leaveWithCode(3); }
void QD_LayerResultPve::onGerLevelUpClick(engine::CCObject*) { leaveWithCode(4); }
void QD_LayerResultPve::onAdventureClick(engine::CCObject*) { leaveWithCode(5); }
void QD_LayerResultPve::onEquiEntranceClick(engine::CCObject*) { leaveWithCode(6); }

void QD_LayerResultPve::onBackClick(engine::CCObject*)
{
    // A panel that exists but is hidden does not block leaving; only a visible one does. The
    // tutorial is resumed in either case.
    const bool panelShowing = (m_pRolePanel && m_pRolePanel->isVisible()) || (m_pGerPanel && m_pGerPanel->isVisible());
    if (!panelShowing) leave();
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    tutorial->setIsPause(false);
    if (tutorial->getCompletePveGoHome()) writeCode(7);
}

// The code is written after onBackClick, so 4 is the last one handed over even when the tutorial
// has just written 7. It is the same code as in onGerLevelUpClick.
void QD_LayerResultPve::onPowerUpClicked(engine::CCObject* sender, unsigned int)
{
    onBackClick(sender);
    writeCode(4);
}

// Follows the same order as onPowerUpClicked, so that 8 comes after a possible 7.
void QD_LayerResultPve::onShopClick(engine::CCObject* sender, unsigned int)
{
    onBackClick(sender);
    writeCode(8);
}
