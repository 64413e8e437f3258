/*
 * Shows one fighter on the battlefield and keeps its running HP and SP. An action is stored by
 * startAction and handed to the action manager; when a timeline is requested by name, the stored
 * action may first move the fighter to its target, then the timeline plays and the fighter
 * returns. Each finished timeline leads back to "idle" until the completion callback is cleared by
 * death or by leaving the stage. Targets are signed positions, positive for side 1 and negative
 * for side 0, and the scene turns them into points.
 */
#include "features/battle/QD_NodeShow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "model/battle/JN_BattleConfigData.h"
#include "model/battle/QD_Action.h"
#include "features/battle/QD_ActionManager.h"
#include "features/battle/QD_SceneGame.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

/// Below this move time (seconds) a fighter does not move.
constexpr float kNoMove = 0.00001f;

/// `hp` held between 0 and the maximum; a maximum past the int32 range (the
/// wire's is a uint32) stops at the largest int32 HP.
int32_t heldHp(long long hp, uint32_t maxHp)
{
    return static_cast<int32_t>(std::clamp<long long>(hp, 0, std::min<long long>(maxHp, INT32_MAX)));
}

float hpPercent(const p_fighter& f)
{
    if (f.maxHp == 0) return 0;  // an empty bar; nothing divides by 0
    // HP is widened before the multiplication, since 30,000,000 times 100 no longer fits an int32.
    // The division drops the fraction: 2 of 3 gives 66.
    return static_cast<float>(static_cast<long long>(f.hp) * 100 / f.maxHp);
}

}  // namespace

QD_NodeShow* QD_NodeShow::createQD_NodeShow(p_fighter* fighter, int side, engine::CCNode* scene)
{
    auto* node = new QD_NodeShow();
    if (!node->init(fighter, side, scene)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

QD_NodeShow::~QD_NodeShow()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    // The action manager is detached before the release because another holder may keep it alive
    // after this node is gone.
    if (m_pActionManager) {
        m_pActionManager->detach();
        m_pActionManager->release();
    }
    releaseMember(m_pSpriteFace);
    releaseMember(m_pBlood);
    releaseMember(m_pCamp);
    releaseMember(m_pDamage);
    releaseMember(m_pGerName);
    releaseMember(m_pSp);
    releaseMember(m_pMoreInfo);
    releaseMember(m_pStarFrame);
    releaseMember(m_pRankFrame);
    releaseMember(m_pCardVisible);
    releaseMember(m_pNodeSP);
    releaseMember(m_pHpBar);
    releaseMember(m_pSpBar);
    releaseMember(m_pAnimationManager);
    releaseMember(m_pMoveAction);
}

bool QD_NodeShow::init(p_fighter* fighter, int side, engine::CCNode* scene)
{
    if (!fighter || !CCNode::init()) return false;
    // The fighter is copied, so HP and SP changes during playback never reach the caller's record.
    // The copy is cut from the list it came from by clearing next.
    m_fighter = *fighter;
    m_fighter.next = nullptr;
    m_fighter.hp = heldHp(m_fighter.hp, m_fighter.maxHp);
    m_nSide = side;
    // This is null when the node passed is not a battle scene. Position lookups then fail and the
    // fighter plays its timelines where it stands.
    m_pScene = dynamic_cast<QD_SceneGame*>(scene);

    m_pRoot = readLayout("ccbfiles/anm_general.ccbi", this, &m_pAnimationManager);
    if (!m_pRoot) return false;
    if (m_pAnimationManager)
        m_pAnimationManager->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_NodeShow::AnimationCompletedCallback));
    addChild(m_pRoot, 0);
    setContentSize(engine::CCSize(64, 96));
    m_pActionManager = new QD_ActionManager(this, m_pScene);
    GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(m_fighter.typeId);
    // Without a template the card keeps its laid-out picture, frames and name;
    // the bars still work.
    setSpriteFrame(templete ? showCard(templete) : nullptr);
    return true;
}

// Dresses the card from the template and returns the picture without setting it; setSpriteFrame
// does that. A null result, as when the image cannot be loaded, leaves the laid-out picture in
// place.
engine::CCSpriteFrame* QD_NodeShow::showCard(const GerTemplete* templete)
{
    const int shape = NSGameHelper::getShapeTypeByRank(m_fighter.rank);
    const char* card = templete->getGerCard(static_cast<unsigned short>(shape));
    m_cardFile = card ? card : "";
    engine::CCSpriteFrame* face = NSGameHelper::createSpriteFrame(m_cardFile.c_str());
    if (!face && !m_cardFile.empty()) engine::CCLog("Fighter card: image %s cannot be loaded", m_cardFile.c_str());

    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("pic_1.plist");
    // The star and rank frames come from the card-star table's sheet, which a
    // window that purged its unused frames (the campaign page does) has taken
    // out of the cache since the table added it; adding a loaded sheet is free.
    frames->addSpriteFramesWithFile("pic_3.plist");
    // Kingdoms count from 1 but the picture names from 0, so kingdom 3 uses ico_camp_2.png. A
    // value below 1 keeps the laid-out picture.
    if (m_pCamp && templete->getGerKingdom() >= 1) {
        char camp[32];
        std::snprintf(camp, sizeof camp, "ico_camp_%d.png", templete->getGerKingdom() - 1);
        NSGameHelper::setSpriteFrameWithFrameCache(m_pCamp, camp);
    }
    const int star = templete->getGerStar();
    NSGameHelper::setQualityFrameByStar(m_pStarFrame, star);
    NSGameHelper::setRankFrame(m_pRankFrame, star, m_fighter.rank);
    if (m_pCardVisible) m_pCardVisible->setVisible(true);
    if (m_pGerName) {
        const char* name = templete->getGerName(static_cast<unsigned short>(shape));
        m_pGerName->setString(name ? name : "");
        NSGameHelper::setQualityColor(m_pGerName, star);
    }
    return face;
}

bool QD_NodeShow::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pSpriteFace", node, m_pSpriteFace) || bindMember(name, "blood", node, m_pBlood)
           || bindMember(name, "m_pCamp", node, m_pCamp) || bindMember(name, "damage", node, m_pDamage)
           || bindMember(name, "gername", node, m_pGerName) || bindMember(name, "sp", node, m_pSp)
           || bindMember(name, "moreinfo", node, m_pMoreInfo) || bindMember(name, "m_pStarFrame", node, m_pStarFrame)
           || bindMember(name, "m_pRankFrame", node, m_pRankFrame)
           || bindMember(name, "cardvisible", node, m_pCardVisible) || bindMember(name, "nodeSP", node, m_pNodeSP);
}

// Puts a progress bar with the same frame, tint, place, scale and z order over a laid-out sprite
// and hides the sprite. The midpoint at x 0 and the change rate of (1, 0) make it fill from left
// to right. The bar is returned with a reference that the caller owns and the destructor releases.
engine::CCProgressTimer* QD_NodeShow::barOver(engine::CCSprite* sprite)
{
    if (!sprite || !sprite->getParent()) return nullptr;
    engine::CCSprite* fill = engine::CCSprite::createWithSpriteFrame(sprite->displayFrame());
    if (!fill) return nullptr;
    fill->setColor(sprite->getColor());
    engine::CCProgressTimer* bar = engine::CCProgressTimer::create(fill);
    bar->setType(engine::kCCProgressTimerTypeBar);
    bar->setMidpoint(engine::CCPoint(0, 1));
    bar->setBarChangeRate(engine::CCPoint(1, 0));
    bar->setPosition(sprite->getPosition());
    bar->setScaleX(sprite->getScaleX());
    bar->setScaleY(sprite->getScaleY());
    sprite->getParent()->addChild(bar, sprite->getZOrder());
    sprite->setVisible(false);
    bar->retain();
    return bar;
}

// Also builds both bars, which is why init calls it even when there is no picture to set.
void QD_NodeShow::setSpriteFrame(engine::CCSpriteFrame* frame)
{
    if (frame && m_pSpriteFace) m_pSpriteFace->setDisplayFrame(frame);
    m_pHpBar = barOver(m_pBlood);
    if (m_pHpBar) m_pHpBar->setPercentage(hpPercent(m_fighter));
    m_pSpBar = barOver(m_pSp);
    if (m_pSpBar) {
        tintSp();
        m_pSpBar->setPercentage(0);
        m_pSpBar->setPercentage(static_cast<float>(m_fighter.sp));
    }
}

void QD_NodeShow::tintSp()
{
    engine::ccColor3B colour;
    // When the table has no colour for this SP, the bar keeps its present tint.
    if (m_pSpBar && JN_BattleConfigData::getInstance()->getColorBySpiritValue(&colour, m_fighter.sp))
        m_pSpBar->getSprite()->setColor(colour);
}

// Takes over the caller's reference: the new manager is not retained here, yet it is released
// later. Passing the current manager returns early, because releasing it first could destroy the
// object about to be stored.
void QD_NodeShow::setActionPlayer(QD_ActionManager* manager)
{
    if (manager == m_pActionManager) return;
    if (m_pActionManager) {
        m_pActionManager->detach();
        m_pActionManager->release();
    }
    m_pActionManager = manager;
}

void QD_NodeShow::onExit()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    CCNode::onExit();
}

void QD_NodeShow::startAction(p_action* action)
{
    // The action is stored before playback starts because getStartAction reads its move and
    // targets from here. Only the pointer is kept, so the record must stay valid until it has been
    // used.
    m_pCurrentAction = action;
    if (m_pActionManager) m_pActionManager->playKillTheAnimation(action);
}

void QD_NodeShow::callAnimationByName(const char* name)
{
    m_animationName = name ? name : "";
    onStartAction();
}

void QD_NodeShow::onStartAction()
{
    engine::CCFiniteTimeAction* move = getStartAction();
    if (move) {
        // The inner action is held locally because its times are still needed after
        // m_pCurrentAction is cleared.
        const QD_Action* action = m_pCurrentAction->action;
        // The move is used once: the timelines that follow play in place.
        m_pCurrentAction = nullptr;
        stopAllActions();
        // The return point is read now, before the move begins. With a move time of 0.2 and an
        // action time of 0.8, the fighter arrives at 0.2, starts back at 1.0 and is home at 1.2
        // seconds.
        runAction(engine::CCSequence::create(
            move, engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_NodeShow::executeAction)),
            engine::CCDelayTime::create(action->getActionTime()),
            engine::CCMoveTo::create(action->getMoveTime(), getPosition()), nullptr));
        return;
    }
    m_moveTarget = engine::CCPoint(0, 0);
    executeAction();
}

void QD_NodeShow::executeAction()
{
    // The name is read only here, so after a move the timeline played is the one named when the
    // move ends.
    if (m_pAnimationManager && !m_animationName.empty())
        m_pAnimationManager->runAnimationsForSequenceNamed(m_animationName.c_str());
}

void QD_NodeShow::AnimationCompletedCallback()
{
    // The end of "idle" comes back here as well, which keeps a living fighter idling.
    m_animationName = "idle";
    onStartAction();
}

// Returns the move towards the target, or null when the timeline should play in place: no action,
// a move time close to zero, or no target point.
engine::CCFiniteTimeAction* QD_NodeShow::getStartAction()
{
    if (!m_pCurrentAction || !m_pCurrentAction->action) {
        releaseMember(m_pMoveAction);
        return nullptr;
    }
    const QD_Action* action = m_pCurrentAction->action;
    if (action->getMoveTime() < kNoMove) return nullptr;
    engine::CCPoint target;
    if (!getTargetMovePosByType(action->getMoveType(), &target)) return nullptr;
    releaseMember(m_pMoveAction);
    m_pMoveAction = engine::CCMoveTo::create(action->getMoveTime(), target);
    // Our own reference keeps the move valid beyond the autorelease pool; it is dropped when the
    // next move replaces it, when no action is pending, or in the destructor.
    m_pMoveAction->retain();
    m_moveTarget = target;
    return m_pMoveAction;
}

void QD_NodeShow::changeBoold(int delta)
{
    // The sum is made in 64 bits and then held in range: 20 with -50 gives 0, and 90 of 100 with
    // +30 gives 100.
    m_fighter.hp = heldHp(static_cast<long long>(m_fighter.hp) + delta, m_fighter.maxHp);
    if (m_pHpBar) m_pHpBar->setPercentage(hpPercent(m_fighter));
}

void QD_NodeShow::changeSp(int delta)
{
    const long long sp = std::clamp<long long>(static_cast<long long>(m_fighter.sp) + delta, INT32_MIN, INT32_MAX);
    m_fighter.sp = static_cast<int32_t>(sp);
    tintSp();
    if (m_pSp) m_pSp->setVisible(false);
    // The bar shows SP within the current hundred, with full hundreds as a full bar: 250 shows 50,
    // 200 shows 100, and 0 shows 0.
    int shown = m_fighter.sp % 100;
    if (m_fighter.sp != 0 && shown == 0) shown = 100;
    if (!m_pSpBar) return;
    // A drop can leave the shown value unchanged, as from 250 to 150, which is 50 both times.
    // Passing through 51 and 49 makes the bar recompute before it settles on 50.
    if (delta < 0) {
        m_pSpBar->setPercentage(static_cast<float>(shown + 1));
        m_pSpBar->setPercentage(static_cast<float>(shown - 1));
    }
    m_pSpBar->setPercentage(static_cast<float>(shown));
}

// Clearing the callback is what stops the return to "idle", so a timeline still playing ends
// without starting another. setShowCard brings the hidden parts and the callback back.
void QD_NodeShow::whenDead()
{
    if (m_pHpBar) m_pHpBar->setPercentage(0);
    m_fighter.hp = 0;
    if (m_pMoreInfo) m_pMoreInfo->setVisible(false);
    if (m_pNodeSP) m_pNodeSP->setVisible(false);
    if (m_pCardVisible) m_pCardVisible->setVisible(false);
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
}

void QD_NodeShow::setDetailShow(bool show)
{
    m_bDetailShow = show;
    // The wish is remembered in any case, but a fighter at 0 HP keeps its details hidden.
    if (m_fighter.hp != 0 && m_pMoreInfo) m_pMoreInfo->setVisible(show);
}

void QD_NodeShow::setBoss(bool boss)
{
    m_bBoss = boss;
    setScale(boss ? 1.2f : 1.0f);
}

// Undoes the hiding done by whenDead and restores the idle loop. HP and the HP bar are left as
// they are.
void QD_NodeShow::setShowCard()
{
    if (m_pCardVisible) m_pCardVisible->setVisible(true);
    if (m_pMoreInfo) m_pMoreInfo->setVisible(true);
    if (m_pNodeSP) m_pNodeSP->setVisible(true);
    if (m_pAnimationManager)
        m_pAnimationManager->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_NodeShow::AnimationCompletedCallback));
}

bool QD_NodeShow::getTargetPtByIndexPos(int position, engine::CCPoint* out) const
{
    engine::CCPoint world;
    if (!m_pScene || !getParent() || !m_pScene->getMoveNodePt(position, &world)) return false;
    *out = getParent()->convertToNodeSpace(world);
    return true;
}

// Only the sign of target matters here: the result is the lowest position on that side that has an
// actor. For target 5 with positions 1 and 2 empty and 3 taken, the point is that of 3; on side 0
// it would be -3.
bool QD_NodeShow::getRowTargetPosByType(int target, engine::CCPoint* out) const
{
    if (!m_pScene) return false;
    const int type = target >= 1 ? 1 : 0;
    for (int p = 1; p <= kBattleSidePositions; ++p)
        if (m_pScene->getActorByindexAndType(p - 1, type)) return getTargetPtByIndexPos(type ? p : -p, out);
    return false;
}

bool QD_NodeShow::getAllTargetPosByType(int target, engine::CCPoint* out) const
{
    // Again only the side counts: target 4 asks for 7, target -2 for -7.
    return getTargetPtByIndexPos(target >= 1 ? 7 : -7, out);
}

bool QD_NodeShow::getTargetMovePosByType(int moveType, engine::CCPoint* out) const
{
    // Positions start at 1 and -1, so a first target of 0 means there is none.
    if (!m_pCurrentAction || m_pCurrentAction->targets[0] == 0) return false;
    const int target = m_pCurrentAction->targets[0];
    // An unlisted move type yields false, and the timeline then plays without a move.
    switch (moveType) {
    case 1:
        return getTargetPtByIndexPos(target, out);
    case 2:
    case 3:
        return getRowTargetPosByType(target, out);
    case 7:
        return getAllTargetPosByType(target, out);
    default:
        return false;
    }
}
