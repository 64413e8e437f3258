/*
 * Plays one fighter's part of a fight row: card animation, sounds, moving effects, damage number
 * and the hp and sp changes. Control starts at playKillTheAnimation, which stores the row and
 * either calls goPlay at once or first runs a cut-in whose action sequence returns through
 * goReStart. goPlay passes the main action and an extra one for each flag set to AttackactionOver,
 * which turns effect entries into nodes in the scene. m_bDying and m_bDead carry a death over to
 * later rows until a revive action clears them. Layout data is cached for all managers together
 * until purgeFileCache.
 */
#include "features/battle/QD_ActionManager.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "CCBReader/CCBReader.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "model/battle/QD_Action.h"
#include "model/battle/QD_ActionData.h"
#include "features/battle/QD_NodeDamage.h"
#include "features/battle/QD_NodeShow.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/QD_RenderLayer.h"
#include "model/base/QD_Audio.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// Each entry owns the one reference that came with its creation; purgeFileCache gives it back.
std::map<std::string, engine::extension::CCData*>& fileCache()
{
    static std::map<std::string, engine::extension::CCData*> cache;
    return cache;
}
int g_fileReads = 0;

/// Names come from data: a ".." component or an absolute path is refused.
bool safeLayoutName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    std::size_t start = 0;
    // Compares whole parts between slashes: "ccbfiles/../x" is refused at its second part, while
    // "ccbfiles/a..b" passes. A trailing slash makes start equal to the size, which substr still
    // accepts and answers with an empty part.
    while (start <= name.size()) {
        const std::size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

// Neither the node nor the scene is retained, so both must stay valid for as long as the manager
// uses them.
QD_ActionManager::QD_ActionManager(QD_NodeShow* node, QD_SceneGame* scene) : m_pNode(node), m_pScene(scene)
{
    const engine::CCSize window = engine::CCDirector::sharedDirector()->getWinSize();
    m_centre = engine::CCPoint(window.width / 2, window.height / 2);
}

QD_ActionManager::~QD_ActionManager() { releaseMember(m_pCover); }

engine::extension::CCData* QD_ActionManager::readFileNode(const char* name)
{
    if (!name || !*name) return nullptr;
    // The key is the name as passed, before an extension is added, so the same file asked for with
    // and without ".ccbi" is read and stored twice. Only names that passed the check below get in,
    // so a hit needs no second check.
    auto& cache = fileCache();
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    if (!safeLayoutName(name)) {
        engine::CCLog("[Error]:effect layout %s refused: not a name under the resources", name);
        return nullptr;
    }
    std::string file = name;
    const std::string extension = ".ccbi";
    // "efc_reel" becomes "efc_reel.ccbi", and a name that already ends so is kept. The length test
    // comes first because the subtraction would wrap around for names shorter than five
    // characters.
    if (file.size() < extension.size() || file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        file += extension;
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(file.c_str());
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
    // Counts failed reads too. A missing file is not cached, so each further request for it tries
    // again.
    ++g_fileReads;
    if (!bytes || size == 0) {
        delete[] bytes;
        engine::CCLog("[Error]:effect layout %s missing", name);
        return nullptr;
    }
    auto* data = new engine::extension::CCData(bytes, size);
    // The data object has its own copy of the bytes, so the buffer can go at once.
    delete[] bytes;
    // The cache keeps the reference: callers must not release the result, nor hold it past
    // purgeFileCache without a reference of their own.
    cache.emplace(name, data);
    return data;
}

int QD_ActionManager::fileReads() { return g_fileReads; }

void QD_ActionManager::purgeFileCache()
{
    for (auto& entry : fileCache()) entry.second->release();
    fileCache().clear();
}

bool QD_ActionManager::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !bindMember(name, "mpcover", node, m_pCover)) return false;
    // The cover stays hidden until showCover, which runs after the effect has been added to the
    // scene.
    m_pCover->setVisible(false);
    // Without a card picture (no general template) the cover keeps its laid-out look.
    if (m_pNode && m_pNode->getSpriteFace() && *m_pNode->getFilaeName()) {
        QD_RenderLayer::setFileAndPos(m_pCover, m_pNode->getFilaeName(), m_pNode->getWorldPlace(),
                                      0.9f * m_pNode->getSpriteFace()->getScaleX());
    }
    return true;
}

engine::CCNode* QD_ActionManager::buildEffect(const std::string& name)
{
    engine::extension::CCData* data = readFileNode(("ccbfiles/" + name).c_str());
    if (!data) return nullptr;
    auto* reader =
        new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    // Passing this as the owner makes the reader call onAssignCCBMemberVariable while it builds,
    // so m_pCover may be set when the call returns. The root is not retained here and must be
    // given a parent promptly.
    engine::CCNode* root =
        reader->readNodeGraphFromData(data, this, engine::CCDirector::sharedDirector()->getWinSize());
    reader->release();
    return root;
}

void QD_ActionManager::showCover()
{
    if (!m_pCover) return;
    m_pCover->setPosition(m_centre);
    m_pCover->setVisible(true);
    // Only the manager's reference ends here; the cover lives on inside the effect's node tree,
    // and the next effect can bind its own.
    releaseMember(m_pCover);
}

void QD_ActionManager::playKillTheAnimation(p_action* row)
{
    // The row is kept by pointer. With a cut-in, goPlay reads it only after effectTime has passed,
    // so it must live at least that long.
    m_pList = row;
    if (!m_pNode) return;
    const QD_ActionEffect* cutIn = row && row->action ? row->action->getKillCutIn() : nullptr;
    // For a cut-in, effectType serves as a chance in percent. The remainder runs from 0 to 99, so
    // 30 succeeds for 0 to 29, 100 always and 0 never.
    if (cutIn && m_pScene && std::rand() % 100 < cutIn->effectType) {
        if (engine::CCNode* node = buildEffect(cutIn->name)) {
            m_pScene->addChild(node, 8);
            node->runAction(engine::CCSequence::create(
                engine::CCDelayTime::create(cutIn->effectTime),
                engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_ActionManager::goReStart)),
                engine::CCCallFuncN::create(
                    this, static_cast<engine::CallFuncNSelector>(&QD_ActionManager::removeNodeAndCleanUp)),
                nullptr));
            m_pScene->setTouch(false);
            // Touch and the fight's tick stop during the cut-in, and goReStart at the end of the
            // sequence turns both on again. If the cut-in cannot be built, this is not reached and
            // the row plays directly.
            m_pScene->unschedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickAniamtion));
            showCover();
            return;
        }
    }
    goPlay();
}

void QD_ActionManager::goReStart()
{
    // A fight that ended during the cut-in is not started again, yet the stored row is still
    // played below.
    if (m_pScene && !m_pScene->isOver()) {
        m_pScene->setTouch(true);
        m_pScene->schedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickAniamtion));
    }
    goPlay();
}

void QD_ActionManager::goPlay()
{
    p_action* row = m_pList;
    if (!row || !m_pNode) return;
    QD_ActionData* table = QD_ActionData::getInstance();
    const uint8_t id = fightActionId(row);
    AttackactionOver(row->action);
    bool stun = false;
    if (row->flags & kFightFlagPlay7) AttackactionOver(table->getActionByID(kActionFlag08));
    if (row->flags & kFightFlagStun) {
        AttackactionOver(table->getActionByID(kActionStun));
        stun = true;
    }
    if (row->flags & kFightFlagPlay8) AttackactionOver(table->getActionByID(kActionFlag04));
    const bool critical = (row->flags & kFightFlagCrit) != 0;
    if (row->flags & kFightFlagDeath) {
        // The order matters: m_bDying must be set before the death action so that effect() treats
        // its nodes as death effects, and m_bDead only afterwards, because AttackactionOver plays
        // nothing but a revive once it is set.
        m_bDying = true;
        AttackactionOver(table->getActionByID(kActionDeath));
        m_bDead = true;
    } else if (!m_bDead && stun && id != kActionEndStun) {
        addReelEffct();
    }

    if (id != kActionNoNumber && row->hpChange != 0) {
        engine::CCPoint point;
        if (engine::CCNode* area = m_pNode->getDamageNode()) {
            const int width = static_cast<int>(area->getContentSize().width);
            const int height = static_cast<int>(area->getContentSize().height);
            // Adding 1 lets the far edge be drawn, so a width of 80 gives 0 to 80, and it keeps an
            // area of size zero from dividing by zero.
            point.x = static_cast<float>(std::rand() % (width + 1));
            point.y = static_cast<float>(std::rand() % (height + 1));
            point = area->convertToWorldSpace(point);
        }
        // The hp change is applied even without a scene; only the floating number needs one.
        m_pNode->changeBoold(row->hpChange);
        if (m_pScene) {
            if (QD_NodeDamage* number = QD_NodeDamage::create(row->hpChange, critical)) {
                number->setPosition(m_pScene->convertToNodeSpace(point));
                if (m_pNode->getBoss()) number->setScale(1.5f);
                m_pScene->addChild(number, 20);
            }
        }
    }
    if (id == kActionEndStun) delReelEffect();
    if (row->spChange != 0) {
        m_pNode->changeSp(row->spChange);
        // Tested after changeSp, so the new value decides: at 100 or more the effect is added, at
        // 99 or less it is removed.
        if (m_pNode->getFighter()->sp >= 100 && !m_bDead) addAngryEffct();
        if (m_pNode->getFighter()->sp <= 99) delAngryffect();
    }
    // Runs for each row played while the fighter is dead, after the sp step, so neither the reel
    // nor the anger effect is left on a dead card.
    if (m_bDead) {
        m_pNode->whenDead();
        delReelEffect();
        delAngryffect();
    }
}

QD_NodeShow* QD_ActionManager::fighterAt(int position) const
{
    // Valid positions are 1 to 6 and -1 to -6, with 0 for nobody. The size gives the index and the
    // sign the type: 3 becomes index 2 of type 1, and -3 index 2 of type 0.
    if (!m_pScene || position == 0 || position > 6 || position < -6) return nullptr;
    return m_pScene->getActorByindexAndType(std::abs(position) - 1, position >= 1 ? 1 : 0);
}

engine::CCPoint QD_ActionManager::holderPoint(const QD_NodeShow* node) const
{
    engine::CCNode* holder = node->getParent();
    if (!holder || !holder->getParent() || !m_pScene) return engine::CCPoint();
    // The holder's position is measured in its own parent's space, so the conversion to world
    // space starts there. A node without that chain gives the zero point.
    return m_pScene->convertToNodeSpace(holder->getParent()->convertToWorldSpace(holder->getPosition()));
}

void QD_ActionManager::AttackactionOver(const QD_Action* action)
{
    if (!m_pNode) return;
    // Handled before the m_bDead test below, which would otherwise reject the very action that
    // ends the death.
    if (action && action->getActionID() == kActionRevive) {
        m_bDead = false;
        m_bDying = false;
        if (m_pScene)
            m_pScene->removeChildByTag(kDeathEffectTagBase + m_pNode->getFighter()->position, true);
        m_pNode->setDetailShow(m_pNode->isDetailShow());
    }
    if (m_bDead || !action) return;
    const int position = m_pNode->getFighter()->position;
    const std::string& flipName = action->getActionFlipName();
    // Fighters at negative positions use the flipped animation if the action names one, and the
    // normal one otherwise.
    m_pNode->callAnimationByName(position < 0 && !flipName.empty() ? flipName.c_str()
                                                                   : action->getActionName().c_str());
    const engine::CCPoint actor = holderPoint(m_pNode);
    const p_action* row = m_pList;
    for (const QD_ActionEffect& e : action->getEffects()) {
        if (!e.sound.empty()) QD_Audio::getInstance()->playEffect(e.sound.c_str(), false);
        switch (e.effectType) {
        case kEffectAtActor:
            effect(e.name.c_str(), actor, actor, e.startTime, e.effectTime, e.flipType, e.turnMove, 0);
            break;
        case kEffectFlyToTargets:
        case kEffectAtTargets:
            // The target list ends at the first 0 or at kFightMaxTargets. A target that cannot be
            // found is skipped without ending the loop.
            for (int i = 0; row && i < kFightMaxTargets && row->targets[i] != 0; ++i) {
                const QD_NodeShow* target = fighterAt(row->targets[i]);
                if (!target) continue;
                const engine::CCPoint at = holderPoint(target);
                // A flying effect has turning fixed to 1 so that it points along its path; the
                // other kind follows its own turnMove.
                if (e.effectType == kEffectFlyToTargets)
                    effect(e.name.c_str(), actor, at, e.startTime, e.effectTime, e.flipType, 1, 0);
                else
                    effect(e.name.c_str(), at, at, e.startTime, e.effectTime, e.flipType, e.turnMove, 0);
            }
            break;
        case kEffectAtOpposingSide:
        case kEffectAtOwnSide: {
            if (!m_pScene) break;
            const bool first = position >= 1;
            const bool opposing = e.effectType == kEffectAtOpposingSide;
            // The argument is 1 for a positive position with the opposing side and for a negative
            // one with its own side, and 0 in the other two cases.
            const engine::CCPoint centre = m_pScene->getCenterByType(first == opposing ? 1 : 0);
            effect(e.name.c_str(), centre, centre, e.startTime, e.effectTime, e.flipType, e.turnMove, 0);
            break;
        }
        default:
            break;
        }
    }
}

void QD_ActionManager::effect(const char* name, engine::CCPoint from, engine::CCPoint to, float startTime,
                              float effectTime, int flip, int turnMove, int posType)
{
    if (!name || !*name || !m_pScene || !m_pNode) return;
    engine::CCNode* node = buildEffect(name);
    if (!node) return;
    m_pScene->addChild(node, 5);
    engine::CCNode* holder = m_pNode->getParent();
    // While the fighter has a holder, its move target replaces the start point passed in, and the
    // rotation below uses the replaced point too.
    if (holder) from = m_pScene->convertToNodeSpace(holder->convertToWorldSpace(m_pNode->getMoveTarget()));
    node->setPosition(from);
    // Hidden until the show action runs, so nothing is seen during the startTime delay.
    node->setVisible(false);
    showCover();
    const int position = m_pNode->getFighter()->position;
    if (position < 0 && flip != 0) node->setRotation(180);
    if (turnMove != 0) rotationNode(node, to, from);

    engine::CCFiniteTimeAction* delay = engine::CCDelayTime::create(startTime);
    engine::CCFiniteTimeAction* show = engine::CCShow::create();
    engine::CCFiniteTimeAction* move = engine::CCMoveTo::create(effectTime, to);
    const std::string fileName = name;
    if (posType == kEffectPosEmit) {
        node->runAction(engine::CCSequence::create(
            delay, show, move,
            engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_ActionManager::stopEmit)),
            nullptr));
    } else if (m_bDying || fileName == "efc_death.ccbi") {
        // No removal closes this sequence, so the node remains after its move; a revive takes it
        // away by its tag.
        node->runAction(engine::CCSequence::create(delay, show, move, nullptr));
        m_pNode->whenDead();
        delReelEffect();
        delAngryffect();
        // One death effect per fighter stays on the field.
        const int tag = kDeathEffectTagBase + position;
        // The old effect is removed before the new node gets the tag, so the removal cannot hit
        // the new one.
        m_pScene->removeChildByTag(tag, true);
        node->setTag(tag);
    } else {
        node->runAction(engine::CCSequence::create(
            delay, show, move,
            engine::CCCallFuncN::create(
                this, static_cast<engine::CallFuncNSelector>(&QD_ActionManager::removeNodeAndCleanUp)),
            nullptr));
    }
    if (fileName == "efc_revive.ccbi") m_pNode->setShowCard();
    if (m_pNode->getBoss()) node->setScale(1.5f);
}

void QD_ActionManager::rotationNode(engine::CCNode* node, engine::CCPoint to, engine::CCPoint from)
{
    // The x difference goes first, which measures the angle clockwise from straight up: a target
    // above gives 0, one to the right 90.
    rotation(node, std::atan2(to.x - from.x, to.y - from.y) * kDegreesPerRadian);
}

// Turns what is drawn below the node and not the node itself. Particle systems get a new emission
// angle, sprites a new rotation, and plain containers are searched deeper. The angle is added, so
// a tilt set in the layout is kept.
void QD_ActionManager::rotation(engine::CCNode* node, float angle)
{
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(child))
            particles->setAngle(particles->getAngle() + angle);
        else if (dynamic_cast<engine::CCSprite*>(child))
            child->setRotation(child->getRotation() + angle);
        else
            rotation(child, angle);
    }
}

void QD_ActionManager::stopEmit(engine::CCNode* node)
{
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    // Goes backwards because a removal shifts the later children down by one. Without children it
    // starts at -1 and does nothing.
    for (int i = children ? static_cast<int>(children->count()) - 1 : -1; i >= 0; --i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(static_cast<unsigned>(i)));
        if (auto* particles = dynamic_cast<engine::CCParticleSystem*>(child))
            particles->setDuration(0);
        else
            child->removeFromParentAndCleanup(true);
    }
    removeNodeAndCleanUp(node);
}

void QD_ActionManager::removeNodeAndCleanUp(engine::CCNode* node)
{
    // A node already taken out has no parent, so a second call does nothing.
    if (!node || !node->getParent()) return;
    // This runs from the node's own action sequence. The extra reference, handed to the
    // autorelease pool, keeps the node alive until that call has unwound.
    node->retain();
    node->removeFromParentAndCleanup(true);
    node->autorelease();
}

void QD_ActionManager::addReelEffct()
{
    engine::CCNode* holder = m_pNode ? m_pNode->getParent() : nullptr;
    // The tag allows one reel per holder, so repeated stun rows do not stack it.
    if (!holder || holder->getChildByTag(kReelTag)) return;
    if (engine::CCNode* node = buildEffect("efc_reel.ccbi")) {
        node->setTag(kReelTag);
        if (m_pNode->getBoss()) node->setScale(1.5f);
        holder->addChild(node, 6);
    }
}

void QD_ActionManager::delReelEffect()
{
    // The effect hangs on the holder, not on the card node. removeChildByTag takes one child at a
    // time, hence the loop until none is left.
    engine::CCNode* holder = m_pNode ? m_pNode->getParent() : nullptr;
    while (holder && holder->getChildByTag(kReelTag)) holder->removeChildByTag(kReelTag, true);
}

void QD_ActionManager::addAngryEffct()
{
    engine::CCNode* holder = m_pNode ? m_pNode->getParent() : nullptr;
    // goPlay asks for this on each sp change that leaves the fighter at 100 or more, so an effect
    // already showing is kept.
    if (!holder || holder->getChildByTag(kAngryTag)) return;
    if (engine::CCNode* node = buildEffect("efc_angry.ccbi")) {
        node->setTag(kAngryTag);
        if (m_pNode->getBoss()) node->setScale(1.2f);
        holder->addChild(node, 6);
    }
}

void QD_ActionManager::delAngryffect()
{
    // Finding none is normal, since goPlay also calls this when sp was low before.
    engine::CCNode* holder = m_pNode ? m_pNode->getParent() : nullptr;
    while (holder && holder->getChildByTag(kAngryTag)) holder->removeChildByTag(kAngryTag, true);
}
