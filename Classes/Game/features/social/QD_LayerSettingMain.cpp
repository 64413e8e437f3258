/*
 * Builds the list of setting rows and carries a gift code from the request to the reward pop-up.
 * init loads the layout, measures one row and creates the scroll view; each onEnter then calls
 * onResetWnd, which fills a fresh container through addNodeToLayer and createRow. cs_gift_request
 * remembers the code and sends it, and the reply comes through onServerMsgRecv to sc_gift_reply,
 * which reads the rewards or picks a refusal text. During a rebuild m_nRowCount is the next row's
 * tag, the factor for the list's height and the bound of the placing loop.
 */
#include "features/social/QD_LayerSettingMain.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "model/login/QD_ServerList.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/publisher/WeiboManager.h"
#include "features/social/QD_NodeUnitCode.h"
#include "features/social/QD_NodeUnitInvite.h"
#include "features/social/QD_NodeUnitLock.h"
#include "features/social/QD_NodeUnitLogout.h"
#include "features/social/QD_NodeUnitMusic.h"
#include "features/social/QD_NodeUnitRegist.h"
#include "features/social/QD_NodeUnitWeibo.h"
#include "features/social/detail/TouchShield.h"
#include "support/CCUserDefault.h"

namespace {

constexpr float kSettingWaitSeconds = 15.0f;
/// The list container's tag inside the scroll view.
constexpr int kRowsTag = 1;

/// The row of a setting kind, or null for a kind the window does not know.
QD_LayerWindow* createRow(int kind)
{
    // Kinds 4 and 5 have no row and end in the default case like any other unlisted number.
    switch (kind) {
    case 1: return QD_NodeUnitWeibo::create();
    case 2: return QD_NodeUnitInvite::create();
    case 3: return QD_NodeUnitCode::create();
    case 6: return QD_NodeUnitMusic::create();
    case 7: return QD_NodeUnitLock::create();
    case 8: return QD_NodeUnitRegist::create();
    case 9: return QD_NodeUnitLogout::create();
    default: return nullptr;
    }
}

/// Appends a reward value of `kind` when its number is not zero.
void addValue(engine::CCArray* values, uint8_t kind, uint16_t id, uint32_t number)
{
    if (number == 0) return;
    auto* value = new RewardTempleteValue();
    value->setType(kind);
    value->setValueID(id);
    value->setNumber(number);
    values->addObject(value);
    // The array holds its own reference after addObject, so the one from new is given up here.
    value->release();
}

/// Reads the rewards of a taken gift code; false when the reply is cut short.
bool readGift(playermsg::WireReader& in, engine::CCArray* values)
{
    // Coin, role and general experience, diamonds, badges, in wire order.
    static constexpr uint16_t kAmountItems[] = {20007, 21103, 21104, 20008, 20006};
    // Fields that are not shown are still read into the unused variables, because each read moves
    // the reader on to the next field.
    uint16_t unused16 = 0;
    if (!in.u16(unused16)) return false;
    for (uint16_t item : kAmountItems) {
        uint32_t amount = 0;
        if (!in.u32(amount)) return false;
        addValue(values, 1, item, amount);
    }
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    // The count is taken as signed: 0xFFFF becomes -1 and the loop does not run.
    for (int i = 0; i < static_cast<int16_t>(count); ++i) {
        uint16_t id = 0, number = 0;
        uint8_t unused8 = 0;
        if (!in.u16(id) || !in.u8(unused8) || !in.u8(unused8) || !in.u16(number)) return false;
        addValue(values, 1, id, number);
    }
    if (!in.u16(count)) return false;
    for (int i = 0; i < static_cast<int16_t>(count); ++i) {
        uint16_t id = 0;
        if (!in.u16(id) || !in.u16(unused16) || !in.u16(unused16)) return false;
        // Entries of the second list carry no number that is used, so each counts as one, with
        // type 2 instead of 1.
        addValue(values, 2, id, 1);
    }
    return true;
}

const char* giftRefusal(uint8_t result)
{
    switch (result) {
    case 2: return "此礼物码已经被使用！";
    case 3: return "礼品码无效";
    case 5: return "未知错误";
    case 6: return "请求超时";
    case 7: return "当前服务器不可使用";
    case 8: return "已使用与此类型互斥的礼品码";
    case 9: return "不在可使用期限内";
    default: return "检查网络";
    }
}

}  // namespace

QD_LayerSettingMain* QD_LayerSettingMain::create() { return createWithInit<QD_LayerSettingMain>(); }

QD_LayerSettingMain::QD_LayerSettingMain()
{
    // Registered before init runs, so the destructor's unregistering also matches when init fails.
    SocketClient::getInstance()->registerResponseObject(
        kGiftReply, static_cast<engine::NodeDataSelector>(&QD_LayerSettingMain::onServerMsgRecv), this);
}

QD_LayerSettingMain::~QD_LayerSettingMain()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kGiftReply, this);
    WeiboManager::getInstance()->setDelegate(nullptr);
    // Writes the user defaults out once, when the window goes, rather than at each switch.
    engine::CCUserDefault::sharedUserDefault()->flush();
    if (m_pScrollView) m_pScrollView->release();
    releaseMember(panel);
    releaseMember(size);
}

bool QD_LayerSettingMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    socialui::addTouchShield(this, socialui::kSettingsLevel);
    addChild(root);
    socialui::raiseTouches(root, socialui::kSettingsLevel);

    // A second reading of the first row's layout, only for its "size".
    if (engine::CCNode* probe = loadResource(kRowLayout)) {
        (void)probe;
        // Loading the row layout has bound "size" through onAssignCCBMemberVariable; the loaded
        // node itself is not added anywhere. Without "size" the row height stays 0.
        if (size) m_fRowHeight = size->getContentSize().height;
    }
    if (panel) {
        // Must come before the size is read, so that the scroll view is made with the panel's size
        // after the adjustment.
        NSGameHelper::adjustScrollNode(panel);
        m_pScrollView = engine::extension::CCScrollView::create(panel->getContentSize());
        if (m_pScrollView) {
            m_pScrollView->retain();
            m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pScrollView->setTouchPriority(socialui::ownPriority(socialui::kSettingsLevel));
            panel->addChild(m_pScrollView);
        }
    }
    return true;
}

void QD_LayerSettingMain::onEnter()
{
    QD_LayerWindow::onEnter();
    onResetWnd();
}

engine::CCNode* QD_LayerSettingMain::getRows() const
{
    return m_pScrollView ? m_pScrollView->getContainer() : nullptr;
}

void QD_LayerSettingMain::onResetWnd()
{
    // Each call builds a new container instead of changing the old one, so the row count starts
    // again at 0. A role without setting kinds gives an empty list.
    if (!m_pScrollView || !panel) return;
    engine::CCLayer* rows = engine::CCLayer::create();
    if (!rows) return;
    m_nRowCount = 0;
    QD_RoleData* role = QD_RoleData::getInstance();
    const uint8_t* kinds = role->getSettings();
    for (uint16_t i = 0; kinds && i < role->getSettinglength(); ++i) addNodeToLayer(rows, kinds[i]);

    const engine::CCSize panelSize = panel->getContentSize();
    const float height = m_fRowHeight * m_nRowCount;
    rows->setContentSize(engine::CCSize(panelSize.width, height));
    // y grows upwards, so the first row gets the highest place, each at the middle of its band.
    // With 3 rows of height 100 the rows stand at y 250, 150 and 50.
    for (int i = 0; i < m_nRowCount; ++i)
        if (engine::CCNode* row = rows->getChildByTag(i))
            row->setPosition(engine::CCPoint(panelSize.width / 2, m_fRowHeight * (m_nRowCount - i - 0.5f)));
    rows->setTag(kRowsTag);
    m_pScrollView->setContainer(rows);
    // Lines the list's top up with the panel's top. In a panel 500 high, a list of 300 starts at y
    // 200 and one of 800 at -300, its lower rows out of view.
    rows->setPosition(engine::CCPoint(0, panelSize.height - height));
    socialui::raiseTouches(rows, socialui::kSettingsLevel);
}

void QD_LayerSettingMain::addNodeToLayer(engine::CCNode* layer, int kind)
{
    if (!layer) return;
    // Leaves before the count grows, as does a failed createRow, so a skipped kind makes no gap in
    // the tags or the layout.
    if (kind == 8 && !QD_ServerList::getInstance()->getIsGuest()) return;
    QD_LayerWindow* row = createRow(kind);
    if (!row) return;
    layer->addChild(row, 0, m_nRowCount);
    ++m_nRowCount;
}

bool QD_LayerSettingMain::cs_gift_request(const char* code)
{
    if (!code || !*code) {
        QD_Message::sharedQD_Message()->showMessage("输入为空");
        return false;
    }
    QD_Message::sharedQD_Message()->showMessage("", kSettingWaitSeconds);
    // Kept because the text for result 4 names the code, which is not read from the reply.
    m_lastGiftCode = code;
    const std::string body = code;
    // The body is the bare bytes of the code, with no length or terminator written here. The
    // lambda refers to the local string, so it must run before this method returns.
    playermsg::send(kGiftRequest, kGiftReply, [&body](SerBuffer& data) {
        data.Write(body.data(), static_cast<uint32_t>(body.size()));
    });
    return true;
}

void QD_LayerSettingMain::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    if (playermsg::openReply(data) == kGiftReply) sc_gift_reply(data);
}

void QD_LayerSettingMain::sc_gift_reply(SerBuffer* data)
{
    // Done before anything is read, so the waiting indicator also goes when the reply turns out to
    // be unreadable.
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 1) {
        engine::CCArray* values = engine::CCArray::create();
        // The rewards are shown all or not at all: a reply that breaks off drops the values
        // already collected.
        if (!readGift(in, values)) {
            engine::CCLog("gift code reply cut short; no rewards shown");
            return;
        }
        if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values)) {
            // One level above the window's own, so that the pop-up is asked for touches ahead of
            // the rows beneath it.
            socialui::raiseTouches(popup, socialui::kSettingsLevel + 1);
            pushLayer(popup, false);
        }
        return;
    }
    if (result == 4) {
        QD_Message::sharedQD_Message()->showMessage(("您已经获得过" + m_lastGiftCode).c_str());
        return;
    }
    QD_Message::sharedQD_Message()->showMessage(giftRefusal(result));
}

void QD_LayerSettingMain::onSoldClick(engine::CCObject*)
{
    // Looks for the nearest role detail window above this one and refreshes it. This comes before
    // popLayer, while the chain of parents is still whole; with no such window in the chain, the
    // window just closes.
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* detail = dynamic_cast<QD_LayerRoleDetail*>(node)) {
            detail->onResetWnd();
            break;
        }
    popLayer(false);
}

bool QD_LayerSettingMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // "size" comes from the row layout, whoever owns it.
    if (bindMember(name, "size", node, size)) return true;
    // Unlike "size", "panel" is accepted only from a layout whose target is this window.
    return target == this && bindMember(name, "panel", node, panel);
}

engine::CallFuncOSelector QD_LayerSettingMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onSoldClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerSettingMain::onSoldClick);
    return nullptr;
}
