/*
 * Offers two candidates and three stakes as two groups of radio-style buttons, checks the chosen
 * pair and sends it as a bet. Loading the layout binds the widgets, init then keeps both pictures
 * of each button, and setIDAndMoney and setRoleID fill in the ids and amounts, which are 0 until
 * then. Clicks on a candidate or stake only change a selection index and repaint; onBetClick and
 * onServerMsgRecv read the stored arrays through those indexes.
 */
#include "features/emperor/QD_LayerEmperorBet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace {

// Returns the frame the image shows now, with a reference that releaseFrame must give back. The
// reference is needed because showSelected later puts another frame on the same sprite, which
// drops the sprite's own hold on this one. A missing image, or one that is not a CCSprite, gives
// null.
engine::CCSpriteFrame* emperorBetFrame(engine::CCNode* image)
{
    auto* sprite = dynamic_cast<engine::CCSprite*>(image);
    engine::CCSpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
    if (frame) frame->retain();
    return frame;
}

void releaseFrame(engine::CCSpriteFrame*& frame)
{
    if (frame) frame->release();
    frame = nullptr;
}

std::string amountText(uint32_t amount)
{
    // The largest uint32_t, 4294967295, takes 10 characters plus the terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%u", amount);
    return text;
}

}  // namespace

QD_LayerEmperorBet* QD_LayerEmperorBet::create() { return createWithInit<QD_LayerEmperorBet>(); }

// Registering here rather than in init keeps it paired with the destructor, even for a window
// whose init fails.
QD_LayerEmperorBet::QD_LayerEmperorBet()
{
    SocketClient::getInstance()->registerResponseObject(
            QD_EmperorDataManager::kBetReply, static_cast<engine::NodeDataSelector>(&QD_LayerEmperorBet::onServerMsgRecv),
            this);
}

QD_LayerEmperorBet::~QD_LayerEmperorBet()
{
    // The window can outlive the socket client, and then there is nothing left to unregister from.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_EmperorDataManager::kBetReply, this);
    for (int i = 0; i < 2; ++i) {
        releaseMember(m_pRoleBt[i]);
        releaseFrame(m_pRoleNormal[i]);
        releaseFrame(m_pRoleSelected[i]);
    }
    for (int i = 0; i < 3; ++i) {
        releaseMember(m_pFiCoin[i]);
        releaseMember(m_pFiCoinBt[i]);
        releaseFrame(m_pCoinNormal[i]);
        releaseFrame(m_pCoinSelected[i]);
    }
    releaseMember(m_pRoleOneName);
    releaseMember(m_pRoleTwoName);
    releaseMember(m_pCoinOne);
    releaseMember(m_pCoinTwo);
}

bool QD_LayerEmperorBet::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The frames have to be read after loadResource, which is when the button members are filled,
    // and before the first repaint, while each normal image still shows its own picture. A button
    // absent from the layout stays null and is skipped.
    for (int i = 0; i < 2; ++i) {
        if (!m_pRoleBt[i]) continue;
        m_pRoleNormal[i] = emperorBetFrame(m_pRoleBt[i]->getNormalImage());
        m_pRoleSelected[i] = emperorBetFrame(m_pRoleBt[i]->getSelectedImage());
    }
    for (int i = 0; i < 3; ++i) {
        if (!m_pFiCoinBt[i]) continue;
        m_pCoinNormal[i] = emperorBetFrame(m_pFiCoinBt[i]->getNormalImage());
        m_pCoinSelected[i] = emperorBetFrame(m_pFiCoinBt[i]->getSelectedImage());
    }
    // Either candidate, from the program's one seedable source.
    m_nSelectedRole = static_cast<uint8_t>(std::rand() % 2);
    m_nSelectedCoin = 0;
    return true;
}

// An index outside 0-2 is ignored. The amount is stored even when its label is missing, because
// onBetClick reckons with m_coinMoney.
void QD_LayerEmperorBet::setIDAndMoney(int i, uint8_t id, uint32_t money)
{
    if (i < 0 || i > 2) return;
    m_coinIds[i] = id;
    m_coinMoney[i] = money;
    if (m_pFiCoin[i]) m_pFiCoin[i]->setString(amountText(money).c_str());
}

// Looks the role id up in the manager's bet array to find the name. A role not found there still
// has its id and total stored, but both labels go blank and m_roleListed remembers the miss for
// onBetClick.
void QD_LayerEmperorBet::setRoleID(int i, uint32_t roleId, uint32_t total)
{
    if (i < 0 || i > 1) return;
    m_roleIds[i] = roleId;
    m_roleValues[i] = total;
    const QD_EmperorData* found = nullptr;
    engine::CCArray* players = QD_EmperorDataManager::getInstance()->getBetArray();
    for (unsigned int k = 0; k < players->count() && !found; ++k) {
        auto* player = dynamic_cast<QD_EmperorData*>(players->objectAtIndex(k));
        // An entry of another type ends the search, so players after it are not considered.
        if (!player) break;
        if (player->getRoleID() == roleId) found = player;
    }
    m_roleListed[i] = found != nullptr;
    engine::CCLabelTTF* name = getRoleName(i);
    engine::CCLabelTTF* coins = getRoleCoin(i);
    if (name) name->setString(found ? found->name.c_str() : " ");
    if (coins) coins->setString(found ? amountText(total).c_str() : " ");
}

// Paints the starting choice; init only sets the indexes and leaves the pictures as the layout has
// them.
void QD_LayerEmperorBet::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    onResetRole();
    onResetMoney();
}

// Marks a choice by swapping the frame on the button's normal image, the one drawn while it is not
// pressed. A missing button or frame leaves the picture as it is.
void QD_LayerEmperorBet::showSelected(engine::CCMenuItemImage* button, engine::CCSpriteFrame* normal,
                                      engine::CCSpriteFrame* selected, bool on)
{
    auto* image = button ? dynamic_cast<engine::CCSprite*>(button->getNormalImage()) : nullptr;
    engine::CCSpriteFrame* frame = on ? selected : normal;
    if (image && frame) image->setDisplayFrame(frame);
}

void QD_LayerEmperorBet::onResetRole()
{
    // Repaints both buttons, so the old mark goes as the new one appears: with m_nSelectedRole 1,
    // button 0 gets its normal frame and button 1 its selected one.
    for (int i = 0; i < 2; ++i) showSelected(m_pRoleBt[i], m_pRoleNormal[i], m_pRoleSelected[i], i == m_nSelectedRole);
}

void QD_LayerEmperorBet::onResetMoney()
{
    for (int i = 0; i < 3; ++i)
        showSelected(m_pFiCoinBt[i], m_pCoinNormal[i], m_pCoinSelected[i], i == m_nSelectedCoin);
}

void QD_LayerEmperorBet::selectRole(uint8_t role)
{
    if (m_nSelectedRole == role) return;
    m_nSelectedRole = role;
    onResetRole();
}

void QD_LayerEmperorBet::selectCoin(uint8_t coin)
{
    if (m_nSelectedCoin == coin) return;
    m_nSelectedCoin = coin;
    onResetMoney();
}

void QD_LayerEmperorBet::onCloseClick(engine::CCObject*) { popLayer(true); }
void QD_LayerEmperorBet::onRoleOneClick(engine::CCObject*) { selectRole(0); }
void QD_LayerEmperorBet::onRoleTwoClick(engine::CCObject*) { selectRole(1); }
void QD_LayerEmperorBet::oFiCoin1Click(engine::CCObject*) { selectCoin(0); }
void QD_LayerEmperorBet::oFiCoin2Click(engine::CCObject*) { selectCoin(1); }
void QD_LayerEmperorBet::oFiCoin3Click(engine::CCObject*) { selectCoin(2); }

// Tests the cap before the coins, so a bet that breaks both limits shows only the cap message. A
// refusal sends nothing and leaves the window open for another choice.
void QD_LayerEmperorBet::onBetClick(engine::CCObject*, unsigned int)
{
    // A candidate the bracket does not hold counts 0, as his blank label shows.
    const uint64_t total = m_roleListed[m_nSelectedRole] ? m_roleValues[m_nSelectedRole] : 0;
    const uint64_t stake = m_coinMoney[m_nSelectedCoin];
    // Reaching the cap exactly is allowed: 1999990000 already staked plus 10000 makes 2000000000
    // and passes, while 1999990001 plus 10000 is refused.
    if (total + stake > kStakeCap) {
        QD_Message::sharedQD_Message()->showMessage("此身价已达上限，请选择其他训练师");
        return;
    }
    if (static_cast<int64_t>(QD_RoleData::getInstance()->getCoin()) < static_cast<int64_t>(stake)) {
        QD_Message::sharedQD_Message()->showMessage("金币不足，选择其他档位");
        return;
    }
    QD_EmperorDataManager* manager = QD_EmperorDataManager::getInstance();
    manager->cs_emperor_role_bet(manager->getNowBetPos(), m_coinIds[m_nSelectedCoin], m_roleIds[m_nSelectedRole]);
}

// openReply has to run first, as it yields the message id and the result byte is read from the
// same buffer after it. A message with another id is ignored and leaves the window open.
void QD_LayerEmperorBet::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    if (playermsg::openReply(data) != QD_EmperorDataManager::kBetReply) return;
    uint8_t result = 0;
    playermsg::WireReader(data).u8(result);
    // Only result 1 marks the bet as placed in the manager; with other results the window closes
    // without a message from here.
    if (result == 1) {
        const uint32_t stake = m_coinMoney[m_nSelectedCoin];
        QD_EmperorDataManager* manager = QD_EmperorDataManager::getInstance();
        manager->setIsBet(1);
        manager->setBetMoney(stake);
        manager->setBetRoleID(m_roleIds[m_nSelectedRole]);
        const std::string text = "竞猜完成，扣除" + amountText(stake) + "金币";
        QD_Message::sharedQD_Message()->showMessage(text.c_str());
    }
    popLayer(true);
}

// The base class gets the first chance at a name. After that the chain stops at the first binding
// that accepts it.
bool QD_LayerEmperorBet::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pRoleOne", node, m_pRoleBt[0]) || bindMember(name, "m_pRoleTwo", node, m_pRoleBt[1]) ||
           bindMember(name, "m_pRoleOneName", node, m_pRoleOneName) ||
           bindMember(name, "m_pRoleTwoName", node, m_pRoleTwoName) ||
           bindMember(name, "m_pCoinOne", node, m_pCoinOne) || bindMember(name, "m_pCoinTwo", node, m_pCoinTwo) ||
           bindNumbered(name, "m_pFiCoin", node, m_pFiCoin) || bindMember(name, "m_pFiCoin1Bt", node, m_pFiCoinBt[0]) ||
           bindMember(name, "m_pFiCoin2Bt", node, m_pFiCoinBt[1]) ||
           bindMember(name, "m_pFiCoin3Bt", node, m_pFiCoinBt[2]);
}

engine::CallFuncOSelector QD_LayerEmperorBet::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // Names are compared as exact strings, so a key must equal the callback name the layout asks
    // for, whatever the method is called: onFiCoin1Click leads to oFiCoin1Click.
    static const Entry kEntries[] = {
            {"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorBet::onCloseClick)},
            {"onRoleOneClick", static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorBet::onRoleOneClick)},
            {"onRoleTwoClick", static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorBet::onRoleTwoClick)},
            {"onFiCoin1Click", static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorBet::oFiCoin1Click)},
            {"onFiCoin2Click", static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorBet::oFiCoin2Click)},
            {"oFiCoin3Click", static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorBet::oFiCoin3Click)}};
    for (const Entry& entry : kEntries)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

engine::ControlSelector QD_LayerEmperorBet::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBetClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEmperorBet::onBetClick);
    return nullptr;
}
