/*
 * Adapts the shared mailbox window to rows of different sizes. After the base class has handled
 * opening or a tab change, the cell size is taken from the row type of that tab and the table is
 * reloaded. Each row is then built from the mail list of the current tab.
 */
#include "features/mail/JN_LayerMailView.h"

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/mail/JN_NodeMailSystem.h"
#include "model/mail/QD_MailData.h"
#include "features/mail/QD_MailSubItem.h"
#include "ui/frame/detail/NamedMemberWindow.h"

JN_LayerMailView* JN_LayerMailView::create()
{
    auto* window = new JN_LayerMailView();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

void JN_LayerMailView::resizeCells(engine::CCSize size)
{
    m_cellSize = size;
    // The size is stored even when there is no table yet to reload.
    if (getTableView()) getTableView()->reloadData();
}

void JN_LayerMailView::onInitDidFinish()
{
    QD_MailMainView::onInitDidFinish();
    resizeCells(JN_NodeMailSystem::getNodeSize());
}

void JN_LayerMailView::OnSelectSystem(engine::CCObject* sender)
{
    QD_MailMainView::OnSelectSystem(sender);
    resizeCells(JN_NodeMailSystem::getNodeSize());
}

void JN_LayerMailView::OnSelectPreson(engine::CCObject* sender)
{
    QD_MailMainView::OnSelectPreson(sender);
    // The item is created just to measure the row; if that fails, the previous cell size stays.
    if (QD_MailSubItem* probe = QD_MailSubItem::create()) resizeCells(probe->getUiDesignSize());
}

engine::extension::CCTableViewCell* JN_LayerMailView::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                       unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = socialui::emptyCell(table);
    const QD_MailsOperator::Cells& mails = QD_MailData::getInstance()->getMails(m_nCurrentTable);
    // An index past the end of the list gives a blank cell, not a null one.
    if (idx >= mails.size()) return cell;
    const uint64_t uid = mails[idx]->uid;
    QD_LayerWindow* node = nullptr;
    if (m_nCurrentTable == kmMailsPersonal) {
        if (QD_MailSubItem* item = QD_MailSubItem::create()) {
            item->setMailUid(uid);
            item->dirty();
            node = item;
        }
    } else if (m_nCurrentTable == kmMailsSystem) {
        node = JN_NodeMailSystem::create(uid);
    }
    if (node) {
        node->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(node);
    }
    return cell;
}

// The reply's content is not read; the window is only marked for a refresh.
void JN_LayerMailView::sc_mail_draw_reward(SerBuffer*) { dirty(); }
