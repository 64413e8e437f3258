/*
 * Drives the invitation window: it derives the player's own code from the role id, fills share
 * texts with it, and exchanges code entries and the invited list with the server. Button handlers
 * end in a request, a share call or a further window; replies come back through onServerMsgRecv,
 * which reads the reply id and passes the rest of the buffer to the matching sc_ method.
 * Invitation state is kept in QD_RoleData and the labels are drawn from there, so a reply handler
 * has to store its values before it redraws. The window itself holds the own code, the last share
 * text and what the share mark shows.
 */
#include "features/social/QD_LayerInviteHelp.h"

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/base/CheckedFormat.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/login/QD_ServerList.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/publisher/QD_LayerWeiboBand.h"
#include "features/publisher/QD_WeChatManager.h"
#include "features/publisher/WeiboManager.h"
#include "features/social/QD_LayerInvite.h"
#include "features/social/detail/TouchShield.h"
#include "model/social/inviteData.h"

namespace {

// The first places the binding window among the running scene's children, the second the invited
// list once it is pushed from this window.
constexpr int kBandZOrder = 10;
constexpr int kListZOrder = 4;

using Control = engine::ControlSelector;

}  // namespace

QD_LayerInviteHelp* QD_LayerInviteHelp::create() { return createWithInit<QD_LayerInviteHelp>(); }

// Registration happens here, ahead of init, so that a receiver is in place before init sends its
// request.
QD_LayerInviteHelp::QD_LayerInviteHelp()
{
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerInviteHelp::onServerMsgRecv);
    for (unsigned short id : {kInfoReply, kCodeReply, kListReply}) socket->registerResponseObject(id, handler, this);
}

// Drops the same three ids that the constructor registered; an id added to one loop has to be
// added to the other, or the socket client would keep a pointer to a destroyed window.
QD_LayerInviteHelp::~QD_LayerInviteHelp()
{
    // The socket client can be gone before the window at shutdown, so getInstance is not called
    // unless it is still alive.
    if (!SocketClient::isAlive()) return;
    for (unsigned short id : {kInfoReply, kCodeReply, kListReply})
        SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_LayerInviteHelp::init()
{
    if (!QD_LayerWindow::init()) return false;
    socialui::addTouchShield(this, socialui::kInviteLevel);
    engine::CCNode* root = initWithLayout(
        kLayout,
        {{"onWeiBoSendClick", static_cast<Control>(&QD_LayerInviteHelp::onWeiBoSendClick)},
         {"onInputCodeClick", static_cast<Control>(&QD_LayerInviteHelp::onInputCodeClick)},
         {"onInvateRecordClick", static_cast<Control>(&QD_LayerInviteHelp::onInvateRecordClick)},
         {"onSMSSendClick", static_cast<Control>(&QD_LayerInviteHelp::onSMSSendClick)},
         {"onWeiChatClicked", static_cast<Control>(&QD_LayerInviteHelp::onWeiChatClicked)},
         {"onWebChatFriendClick", static_cast<Control>(&QD_LayerInviteHelp::onWebChatFriendClick)},
         {"onWebChatGroupClick", static_cast<Control>(&QD_LayerInviteHelp::onWebChatGroupClick)}},
        {{"onCloseClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerInviteHelp::onCloseClicked)}}, 1);
    if (!root) return false;
    socialui::raiseTouches(root, socialui::kInviteLevel);

    // The layout's own text has to be read before showShareMark writes to the same label; read
    // later, it could be the "shared" text, and the unshared state could no longer be shown.
    if (engine::CCLabelTTF* mark = labelMember("m_pIsGet")) m_unsharedMark = mark->getString();
    showShareMark();
    showMember("m_pIsGet", true);

    // Six characters and the terminating zero.
    char code[7];
    getSelfCode(code);
    m_ownCode = code;
    setLabel("m_pFXCode", m_ownCode);
    onResetWnd();
    // Sent last: the labels above are already filled from the role data as it stands, and the
    // count is drawn again when kInfoReply arrives.
    QD_RoleData::getInstance()->cs_invite_info();
    return true;
}

// For example id 1000: 1000 % 36 = 28 gives 's', 1000 / 36 = 27 gives 'r', and the four places
// left keep their padding, so the code is "srzzzz". Six digits hold ids up to 2176782335.
std::string QD_LayerInviteHelp::codeOfRole(uint32_t roleId)
{
    // The id is taken unsigned, so every id gives digits of '0'-'9' and 'a'-'z'.
    std::string code(6, 'z');
    uint32_t v = roleId;
    for (int i = 0; i < 6; ++i) {
        const uint32_t digit = v % 36;
        code[i] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        // Tested after the digit is written, so id 0 still gets its digit and becomes "0zzzzz".
        if (v < 36) break;
        v /= 36;
    }
    return code;
}

// `out` must have room for seven characters; no length is passed or checked. std::string::copy
// writes no terminator, which is why the zero is set by hand.
void QD_LayerInviteHelp::getSelfCode(char* out)
{
    const std::string code = codeOfRole(static_cast<uint32_t>(QD_RoleData::getInstance()->getUID()));
    code.copy(out, 6);
    out[6] = '\0';
}

// A last share time of 0 means no share. The difference is taken in long long, so a server time
// slightly behind the share gives a small negative number and still counts as this week, where
// unsigned arithmetic would wrap to a huge one. The limit is inclusive: a share at 1000000 is
// still marked at 1604800 and no longer at 1604801.
void QD_LayerInviteHelp::showShareMark()
{
    const unsigned int last = QD_RoleData::getInstance()->getLastWeiXinShareSec();
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    const bool sharedThisWeek = last >= 1 && static_cast<long long>(now) - last <= kShareWeek;
    setLabel("m_pIsGet", sharedThisWeek ? std::string("本周已经分享") : m_unsharedMark);
    // Remembers which share time the label stands for; tick compares against it and so rewrites
    // the label once per new share time, not on each frame.
    m_markedShareSec = last;
}

void QD_LayerInviteHelp::tick(float dt)
{
    NamedMemberWindow::tick(dt);
    if (QD_RoleData::getInstance()->getLastWeiXinShareSec() != m_markedShareSec) showShareMark();
}

void QD_LayerInviteHelp::showInviteCount()
{
    setLabel("m_pHasInviteNum", "已邀请好友：" + std::to_string(QD_RoleData::getInstance()->getInvireNum()) + "人");
}

// Draws from QD_RoleData alone and sends nothing, so it can be repeated freely. The two invite
// nodes exclude each other: one shows before a code is entered, the other afterwards together with
// the inviter's name.
void QD_LayerInviteHelp::onResetWnd()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    const bool entered = role->getisInputInviteCode();
    showMember("m_pNodeInvite1", !entered);
    showMember("m_pNodeInvite2", entered);
    showMember("m_pNodeISGet", entered);
    if (entered) setLabel("m_pFXInviter", role->getInviteString());
    showInviteCount();
}

std::string QD_LayerInviteHelp::shareText(int kind)
{
    const std::string pattern = WeiboManager::getInstance()->getRandmessage(0, kind);
    QD_ServerList* servers = QD_ServerList::getInstance();
    // The text is kept as well as returned, because the microblog post happens later, in
    // onWeiboPostConfirmed, and must send what the confirmation box showed instead of filling a
    // template again.
    m_lastShare = checkedformat::format(pattern, {checkedformat::Arg::number(servers->getNowServerID()),
                                                  checkedformat::Arg::text(servers->getNowServerName()),
                                                  checkedformat::Arg::text(m_ownCode)});
    return m_lastShare;
}

void QD_LayerInviteHelp::setString(const char* text) { cs_invite_input_invite_code(text); }

// An empty code and the player's own code are refused here without a request. The comparison is
// exact, so the own code typed in capitals is not caught here; a malformed or unknown code is left
// to the server, which answers with result 2 or 3.
void QD_LayerInviteHelp::cs_invite_input_invite_code(const char* code)
{
    if (!code || !*code) {
        QD_Message::sharedQD_Message()->showMessage("输入为空");
        return;
    }
    if (m_ownCode == code) {
        QD_Message::sharedQD_Message()->showMessage("不能用自己的邀请码");
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("", kCodeWaitSeconds);
    const std::string body = code;
    // The lambda holds `body` by reference, so it has to run before this function returns. The
    // bytes go out without a terminating zero.
    playermsg::send(kCodeRequest, kCodeReply, [&body](SerBuffer& data) {
        data.Write(body.data(), static_cast<uint32_t>(body.size()));
    });
}

void QD_LayerInviteHelp::cs_invite_list()
{
    QD_Message::sharedQD_Message()->showMessage("", kListWaitSeconds);
    playermsg::send(kListRequest, kListReply);
}

void QD_LayerInviteHelp::sc_invite_input_invite_code(SerBuffer* data)
{
    // The waiting message goes first, so that it disappears even when the reply turns out too
    // short to read.
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    QD_Message* message = QD_Message::sharedQD_Message();
    switch (result) {
    case 1: {
        message->showMessage("邀请码验证成功");
        std::string inviter;
        in.text(inviter);  // a reply without the name leaves it empty
        // Stored before dirty(), since the redraw takes the flag and the inviter from the role
        // data.
        QD_RoleData::getInstance()->setisInputInviteCode(true);
        QD_RoleData::getInstance()->setInviteString(inviter);
        dirty();
        break;
    }
    // Reported as a success too, but no name is read and the stored flag and inviter stay as they
    // are.
    case 4:
        message->showMessage("邀请码验证成功");
        dirty();
        break;
    case 2: message->showMessage("邀请码格式错误"); break;
    case 3: message->showMessage("邀请码错误"); break;
    default: break;
    }
}

// All or nothing: the records gather in a local array, and a reply that ends early returns before
// the role data or the screen is touched. A count of 0 is valid and opens the list with its empty
// note.
void QD_LayerInviteHelp::sc_invite_list(SerBuffer* data)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    engine::CCArray* records = engine::CCArray::create();
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t roleId = 0;
        uint8_t sex = 0, level = 0, title = 0, paid = 0;
        std::string name;
        // The order of the reads is the order on the wire, and || stops at the first field that
        // fails, so the conditions must not be rearranged.
        if (!in.u32(roleId) || !in.u8(sex) || !in.u8(level) || !in.u8(title) || !in.text(name) || !in.u8(paid)) {
            engine::CCLog("invited list cut short after %u of %u players; not shown", i, count);
            return;
        }
        auto* record = new inviteData();
        record->setRoleID(static_cast<int32_t>(roleId));
        record->setisMale(sex == 1);
        record->setlevel(level);
        record->setTitle(title);
        record->roleName = name;
        record->setIspay(paid == 1);
        records->addObject(record);
        // The array holds its own reference after addObject; this gives up the one from new, so
        // the records go away with the array.
        record->release();
    }
    QD_RoleData::getInstance()->setInvireNum(count);
    showInviteCount();
    if (QD_LayerInvite* list = QD_LayerInvite::create(records)) {
        pushLayer(list, true);
        list->_setZOrder(kListZOrder);
    }
}

// openReply takes the reply id off the buffer, so the sc_ methods start reading at the body. For
// kInfoReply the body is not read here; the count comes from the role data.
void QD_LayerInviteHelp::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case kInfoReply: showInviteCount(); break;
    case kCodeReply: sc_invite_input_invite_code(data); break;
    case kListReply: sc_invite_list(data); break;
    default: break;
    }
}

void QD_LayerInviteHelp::onCloseClicked(engine::CCObject*) { popLayer(false); }

// Type 1 is checked against the Sina login, another nonzero type against the Tencent one, and 0
// counts as no account. A login that has expired is treated like a missing one and leads to the
// binding window. With a usable account nothing is posted yet: the text is shown first and sent on
// confirmation.
void QD_LayerInviteHelp::onWeiBoSendClick(engine::CCObject*, unsigned int)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    const int type = weibo->getWeiboType();
    const bool usable = type == 1   ? weibo->isSinaLogin() && !weibo->isSinaAuthorizeExpired()
                        : type != 0 ? weibo->isTCLogin() && !weibo->isTCAuthorizeExpired()
                                    : false;
    if (usable) {
        const std::string text = shareText(type == 1 ? 0 : 1);
        QD_Message::sharedQD_Message()->showMessage(
            "微博邀请", text.c_str(), "发送", "取消", this,
            static_cast<engine::CallFuncOSelector>(&QD_LayerInviteHelp::onWeiboPostConfirmed), nullptr);
        return;
    }
    QD_LayerWeiboBand* band = QD_LayerWeiboBand::create();
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!band || !scene) return;
    band->setString("分享", "训练师,您还没有绑定微博，绑定后分享更有海量金币奖励。");
    scene->addChild(band, kBandZOrder);
}

// Reads the account type again and posts the text stored by shareText when the box was opened; no
// image goes along.
void QD_LayerInviteHelp::onWeiboPostConfirmed(engine::CCObject*)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    const int type = weibo->getWeiboType();
    if (type == 1)
        weibo->postWithStringAndImage(m_lastShare.c_str(), nullptr);
    else if (type != 0)
        weibo->postWithStringAndImageTC(m_lastShare.c_str(), nullptr);
}

// The box gets this window as its delegate; the entered text arrives in setString, which passes it
// on as a code to check.
void QD_LayerInviteHelp::onInputCodeClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showEditBox("输入邀请码", "点击输入", "确定", this);
}

void QD_LayerInviteHelp::onInvateRecordClick(engine::CCObject*, unsigned int) { cs_invite_list(); }

// Text message and messaging app use the templates of kind 0. The temporary string lives until the
// call returns, so the pointer is good for the call alone.
void QD_LayerInviteHelp::onSMSSendClick(engine::CCObject*, unsigned int)
{
    WeiboManager::getInstance()->postSMS(shareText(0).c_str());
}

void QD_LayerInviteHelp::onWeiChatClicked(engine::CCObject*, unsigned int)
{
    QD_WeChatManager::getInstance()->sendText(shareText(0).c_str(), 0);
}

// Sends the same text and code as onWebChatGroupClick; the last argument is the difference, 0 here
// and 1 there.
void QD_LayerInviteHelp::onWebChatFriendClick(engine::CCObject*, unsigned int)
{
    QD_WeChatManager::getInstance()->sendTextAndImage(shareText(0).c_str(), m_ownCode.c_str(), 0);
}

void QD_LayerInviteHelp::onWebChatGroupClick(engine::CCObject*, unsigned int)
{
    QD_WeChatManager::getInstance()->sendTextAndImage(shareText(0).c_str(), m_ownCode.c_str(), 1);
}
