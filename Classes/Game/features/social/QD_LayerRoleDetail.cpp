/*
 * Shows the player's own details, counts down to the next recovered point of four counters,
 * switches music and sound, and opens further windows over itself. The layout loader hands its
 * nodes to a fixed table of names, and the drawing code reaches them by index. Numbers come from
 * QD_RoleData: onResetWnd writes them all, tickSecond rewrites the countdowns each second, and an
 * energy reply rewrites the energy label. The constructor must fill the name table before init
 * loads the layout, and the nodes stay retained until the destructor.
 */
#include "features/social/QD_LayerRoleDetail.h"

#include <cstring>
#include <string>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "features/social/JN_ChangeHead.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/detail/Request.h"
#include "features/social/QD_LayerInviteHelp.h"
#include "features/social/QD_LayerSettingMain.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCUserDefault.h"
#include "ui/widgets/NodeText.h"

namespace {

// Indexes into m_members, in the same order as kRoleMemberNames: kRoleExp is 4 and names[4] is
// "roleExp". The static_assert in the constructor checks the number of names, not their order, so
// a new entry has to go to the same place in both lists.
enum MemberIndex {
    kRoleCard, kRoleName, kRoleTitle, kRoleLevel, kRoleExp, kRoleVip, kRoleGold, kRoleGoldUse, kRoleCoin,
    kRoleReputation, kRoleEnergy, kEnergyNext, kDiscovery, kDiscoveryNext, kPvp, kPlunder, kSinglePvp, kPvpNext,
    kPlunderNext, kMusicOpen, kMusicClose, kSoundOpen, kSoundClose
};

// Compared letter by letter with the names in the layout, so the spellings must stay as they are
// there; a name that differs leaves its node null.
const char* const kRoleMemberNames[] = {
    "m_pRoleCard", "roleName", "roleTitle", "roleLevel", "roleExp", "roleVip", "roleGold", "roleGoldUse",
    "roleCoin", "roleReputation", "roleEnergy", "roleEnergyNextRecoryTime", "roleDiscoveryTime",
    "roleDisNextRecoryTime", "rolePVPTimes", "rolePlunderTimes", "roleSinglePVPTImes", "m_pNextPvp",
    "m_pNextPlunder", "musicOpen", "musicClose", "soundOpen", "soundClose"};

}  // namespace

// When init fails, release drops the one reference and destroys the window, and the caller gets
// null. Otherwise the window is autoreleased, and the caller has to add it to a parent to keep it.
QD_LayerRoleDetail* QD_LayerRoleDetail::create()
{
    auto* window = new QD_LayerRoleDetail();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// The names are set here because onAssignCCBMemberVariable matches against them while init loads
// the layout; the nodes start as null.
QD_LayerRoleDetail::QD_LayerRoleDetail()
{
    static_assert(sizeof kRoleMemberNames / sizeof kRoleMemberNames[0] == kMembers, "one name per member");
    for (int i = 0; i < kMembers; ++i) m_members[i] = {kRoleMemberNames[i], nullptr};
    SocketClient::getInstance()->registerResponseObject(
        kEnergyReply, static_cast<engine::NodeDataSelector>(&QD_LayerRoleDetail::onServerMsgRecv), this);
}

// Gives back the reference taken for each assigned node and ends the registration, so that no
// reply reaches a destroyed window.
QD_LayerRoleDetail::~QD_LayerRoleDetail()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kEnergyReply, this);
    for (Member& m : m_members)
        if (m.node) m.node->release();
}

bool QD_LayerRoleDetail::init()
{
    if (!QD_LayerWindow::init()) return false;
    setTag(kTag);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // Added at the default order, beneath the layout at 1, and centred on the screen. The window
    // also works without it.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) {
        const engine::CCSize screen = engine::CCDirector::sharedDirector()->getWinSize();
        shield->setPosition(engine::CCPoint(screen.width / 2, screen.height / 2));
        addChild(shield);
    }
    addChild(root, 1);
    m_pLayoutRoot = root;
    onResetWnd();
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerRoleDetail::tickSecond), 1.0f);
    // Run once by hand, so that the countdowns are right at once and not after the first second;
    // it also replaces the plain number that onResetWnd writes into the energy countdown.
    tickSecond(0);
    return true;
}

bool QD_LayerRoleDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name || !node) return false;
    for (Member& m : m_members) {
        if (std::strcmp(m.name, name) != 0) continue;
        // Retained before the old node is released, so assigning the same node twice cannot
        // destroy it in between.
        node->retain();
        if (m.node) m.node->release();
        m.node = node;
        return true;
    }
    return false;
}

// The node stays owned by the window. Null means an unknown name, a null name, or a node the
// layout did not supply.
engine::CCNode* QD_LayerRoleDetail::member(const char* name) const
{
    for (const Member& m : m_members)
        if (name && std::strcmp(m.name, name) == 0) return m.node;
    return nullptr;
}

// `index` is a MemberIndex and is not range-checked. The result is null when the node is missing
// or is not a label, so test it before calling a method on it.
engine::CCLabelTTF* QD_LayerRoleDetail::label(int index) const
{
    return dynamic_cast<engine::CCLabelTTF*>(m_members[index].node);
}

// Menu items take a handler with the sender alone, controls one that also takes the event, hence
// two resolvers. "onCommitClicked" appears in both: as a menu item it leads to onCloseClick, as a
// control to the method of that name, and both close the window.
engine::CallFuncOSelector QD_LayerRoleDetail::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBuyEnergeClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerRoleDetail::onBuyEnergeClick);
    if (std::strcmp(name, "onChargeClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerRoleDetail::onChargeClick);
    if (std::strcmp(name, "onCommitClicked") == 0 || std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerRoleDetail::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerRoleDetail::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::ControlSelector selector;
    };
    // Built on the first call and shared by all windows of this class. A new control button needs
    // a line here, or its name resolves to null.
    static const Entry entries[] = {
        {"onCommitClicked", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onCommitClicked)},
        {"onDetailClicked", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onDetailClicked)},
        {"onChangeHeadClicked", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onChangeHeadClicked)},
        {"onScrollSettingClicked",
         static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onScrollSettingClicked)},
        {"onInviteClicked", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onInviteClicked)},
        {"onMusicOnClick", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onMusicOnClick)},
        {"onMusicOffClick", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onMusicOffClick)},
        {"onSoundOnClick", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onSoundOnClick)},
        {"onSoundOffClick", static_cast<engine::ControlSelector>(&QD_LayerRoleDetail::onSoundOffClick)},
    };
    for (const Entry& entry : entries)
        if (std::strcmp(entry.name, name) == 0) return entry.selector;
    return nullptr;
}

// Rewrites every value from the role data and can be called again at any time after the layout is
// loaded.
void QD_LayerRoleDetail::onResetWnd()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    if (engine::CCLabelTTF* name = label(kRoleName)) {
        std::string text;
        NSGameHelper::getRoleNameWithLocation(text);
        name->setString(text.c_str());
    }
    // An id without a template gives an empty title text.
    QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(role->getTitle());
    nodetext::setPrinted(label(kRoleTitle), "头衔：%s", title ? title->getTitleName() : "");
    nodetext::setPrinted(label(kRoleLevel), "等级：%d", role->getLevel());
    long long into = 0;
    long long span = 0;
    QD_LayerRoleInfoHeader::expOfLevel(into, span);
    nodetext::setPrinted(label(kRoleExp), "经验：%lld/%lld", into, span);
    nodetext::setPrinted(label(kRoleVip), "VIP等级：%d", role->getVipLevel());
    // Two balances are shown as one sum: 120 and 30 read as 150.
    nodetext::setPrinted(label(kRoleGold), "钻石：%d", role->getGold() + role->getGoldBoune());
    nodetext::setPrinted(label(kRoleGoldUse), "消费积分：%d", role->getGoldUsed());
    if (engine::CCLabelTTF* coin = label(kRoleCoin)) NSGameHelper::LabelFormatNumber(coin, role->getCoin(), true, "金币：");
    nodetext::setPrinted(label(kRoleReputation), "徽章：%d", role->getReputation());
    writeEnergy();
    nodetext::setPrinted(label(kEnergyNext), "下一点恢复：%d", static_cast<int>(role->getNextEnergyTime()));
    writeDiscovery();
    writePvp();
    writePlunder();
    nodetext::setPrinted(label(kSinglePvp), "讨伐次数:%d/%d", role->getRandomPVPTime(), role->getRandomPVPTimeMax());

    if (auto* card = dynamic_cast<engine::CCSprite*>(m_members[kRoleCard].node))
        NSGameHelper::setRoleIcon(card, role->getSex() == 1, role->getHead(), role->getTitle());

    QD_Audio* audio = QD_Audio::getInstance();
    // Passes the current settings back through the setters to get the matching nodes shown; the
    // state does not change, though the preference is written again.
    setMusic(audio->getBackGroundOpen());
    setSound(audio->getEffectsoundOpen());
}

// This and the three writers after it stand apart from onResetWnd so that countdown can call one
// of them by pointer and redraw a single counter.
void QD_LayerRoleDetail::writeEnergy()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    nodetext::setPrinted(label(kRoleEnergy), "体力：%d/%d", role->getEnergy(), role->getEnergyMax());
}

void QD_LayerRoleDetail::writeDiscovery()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    nodetext::setPrinted(label(kDiscovery), "探险次数:%d/%d", role->getDiscoveryTimes(), role->getDiscoveryTimesMax());
}

void QD_LayerRoleDetail::writePvp()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    nodetext::setPrinted(label(kPvp), "精灵榜次数:%d/%d", role->getPVPTimes(), role->getPVPTimesMax());
}

void QD_LayerRoleDetail::writePlunder()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    nodetext::setPrinted(label(kPlunder), "夺宝次数:%d/%d", role->getPlunderTimes(), role->getPlunderTimesMax());
}

// Writes the time left until the next point. A full counter shows zero. Below the cap it is `next`
// minus server time: 1090 against 1000 leaves 90 seconds. Once the moment has passed, `rewrite`
// redraws the count from the role data and the time is held at zero; the count itself is not
// raised here. This repeats each second until the role data has a later `next` or a full counter.
void QD_LayerRoleDetail::countdown(int count, int cap, unsigned int next, engine::CCLabelTTF* countLabel,
                                   engine::CCLabelTTF* text, void (QD_LayerRoleDetail::*rewrite)())
{
    (void)countLabel;
    long long seconds = 0;
    if (count < cap) {
        // Both are widened before the subtraction, so a `next` of 1000 at time 1005 gives -5 and
        // not a huge unsigned number.
        seconds = static_cast<long long>(next) - static_cast<long long>(SocketClient::getInstance()->getServerTime());
        if (seconds < 0) {
            (this->*rewrite)();
            seconds = 0;
        }
    }
    nodetext::setPrinted(text, "下一点恢复：%s", NSGameHelper::formatTimeStringMS_colon(seconds).c_str());
}

// Each call pairs a counter with its own cap, due time, labels and writer; these must belong
// together, since countdown cannot tell a mix-up.
void QD_LayerRoleDetail::tickSecond(float)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    countdown(role->getEnergy(), role->getEnergyMax(), role->getNextEnergyTime(), label(kRoleEnergy),
              label(kEnergyNext), &QD_LayerRoleDetail::writeEnergy);
    countdown(role->getDiscoveryTimes(), role->getDiscoveryTimesMax(), role->getNextDscvTime(), label(kDiscovery),
              label(kDiscoveryNext), &QD_LayerRoleDetail::writeDiscovery);
    countdown(role->getPVPTimes(), role->getPVPTimesMax(), role->getNextPvpcvTime(), label(kPvp), label(kPvpNext),
              &QD_LayerRoleDetail::writePvp);
    countdown(role->getPlunderTimes(), role->getPlunderTimesMax(), role->getNextPlundercvTime(), label(kPlunder),
              label(kPlunderNext), &QD_LayerRoleDetail::writePlunder);
}

// The reply serves as a signal: after its id is read, the energy is drawn from the role data, not
// from the reply's body.
void QD_LayerRoleDetail::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply && playermsg::openReply(reply->getData()) == kEnergyReply) writeEnergy();
}

// Touches outside this window are paused for as long as it is on stage. onExit resumes them before
// the base class leaves, the reverse of the order here, so the two must stay paired.
void QD_LayerRoleDetail::onEnter()
{
    QD_LayerWindow::onEnter();
    m_touchesBelow.pauseOutside(this);
}

void QD_LayerRoleDetail::onExit()
{
    m_touchesBelow.resume();
    QD_LayerWindow::onExit();
}

// Removal may drop the last reference and destroy the window, so a caller must not use its members
// afterwards unless it holds a reference of its own.
void QD_LayerRoleDetail::close() { removeFromParentAndCleanup(true); }

void QD_LayerRoleDetail::onBuyEnergeClick(engine::CCObject*)
{
    // Keeps the window alive through close(), because the purchase starts after it has been
    // removed. The release comes last, as it may destroy the object.
    retain();
    close();
    QD_RoleData::getInstance()->buyEenergy();
    release();
}

void QD_LayerRoleDetail::onChargeClick(engine::CCObject*)
{
    // The same hold as in onBuyEnergeClick: the window is taken down first, then the charge page
    // is opened.
    retain();
    close();
    QD_RoleData::getInstance()->goCharge();
    release();
}

void QD_LayerRoleDetail::onCloseClick(engine::CCObject*) { close(); }
void QD_LayerRoleDetail::onCommitClicked(engine::CCObject*, unsigned int) { close(); }
void QD_LayerRoleDetail::onDetailClicked(engine::CCObject*, unsigned int) {}

// Accepts null, so the click handlers can pass the result of create() straight in; a window that
// failed to build leaves this one unchanged. The child is added first and then tied to the layout
// root by hideWhileOverlaid.
void QD_LayerRoleDetail::openOver(QD_LayerWindow* window)
{
    if (!window) return;
    addChild(window, kChildZOrder);
    hideWhileOverlaid(m_pLayoutRoot, window);
}

void QD_LayerRoleDetail::onChangeHeadClicked(engine::CCObject*, unsigned int) { openOver(JN_ChangeHead::create()); }

void QD_LayerRoleDetail::onScrollSettingClicked(engine::CCObject*, unsigned int)
{
    openOver(QD_LayerSettingMain::create());
}

void QD_LayerRoleDetail::onInviteClicked(engine::CCObject*, unsigned int) { openOver(QD_LayerInviteHelp::create()); }

// Keeps three things in step: the stored preference, the visible node and the audio itself. The
// preference is kept inverted, so `on` = true stores "musicOff" = false. The "close" node shows
// while music is on and the "open" node while it is off.
void QD_LayerRoleDetail::setMusic(bool on)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicOff", !on);
    nodetext::show(m_members[kMusicClose].node, on);
    nodetext::show(m_members[kMusicOpen].node, !on);
    QD_Audio::getInstance()->setBackGrondOpen(on);
}

// Works like setMusic with its own key and nodes, so effects and music are switched independently.
void QD_LayerRoleDetail::setSound(bool on)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("soundOff", !on);
    nodetext::show(m_members[kSoundClose].node, on);
    nodetext::show(m_members[kSoundOpen].node, !on);
    QD_Audio::getInstance()->setEffectsoundOpen(on);
}

// These four handlers set a definite state instead of toggling, so a repeated click does no harm.
void QD_LayerRoleDetail::onMusicOnClick(engine::CCObject*, unsigned int) { setMusic(true); }
void QD_LayerRoleDetail::onMusicOffClick(engine::CCObject*, unsigned int) { setMusic(false); }
void QD_LayerRoleDetail::onSoundOnClick(engine::CCObject*, unsigned int) { setSound(true); }
void QD_LayerRoleDetail::onSoundOffClick(engine::CCObject*, unsigned int) { setSound(false); }
