/*
 * Lets the player pick a finalist and one of three stakes and sends the pick through the race
 * interface. onControlClicked tells the two kinds of control apart by tag, the select methods move
 * the mark, and onBetClick sends what getSelectInfo finds selected. setDataSource belongs before
 * init, whose refresh builds the controls only when there is an interface; setCoinList and then
 * setGuessInfo fill in the server's data. Once m_bGuessed is set, by an earlier guess or a
 * successful answer, the choices and the button are locked.
 */
#include "features/race/JN_LayerRaceGuess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/race/JN_NodeSelectControl.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/widgets/detail/Shield.h"

namespace {
constexpr int kRaceGuessLayerReply = 13432;

// Null when there is no holder, no child with that tag, or a child of another type.
JN_NodeSelectControl* controlOf(engine::CCNode* holder, int tag)
{
    return holder ? dynamic_cast<JN_NodeSelectControl*>(holder->getChildByTag(tag)) : nullptr;
}
}  // namespace

const char* JN_LayerRaceGuess::resultText(int code)
{
    // Indexed by the server's result code, so the order is fixed; code 0 is success, as
    // onMsgDeliver assumes too.
    static const char* const kTexts[6] = {
            "竞猜成功", "金币不足", "不在竞猜时间内", "已竞猜", "选择的选手不正确", "非法金币数量",
    };
    return code >= 0 && code <= 5 ? kTexts[code] : nullptr;
}

JN_LayerRaceGuess::JN_LayerRaceGuess()
{
    SocketClient::getInstance()->registerResponseObject(
            kRaceGuessLayerReply, static_cast<engine::NodeDataSelector>(&JN_LayerRaceGuess::onServerMsgRecv), this);
}

JN_LayerRaceGuess::~JN_LayerRaceGuess()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRaceGuessLayerReply, this);
    for (engine::CCNode*& node : m_pNodes) releaseMember(node);
    for (engine::CCNode*& node : m_pNodeCoins) releaseMember(node);
    releaseMember(m_pBtnGuess);
}

bool JN_LayerRaceGuess::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerRaceGuess::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    addChild(root);
    // The layout's own heights are saved before the first refresh moves the holders. centreHolders
    // starts from them each time, so repeated calls do not add up.
    for (int k = 0; k < 8; ++k)
        if (m_pNodes[k]) m_fHolderY[k] = m_pNodes[k]->getPositionY();
    onResetWnd();
    // The window's controls take their touches before the shield.
    worldkingshield::raiseAboveShield(root);
    return true;
}

void JN_LayerRaceGuess::enableGuess(bool enabled)
{
    if (m_pBtnGuess) m_pBtnGuess->setEnabled(enabled);
}

void JN_LayerRaceGuess::onResetWnd()
{
    if (m_pInterface) {
        placeFinalists();
        for (int i = 1; i <= 3; ++i) updateMoney(i);
    }
    enableGuess(!m_bGuessed);
}

void JN_LayerRaceGuess::placeFinalists()
{
    if (!m_pInterface) return;
    int next = 0;
    int firstOffered = 0;
    for (int p = 1; p <= 8; ++p) {
        // A position needs a finalist, and that finalist must still be in the race or be the one
        // already guessed on.
        const bool offered = m_pInterface->queryFinalPlayerByPos(p) &&
                             (p == m_nGuessedPos || m_pInterface->isFinalistStillIn(p));
        // Offered positions fill the holders from 0 without gaps, and -1 marks the others: with 1,
        // 4 and 6 offered they get holders 0, 1 and 2, and next ends at 3.
        m_nHolderOf[p] = offered ? next++ : -1;
        if (offered && firstOffered == 0) firstOffered = p;
    }
    // The selection moves only while no guess is made and the selected finalist is no longer
    // offered; a guess already made keeps pointing at its finalist.
    if (!m_bGuessed && firstOffered != 0 && m_nHolderOf[m_nSelectedPos] < 0) m_nSelectedPos = firstOffered;
    centreHolders(next);
    // Positions not offered are visited too, so that updatePlayer can take their controls away.
    for (int p = 1; p <= 8; ++p) updatePlayer(p);
}

void JN_LayerRaceGuess::centreHolders(int offered)
{
    // The holders stand two to a row, the rows one step apart.
    const float rowStep = m_fHolderY[0] - m_fHolderY[2];
    // Two holders make a row, rounded up: 5 offered fill 3 of 4 rows, leaving 1 empty, and a row
    // step of 60 lowers the holders by 30. None offered counts as one, which leaves 3 empty rows.
    const int emptyRows = 4 - (std::max(offered, 1) + 1) / 2;
    const float drop = rowStep * static_cast<float>(emptyRows) / 2.0f;
    for (int k = 0; k < 8; ++k)
        if (m_pNodes[k]) m_pNodes[k]->setPositionY(m_fHolderY[k] - drop);
}

engine::CCNode* JN_LayerRaceGuess::findPlayerControl(int position) const
{
    // All holders are searched, because after placeFinalists a control can still sit in the holder
    // of an earlier arrangement.
    for (engine::CCNode* holder : m_pNodes)
        if (engine::CCNode* control = controlOf(holder, position)) return control;
    return nullptr;
}

void JN_LayerRaceGuess::updatePlayer(int position)
{
    if (position < 1 || position > 8 || !m_pInterface) return;
    engine::CCNode* holder = getPlayerHolder(position);
    // The cast holds because controlOf has already checked the type.
    auto* control = static_cast<JN_NodeSelectControl*>(findPlayerControl(position));
    if (control && control->getParent() != holder) {
        // A finalist no longer offered, or one moved up to another holder.
        control->retain();
        // Leaving the parent drops the parent's reference, so the control is retained across the
        // move. Passing false skips the cleanup, as the control may be used again in its new
        // holder.
        control->removeFromParentAndCleanup(false);
        if (holder) holder->addChild(control);
        // Without a new holder this gives the control up; if the position is offered again, a new
        // one is created below.
        control->release();
        if (!holder) return;
    }
    if (!control) {
        JN_RacePos* finalist = m_pInterface->queryFinalPlayerByPos(position);
        if (!finalist || !holder) return;
        control = JN_NodeSelectControl::create();
        if (!control) return;
        control->setText(finalist->getRoleName().c_str());
        // The tag is the position: findPlayerControl finds the control by it, and onControlClicked
        // reads the choice from it.
        control->setTag(position);
        holder->addChild(control);
    }
    if (position == m_nSelectedPos) control->select();
    else control->unselect();
}

void JN_LayerRaceGuess::updateMoney(int choice)
{
    if (choice < 1 || choice > 3) return;
    engine::CCNode* holder = m_pNodeCoins[choice - 1];
    // The offset keeps the stakes' tags apart from the players' tags 1-8.
    JN_NodeSelectControl* control = controlOf(holder, choice + kCoinTagBase);
    if (!control) {
        if (!holder) return;
        control = JN_NodeSelectCoin::create();
        if (!control) return;
        // The amount is written by setCoinList, which finds the control through the tag set next.
        control->setText("");
        control->setTag(choice + kCoinTagBase);
        holder->addChild(control);
    }
    if (choice == m_nSelectedCoin) control->select();
    else control->unselect();
}

void JN_LayerRaceGuess::setCoinList(const uint32_t* amounts, uint16_t n)
{
    if (!amounts) return;
    // There are three stake holders, so further amounts are ignored; with fewer, the remaining
    // choices keep their old values.
    const int count = std::min<int>(n, 3);
    for (int k = 0; k < count; ++k) {
        m_nCoins[k] = amounts[k];
        if (JN_NodeSelectControl* control = controlOf(m_pNodeCoins[k], k + 1 + kCoinTagBase)) {
            // Room enough for the largest 32-bit value, ten digits and the terminator.
            char text[16];
            std::snprintf(text, sizeof text, "%u", amounts[k]);
            control->setText(text);
        }
    }
}

void JN_LayerRaceGuess::setGuessInfo(uint32_t roleId, uint32_t coin)
{
    // m_bGuessed may still be false here. setGuessedRole records m_nGuessedPos before it places
    // the finalists, which keeps that position offered and its selection in place.
    setGuessedRole(roleId);
    setGuessedCoin(coin);
    // Role id 0 means no guess has been made yet.
    m_bGuessed = roleId != 0;
    enableGuess(roleId == 0);
}

void JN_LayerRaceGuess::setGuessedRole(uint32_t roleId)
{
    if (!m_pInterface) return;
    JN_RacePos* finalist = m_pInterface->queryFinalPlayerByRoleID(roleId, 8);
    // An id that matches no finalist leaves the selection and the guessed position alone.
    if (!finalist) return;
    m_nSelectedPos = finalist->getPos();
    // The earlier guess stays in view even when its finalist has lost since.
    m_nGuessedPos = m_nSelectedPos;
    placeFinalists();
}

void JN_LayerRaceGuess::setGuessedCoin(uint32_t coin)
{
    for (int i = 1; i <= 3; ++i) {
        // The loop runs on after a match, so of equal amounts the last one ends up selected; a
        // coin that matches none changes nothing.
        if (coin != m_nCoins[i - 1]) continue;
        const int old = m_nSelectedCoin;
        m_nSelectedCoin = i;
        updateMoney(old);
        updateMoney(i);
    }
}

void JN_LayerRaceGuess::getSelectInfo(uint32_t& roleId, uint32_t& coin)
{
    // The outputs stay untouched on this path, which is why callers set them to 0 first.
    if (!m_pInterface) {
        QD_Message::toast("数据异常");
        return;
    }
    JN_RacePos* finalist = m_pInterface->queryFinalPlayerByPos(m_nSelectedPos);
    roleId = finalist ? finalist->getRoleId() : 0;
    coin = getCoinAmount(m_nSelectedCoin);
}

uint32_t JN_LayerRaceGuess::getSelectRoleID()
{
    uint32_t roleId = 0;
    uint32_t coin = 0;
    getSelectInfo(roleId, coin);
    return roleId;
}

void JN_LayerRaceGuess::onNewPlayerSelect(int position)
{
    if (position == m_nSelectedPos) return;
    // The member changes before the two updates, because updatePlayer compares against it: the old
    // control is then unselected and the new one selected. onNewMoneySelect keeps the same order.
    const int old = m_nSelectedPos;
    m_nSelectedPos = position;
    updatePlayer(old);
    updatePlayer(position);
}

void JN_LayerRaceGuess::onNewMoneySelect(int choice)
{
    if (choice == m_nSelectedCoin) return;
    const int old = m_nSelectedCoin;
    m_nSelectedCoin = choice;
    updateMoney(old);
    updateMoney(choice);
}

void JN_LayerRaceGuess::onControlClicked(engine::CCObject* control)
{
    if (m_bGuessed) {
        QD_Message::toast("已竞猜，不可再选择");
        return;
    }
    auto* node = dynamic_cast<engine::CCNode*>(control);
    if (!node) return;
    const int tag = node->getTag();
    // Players carry tags 1-8 and stakes kCoinTagBase + 1 to + 3, so this test needs a base of at
    // least 9.
    if (tag > 9) onNewMoneySelect(tag - kCoinTagBase);
    else onNewPlayerSelect(tag);
}

bool JN_LayerRaceGuess::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // The longer prefix is tried first, since m_pNode also begins the names of the coin holders.
    return bindNumbered(name, "m_pNodeCoin", node, m_pNodeCoins) || bindNumbered(name, "m_pNode", node, m_pNodes) ||
           bindMember(name, "m_pBtnGuess", node, m_pBtnGuess);
}

engine::CallFuncOSelector JN_LayerRaceGuess::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerRaceGuess::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerRaceGuess::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBetClick") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerRaceGuess::onBetClick);
    return nullptr;
}

void JN_LayerRaceGuess::onCloseClick(engine::CCObject*) { popLayer(false); }

void JN_LayerRaceGuess::onBetClick(engine::CCObject*, unsigned int)
{
    if (m_bGuessed || !m_pInterface) return;
    // Stays up until onMsgDeliver removes it with the server's answer.
    QD_Message::sharedQD_Message()->showMessage("", JN_PerfectRaceInterface::kWaitSeconds);
    uint32_t roleId = 0;
    uint32_t coin = 0;
    getSelectInfo(roleId, coin);
    m_pInterface->cs_race_guess(roleId, coin);
}

void JN_LayerRaceGuess::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // Taken down before the id and the buffer are checked, so that an empty or short answer does
    // not leave the window waiting.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (messageId != kRaceGuessLayerReply || !buffer) return;
    uint8_t result = 0;
    if (!buffer->ReadUINT8(&result)) return;
    // A code above 5 has no text and shows no toast.
    if (const char* text = resultText(result)) QD_Message::toast(text);
    // Only success locks the window; after another code m_bGuessed is unchanged and the player can
    // choose again.
    if (result == 0) {
        m_bGuessed = true;
        enableGuess(false);
    }
}
