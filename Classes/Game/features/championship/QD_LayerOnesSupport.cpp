/*
 * Lists the candidates a player can support and applies the server's answer to a support request.
 * The constructor registers for that reply and the destructor unregisters, so the window receives
 * it for its whole life. onResetData supplies the candidates and the supported role id. A
 * successful reply changes the candidate objects and the shared QD_OnesData, then has the table
 * rebuild its rows from them.
 */
#include "features/championship/QD_LayerOnesSupport.h"

#include <cstring>
#include <string>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "features/championship/QD_NodeOnesSupport.h"
#include "model/championship/QD_OnesData.h"
#include "features/emperor/detail/EmperorTables.h"
#include "features/championship/detail/OnesUi.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "ui/widgets/NodeText.h"

namespace {

// Indexed by the reply's result code minus 1, so the order must follow the server's codes: result
// 4 reads index 3, the message for too little gold. A new entry also needs the range check in
// sc_cross_support widened.
const char* const kOnesSupportRefusals[] = {"已经支持过训练师", "已经支持过榜单",     "所选训练师不存在",
                                            "金币不足",         "本服联盟大赛关闭",   "主联盟大赛服务器关闭",
                                            "服务器配置错误",   "所选训练师信息错误", "已经过了可以支持训练师的时间"};

}  // namespace

QD_LayerOnesSupport* QD_LayerOnesSupport::create() { return createWithInit<QD_LayerOnesSupport>(); }

QD_LayerOnesSupport::QD_LayerOnesSupport()
{
    // Registered before init runs; if init fails, deleting the window unregisters it again.
    SocketClient::getInstance()->registerResponseObject(
            QD_OnesData::kSupportReply, static_cast<engine::NodeDataSelector>(&QD_LayerOnesSupport::onServerMsgRecv),
            this);
}

QD_LayerOnesSupport::~QD_LayerOnesSupport()
{
    // The socket client can be gone before the window is, so it is asked for just while it is
    // alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(QD_OnesData::kSupportReply, this);
    if (m_pCandidates) m_pCandidates->release();
    releaseMember(m_pContainer);
    releaseMember(m_pSupportMoney);
}

bool QD_LayerOnesSupport::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (QD_NodeOnesSupport* measure = QD_NodeOnesSupport::create()) m_rowSize = measure->getNodeSize();
    // loadResource has to come first, since reading the layout is what binds m_pContainer.
    m_pTable = emperorui::addListTable(this, this, m_pContainer);
    if (m_pTable) m_pTable->setSwaller(false);
    return true;
}

void QD_LayerOnesSupport::onResetData(uint32_t supported, engine::CCArray* candidates)
{
    // Retain first, then release: the same array may be handed in again.
    if (candidates) candidates->retain();
    if (m_pCandidates) m_pCandidates->release();
    m_pCandidates = candidates;
    m_nRowCount = candidates ? candidates->count() : 0;
    m_nSupported = supported;
    // The stake is read anew at each reset, so the label follows the current QD_OnesData.
    nodetext::setText(m_pSupportMoney, std::to_string(QD_OnesData::getInstance()->stake()));
    if (m_pTable) m_pTable->reloadData();
}

engine::extension::CCTableViewCell* QD_LayerOnesSupport::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                         unsigned int idx)
{
    QD_NodeOnesSupport* row = nullptr;
    if (m_pCandidates && idx < m_pCandidates->count()) {
        row = QD_NodeOnesSupport::create();
        // The cast is unchecked, so the array must hold QD_OnesSupport objects. The flag tells a
        // row that some candidate has been supported, not which one.
        if (row) row->setData(static_cast<QD_OnesSupport*>(m_pCandidates->objectAtIndex(idx)), m_nSupported != 0);
    }
    return emperorui::cellWithRow(table, row, m_rowSize);
}

void QD_LayerOnesSupport::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    if (playermsg::openReply(data) == QD_OnesData::kSupportReply) sc_cross_support(data);
}

void QD_LayerOnesSupport::sc_cross_support(SerBuffer* buffer)
{
    // Done before the result is read, so that refusals and short replies clear the popups too.
    onesui::removePopups();
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result >= 1 && result <= 9) {
        onesui::toast(kOnesSupportRefusals[result - 1]);
        return;
    }
    // Codes above 9 have no message; they are logged and the window keeps its state.
    if (result != 0) {
        engine::CCLog("error support %d", static_cast<int>(result));
        return;
    }
    uint32_t supported = 0;
    // The id is read before anything is changed, so a reply cut short leaves no half-applied
    // support.
    if (!in.u32(supported)) {
        engine::CCLog("[Error]:championship support 12931 cut short; nothing changed");
        return;
    }
    // Must be set before the loop, because updateCellAtIndex rebuilds a row through
    // tableCellAtIndex, which reads it.
    m_nSupported = supported;
    QD_OnesData* ones = QD_OnesData::getInstance();
    const int64_t stake = ones->stake();
    // m_nRowCount is 0 when there is no array, so m_pCandidates is not touched then.
    for (unsigned int i = 0; i < m_nRowCount; ++i) {
        auto* candidate = static_cast<QD_OnesSupport*>(m_pCandidates->objectAtIndex(i));
        if (candidate->getRoleID() == supported) {
            // The total is raised locally instead of asking for the list again: a price of 500
            // with a stake of 100 becomes 600.
            candidate->setPrice(candidate->getPrice() + static_cast<uint64_t>(stake));
            ones->setSupportPrice(static_cast<uint32_t>(stake));
            ones->supportName = candidate->name;
            ones->setSupportServerID(candidate->getServerId());
        }
        // Outside the match test, since the supported flag changes for the other rows as well.
        if (m_pTable) m_pTable->updateCellAtIndex(i);
    }
}

void QD_LayerOnesSupport::onCloseClick(engine::CCObject*) { popLayer(true); }

bool QD_LayerOnesSupport::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pContainer", node, m_pContainer)
           || bindMember(name, "m_pSupportMoney", node, m_pSupportMoney);
}

engine::CallFuncOSelector QD_LayerOnesSupport::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesSupport::onCloseClick);
    return nullptr;
}
