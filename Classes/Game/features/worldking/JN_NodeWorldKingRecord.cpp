/*
 * Shows one fight as a rich-text sentence with its age and a replay button. The layout must load
 * first, because it binds the holder into which init puts the rich box; setData then retains a
 * fight and refreshes the line. Own and global fights sit in separate slots, and both the text and
 * the replay look at the own slot first. The replay request goes to the record page found among
 * the line's parents.
 */
#include "features/worldking/JN_NodeWorldKingRecord.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "features/worldking/JN_LayerWorldKingRecord.h"
#include "model/worldking/JN_WorldKingRecord2Data.h"
#include "model/worldking/JN_WorldKingRecordData.h"
#include "model/worldking/detail/RecordSentence.h"

namespace {

// Serves both factories; the type of the row picks the setData overload, and with it the slot that
// is filled. A null row still gives a usable line, with its texts left as laid out.
template <typename Row>
JN_NodeWorldKingRecord* lineOver(Row* row)
{
    auto* line = new JN_NodeWorldKingRecord();
    if (!line->init()) {
        line->release();
        return nullptr;
    }
    line->autorelease();
    line->setData(row);
    return line;
}

template <typename Row>
void hold(Row*& slot, Row* row)
{
    // Retain comes before release so that setting the row already held cannot destroy it in
    // between.
    if (row) row->retain();
    if (slot) slot->release();
    slot = row;
}

}  // namespace

JN_NodeWorldKingRecord* JN_NodeWorldKingRecord::create(JN_WorldKingRecordData* row) { return lineOver(row); }
JN_NodeWorldKingRecord* JN_NodeWorldKingRecord::create2(JN_WorldKingRecord2Data* row) { return lineOver(row); }

JN_NodeWorldKingRecord::~JN_NodeWorldKingRecord()
{
    // Either slot may be filled, so each is released by itself. The rich box is not released here:
    // it belongs to its parent node.
    if (m_pOwnRow) m_pOwnRow->release();
    if (m_pGlobalRow) m_pGlobalRow->release();
    releaseMember(m_pSize);
    releaseMember(m_pRichBoxPosition);
    releaseMember(m_pTitlettf);
    releaseMember(m_pTimettf);
}

bool JN_NodeWorldKingRecord::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_pRichBox = RichBox::create();
    // The holder is bound while the layout loads, so a layout without "m_pRichBoxPosition" fails
    // here, before the holder is used.
    if (!m_pRichBox || !m_pRichBoxPosition) return false;
    m_pRichBox->setContentSize(m_pRichBoxPosition->getContentSize());
    m_pRichBoxPosition->addChild(m_pRichBox);
    return true;
}

bool JN_NodeWorldKingRecord::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "size", node, m_pSize) || bindMember(name, "m_pRichBoxPosition", node, m_pRichBoxPosition) ||
           bindMember(name, "m_pTitlettf", node, m_pTitlettf) || bindMember(name, "m_pTimettf", node, m_pTimettf);
}

engine::CallFuncOSelector JN_NodeWorldKingRecord::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnReplayClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeWorldKingRecord::OnReplayClick);
    return nullptr;
}

void JN_NodeWorldKingRecord::setData(JN_WorldKingRecordData* row)
{
    // A null row empties the slot but leaves the texts on screen as they were, because no refresh
    // follows.
    hold(m_pOwnRow, row);
    if (row) onResetWnd();
}

void JN_NodeWorldKingRecord::setData(JN_WorldKingRecord2Data* row)
{
    hold(m_pGlobalRow, row);
    if (row) onResetWnd();
}

void JN_NodeWorldKingRecord::onResetWnd() { setReportInfo(); }

engine::CCSize JN_NodeWorldKingRecord::getSize() const
{
    return m_pSize ? m_pSize->getContentSize() : engine::CCSize();
}

void JN_NodeWorldKingRecord::setReportInfo()
{
    std::string text;
    unsigned int timestamp = 0;
    // The own fight wins when both slots are filled. OnReplayClick tests in the same order, so the
    // button replays the fight that the sentence tells; keep the two in step.
    if (m_pOwnRow) {
        text = worldkingtext::ownSentence(m_pOwnRow->getAtkOrDef(), m_pOwnRow->getIsWin() != 0,
                                          m_pOwnRow->getEnemyName(), m_pOwnRow->getNewRank());
        timestamp = static_cast<unsigned int>(m_pOwnRow->getTimestamp());
    } else if (m_pGlobalRow) {
        text = worldkingtext::globalSentence(m_pGlobalRow->getType(), m_pGlobalRow->getAtkName(),
                                             m_pGlobalRow->getDefName(), m_pGlobalRow->getMuiltKillCount());
        timestamp = static_cast<unsigned int>(m_pGlobalRow->getTimestamp());
    } else {
        // Without a fight neither the sentence nor the time is touched.
        return;
    }
    setRichBoxString(text);
    setTime(timestamp, m_pTimettf);
}

void JN_NodeWorldKingRecord::setRichBoxString(const std::string& text)
{
    // An empty sentence leaves the former markup in the box and in m_sText; setReportInfo still
    // updates the time afterwards.
    if (!m_pRichBox || text.empty() || !m_pRichBoxPosition) return;
    m_sText = text;
    const engine::CCSize area = m_pRichBoxPosition->getContentSize();
    sRbfContent* content = m_pRichBox->getRbContent();
    // The text and the area must be in place before reparse, which lays the box out from them.
    content->text = text;
    content->scrollable = 0;
    content->width = area.width;
    content->height = area.height;
    m_pRichBox->reparse();
    // The height is known only after reparse. In a holder 80 high, a text 30 high is put at y =
    // 50, so its top meets the holder's top; a text 100 high gets y = -20 and runs out below.
    m_pRichBox->setPosition(engine::CCPoint(m_pRichBox->getPositionX(),
                                            area.height - m_pRichBox->getContentSize().height));
}

void JN_NodeWorldKingRecord::setTime(unsigned int timestamp, engine::CCLabelTTF* label)
{
    if (!label) return;
    // The age is measured against the server's clock, so a wrong clock on the device does not
    // change it.
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    label->setString(worldkingtext::ageText(now, timestamp).c_str());
}

void JN_NodeWorldKingRecord::OnReplayClick(engine::CCObject*)
{
    JN_LayerWorldKingRecord* page = nullptr;
    // Stops at the nearest record page; a line outside one ignores the tap.
    for (engine::CCNode* up = getParent(); up && !page; up = up->getParent())
        page = dynamic_cast<JN_LayerWorldKingRecord*>(up);
    if (!page) return;
    if (m_pOwnRow) {
        const std::string own = QD_RoleData::getInstance()->getName();
        // The attacker's name goes first, as in the global call below. A non-zero value means the
        // player attacked, so the own name leads; with zero the enemy's name leads.
        if (m_pOwnRow->getAtkOrDef() != 0)
            page->fightSelfRepaly(m_pOwnRow->getReplayUID(), own, m_pOwnRow->getEnemyName());
        else
            page->fightSelfRepaly(m_pOwnRow->getReplayUID(), m_pOwnRow->getEnemyName(), own);
    } else if (m_pGlobalRow) {
        page->fightRepaly(m_pGlobalRow->getReplayUID(), m_pGlobalRow->getAtkName(), m_pGlobalRow->getDefName());
    }
}
