/*
 * Lists fights in a table that fills the layout's size node. init keeps the array, counts it,
 * measures a row and builds the table last, because the table calls back into this object while it
 * is being filled. Each cell request then builds a fresh row for the fight at that index, and
 * closing pops the window.
 */
#include "features/emperor/QD_LayerEmperorReplay.h"

#include <cstring>

#include "features/emperor/QD_NodeEmperorRpUnit.h"
#include "features/emperor/detail/EmperorTables.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"

QD_LayerEmperorReplay* QD_LayerEmperorReplay::create(engine::CCArray* fights)
{
    auto* window = new QD_LayerEmperorReplay();
    if (!window->init(fights)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerEmperorReplay::~QD_LayerEmperorReplay()
{
    releaseMember(m_pNodeSize);
    if (m_pReplayList) {
        // The array itself is emptied, not just released, so anyone else who still holds it finds
        // it empty once this window is gone.
        m_pReplayList->removeAllObjects();
        m_pReplayList->release();
    }
}

bool QD_LayerEmperorReplay::init(engine::CCArray* fights)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (fights) fights->retain();
    m_pReplayList = fights;
    m_nRows = fights ? fights->count() : 0;
    // A row made from a null record has the layout but no fight, which is enough to read its size.
    // It is autoreleased and joins no parent. Should its layout fail to load, m_unitSize stays at
    // its default.
    if (QD_NodeEmperorRpUnit* probe = QD_NodeEmperorRpUnit::create(nullptr)) m_unitSize = probe->getUnitSize();
    m_pTable = emperorui::addListTable(this, this, m_pNodeSize);
    return true;
}

engine::extension::CCTableViewCell* QD_LayerEmperorReplay::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                            unsigned int idx)
{
    // The row count is fixed in init while the array is shared, so the index is checked against
    // the current length: index 3 of an array cut to 2 gives an empty cell.
    engine::CCObject* fight =
            m_pReplayList && idx < m_pReplayList->count() ? m_pReplayList->objectAtIndex(idx) : nullptr;
    return emperorui::cellWithRow(table, fight ? QD_NodeEmperorRpUnit::create(fight) : nullptr, m_unitSize);
}

bool QD_LayerEmperorReplay::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize);
}

engine::CallFuncOSelector QD_LayerEmperorReplay::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorReplay::onCloseClick);
    return nullptr;
}

void QD_LayerEmperorReplay::onCloseClick(engine::CCObject*) { popLayer(true); }
