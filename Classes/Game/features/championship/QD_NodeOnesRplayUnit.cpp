/*
 * Shows one game of a series as a row and lets its button replay that game. Loading the layout in
 * init() calls back into onAssignCCBMemberVariable(), which fills the label pointers, and into the
 * selector resolver, which wires the button. The setters then write into those labels, and a click
 * reads the names back out of them, so the labels themselves hold the text the replay uses. The
 * owner must set the replay id before the button can ask for the right game.
 */
#include "features/championship/QD_NodeOnesRplayUnit.h"

#include <cstring>
#include <string>

#include "model/championship/QD_OnesData.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/widgets/NodeText.h"

QD_NodeOnesRplayUnit* QD_NodeOnesRplayUnit::create() { return createWithInit<QD_NodeOnesRplayUnit>(); }

QD_NodeOnesRplayUnit::~QD_NodeOnesRplayUnit()
{
    releaseMember(m_pRoleAtkName);
    releaseMember(m_pRoleDefName);
    releaseMember(m_pCellSize);
    releaseMember(m_pAtkNum);
    releaseMember(m_pDefNum);
    releaseMember(m_pAtkServer);
    releaseMember(m_pDefServer);
}

bool QD_NodeOnesRplayUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

// A null text becomes an empty string, so the label is cleared instead of keeping the layout's
// placeholder; the three setters below do the same.
void QD_NodeOnesRplayUnit::setAtkName(const char* text) { nodetext::setText(m_pRoleAtkName, text ? text : ""); }

void QD_NodeOnesRplayUnit::setDefName(const char* text) { nodetext::setText(m_pRoleDefName, text ? text : ""); }

void QD_NodeOnesRplayUnit::setAtkServerName(const char* text) { nodetext::setText(m_pAtkServer, text ? text : ""); }

void QD_NodeOnesRplayUnit::setDefServerName(const char* text) { nodetext::setText(m_pDefServer, text ? text : ""); }

void QD_NodeOnesRplayUnit::setAtkWinCount(int count) { nodetext::setText(m_pAtkNum, std::to_string(count)); }

void QD_NodeOnesRplayUnit::setDefWinCount(int count) { nodetext::setText(m_pDefNum, std::to_string(count)); }

engine::CCSize QD_NodeOnesRplayUnit::getUnitSize() const
{
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}

void QD_NodeOnesRplayUnit::onRelayClick(engine::CCObject*, unsigned int) { onClickReport(); }

void QD_NodeOnesRplayUnit::onClickReport()
{
    // Both names go into the shared QD_OnesData before the request is made, replacing those of an
    // earlier replay. A label the layout did not bind gives an empty name.
    QD_OnesData* ones = QD_OnesData::getInstance();
    ones->atkName = m_pRoleAtkName ? m_pRoleAtkName->getString() : "";
    ones->defName = m_pRoleDefName ? m_pRoleDefName->getString() : "";
    ones->cs_cross_replay(m_nRplayID, 0);
}

bool QD_NodeOnesRplayUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base window gets the first claim on a name; the chain below then stops at the first
    // member that takes the node.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pRoleAtkName", node, m_pRoleAtkName)
           || bindMember(name, "m_pRoleDefName", node, m_pRoleDefName) || bindMember(name, "cellSize", node, m_pCellSize)
           || bindMember(name, "m_pAtkNum", node, m_pAtkNum) || bindMember(name, "m_pDefNum", node, m_pDefNum)
           || bindMember(name, "m_pAtkServer", node, m_pAtkServer)
           || bindMember(name, "m_pDefServer", node, m_pDefServer);
}

engine::ControlSelector QD_NodeOnesRplayUnit::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    // The null test must precede strcmp, which may not be given a null pointer.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRelayClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeOnesRplayUnit::onRelayClick);
    return nullptr;
}
