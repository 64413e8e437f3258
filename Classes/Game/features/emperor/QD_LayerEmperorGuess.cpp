/*
 * Lists the guesses of an array in a table, with one QD_NodeEmperorGuess as the row of a cell.
 * create passes the array to init, which keeps it, loads the layout and adds the table using
 * m_pNode; the table then asks back for the row count and for its cells. The window holds its own
 * reference to the array until it is destroyed.
 */
#include "features/emperor/QD_LayerEmperorGuess.h"

#include <cstring>

#include "features/emperor/QD_NodeEmperorGuess.h"
#include "features/emperor/detail/EmperorTables.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"

QD_LayerEmperorGuess* QD_LayerEmperorGuess::create(engine::CCArray* guesses)
{
    auto* window = new QD_LayerEmperorGuess();
    if (!window->init(guesses)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerEmperorGuess::~QD_LayerEmperorGuess()
{
    releaseMember(m_pNode);
    if (m_pGuessList) {
        // Empties the array itself, not just this window's hold on it, so another holder finds no
        // guesses afterwards.
        m_pGuessList->removeAllObjects();
        m_pGuessList->release();
    }
}

bool QD_LayerEmperorGuess::init(engine::CCArray* guesses)
{
    if (!QD_LayerWindow::init()) return false;
    // Taken before the layout loads, so the destructor's release balances it even when loading
    // fails.
    if (guesses) guesses->retain();
    m_pGuessList = guesses;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // A row built without a guess serves only to measure the size given to cellWithRow.
    if (QD_NodeEmperorGuess* probe = QD_NodeEmperorGuess::create(nullptr)) m_unitSize = probe->getNodeSize();
    m_pTable = emperorui::addListTable(this, this, m_pNode);
    return true;
}

unsigned int QD_LayerEmperorGuess::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pGuessList ? m_pGuessList->count() : 0;
}

engine::extension::CCTableViewCell* QD_LayerEmperorGuess::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                           unsigned int idx)
{
    // A null list or an index past the end gives a cell without a guess row instead of a read
    // outside the array.
    engine::CCObject* guess = m_pGuessList && idx < m_pGuessList->count() ? m_pGuessList->objectAtIndex(idx) : nullptr;
    return emperorui::cellWithRow(table, guess ? QD_NodeEmperorGuess::create(guess) : nullptr, m_unitSize);
}

bool QD_LayerEmperorGuess::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNode", node, m_pNode);
}

engine::CallFuncOSelector QD_LayerEmperorGuess::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorGuess::onCloseClick);
    return nullptr;
}

void QD_LayerEmperorGuess::onCloseClick(engine::CCObject*) { popLayer(false); }
