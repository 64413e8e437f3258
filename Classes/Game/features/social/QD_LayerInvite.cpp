/*
 * Shows the invite records handed to create as table rows. init keeps the array for the window's
 * life and counts it once, before the table first loads. Each row is then built on demand in
 * tableCellAtIndex from the record at the same index.
 */
#include "features/social/QD_LayerInvite.h"

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "features/social/QD_LayerInviteUnite.h"
#include "ui/widgets/EmptyListNote.h"
#include "features/social/detail/TouchShield.h"
#include "model/social/inviteData.h"

QD_LayerInvite* QD_LayerInvite::create(engine::CCArray* records)
{
    auto* list = new QD_LayerInvite();
    // init takes the records and can fail, so a half-built window is released here and the caller
    // gets null; on success the caller gets an autoreleased window.
    if (!list->init(records)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_LayerInvite::~QD_LayerInvite()
{
    if (m_pTable) m_pTable->release();
    if (m_pRecords) m_pRecords->release();
}

bool QD_LayerInvite::init(engine::CCArray* records)
{
    if (!QD_LayerWindow::init()) return false;
    socialui::addTouchShield(this, socialui::kInviteListLevel);
    engine::CCNode* root = initWithLayout(
        kLayout, {}, {{"onCloseClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerInvite::onCloseClicked)}});
    if (!root) return false;
    // Null records become an empty array, so later code can use m_pRecords unchecked. The new
    // array is autoreleased, so the retain below keeps it alive until the destructor releases it.
    m_pRecords = records ? records : engine::CCArray::create();
    m_pRecords->retain();
    m_nCount = m_pRecords->count();
    m_cellSize = QD_LayerInviteUnite::getUnitSize();
    engine::CCNode* frame = member("m_pNode");
    m_pTable = socialui::addTopDownTable(this, frame);
    if (m_pTable) m_pTable->reloadData();
    m_pEmptyNote = emptylistnote::add(frame, kEmptyNote);
    emptylistnote::show(m_pEmptyNote, m_nCount, kEmptyNote);
    socialui::raiseTouches(root, socialui::kInviteListLevel);
    return true;
}

engine::extension::CCTableViewCell* QD_LayerInvite::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                     unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = socialui::emptyCell(table);
    // The array is the caller's own object, not a copy, so it can shrink after m_nCount was taken;
    // an index past its end gets an empty cell.
    if (idx >= m_pRecords->count()) return cell;
    if (QD_LayerInviteUnite* row = QD_LayerInviteUnite::create()) {
        row->setViteData(static_cast<inviteData*>(m_pRecords->objectAtIndex(idx)));
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        socialui::raiseTouches(row, socialui::kInviteListLevel);
        cell->addChild(row);
    }
    return cell;
}

void QD_LayerInvite::onCloseClicked(engine::CCObject*) { popLayer(false); }
