/*
 * Keeps a coin purchase panel in step with the role record and the server's replies. The
 * constructor subscribes, init loads the layout, which binds the labels and buttons by name, and
 * onResetWnd then writes the numbers into them. A tap on the buy button goes to the role record,
 * not to the socket, and its outcome comes back through onServerMsgRecv. The panel stores no
 * amounts of its own, so a redraw is enough to bring it up to date.
 */
#include "features/activities/QD_LayerEventChangeCoin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "model/player/QD_RoleData.h"

namespace {

// The constructor and destructor both walk this list, so an id added here is registered and
// unregistered as a pair.
constexpr uint16_t kChangeCoinReplies[] = {10102, 10106, 10129};

std::string number(long long value) { return std::to_string(value); }

}  // namespace

QD_LayerEventChangeCoin* QD_LayerEventChangeCoin::create() { return createWithInit<QD_LayerEventChangeCoin>(); }

// Registration happens here and not in init, so the destructor's unregistration matches it even
// when init fails early.
QD_LayerEventChangeCoin::QD_LayerEventChangeCoin()
{
    for (uint16_t id : kChangeCoinReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventChangeCoin::onServerMsgRecv), this);
}

QD_LayerEventChangeCoin::~QD_LayerEventChangeCoin()
{
    // The client may already be gone at shutdown. While it lives, the ids must be given back, or a
    // later reply would be sent to a deleted panel.
    if (SocketClient::isAlive())
        for (uint16_t id : kChangeCoinReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pNodeChange);
    releaseMember(m_pCanGetMoney);
    releaseMember(m_pLeftTime);
    releaseMember(m_pNeedGold);
    releaseMember(m_pNodeTimeOver);
    releaseMember(m_pParticle);
    releaseMember(m_pChangeBtn);
}

bool QD_LayerEventChangeCoin::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The sparkle plays for a purchase only.
    if (m_pParticle) m_pParticle->stopSystem();
    // Must follow loadResource: the labels are bound while the layout is read and are null before
    // that.
    onResetWnd();
    return true;
}

void QD_LayerEventChangeCoin::onResetWnd()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    const int price = role->getNeedGoldByTime(kBuyTimes_Coin);
    const int limit = role->getNowBuyLimit(kBuyTimes_Coin);
    // With a limit of 10 and 3 purchases made, left is 7 and the label reads "7/10".
    const int left = limit - role->getCoinBuyTimes();
    if (m_pCanGetMoney) m_pCanGetMoney->setString(number(role->getBuyConinValue()).c_str());
    if (m_pLeftTime) m_pLeftTime->setString((number(left) + "/" + number(limit)).c_str());
    if (m_pNeedGold) m_pNeedGold->setString(number(price).c_str());
    // The two tests are exact opposites for an integer, so the buy part and the used-up part are
    // never shown together.
    if (m_pNodeChange) m_pNodeChange->setVisible(left > 0);
    if (m_pNodeTimeOver) m_pNodeTimeOver->setVisible(left < 1);
}

void QD_LayerEventChangeCoin::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    switch (id) {
    case 10102: onResetWnd(); break;
    // Only the amount one purchase gives is rewritten here; the price and the remaining count keep
    // their text.
    case 10129:
        if (m_pCanGetMoney) m_pCanGetMoney->setString(number(QD_RoleData::getInstance()->getBuyConinValue()).c_str());
        break;
    case 10106: onBuyReply(buf); break;
    default: break;
    }
}

void QD_LayerEventChangeCoin::onBuyReply(SerBuffer* buf)
{
    // Done before the result is read, so a refused or short reply also leaves the button usable.
    if (m_pChangeBtn) m_pChangeBtn->setEnabled(true);
    uint8_t result = 0, kind = 0;
    // The result byte comes first and the kind byte second. A short read or a result other than 1
    // skips the messages but still reaches the redraw below.
    if (buf->ReadUINT8(&result) && buf->ReadUINT8(&kind) && result == 1) {
        QD_Message::sharedQD_Message()->removeALLMessage();
        // The reply also carries other kinds of purchase; those clear the old messages but show no
        // coin text and no sparkle.
        if (kind == kBuyTimes_Coin) {
            char text[160];
            // The amount is whatever the label shows at this moment, so it has to be read before
            // the redraw requested at the end.
            std::snprintf(text, sizeof text, "招财成功，获得了金币%s。",
                          m_pCanGetMoney ? m_pCanGetMoney->getString() : "");
            QD_Message::sharedQD_Message()->showMessage(text);
            if (m_pParticle) m_pParticle->resetSystem();
        }
    }
    dirty();
}

bool QD_LayerEventChangeCoin::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first name that matches, and names unknown to this panel fall through
    // to the base window.
    return bindMember(name, "m_pNodeChange", node, m_pNodeChange) ||
           bindMember(name, "m_pCanGetMoney", node, m_pCanGetMoney) ||
           bindMember(name, "m_pLeftTime", node, m_pLeftTime) || bindMember(name, "m_pNeedGold", node, m_pNeedGold) ||
           bindMember(name, "m_pNodeTimeOver", node, m_pNodeTimeOver) ||
           bindMember(name, "m_pParticle", node, m_pParticle) || bindMember(name, "m_pChangeBtn", node, m_pChangeBtn) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::ControlSelector QD_LayerEventChangeCoin::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChangeClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEventChangeCoin::onChangeClick);
    // This name differs from the one above by a single letter but leads to the top-up offer
    // instead of a purchase. Both spellings are looked up by the layout and must stay as they are.
    if (std::strcmp(name, "onChageClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEventChangeCoin::onChageClick);
    return nullptr;
}

void QD_LayerEventChangeCoin::onChangeClick(engine::CCObject* sender, unsigned int)
{
    QD_RoleData::getInstance()->goBuyCoin(sender);
}

void QD_LayerEventChangeCoin::onChageClick(engine::CCObject*, unsigned int)
{
    // The confirm callback targets the role record and not this panel, so it does not depend on
    // the panel still being open.
    QD_Message::sharedQD_Message()->showMessage(
        "招财次数达到上限", "招财次数已达上限，充值成为更高的vip，可增加购买次数", "充值", "取消",
        QD_RoleData::getInstance(), static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge), nullptr);
}
