/*
 * Plays a chain of recorded fights between two teams, one member against one, until a team or the
 * list of fights runs out. scene takes over the records and starts round 1. From there
 * ready4NextRound clears the field, announces the pair and starts a timer for startRound, which
 * plays the record; delayOver then moves the beaten side on and goes either back to
 * ready4NextRound or to showResult. The round number and the two team indices are shared by all
 * these steps: rounds count from 1, indices from 0.
 */
#include "features/team3/JN_GroupPvpFightScene.h"

#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/QD_GameInfo.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "features/battle/QD_NodeShow.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/base/QD_Audio.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "model/team3/JN_3v3GainResult.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "features/team3/JN_3v3RoleIconUnit.h"
#include "features/team3/JN_Layer3v3MatchResult.h"
#include "features/team3/JN_Node3v3BattleHeadNode.h"
#include "features/team3/JN_NodeRoundAnimation.h"
#include "model/worldking/detail/Wire.h"

namespace {

/// Music entries of "background_music.xml".
enum GroupPvpMusic { kGroupPvpMusicWon = 2, kGroupPvpMusicLost = 3, kGroupPvpMusicMatch = 8 };

constexpr int kGroupPvpResultZOrder = 20;
constexpr float kGroupPvpEnterInterval = 0.2f;
constexpr float kResultDelay = 2.0f;

// When the table gives no path, nothing is started and the music is left as it is.
void playGroupPvpMusic(int entry, bool loop)
{
    const std::string path =
            QD_GameInfo::GetConfigValue("background_music.xml", static_cast<unsigned short>(entry), "filepath");
    if (!path.empty()) QD_Audio::getInstance()->playBackGround(path.c_str(), loop, 0);
}

void dropUnusedResources()
{
    // Frames go first because each frame holds a reference to its texture; a texture counts as
    // unused once its frames are gone.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

/// `array` retained, or a new empty array for none.
engine::CCArray* keepFightArray(engine::CCArray* array)
{
    // Either way the caller owns one reference, so the destructor can release the result alike. It
    // also means that the teams are not null during play, which delayOver relies on when it counts
    // them.
    if (!array) return worldkingwire::newArray();
    array->retain();
    return array;
}

}  // namespace

engine::CCScene* JN_GroupPvpFightScene::scene(std::vector<sc_fight*>& fights, JN_3v3GainResult* outcome,
                                              engine::CCArray* top, engine::CCArray* bottom)
{
    auto* layer = new JN_GroupPvpFightScene();
    layer->m_fights = fights;  // owned from here on, also when the layout fails
    // The caller's list is emptied because the layer now frees the records. This holds for a null
    // result too: releasing the layer runs the destructor, which frees them.
    fights.clear();
    if (!layer->initChain()) {
        layer->release();
        // A stored speed-up set by the battle layer's constructor.
        engine::CCDirector::sharedDirector()->getScheduler()->setTimeScale(1.0f);
        return nullptr;
    }
    layer->autorelease();
    if (outcome) outcome->retain();
    layer->m_pOutcome = outcome;
    layer->m_pTopTeam = keepFightArray(top);
    layer->m_pBottomTeam = keepFightArray(bottom);
    // Has to come after the teams are stored, since it builds the head rows and picks the first
    // pair from them.
    layer->replayStartWithRound(1);
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(layer);
    return scene;
}

JN_GroupPvpFightScene::~JN_GroupPvpFightScene()
{
    onAllover();
    m_pFight = nullptr;  // one of the list, freed below
    for (sc_fight* fight : m_fights) releaseFightData(fight);
    m_fights.clear();
    if (m_pOutcome) m_pOutcome->release();
    if (m_pTopTeam) m_pTopTeam->release();
    if (m_pBottomTeam) m_pBottomTeam->release();
    m_nTopIndex = m_nBottomIndex = 0;
    m_nRound = 1;
    releaseMember(m_pNodeUpTeam);
    releaseMember(m_pNodeDownTeam);
}

bool JN_GroupPvpFightScene::initChain()
{
    // Calls CCLayer::init directly, passing over the base scene's own init, and then reads this
    // scene's layout itself.
    if (!CCLayer::init()) return false;
    m_pRoot = readLayout(kLayout, this, &m_pAnimationManager);
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    // The speed-up look needs both the stored setting and a VIP level of at least 2.
    applySpeedUpLook(speedUpStored() && QD_RoleData::getInstance()->getVipLevel() >= 2);
    // The head rows start hidden; a touch that the base class does not take shows them.
    if (m_pNodeDownTeam) m_pNodeDownTeam->setVisible(false);
    if (m_pNodeUpTeam) m_pNodeUpTeam->setVisible(false);
    return true;
}

bool JN_GroupPvpFightScene::replayStartWithRound(int first)
{
    // A round outside 1 to kMaxRound is refused before anything changes, so a running chain goes
    // on.
    if (first < 1 || first > kMaxRound) return false;
    // Cancels a pending startRound or enter tick of an earlier run, which would otherwise fire
    // into the new one.
    stopAllActions();
    unscheduleAllSelectors();
    playGroupPvpMusic(kGroupPvpMusicMatch, true);
    m_nTopIndex = 0;
    m_nBottomIndex = 0;
    // One less than wanted, because ready4NextRound adds one: first 1 gives 0 here and round 1
    // there.
    m_nRound = first - 1;
    // The bottom team attacks in the opening fight; delayOver sets the side for the later ones.
    m_bBottomAttacks = true;
    m_bStarted = false;
    for (engine::CCNode* node : {m_pNodeJump, m_pNodeRole, m_pNodeOtherRole, m_pNodeDungeon})
        if (node) node->setVisible(false);
    m_bOver = false;
    m_bDelayOver = false;
    m_fElapsed = 0;
    m_fPairDelay = 0;
    setTouch(false);
    if (m_pMoreHide) m_pMoreHide->setVisible(false);
    if (m_pMoreShow) m_pMoreShow->setVisible(false);
    resetTeamList();
    // Set here because ready4NextRound picks the pair itself only when a fight has already been
    // loaded.
    m_pTopMember = memberAt(m_pTopTeam, 0);
    m_pBottomMember = memberAt(m_pBottomTeam, 0);
    ready4NextRound();
    return true;
}

void JN_GroupPvpFightScene::resetTeamList()
{
    // The old rows are removed from their holders before new ones are made, so a restart does not
    // stack them.
    if (m_pNodeUpTeam) m_pNodeUpTeam->removeAllChildrenWithCleanup(true);
    if (m_pNodeDownTeam) m_pNodeDownTeam->removeAllChildrenWithCleanup(true);
    m_pBottomRow = JN_Node3v3BattleHeadNode::create(m_pBottomTeam);
    m_pTopRow = JN_Node3v3BattleOtherHeadNode::create(m_pTopTeam);
    for (JN_Node3v3BattleHeadNode* row : {m_pTopRow, m_pBottomRow}) {
        if (!row) continue;
        // Index -1 stands for nobody beaten, the same value delayOver gets from an index of 0
        // minus 1.
        row->setHeadDeadByIndex(-1);
        row->setShowTitle(true);
    }
    if (m_pTopRow && m_pNodeUpTeam) m_pNodeUpTeam->addChild(m_pTopRow);
    if (m_pBottomRow && m_pNodeDownTeam) m_pNodeDownTeam->addChild(m_pBottomRow);
}

JN_3v3MatchMember* JN_GroupPvpFightScene::memberAt(engine::CCArray* team, int index)
{
    // The negative check comes before the cast, which would turn -1 into a huge unsigned number.
    // An entry of another type also yields null, through the dynamic_cast.
    if (!team || index < 0 || static_cast<unsigned int>(index) >= team->count()) return nullptr;
    return dynamic_cast<JN_3v3MatchMember*>(team->objectAtIndex(static_cast<unsigned int>(index)));
}

bool JN_GroupPvpFightScene::nextFightPlayable() const
{
    // Both members and a record for the round must exist. As rounds count from 1, three records
    // allow rounds 1 to 3.
    return memberAt(m_pTopTeam, m_nTopIndex) && memberAt(m_pBottomTeam, m_nBottomIndex) && m_nRound >= 1
           && static_cast<size_t>(m_nRound) <= m_fights.size();
}

void JN_GroupPvpFightScene::ready4NextRound()
{
    // Actors are taken off the field and the scene's own references to them given up, which has to
    // precede dropUnusedResources: pictures still in use would not be dropped.
    for (int i = 0; i < kBattleSidePositions; ++i) {
        for (QD_NodeShow** actor : {&m_pActorsA[i], &m_pActorsB[i]}) {
            if (*actor) (*actor)->removeFromParentAndCleanup(true);
            releaseMember(*actor);
        }
        for (engine::CCNode* holder : {m_pHolderA[i], m_pHolderB[i], m_pHolderBoss[i]})
            if (holder) holder->removeAllChildrenWithCleanup(true);
    }
    // The field's effects of the fight before.
    engine::CCArray* children = getChildren();
    // Runs from the last child to the first, because removing one shifts those behind it; counting
    // upwards would skip a child.
    for (unsigned int i = children ? children->count() : 0; i > 0; --i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i - 1));
        if (child->getZOrder() == kFieldEffectZOrder) child->removeFromParentAndCleanup(true);
    }
    dropUnusedResources();

    ++m_nRound;
    // Before the first fight the pair was already set by replayStartWithRound; afterwards it
    // follows the indices that delayOver moved.
    if (m_pFight) {
        m_pTopMember = memberAt(m_pTopTeam, m_nTopIndex);
        m_pBottomMember = memberAt(m_pBottomTeam, m_nBottomIndex);
    }
    if (!nextFightPlayable()) {
        showResult();
        return;
    }
    // No fight plays during the announcement: the skip shows again when the
    // next one starts (showStart).
    if (m_pNodeJump) m_pNodeJump->setVisible(false);
    m_bStarted = false;
    showRound();
    // The round starts from this timer and not from the announcement, so it goes on even if
    // showRound could not create its node.
    runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(kRoundPause),
            engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&JN_GroupPvpFightScene::startRound)),
            nullptr));
}

void JN_GroupPvpFightScene::showRound()
{
    JN_NodeRoundAnimation* round = JN_NodeRoundAnimation::create();
    if (!round) return;
    // The two heads come from the registry's 3v3 interface; without one the
    // announcement runs without them.
    JN_3v3MatchInterface* factory = JN_3v3MatchInterface::current();
    JN_3v3RoleIconUnit* up = factory ? factory->createRoleIconUnit(kShowModelName, m_pTopMember, false, 1) : nullptr;
    JN_3v3RoleIconUnit* down =
            factory ? factory->createRoleIconUnit(kShowModelName, m_pBottomMember, false, 1) : nullptr;
    round->setPlayer(up, down);
    // The announcement covers the window as the layer does: its layout is
    // centred on the window.
    round->setPosition(engine::CCPointZero);
    addChild(round);
    // Given the same kRoundPause as the timer in ready4NextRound, so both run for the same span.
    round->runAnimationWithRound(m_nRound, kRoundPause);
}

void JN_GroupPvpFightScene::startRound()
{
    // Checked again, because the calls below use both members and the record without tests of
    // their own.
    if (!nextFightPlayable()) {
        showResult();
        return;
    }
    setResult(m_pTopMember->getRoleName().c_str(), m_pBottomMember->getRoleName().c_str());
    dropUnusedResources();
    // Round 1 plays m_fights[0].
    startFurtherRecord(m_fights[static_cast<size_t>(m_nRound - 1)]);
    loadArmy();
    schedule(static_cast<engine::ScheduleSelector>(&JN_GroupPvpFightScene::tickInEnter), kGroupPvpEnterInterval);
}

void JN_GroupPvpFightScene::delayOver()
{
    if (!m_pFight) return;
    // The record's result is seen from the attacker: 1 means the attacking side won. Comparing it
    // with m_bBottomAttacks tells whether the bottom team won. If bottom attacks and wins, or top
    // attacks and loses, the two are equal and the top member is out.
    const bool won = m_pFight->result == 1;
    if (won == m_bBottomAttacks) {
        ++m_nTopIndex;
        // The side that just lost a member attacks next, with its next member.
        m_bBottomAttacks = false;
    } else {
        ++m_nBottomIndex;
        m_bBottomAttacks = true;
    }
    const unsigned int topSize = m_pTopTeam->count();
    const unsigned int bottomSize = m_pBottomTeam->count();
    // Compared as signed numbers: an empty team ends the chain instead of
    // wrapping its size minus one.
    const bool more = m_nRound <= static_cast<int>(topSize + bottomSize) - 1
                      && m_nTopIndex <= static_cast<int>(topSize) - 1
                      && m_nBottomIndex <= static_cast<int>(bottomSize) - 1;
    if (more)
        ready4NextRound();
    else
        showResult();
    // The index points at the next fighter, so the one before it is the last beaten: index 2 gives
    // 1, and index 0 gives -1 for none.
    if (m_pBottomRow) m_pBottomRow->setHeadDeadByIndex(m_nBottomIndex - 1);
    if (m_pTopRow) m_pTopRow->setHeadDeadByIndex(m_nTopIndex - 1);
}

void JN_GroupPvpFightScene::showResult()
{
    // The timer is started before the window is created, so whenDelayOver still comes after 2
    // seconds when there is no window.
    runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(kResultDelay),
            engine::CCCallFunc::create(this,
                                       static_cast<engine::CallFuncSelector>(&JN_GroupPvpFightScene::whenDelayOver)),
            nullptr));
    // Judged from the bottom team: the winning music plays while it has lost fewer than three
    // members.
    playGroupPvpMusic(m_nBottomIndex < 3 ? kGroupPvpMusicWon : kGroupPvpMusicLost, false);
    JN_Layer3v3MatchResult* window =
            m_pOutcome ? JN_Layer3v3MatchResult::create(m_pBottomTeam, m_pTopTeam, m_pOutcome)
                       : JN_Layer3v3MatchReportResult::create(m_pBottomTeam, m_pTopTeam, nullptr);
    // Sent before the null check, so it also goes out when no window could be created.
    notify("result");
    if (!window) return;
    window->setDeadIndex(m_nBottomIndex - 1, m_nTopIndex - 1);
    addChild(window, kGroupPvpResultZOrder);
}

void JN_GroupPvpFightScene::onMainMenuClick(engine::CCObject* sender)
{
    if (m_bOver) return;
    // Stops a waiting startRound or whenDelayOver, so the chain does not continue behind the skip.
    stopAllActions();
    notify("skip");
    onMainOver(sender);
}

bool JN_GroupPvpFightScene::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event)
{
    if (QD_SceneGame::ccTouchBegan(touch, event)) return true;
    if (m_pNodeDownTeam && m_pNodeUpTeam) {
        // The bottom row's state decides for both, so the two rows appear and vanish together.
        const bool show = !m_pNodeDownTeam->isVisible();
        m_pNodeDownTeam->setVisible(show);
        m_pNodeUpTeam->setVisible(show);
    }
    // The touch is not claimed, so its later moves and its end are not delivered to this layer.
    return false;
}

bool JN_GroupPvpFightScene::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    // The base scene binds its own nodes first; this class adds just the two holders for the head
    // rows.
    if (QD_SceneGame::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeUpTeam", node, m_pNodeUpTeam)
           || bindMember(name, "m_pNodeDownTeam", node, m_pNodeDownTeam);
}

// Called when the layer is removed with cleanup, ahead of the destructor; the timeline end is
// cleared before the base scene's part runs.
void JN_GroupPvpFightScene::cleanup()
{
    setTimelineEnd(nullptr);
    QD_SceneGame::cleanup();
}
