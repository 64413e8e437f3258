/*
 * Builds and drives the two result windows of a 3v3 match, one for a played match and one for a
 * replayed one. Reading the layout in init binds labels and holders by name. After that setData
 * stores both teams and the outcome and calls the virtual onResetWnd, so the shared code ends in
 * the refresh of the window's own class. Both refreshes begin with showTeams, which fills the
 * holders with tagged cells; setDeadIndex looks the cells up by that tag and so has to follow
 * setData.
 */
#include "features/team3/JN_Layer3v3MatchResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "model/team3/JN_3v3GainResult.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "features/team3/JN_GroupPvpFightScene.h"
#include "ui/widgets/detail/Shield.h"

namespace {

/// Autoreleased window of class `Window`, or null when its init fails.
template <typename Window>
Window* createResult(engine::CCArray* own, engine::CCArray* other, JN_3v3GainResult* outcome)
{
    // The init comes first because it binds the labels and holders that the refresh inside setData
    // writes to.
    Window* window = createWithInit<Window>();
    if (window) window->setData(own, other, outcome);
    return window;
}

// Formats one number into a label and does nothing for a label the layout did not supply. The
// format must hold exactly one %llu. The largest value has 20 digits, so with a short prefix such
// as "经验x" it fits the 48 bytes, and snprintf would cut a longer text rather than overrun.
void setMatchResultText(engine::CCLabelTTF* label, const char* format, unsigned long long value)
{
    if (!label) return;
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

JN_Layer3v3MatchResult* JN_Layer3v3MatchResult::create(engine::CCArray* own, engine::CCArray* other,
                                                       JN_3v3GainResult* outcome)
{
    return createResult<JN_Layer3v3MatchResult>(own, other, outcome);
}

JN_Layer3v3MatchReportResult* JN_Layer3v3MatchReportResult::create(engine::CCArray* own, engine::CCArray* other,
                                                                   JN_3v3GainResult* outcome)
{
    return createResult<JN_Layer3v3MatchReportResult>(own, other, outcome);
}

JN_Layer3v3MatchResult::~JN_Layer3v3MatchResult()
{
    if (m_pOwn) m_pOwn->release();
    if (m_pOther) m_pOther->release();
    if (m_pOutcome) m_pOutcome->release();
    // The call-back is cleared while the manager is still held here, as another owner may keep the
    // manager alive longer than this window and must not call back into it.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pAnimationManager);
    releaseMember(m_pTTFSelfPower);
    releaseMember(m_pTTFOtherPower);
    for (int i = 0; i < 3; ++i) {
        releaseMember(m_pNodeSelfMember[i]);
        releaseMember(m_pNodeOtherMember[i]);
    }
    releaseMember(m_pNodeSelfResult);
    releaseMember(m_pTTFRank);
    releaseMember(m_pTTFExp);
    releaseMember(m_pTTFCoin);
    releaseMember(m_pTTFScore);
    releaseMember(m_pNodeOtherResult);
    releaseMember(m_pNodeRankNoChange);
    releaseMember(m_pNodeRankChange);
}

// Releases just the four marks this class adds; the base destructor runs afterwards and releases
// the teams, the outcome and the shared nodes.
JN_Layer3v3MatchReportResult::~JN_Layer3v3MatchReportResult()
{
    releaseMember(m_pNodeLose1);
    releaseMember(m_pNodeLose2);
    releaseMember(m_pNodeWin1);
    releaseMember(m_pNodeWin2);
}

bool JN_Layer3v3MatchResult::init() { return initWithLayout(kLayout); }

// The same call as in the base, but kLayout here is this class's own constant, which hides the
// base's. Without this override the report window would load the match layout.
bool JN_Layer3v3MatchReportResult::init() { return initWithLayout(kLayout); }

bool JN_Layer3v3MatchResult::initWithLayout(const char* layout)
{
    if (!QD_LayerWindow::init()) return false;
    // The layout is read with this window as its owner, and before any child is added, so a failed
    // read leaves nothing half built.
    engine::CCNode* root = readLayout(layout, this, &m_pAnimationManager);
    if (!root) return false;
    // The shield is added before the layout, and raiseAboveShield runs only once both are
    // children. A null shield is skipped and the window still opens.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    addChild(root);
    worldkingshield::raiseAboveShield(root);
    return true;
}

void JN_Layer3v3MatchResult::setData(engine::CCArray* own, engine::CCArray* other, JN_3v3GainResult* outcome)
{
    // All three are retained before the old ones are released, so passing the same list or outcome
    // again cannot free it in between. Each may be null.
    if (own) own->retain();
    if (other) other->retain();
    if (outcome) outcome->retain();
    if (m_pOwn) m_pOwn->release();
    if (m_pOther) m_pOther->release();
    if (m_pOutcome) m_pOutcome->release();
    m_pOwn = own;
    m_pOther = other;
    m_pOutcome = outcome;
    onResetWnd();
}

// Runs the same loop over both sides: it sums the fight powers and puts a new cell in each holder.
// Powers of 100, 200 and 300 give the total "600".
void JN_Layer3v3MatchResult::showTeams()
{
    if (!m_pOwn || !m_pOther) return;
    const struct {
        engine::CCArray* members;
        engine::CCNode* const* holders;
        engine::CCLabelTTF* power;
        bool own;
    } sides[] = {{m_pOwn, m_pNodeSelfMember, m_pTTFSelfPower, true},
                 {m_pOther, m_pNodeOtherMember, m_pTTFOtherPower, false}};
    // The cells come from the registry's 3v3 interface; without one the
    // holders stay as laid out and the totals still show.
    JN_3v3MatchInterface* factory = JN_3v3MatchInterface::current();
    for (const auto& side : sides) {
        unsigned long long total = 0;
        for (unsigned int i = 0; i < side.members->count(); ++i) {
            auto* member = dynamic_cast<JN_3v3MatchMember*>(side.members->objectAtIndex(i));
            // An entry that is not a member ends this side's loop, so later entries add neither
            // power nor a cell.
            if (!member) break;
            // The power is added before the checks for holder and factory, so a member without a
            // cell still counts in the total.
            total += member->getFightPower();
            // Three holders a side: members beyond the third get no cell.
            engine::CCNode* holder = i < 3 ? side.holders[i] : nullptr;
            if (!holder) continue;
            if (!factory) continue;
            // Cells are numbered from 1 while the list counts from 0: the member at index 0 gets
            // order 1.
            const int order = static_cast<int>(i) + 1;
            JN_3v3MatchTeamMemberUnit* cell = side.own ? factory->createTeamMemberUnit(member, order, false)
                                                       : factory->createOtherTeamMemberUnit(member, order, false);
            if (!cell) continue;
            // The holder is emptied first so that a second refresh replaces the cell instead of
            // stacking another on it; the tag search in setDeadIndex then finds the current one.
            holder->removeAllChildrenWithCleanup(true);
            holder->addChild(cell, 0, kCellTag);
        }
        setMatchResultText(side.power, "%llu", total);
    }
}

// Chooses between the reward block and the plain block. Both are hidden first, so a window
// refreshed with another outcome never shows the two together. With either team missing, the
// blocks stay as they were.
void JN_Layer3v3MatchResult::onResetWnd()
{
    showTeams();
    if (!m_pOwn || !m_pOther) return;
    if (m_pNodeSelfResult) m_pNodeSelfResult->setVisible(false);
    if (m_pNodeOtherResult) m_pNodeOtherResult->setVisible(false);
    // Without an outcome there are no rewards to print, so the other block shows and the rank and
    // reward labels keep their text.
    if (!m_pOutcome) {
        if (m_pNodeOtherResult) m_pNodeOtherResult->setVisible(true);
        return;
    }
    if (m_pNodeSelfResult) m_pNodeSelfResult->setVisible(true);
    // Exactly 1 counts as a win; any other value plays "lose". A negative sequence id means the
    // layout has no timeline of that name, and then nothing is run.
    const char* timeline = m_pOutcome->getIsWin() == 1 ? "win" : "lose";
    if (m_pAnimationManager && m_pAnimationManager->getSequenceId(timeline) >= 0)
        m_pAnimationManager->runAnimationsForSequenceNamed(timeline);
    // Going from rank 12 to 9 shows the change node and writes "9". Staying at 9 shows the
    // no-change node and leaves the rank label untouched, as it is not needed.
    const bool kept = m_pOutcome->getOldRank() == m_pOutcome->getNewRnak();
    if (m_pNodeRankNoChange) m_pNodeRankNoChange->setVisible(kept);
    if (m_pNodeRankChange) m_pNodeRankChange->setVisible(!kept);
    if (!kept) setMatchResultText(m_pTTFRank, "%llu", m_pOutcome->getNewRnak());
    setMatchResultText(m_pTTFExp, "经验x%llu", m_pOutcome->getAddExp());
    setMatchResultText(m_pTTFCoin, "金币x%llu", m_pOutcome->getAddCoin());
    setMatchResultText(m_pTTFScore, "积分x%llu", m_pOutcome->getAddScroe());
}

// Takes the winner from the members' dead flags, not from the outcome, so the flags must be final
// before setData. The first standing member of the own team ends the search; an empty own team
// counts as beaten.
void JN_Layer3v3MatchReportResult::onResetWnd()
{
    showTeams();
    if (!m_pOwn || !m_pOther) return;
    bool ownWon = false;
    for (unsigned int i = 0; i < m_pOwn->count() && !ownWon; ++i) {
        auto* member = dynamic_cast<JN_3v3MatchMember*>(m_pOwn->objectAtIndex(i));
        ownWon = member && !member->getIsDead();
    }
    // The marks work in pairs: Win1 with Lose2 when the own side won, Win2 with Lose1 otherwise,
    // so exactly one pair is visible.
    if (m_pNodeWin1) m_pNodeWin1->setVisible(ownWon);
    if (m_pNodeLose2) m_pNodeLose2->setVisible(ownWon);
    if (m_pNodeWin2) m_pNodeWin2->setVisible(!ownWon);
    if (m_pNodeLose1) m_pNodeLose1->setVisible(!ownWon);
}

// Writes the state of every cell found, standing ones included, so a later call with a lower index
// raises members again. With three members and an index of 1, cells 0 and 1 fall and cell 2
// stands. A refresh creates new cells, so the marks must be set again after it.
void JN_Layer3v3MatchResult::setDeadIndex(int ownDead, int otherDead)
{
    if (!m_pOwn || !m_pOther) return;
    const struct {
        engine::CCArray* members;
        engine::CCNode* const* holders;
        int dead;
    } sides[] = {{m_pOwn, m_pNodeSelfMember, ownDead}, {m_pOther, m_pNodeOtherMember, otherDead}};
    for (const auto& side : sides) {
        const int shown = static_cast<int>(std::min(side.members->count(), 3u));
        for (int i = 0; i < shown; ++i) {
            if (!side.holders[i]) continue;
            if (auto* cell = dynamic_cast<JN_3v3MatchTeamMemberUnit*>(side.holders[i]->getChildByTag(kCellTag)))
                cell->setDead(i <= side.dead);
        }
    }
}

void JN_Layer3v3MatchResult::onBackClicked(engine::CCObject*, unsigned int)
{
    // Removal from the parent may drop the last reference while this method still runs. The extra
    // one keeps the window alive, and the autorelease at the end gives it back.
    retain();
    removeFromParentAndCleanup(true);
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    // With no path configured, the music that is playing goes on.
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Frames go before textures because a cached frame holds its texture, which would otherwise
    // still count as used.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    autorelease();
}

void JN_Layer3v3MatchResult::onReplayClicked(engine::CCObject*, unsigned int)
{
    // A window already taken off its parent ignores a further tap. The battle scene is then
    // searched for upwards through the parents, and without one the window stays open.
    if (!getParent()) return;
    JN_GroupPvpFightScene* scene = nullptr;
    for (engine::CCNode* node = getParent(); node && !scene; node = node->getParent())
        scene = dynamic_cast<JN_GroupPvpFightScene*>(node);
    if (!scene) return;
    retain();
    // Fights are numbered from 1, so this restarts the whole chain. The retain above keeps the
    // window valid whatever the restart does to the scene's children.
    scene->replayStartWithRound(1);
    removeFromParentAndCleanup(true);
    autorelease();
}

bool JN_Layer3v3MatchResult::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    char expected[32];
    for (int i = 0; i < 3; ++i) {
        // Builds the names with suffix 0 to 2, so "m_pNodeSelfMember2" binds to the third holder.
        // The longest name has 19 characters and fits the buffer.
        std::snprintf(expected, sizeof expected, "m_pNodeSelfMember%d", i);
        if (bindMember(name, expected, node, m_pNodeSelfMember[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pNodeOtherMember%d", i);
        if (bindMember(name, expected, node, m_pNodeOtherMember[i])) return true;
    }
    return bindMember(name, "m_pTTFSelfPower", node, m_pTTFSelfPower)
           || bindMember(name, "m_pTTFOtherPower", node, m_pTTFOtherPower)
           || bindMember(name, "m_pNodeSelfResult", node, m_pNodeSelfResult)
           || bindMember(name, "m_pTTFRank", node, m_pTTFRank) || bindMember(name, "m_pTTFExp", node, m_pTTFExp)
           || bindMember(name, "m_pTTFCoin", node, m_pTTFCoin) || bindMember(name, "m_pTTFScore", node, m_pTTFScore)
           || bindMember(name, "m_pNodeOtherResult", node, m_pNodeOtherResult)
           || bindMember(name, "m_pNodeRankNoChange", node, m_pNodeRankNoChange)
           || bindMember(name, "m_pNodeRankChange", node, m_pNodeRankChange);
}

bool JN_Layer3v3MatchReportResult::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                             engine::CCNode* node)
{
    // The base tries its names first, so the four marks are compared only for names it did not
    // take.
    if (JN_Layer3v3MatchResult::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeLose1", node, m_pNodeLose1) || bindMember(name, "m_pNodeLose2", node, m_pNodeLose2)
           || bindMember(name, "m_pNodeWin1", node, m_pNodeWin1) || bindMember(name, "m_pNodeWin2", node, m_pNodeWin2);
}

// The report window inherits this, so buttons with these two names work in both layouts. Any other
// name or target gives null.
engine::ControlSelector JN_Layer3v3MatchResult::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBackClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_Layer3v3MatchResult::onBackClicked);
    if (std::strcmp(name, "onReplayClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_Layer3v3MatchResult::onReplayClicked);
    return nullptr;
}
