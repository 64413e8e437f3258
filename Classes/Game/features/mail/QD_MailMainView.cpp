/*
 * Runs the mailbox window: the tabs choose a letter table, QD_MailData holds its mails, and cached
 * QD_MailSubItem cells draw them. Selecting a tab sends a request and marks the window dirty, so
 * what the model already holds is drawn first and the reply brings a further redraw. onResetWnd
 * does the redrawing: badges, tabs, then the table view with its scroll position kept where
 * possible. Taking a reward spans two classes: the cell fills m_pRewardList before its request,
 * and sc_mail_draw_reward shows that list when the reply reports success.
 */
#include "features/mail/QD_MailMainView.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/mail/QD_MailData.h"
#include "features/social/QD_MailEdit.h"
#include "features/mail/QD_MailSubItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/publisher/RewardPopups.h"
#include "model/player/detail/WireReader.h"

namespace {

/// The replies after which the mailbox refreshes (the model has run first).
constexpr uint16_t kMailViewReplyIds[] = {11407, 11421, 11402, 11409, 11441, 11431, 11748};
/// The function the close button opens.
constexpr int kCloseFunction = 301;

}  // namespace

// The reward list is created here and retained, so cells can fill it at any time in the window's
// life. Handlers are registered before init runs; if init fails, releasing the window reaches the
// destructor, which takes them off again.
QD_MailMainView::QD_MailMainView()
{
    m_pRewardList = engine::CCArray::create();
    m_pRewardList->retain();
    m_bShowRoleInfoPanel = true;
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_MailMainView::onServerMsgRecv);
    for (uint16_t id : kMailViewReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_MailMainView::~QD_MailMainView()
{
    // The handlers point at this window and must be removed before it is gone. The isAlive check
    // covers a window destroyed after the socket client.
    if (SocketClient::isAlive())
        for (uint16_t id : kMailViewReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pMailNumPreson);
    releaseMember(m_pMailNumSystem);
    releaseMember(m_pMailNumUnion);
    releaseMember(m_pPreson);
    releaseMember(m_pSystem);
    releaseMember(m_pUnion);
    releaseMember(m_pPositionSign);
    releaseMember(m_pNodeMailPerson);
    releaseMember(m_pNodeMailSystem);
    releaseMember(m_pNodeMailUnion);
    releaseMember(m_pTableView);
    releaseMember(m_pRewardList);
}

// Loading the layout fills the member pointers through onAssignCCBMemberVariable, so the tabs can
// be used only after loadResource. onInitDidFinish is called last because it needs
// m_pPositionSign.
bool QD_MailMainView::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    for (engine::CCMenuItemImage* tab : {m_pSystem, m_pPreson, m_pUnion})
        if (tab) tab->setIsScale(false);
    onInitDidFinish();
    return true;
}

bool QD_MailMainView::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The chain stops at the first name that binds. Names it does not know, and other targets, go
    // on to the base class. A member added here also needs its releaseMember in the destructor.
    if (target == this &&
        (bindMember(name, "MailNumPreson", node, m_pMailNumPreson) ||
         bindMember(name, "MailNumSystem", node, m_pMailNumSystem) ||
         bindMember(name, "MailNumUnion", node, m_pMailNumUnion) || bindMember(name, "Preson", node, m_pPreson) ||
         bindMember(name, "System", node, m_pSystem) || bindMember(name, "Union", node, m_pUnion) ||
         bindMember(name, "PositionSign", node, m_pPositionSign) ||
         bindMember(name, "m_pNodeMailPerson", node, m_pNodeMailPerson) ||
         bindMember(name, "m_pNodeMailSystem", node, m_pNodeMailSystem) ||
         bindMember(name, "m_pNodeMailUnion", node, m_pNodeMailUnion)))
        return true;
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_MailMainView::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // The strings must match the callback names stored in the layout. A name missing from this
    // table resolves to null, which leaves its button without an action.
    static const Entry entries[] = {
        {"OnClose", static_cast<engine::CallFuncOSelector>(&QD_MailMainView::OnClose)},
        {"OnSelectSystem", static_cast<engine::CallFuncOSelector>(&QD_MailMainView::OnSelectSystem)},
        {"OnSelectPreson", static_cast<engine::CallFuncOSelector>(&QD_MailMainView::OnSelectPreson)},
        {"OnSelectUnion", static_cast<engine::CallFuncOSelector>(&QD_MailMainView::OnSelectUnion)},
        {"OnWriteNewMail", static_cast<engine::CallFuncOSelector>(&QD_MailMainView::OnWriteNewMail)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0) return e.selector;
    return nullptr;
}

engine::ControlSelector QD_MailMainView::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

void QD_MailMainView::onInitDidFinish()
{
    // One throwaway cell supplies the size used for all rows. Without it m_cellSize keeps its
    // default.
    if (QD_MailSubItem* probe = QD_MailSubItem::create()) m_cellSize = probe->getUiDesignSize();
    if (m_pPositionSign) {
        // The node is adjusted before its content size is read, because that size becomes the view
        // size of the table.
        NSGameHelper::adjustScrollNode(m_pPositionSign);
        m_pTableView = engine::extension::CCTableView::create(this, m_pPositionSign->getContentSize());
        if (m_pTableView) {
            m_pTableView->retain();
            m_pTableView->setDelegate(this);
            m_pTableView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTableView->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pPositionSign->addChild(m_pTableView);
            m_pTableView->reloadData();
            m_pTableView->setContentOffset(m_pTableView->minContainerOffset(), false);
        }
    }
    // The table view has just been filled from whatever the model holds already; this asks the
    // server for the current table, and the reply triggers the next redraw.
    QD_MailData::getInstance()->cs_mail_info(m_nCurrentTable);
    dirty();
}

engine::CCSize QD_MailMainView::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_MailMainView::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(QD_MailData::getInstance()->getMails(m_nCurrentTable).size());
}

engine::extension::CCTableViewCell* QD_MailMainView::tableCellAtIndex(engine::extension::CCTableView*,
                                                                      unsigned int idx)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    QD_MailSubItem* item = generateItemInCache(idx);
    if (!item) return cell;
    item->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
    item->dirty();
    // A cached item may still hang in the table cell of an earlier load, and adding a node that
    // has a parent is an error. It is detached without cleanup, so its actions and callbacks
    // survive.
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    cell->addChild(item);
    return cell;
}

QD_MailSubItem* QD_MailMainView::generateItemInCache(unsigned int idx)
{
    return m_cells.cellForRow(QD_MailData::getInstance()->getMails(m_nCurrentTable), idx);
}

void QD_MailMainView::clearCache() { m_cells.unbindAll(); }

// Gives null for a table that is not one of the three letter tables, or when the layout has no
// such node. The two lookups below follow the same rule, so callers check the result.
engine::CCNode* QD_MailMainView::getBadge(int table) const
{
    return table == kmMailsSystem ? m_pNodeMailSystem : table == kmMailsPersonal ? m_pNodeMailPerson
                                                      : table == kmMailsUnion    ? m_pNodeMailUnion
                                                                                 : nullptr;
}

engine::CCLabelTTF* QD_MailMainView::getBadgeLabel(int table) const
{
    return table == kmMailsSystem ? m_pMailNumSystem : table == kmMailsPersonal ? m_pMailNumPreson
                                                     : table == kmMailsUnion    ? m_pMailNumUnion
                                                                                : nullptr;
}

engine::CCMenuItemImage* QD_MailMainView::getTab(int table) const
{
    return table == kmMailsSystem ? m_pSystem : table == kmMailsPersonal ? m_pPreson
                                              : table == kmMailsUnion    ? m_pUnion
                                                                         : nullptr;
}

void QD_MailMainView::updateBadges()
{
    QD_MailData* model = QD_MailData::getInstance();
    for (int table : {kmMailsPersonal, kmMailsSystem, kmMailsUnion}) {
        engine::CCNode* badge = getBadge(table);
        if (!badge) continue;
        const int unread = model->queryMailUnRead(table);
        // With nothing unread the badge is hidden and its label keeps the old number, which is
        // overwritten before the badge is shown again.
        badge->setVisible(unread >= 1);
        if (unread >= 1)
            if (engine::CCLabelTTF* label = getBadgeLabel(table)) label->setString(std::to_string(unread).c_str());
    }
}

// The order matters: cached cells are unbound before the reload so that rows bind to the model's
// present mails, and the old offset is read before reloadData can change it.
void QD_MailMainView::onResetWnd()
{
    updateBadges();
    for (int table : {kmMailsSystem, kmMailsPersonal, kmMailsUnion}) {
        engine::CCMenuItemImage* tab = getTab(table);
        if (!tab) continue;
        if (table == m_nCurrentTable) tab->selected();
        else tab->unselected();
    }
    if (!m_pTableView) return;
    clearCache();
    const bool sameTable = m_nCurrentTable == m_nLastTable;
    const engine::CCPoint kept = m_pTableView->getContentOffset();
    m_pTableView->reloadData();
    const float viewHeight = m_pPositionSign ? m_pPositionSign->getContentSize().height : 0;
    // The old position is restored only when the same table is redrawn and its content is taller
    // than the view. After a tab change, or when everything fits, the offset stays as reloadData
    // left it.
    if (sameTable && m_pTableView->getContainer()->getContentSize().height > viewHeight) {
        const float lowest = m_pTableView->minContainerOffset().y;
        // Offsets run from a negative minimum at the top up to 0 at the bottom. With a view of 400
        // and content of 1000 the minimum is -600, so a kept -200 is restored and a kept 30,
        // dragged past the bottom, becomes 0. If mails were removed and the content is now 900,
        // the minimum is -500, and a kept -600 is no longer valid and is not restored. The 1 is
        // slack for rounding.
        if (!(kept.y < lowest - 1))
            m_pTableView->setContentOffset(engine::CCPoint(kept.x, kept.y > 0 ? 0 : kept.y), false);
    }
    // Updated only after the comparison above, and only when a table view exists, so it names the
    // table last loaded.
    m_nLastTable = m_nCurrentTable;
}

// The request goes out even when the tab is already selected, so tapping the current tab asks for
// its mails again.
void QD_MailMainView::selectTable(int table)
{
    if (table != m_nCurrentTable) m_nCurrentTable = table;
    QD_MailData::getInstance()->cs_mail_info(m_nCurrentTable);
    dirty();
}

void QD_MailMainView::OnSelectSystem(engine::CCObject*) { selectTable(kmMailsSystem); }

void QD_MailMainView::OnSelectPreson(engine::CCObject*) { selectTable(kmMailsPersonal); }

void QD_MailMainView::OnSelectUnion(engine::CCObject*) { selectTable(kmMailsUnion); }

void QD_MailMainView::OnClose(engine::CCObject* sender) { JN_FunctionManager::getInstance()->goFunction(kCloseFunction, sender); }

void QD_MailMainView::OnWriteNewMail(engine::CCObject*)
{
    if (QD_MailEdit* edit = QD_MailEdit::create()) pushLayer(edit, true);
}

void QD_MailMainView::onMessage(unsigned int, engine::CCObject*) { dirty(); }

void QD_MailMainView::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    switch (messageId) {
    // This reply touches the badges alone, so the rows and the scroll position are left as they
    // are.
    case 11421: updateBadges(); break;
    case 11407: sc_mail_draw_reward(body); break;
    case 11402:
    case 11409:
    case 11431:
    case 11441:
    case 11748: dirty(); break;
    default: break;
    }
}

// The reply is read only for its result byte; what was won comes from m_pRewardList, filled by
// QD_MailSubItem::OnClickTake before the request. An unreadable body or a result other than 1
// shows no pop-up and causes no refresh. When there is no pop-up to show, the window still
// refreshes.
void QD_MailMainView::sc_mail_draw_reward(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result) || result != 1) return;
    if (QD_LayerWindow* popup = rewardpopups::forValues(m_pRewardList, rewardpopups::OneForm::Plain, kRewardShareType))
        pushLayer(popup, false);
    dirty();
}
