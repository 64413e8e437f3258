/*
 * Lets the player mark generals for sale, sends the marked ones and shows what they brought in.
 * The marks are kept on the generals themselves, while m_nChosen is a running count that must
 * change together with them. The table draws its rows from m_pCandidates by index, so each refill
 * of that array is followed by a reload of the table. Reply 10415 ends the wait and either refills
 * the list or, on a refusal, counts the marks again.
 */
#include "features/growth/QD_LayerGerSell.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "model/growth/GeneralGrowthMessages.h"
#include "model/growth/GeneralGrowthRules.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/growth/QD_NodeGerUnit.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"

namespace {

constexpr uint16_t kSaleReply = 10415;

// Does not check the index; callers keep it below array->count().
GerData* sellGerAt(engine::CCArray* array, unsigned int index)
{
    return static_cast<GerData*>(array->objectAtIndex(index));
}

}  // namespace

QD_LayerGerSell* QD_LayerGerSell::create()
{
    auto* window = new QD_LayerGerSell();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerGerSell::QD_LayerGerSell() : m_pCandidates(new engine::CCArray())
{
    // Marks sit on the shared generals and can outlive the window that set them, so old ones are
    // cleared before this window starts counting.
    QD_GerManager::getInstance()->clearGerForSell();
    SocketClient::getInstance()->registerResponseObject(
        kSaleReply, static_cast<engine::NodeDataSelector>(&QD_LayerGerSell::onServerMsgRecv), this);
}

QD_LayerGerSell::~QD_LayerGerSell()
{
    // The registration holds a bare pointer to this window, so it is withdrawn before the members
    // go.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSaleReply, this);
    m_pCandidates->release();
    releaseMember(m_pTable);
    releaseMember(m_pText_ger);
    releaseMember(scrollsize);
}

bool QD_LayerGerSell::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The row layout is read once here so that the rows' first reading
    // finds it cached.
    loadResource(kRowLayout);
    // One row is created just to measure it; the size then serves for the whole table. If the row
    // cannot be made, m_cellSize keeps its initial value.
    if (QD_NodeGerUnit* probe = QD_NodeGerUnit::create(QD_NodeGerUnit::kProbeUID, false, false))
        m_cellSize = probe->getCellSize();
    showCount();
    // The candidates must be in place before reloadData below, which asks this window for their
    // number.
    reloadArray();
    if (scrollsize) {
        m_pTable = engine::extension::CCTableView::create(this, scrollsize->getContentSize());
        if (m_pTable) {
            // The member keeps its own reference next to the one held by the parent node, and the
            // destructor gives it back. Without a bound scrollsize there is no table, so later
            // uses check for null.
            m_pTable->retain();
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setDelegate(this);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            scrollsize->addChild(m_pTable);
            m_pTable->reloadData();
        }
    }
    return true;
}

void QD_LayerGerSell::reloadArray() { generalgrowth::saleCandidates(m_pCandidates); }

void QD_LayerGerSell::showCount()
{
    if (!m_pText_ger) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nChosen);
    m_pText_ger->setString(text);
}

// Rebuilds the count from the marks when they may have changed elsewhere. Each flag adds 0 or 1,
// so three marked generals among ten give 3.
void QD_LayerGerSell::recount()
{
    m_nChosen = 0;
    for (unsigned int i = 0; i < m_pCandidates->count(); ++i)
        m_nChosen += sellGerAt(m_pCandidates, i)->getReadyForSold();
    showCount();
}

void QD_LayerGerSell::addToSell(long long uid)
{
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(static_cast<unsigned long long>(uid));
    // A general already marked is left alone, so a repeated call cannot count it twice.
    if (!ger || ger->getReadyForSold()) return;
    ger->setReadyForSold(true);
    ++m_nChosen;
    showCount();
}

void QD_LayerGerSell::removeFromSell(long long uid)
{
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(static_cast<unsigned long long>(uid));
    // The mirror of addToSell: only a marked general lowers the count, which keeps it from falling
    // below the number of marks.
    if (!ger || !ger->getReadyForSold()) return;
    ger->setReadyForSold(false);
    --m_nChosen;
    showCount();
}

// Marks the candidates of template star 3 and leaves other marks as they are. With four such
// generals, one of them already marked, the count rises by 3. Those already marked still count as
// eligible, so pressing again shows no message.
void QD_LayerGerSell::onAutoClicked(engine::CCObject*)
{
    bool eligible = false;
    for (unsigned int i = 0; i < m_pCandidates->count(); ++i) {
        GerData* ger = sellGerAt(m_pCandidates, i);
        if (ger->getTemplateStar() != 3) continue;
        eligible = true;
        if (!ger->getReadyForSold()) {
            ger->setReadyForSold(true);
            ++m_nChosen;
        }
    }
    // Nothing to choose: the button says why it chose nothing.
    if (!eligible) QD_Message::sharedQD_Message()->showMessage(kNothingToChoose);
    showCount();
    // The rows show the mark only as it was when they were built, so they are updated after the
    // flags have changed.
    if (m_pTable)
        for (unsigned int i = 0; i < m_pCandidates->count(); ++i) m_pTable->updateCellAtIndex(i);
}

void QD_LayerGerSell::onCommitClicked(engine::CCObject*)
{
    if (m_nChosen < 1) {
        QD_Message::sharedQD_Message()->showMessage("未选择任何精灵出售");
        return;
    }
    std::vector<unsigned long long> uids;
    // The list is gathered from the marks and not from the count, in the order of the candidates.
    for (unsigned int i = 0; i < m_pCandidates->count(); ++i)
        if (sellGerAt(m_pCandidates, i)->getReadyForSold()) uids.push_back(sellGerAt(m_pCandidates, i)->getGerID());
    QD_Message::sharedQD_Message()->showMessage("出售中", kWaitSeconds);
    generalgrowth::sendSale(uids);
}

void QD_LayerGerSell::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != kSaleReply) return;
    // Every answer ends the wait, whatever it says.
    QD_Message::sharedQD_Message()->removeALLMessage();
    const generalgrowth::SaleReply sale = generalgrowth::readSaleReply(reply->getData());
    // A reply without a result only ends the wait; marks, count and rows stay.
    if (!sale.hasResult) return;
    if (sale.result == 1) {
        auto* values = engine::CCArray::create();
        for (const generalgrowth::SaleReward& reward : sale.rewards) {
            auto* value = new RewardTempleteValue();
            value->setType(reward.type);
            value->setValueID(reward.valueId);
            value->setNumber(reward.number);
            values->addObject(value);
            // The array holds its own reference after addObject, so the one from new is given up
            // here.
            value->release();
        }
        m_nChosen = 0;
        // A sale without rewards skips the popup, but the list is refreshed all the same.
        if (values->count() > 0)
            if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values)) pushLayer(popup, false);
        // Refill first, then reload: the table asks for the row count and the rows during the
        // reload.
        reloadArray();
        if (m_pTable) m_pTable->reloadData();
        showCount();
        return;
    }
    // A result without a refusal text changes nothing on screen.
    if (const char* text = generalgrowth::saleRefusalText(sale.result)) {
        QD_Message::sharedQD_Message()->showMessage("失败", text, "确定");
        // The store drops every mark on a refusal: the count and rows follow.
        recount();
        if (m_pTable) m_pTable->reloadData();
    }
}

void QD_LayerGerSell::onBackClicked(engine::CCObject*) { popLayer(true); }

engine::CCSize QD_LayerGerSell::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_LayerGerSell::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pCandidates->count();
}

engine::extension::CCTableViewCell* QD_LayerGerSell::tableCellAtIndex(engine::extension::CCTableView*,
                                                                      unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    // The table gets an empty cell, not null, when the index is past the end or the row cannot be
    // created.
    if (index >= m_pCandidates->count()) return cell;
    GerData* ger = sellGerAt(m_pCandidates, index);
    QD_NodeGerUnit* row = QD_NodeGerUnit::create(ger->getGerID(), false, false);
    if (!row) return cell;
    const float width = scrollsize ? scrollsize->getContentSize().width : m_cellSize.width;
    // The row is placed by its centre: a view 600 wide with cells 100 high puts it at (300, 50).
    row->setPosition(engine::CCPoint(width / 2, m_cellSize.height / 2));
    row->setUnitType(kSaleMode);
    cell->addChild(row, 0, kRowTag);
    // Rows are built anew for each request and know nothing of earlier choices, so the general's
    // mark is applied to the new row here.
    if (ger->getReadyForSold()) row->changeSel();
    return cell;
}

bool QD_LayerGerSell::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    return bindMember(name, "m_pText_ger", node, m_pText_ger) || bindMember(name, "scrollsize", node, scrollsize);
}

engine::CallFuncOSelector QD_LayerGerSell::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBackClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerSell::onBackClicked);
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerSell::onCommitClicked);
    if (std::strcmp(name, "onAutoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerSell::onAutoClicked);
    return nullptr;
}

// The handlers of this window are all menu items, so no control name resolves.
engine::ControlSelector QD_LayerGerSell::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
