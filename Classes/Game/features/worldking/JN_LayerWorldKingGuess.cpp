/*
 * Runs a window for betting coins on the odd or even side of an event. Loading the layout binds
 * labels, buttons and two sprites to members, init turns the sprites into bars, and onResetWnd
 * paints everything from m_pInfo. A stake button goes through onStakeClicked to confirmGuess,
 * which remembers stake and side and sends them; the answer returns through onMsgDeliver to
 * sc_alien_guess, which writes the remembered values into m_pInfo and repaints. The data source
 * has to be set before init, otherwise the first repaint leaves the buttons disabled.
 */
#include "features/worldking/JN_LayerWorldKingGuess.h"

#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "model/worldking/JN_WorldKingGuessInfo.h"
#include "model/worldking/JN_WorldKingInfo.h"
#include "features/worldking/JN_WorldKingInterface.h"

// The constructor and destructor loop over this list, while onMsgDeliver compares with the two
// constants below, so a new answer needs an entry here and a branch there.
const int JN_LayerWorldKingGuess::kReplies[2] = {13614, 13616};

namespace {

constexpr int kGuessWindowInfo = 13614;
constexpr int kGuessAnswer = 13616;
// Has to stay half of kButtons: onStakeClicked derives the side from it, and onResetWnd scans this
// many buttons starting at 0 or at 3.
constexpr int kPerSide = 3;
// The position of a name is the button's index. The click handlers pass the same indexes, so
// reordering the names would make a button bet another stake.
const char* const kButtonNames[JN_LayerWorldKingGuess::kButtons] = {"m_pBtnLeft0",  "m_pBtnLeft1",  "m_pBtnLeft2",
                                                                     "m_pBtnRight0", "m_pBtnRight1", "m_pBtnRight2"};
const char* const kStakeNames[JN_LayerWorldKingGuess::kButtons] = {"m_pTtfLeft0",  "m_pTtfLeft1",  "m_pTtfLeft2",
                                                                    "m_pTtfRight0", "m_pTtfRight1", "m_pTtfRight2"};

void setGuessNumber(engine::CCLabelTTF* label, long long value)
{
    if (!label) return;
    // The longest long long takes 20 characters with its sign, so 24 bytes hold it and the
    // terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    label->setString(text);
}

}  // namespace

JN_LayerWorldKingGuess::JN_LayerWorldKingGuess()
{
    for (int id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerWorldKingGuess::onServerMsgRecv), this);
}

JN_LayerWorldKingGuess::~JN_LayerWorldKingGuess()
{
    // The client is asked for only while it still exists, since the window may be destroyed after
    // it. The bars and the header are not released below because they belong to the node tree.
    if (SocketClient::isAlive())
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pTitle);
    releaseMember(m_pScale9);
    releaseMember(m_pProcessNodeLeft);
    releaseMember(m_pProcessNodeRight);
    releaseMember(m_pGuessNumLeft);
    releaseMember(m_pGuessNumRight);
    for (auto*& button : m_pButtons) releaseMember(button);
    for (auto*& stake : m_pStakes) releaseMember(stake);
}

bool JN_LayerWorldKingGuess::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerWorldKingGuess::init(JN_WorldKingGuessInfo* info)
{
    // The record is kept without a retain, so its owner has to outlive the window.
    if (!info || !QD_LayerWindow::init()) return false;
    m_pInfo = info;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer12()) addChild(shield);
    // The layout's buttons lie under the shield's band: they take its
    // priority and, registered after it, come first.
    if (engine::CCArray* children = root->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* menu = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i)))
                menu->setTouchPriority(JN_LayerShielding::kTouchPriority);
    addChild(root);
    m_pHeader = QD_LayerRoleInfoHeader::create();
    if (m_pHeader) addChild(m_pHeader);
    // Needs the sprites that loadResource has bound, and has to come before onResetWnd, which sets
    // the percentages.
    m_pBarLeft = barOver(m_pProcessNodeLeft);
    m_pBarRight = barOver(m_pProcessNodeRight);
    onResetWnd();
    return true;
}

// Replaces a sprite of the layout with a progress bar that draws the same image at the same place;
// null when the sprite is not bound or has no parent.
engine::CCProgressTimer* JN_LayerWorldKingGuess::barOver(engine::CCSprite* sprite)
{
    if (!sprite || !sprite->getParent()) return nullptr;
    engine::CCNode* parent = sprite->getParent();
    const engine::CCPoint position = sprite->getPosition();
    const float scaleX = sprite->getScaleX();
    // The reference held by the member keeps the sprite alive once its parent lets go of it, so
    // the bar can still take it over.
    sprite->removeFromParentAndCleanup(true);
    engine::CCProgressTimer* bar = engine::CCProgressTimer::create(sprite);
    if (!bar) return nullptr;
    bar->setType(engine::kCCProgressTimerTypeBar);
    // Midpoint (0, 0) with change rate (0, 1) keeps the full width and grows the bar from its
    // bottom edge: at 25 percent the lowest quarter shows.
    bar->setMidpoint(engine::CCPoint(0, 0));
    bar->setBarChangeRate(engine::CCPoint(0, 1));
    bar->setPosition(position);
    bar->setScaleX(scaleX);
    // Z-order -1 puts the bar behind its siblings of order 0 and above, so they draw over it.
    parent->addChild(bar, -1);
    bar->setPercentage(0);
    return bar;
}

engine::CCMenuItemImage* JN_LayerWorldKingGuess::getButton(int index) const
{
    return index >= 0 && index < kButtons ? m_pButtons[index] : nullptr;
}

engine::CCLabelTTF* JN_LayerWorldKingGuess::getStakeLabel(int index) const
{
    return index >= 0 && index < kButtons ? m_pStakes[index] : nullptr;
}

void JN_LayerWorldKingGuess::enableAll(bool enabled)
{
    for (engine::CCMenuItemImage* button : m_pButtons)
        if (button) button->setEnabled(enabled);
}

void JN_LayerWorldKingGuess::onResetWnd()
{
    if (!m_pInfo) return;
    // Everything starts disabled, so the early return for a closed event leaves no stake to press.
    enableAll(false);
    const int odd = m_pInfo->getGuessOddNum();
    const int even = m_pInfo->getGuessEvenNum();
    setGuessNumber(m_pGuessNumLeft, odd);
    setGuessNumber(m_pGuessNumRight, even);
    // Summing as floats avoids integer overflow and integer division. With 30 odd and 10 even
    // guesses the bars stand at 75 and 25; with none, the zero test avoids a division by zero and
    // both stay empty.
    const float total = static_cast<float>(odd) + static_cast<float>(even);
    if (m_pBarLeft) m_pBarLeft->setPercentage(total == 0 ? 0 : static_cast<float>(odd) / total * 100);
    if (m_pBarRight) m_pBarRight->setPercentage(total == 0 ? 0 : static_cast<float>(even) / total * 100);
    for (int i = 0; i < kButtons; ++i) setGuessNumber(m_pStakes[i], m_pInfo->m_nStakes[i]);
    if (!m_pInterface || !m_pInterface->getInfo()->getisOpen()) return;
    const int placed = m_pInfo->getGuessCoin();
    if (placed == 0) {
        enableAll(true);
        return;
    }
    // A true guess type means even. If the placed coins equal m_nStakes[4] and the type is true,
    // the scan covers buttons 3 to 5 and enables button 4.
    const int first = m_pInfo->getGuessType() ? kPerSide : 0;
    for (int i = first; i < first + kPerSide; ++i)
        if (m_pButtons[i] && m_pInfo->m_nStakes[i] == placed) m_pButtons[i]->setEnabled(true);
}

bool JN_LayerWorldKingGuess::confirmGuess(int stake, int side)
{
    if (!m_pInfo || !m_pInterface) return false;
    // The button of the placed stake stays enabled, so pressing it ends up here and gets the toast
    // instead of a second request.
    if (m_pInfo->getGuessCoin() != 0) {
        QD_Message::toast("已经竞猜");
        return false;
    }
    // Having exactly the stake is enough: 500 coins pass for a stake of 500.
    if (QD_RoleData::getInstance()->getCoin() < stake) {
        QD_Message::toast("金币不足");
        return false;
    }
    // Only a result byte is read from the answer, so the stake and side must be remembered here
    // for sc_alien_guess to record them.
    m_nPendingStake = stake;
    m_nPendingSide = side;
    QD_Message::sharedQD_Message()->showMessage("", JN_WorldKingInterface::kWaitSeconds);
    m_pInterface->cs_alien_guess(stake, static_cast<signed char>(side));
    // Stops a second press from overwriting the pending stake and side while the answer is on its
    // way.
    enableAll(false);
    return true;
}

void JN_LayerWorldKingGuess::sc_alien_guess(SerBuffer* buffer)
{
    uint8_t byte = 0;
    if (!m_pInfo || !buffer || !buffer->ReadUINT8(&byte)) return;
    switch (static_cast<int8_t>(byte)) {
    case 0:
        QD_Message::toast("成功");
        // A non-zero coin value is what marks the guess as placed, for onResetWnd as well as
        // confirmGuess.
        m_pInfo->setGuessCoin(m_nPendingStake);
        m_pInfo->setGuessType(m_nPendingSide != 0);
        // The counts are of guesses, not coins, so one is added whatever the stake: 30 odd and 10
        // even become 31 and 10, and the odd bar moves from 75 to about 75.6 percent.
        if (m_nPendingSide == 0) m_pInfo->setGuessOddNum(m_pInfo->getGuessOddNum() + 1);
        else m_pInfo->setGuessEvenNum(m_pInfo->getGuessEvenNum() + 1);
        onResetWnd();
        break;
    case 1: QD_Message::toast("参数错误"); break;
    case 2: QD_Message::toast("金币不够"); break;
    case 3: QD_Message::toast("活动未开启"); break;
    case 4: QD_Message::toast("不在竞猜时间内"); break;
    case 5: QD_Message::toast("已参与竞猜"); break;
    default: break;
    }
}

// The window information (13614) is not parsed here; the redraw relies on m_pInfo having been
// filled already.
void JN_LayerWorldKingGuess::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId == kGuessAnswer) {
        // Done before the answer is read, so the waiting indicator goes away whatever the result
        // is, even for an empty buffer.
        QD_Message::sharedQD_Message()->removeALLMessage();
        sc_alien_guess(buffer);
    } else if (messageId == kGuessWindowInfo) {
        onResetWnd();
    }
}

void JN_LayerWorldKingGuess::onCloseClick(engine::CCObject*) { popLayer(false); }

void JN_LayerWorldKingGuess::onClickBtnLeft0(engine::CCObject*) { onStakeClicked(0); }
void JN_LayerWorldKingGuess::onClickBtnLeft1(engine::CCObject*) { onStakeClicked(1); }
void JN_LayerWorldKingGuess::onClickBtnLeft2(engine::CCObject*) { onStakeClicked(2); }
void JN_LayerWorldKingGuess::onClickBtnRight0(engine::CCObject*) { onStakeClicked(3); }
void JN_LayerWorldKingGuess::onClickBtnRight1(engine::CCObject*) { onStakeClicked(4); }
void JN_LayerWorldKingGuess::onClickBtnRight2(engine::CCObject*) { onStakeClicked(5); }

void JN_LayerWorldKingGuess::onStakeClicked(int button)
{
    if (!m_pInfo || button < 0 || button >= kButtons) return;
    // Button 4, for example, bets m_nStakes[4] on side 1.
    confirmGuess(m_pInfo->m_nStakes[button], button < kPerSide ? 0 : 1);
}

bool JN_LayerWorldKingGuess::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    // The base class gets the first chance to claim a name; the names below are tried only when it
    // declines.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    for (int i = 0; i < kButtons; ++i)
        if (bindMember(name, kButtonNames[i], node, m_pButtons[i]) || bindMember(name, kStakeNames[i], node, m_pStakes[i]))
            return true;
    return bindMember(name, "m_pTitle", node, m_pTitle) || bindMember(name, "scale9sprite", node, m_pScale9) ||
           bindMember(name, "m_pProcessNodeLeft", node, m_pProcessNodeLeft) ||
           bindMember(name, "m_pProcessNodeRight", node, m_pProcessNodeRight) ||
           bindMember(name, "m_pGuessNumLeft", node, m_pGuessNumLeft) ||
           bindMember(name, "m_pGuessNumRight", node, m_pGuessNumRight);
}

engine::CallFuncOSelector JN_LayerWorldKingGuess::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    using S = engine::CallFuncOSelector;
    using G = JN_LayerWorldKingGuess;
    // The names have to equal the layout's callback names exactly, as strcmp respects case. An
    // unknown name resolves to null.
    static const struct {
        const char* name;
        S handler;
    } kHandlers[] = {
            {"onCloseClick", static_cast<S>(&G::onCloseClick)},
            {"onClickBtnLeft0", static_cast<S>(&G::onClickBtnLeft0)},
            {"onClickBtnLeft1", static_cast<S>(&G::onClickBtnLeft1)},
            {"onClickBtnLeft2", static_cast<S>(&G::onClickBtnLeft2)},
            {"onClickBtnRight0", static_cast<S>(&G::onClickBtnRight0)},
            {"onClickBtnRight1", static_cast<S>(&G::onClickBtnRight1)},
            {"onClickBtnRight2", static_cast<S>(&G::onClickBtnRight2)},
    };
    for (const auto& entry : kHandlers)
        if (std::strcmp(name, entry.name) == 0) return entry.handler;
    return nullptr;
}
