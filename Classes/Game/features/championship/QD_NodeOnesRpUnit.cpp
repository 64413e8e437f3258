/*
 * Makes one report row, whose look depends on the entry's run-time type: a fight, a line of text,
 * or an empty row used for measuring. For a fight, init loads the layout with its timelines and
 * structData fills the names and keeps the record. The replay button later reads that record to
 * ask the server for the fight's first game.
 */
#include "features/championship/QD_NodeOnesRpUnit.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "model/arena/QD_KingData.h"
#include "model/championship/QD_OnesData.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr const char* kOnesRpUnitFightLayout = "ccbfiles/obj_king_rp_unit.ccbi";
constexpr const char* kOnesRpUnitNewFightTimeline = "Default Timeline";

}  // namespace

QD_NodeOnesRpUnit* QD_NodeOnesRpUnit::create(engine::CCObject* entry)
{
    auto* row = new QD_NodeOnesRpUnit();
    if (!row->init(entry)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeOnesRpUnit::~QD_NodeOnesRpUnit()
{
    releaseMember(m_pFighter);
    releaseMember(m_pWiner);
    releaseMember(m_pCellSize);
    releaseMember(m_pLabelWait);
    if (m_pFight) m_pFight->release();
    if (m_pTimelines) m_pTimelines->release();
}

bool QD_NodeOnesRpUnit::init(engine::CCObject* entry)
{
    if (!QD_LayerWindow::init()) return false;
    if (auto* fight = dynamic_cast<QD_OnesRec*>(entry)) {
        // Fills m_pTimelines along with the bound members, both of which structData needs.
        engine::CCNode* root = readLayout(kOnesRpUnitFightLayout, this, &m_pTimelines);
        if (!root) return false;
        addChild(root);
        structData(fight, m_pTimelines);
        return true;
    }
    if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(entry)) {
        char layout[64];
        // The line's type picks the layout: type 2 loads obj_king_rp_unit2.ccbi. The longest int
        // gives 41 characters, which fits in 64.
        std::snprintf(layout, sizeof layout, "ccbfiles/obj_king_rp_unit%d.ccbi", static_cast<int>(line->getType()));
        engine::CCNode* root = loadResource(layout);
        if (!root) return false;
        addChild(root);
        if (m_pFighter) m_pFighter->setString(line->text.c_str());
        return true;
    }
    // A null or unknown entry gets the fight layout unfilled, so that getUnitSize can report the
    // size of a fight row.
    engine::CCNode* root = loadResource(kOnesRpUnitFightLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

bool QD_NodeOnesRpUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (!name) return false;
    // Tested before the target check, so the control is found whichever target the reader names.
    if (std::strcmp(name, "m_pControl") == 0) {
        // Not kept; a drag that starts on the replay button still scrolls the list.
        if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) control->setSwallowsTouches(false);
        return true;
    }
    if (target != this) return false;
    return bindMember(name, "m_pFighter", node, m_pFighter) || bindMember(name, "m_pWiner", node, m_pWiner)
           || bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "m_pLabelWait", node, m_pLabelWait);
}

engine::ControlSelector QD_NodeOnesRpUnit::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClickReport") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeOnesRpUnit::onClickReport);
    return nullptr;
}

void QD_NodeOnesRpUnit::structData(QD_OnesRec* fight, engine::extension::CCBAnimationManager* timelines)
{
    if (m_pFighter) m_pFighter->setString((fight->roleA->name + " 对阵 " + fight->roleB->name).c_str());
    if (m_pWiner) m_pWiner->setString(("胜利方: " + fight->crowned()->name).c_str());
    // Retained before the old one is released, in case both are the same fight.
    fight->retain();
    if (m_pFight) m_pFight->release();
    m_pFight = fight;
    if (fight->getIsNew()) {
        // A negative id means the layout lacks this timeline, and it is then not run.
        if (timelines && timelines->getSequenceId(kOnesRpUnitNewFightTimeline) >= 0)
            timelines->runAnimationsForSequenceNamed(kOnesRpUnitNewFightTimeline);
        // The flag lives in the record, not the row. When scrolling back rebuilds the row, the
        // fight is no longer new and the winner shows at once, without the animation.
        fight->setIsNew(false);
    } else {
        if (m_pLabelWait) m_pLabelWait->setVisible(false);
        if (m_pWiner) m_pWiner->setVisible(true);
    }
}

void QD_NodeOnesRpUnit::onClickReport(engine::CCObject*, unsigned int)
{
    // A fight without games has no replay.
    if (!m_pFight || m_pFight->replays->count() == 0) return;
    QD_OnesData* ones = QD_OnesData::getInstance();
    // The names are stored in QD_OnesData before the request goes out, so they are in place when
    // the reply arrives.
    ones->atkName = m_pFight->roleA->name;
    ones->defName = m_pFight->roleB->name;
    auto* first = static_cast<QD_OnesReplayUint*>(m_pFight->replays->objectAtIndex(0));
    // Sends 1 for a preliminary fight and 0 otherwise, so setIsPre must be called before the
    // button is touched.
    ones->cs_cross_replay(first->getRelayID(), m_bIsPre ? 1 : 0);
}

engine::CCSize QD_NodeOnesRpUnit::getUnitSize() const
{
    // An empty size comes back if the layout bound no cellSize node.
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}
