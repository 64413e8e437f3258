/*
 * Builds the window that lists the names which entered one list, as a table with a header row and
 * two names to a row. Creation keeps hold of the name array, loads the layout, works out the row
 * count and row size, and only then makes the table. From there the table drives the window: for
 * each row it asks for, the texts are picked from the array by row number and wrapped in a cell.
 */
#include "features/championship/QD_LayerOnesRankList.h"

#include <cstring>
#include <string>

#include "features/championship/QD_NodeUnitOnesShow.h"
#include "features/emperor/detail/EmperorTables.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

bool isSky(int type) { return type == 0 || type == 2; }

}  // namespace

QD_LayerOnesRankList* QD_LayerOnesRankList::create(engine::CCArray* names, int type)
{
    // A failed init is undone with a plain delete, as the window has not been handed to the
    // autorelease pool yet.
    auto* window = new QD_LayerOnesRankList();
    if (!window->init(names, type)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerOnesRankList::~QD_LayerOnesRankList()
{
    releaseMember(m_pListName);
    releaseMember(m_pNode);
    // Still null when the base init failed, since the array is taken only after it.
    if (m_pNames) m_pNames->release();
}

bool QD_LayerOnesRankList::init(engine::CCArray* names, int type)
{
    if (!QD_LayerWindow::init()) return false;
    // A null array becomes an empty one, so the counting and lookups below need no null check; the
    // window then shows the header alone.
    m_pNames = names ? names : engine::CCArray::create();
    m_pNames->retain();
    m_nType = type;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (m_pListName) m_pListName->setString(isSky(type) ? "天榜名单" : type == 1 || type == 3 ? "地榜名单" : "");
    // The header, the pairs, and a row of its own for an odd last name.
    m_nRowCount = 1 + (m_pNames->count() + 1) / 2;
    if (QD_NodeUnitOnesShow* measure = QD_NodeUnitOnesShow::create(QD_NodeUnitOnesShow::kOneLine, " "))
        m_rowSize = measure->getNodeSize();
    // Comes last because the table gets its row count and row size from this object, and its
    // holder is bound while the layout loads.
    m_pTable = emperorui::addListTable(this, this, m_pNode);
    return true;
}

std::pair<std::string, std::string> QD_LayerOnesRankList::rowTexts(unsigned int r) const
{
    if (r == 0)
        return {isSky(m_nType) ? "-----------进入天榜的训练师-----------" : "-----------进入地榜的训练师-----------", ""};
    // Row 0 has returned above, so the unsigned subtraction cannot wrap. With 5 names there are 1
    // + 6 / 2 = 4 rows; row 3 starts at index 4, and index 5 is past the end, so its second text
    // is empty.
    const unsigned int first = 2 * r - 2;
    auto nameAt = [this](unsigned int i) {
        return i < m_pNames->count() ? std::string(static_cast<engine::CCString*>(m_pNames->objectAtIndex(i))->getCString())
                                     : std::string();
    };
    return {nameAt(first), nameAt(first + 1)};
}

engine::extension::CCTableViewCell* QD_LayerOnesRankList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                          unsigned int idx)
{
    const std::pair<std::string, std::string> texts = rowTexts(idx);
    QD_NodeUnitOnesShow* row =
            idx == 0 ? QD_NodeUnitOnesShow::create(QD_NodeUnitOnesShow::kOneLine, texts.first.c_str())
                     : QD_NodeUnitOnesShow::create(QD_NodeUnitOnesShow::kTwoLines, texts.first.c_str(),
                                                   texts.second.c_str());
    return emperorui::cellWithRow(table, row, m_rowSize);
}

bool QD_LayerOnesRankList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to claim the name; the rest is matched only for members
    // of this window.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pListName", node, m_pListName) || bindMember(name, "m_pNode", node, m_pNode);
}

engine::CallFuncOSelector QD_LayerOnesRankList::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesRankList::onCloseClick);
    return nullptr;
}

void QD_LayerOnesRankList::onCloseClick(engine::CCObject*) { popLayer(true); }
