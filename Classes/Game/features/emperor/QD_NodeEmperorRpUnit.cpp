/*
 * Builds one row of a fight list, choosing layout and content by the record's class. init handles
 * four cases in order: a fight, a text line, some other object, and null. A fight goes on to
 * structData, which fills the labels, keeps the record and either plays the reveal or shows the
 * winner at once. The replay button later uses that kept record to ask the manager for the
 * recording.
 */
#include "features/emperor/QD_NodeEmperorRpUnit.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/arena/QD_KingData.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"

QD_NodeEmperorRpUnit* QD_NodeEmperorRpUnit::create(engine::CCObject* record)
{
    auto* row = new QD_NodeEmperorRpUnit();
    if (!row->init(record)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeEmperorRpUnit::~QD_NodeEmperorRpUnit()
{
    releaseMember(m_pFighter);
    releaseMember(m_pWiner);
    releaseMember(m_pCellSize);
    releaseMember(m_pLabelWait);
    if (m_pRecord) m_pRecord->release();
}

bool QD_NodeEmperorRpUnit::init(engine::CCObject* record)
{
    if (!QD_LayerWindow::init()) return false;
    if (auto* fight = dynamic_cast<QD_EmperorLiveData*>(record)) {
        engine::extension::CCBAnimationManager* timelines = nullptr;
        engine::CCNode* root = readLayout(kFightLayout, this, &timelines);
        if (!root) return false;
        addChild(root);
        structData(fight, timelines);
        // The manager comes back from readLayout with a reference to give up, and structData has
        // to be done with it first.
        if (timelines) timelines->release();
        return true;
    }
    if (auto* line = dynamic_cast<QD_KingFightUnitDescrible*>(record)) {
        // A line of any other type succeeds as an empty row, so no layout is looked up for a type
        // that has none.
        const uint8_t type = line->getType();
        if (type != QD_KingFightUnitDescrible::kStageHeader && type != QD_KingFightUnitDescrible::kChampionLine)
            return true;
        char path[64];
        // The type number is part of the file name: type 2 loads
        // "ccbfiles/obj_king_rp_unit2.ccbi". Even three digits would need only 34 of the 64 bytes.
        std::snprintf(path, sizeof path, "ccbfiles/obj_king_rp_unit%d.ccbi", static_cast<int>(type));
        engine::CCNode* root = readLayout(path, this);
        if (!root) return false;
        addChild(root);
        if (m_pFighter) m_pFighter->setString(line->text.c_str());
        return true;
    }
    // Only null gets past this test, and it loads the fight layout so that getUnitSize can measure
    // it. An object of an unknown class has no layout and therefore reports a default size.
    if (record) return true;
    engine::CCNode* root = readLayout(kFightLayout, this);
    if (!root) return false;
    addChild(root);
    return true;
}

void QD_NodeEmperorRpUnit::structData(QD_EmperorLiveData* record, engine::extension::CCBAnimationManager* timelines)
{
    if (!record) return;
    const std::string fighters = record->nameA + " 对阵 " + record->nameB;
    if (m_pFighter) m_pFighter->setString(fighters.c_str());
    const std::string winner = "胜利方: " + record->winner();
    if (m_pWiner) m_pWiner->setString(winner.c_str());
    // Retaining before releasing keeps the record alive when the same one is passed in again.
    record->retain();
    if (m_pRecord) m_pRecord->release();
    m_pRecord = record;
    if (record->getIsNew()) {
        if (timelines) timelines->runAnimationsForSequenceNamed(kRevealTimeline);
        m_bRevealed = true;
        // The flag sits on the shared record, not on the row. Scrolling the fight away and back
        // builds a new row, which then finds the flag cleared and does not play the reveal again.
        record->setIsNew(false);
        return;
    }
    // An older fight is put straight into its final state. The new one returned above, which
    // leaves the visibility of both labels to the timeline.
    if (m_pLabelWait) m_pLabelWait->setVisible(false);
    if (m_pWiner) m_pWiner->setVisible(true);
}

engine::CCSize QD_NodeEmperorRpUnit::getUnitSize() const
{
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}

bool QD_NodeEmperorRpUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node)
{
    if (name && std::strcmp(name, "m_pControl") == 0) {
        // A drag that starts on the replay button still scrolls the table.
        if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) control->setSwallowsTouches(false);
        // The button is adjusted but not stored, so the reader is told that no member took it.
        return false;
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pWiner", node, m_pWiner) || bindMember(name, "m_pFighter", node, m_pFighter) ||
           bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "m_pLabelWait", node, m_pLabelWait);
}

engine::ControlSelector QD_NodeEmperorRpUnit::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClickReport") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeEmperorRpUnit::onClickReport);
    return nullptr;
}

void QD_NodeEmperorRpUnit::onClickReport(engine::CCObject*, unsigned int)
{
    // A text line holds no fight.
    if (!m_pRecord) return;
    QD_Message::sharedQD_Message()->showMessage(" ", kReplayWaitSeconds);
    QD_EmperorDataManager* manager = QD_EmperorDataManager::getInstance();
    // The manager gets the fight before the request goes out, so it already knows which fight is
    // being asked for.
    manager->setNowData(m_pRecord);
    manager->cs_emperor_get_replay(m_pRecord->getFightReplayUID());
}
