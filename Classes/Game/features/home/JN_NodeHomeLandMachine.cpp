/*
 * Draws one machine of a home base and turns taps on it into actions. The configuration row fixes
 * its number, and an optional machine record decides whether it appears locked, empty, growing,
 * busy or mature. Supply the data source before init, then hand over the record with
 * activateMachine. A redraw sets picture, buttons, stars and animation, while a one-second tick
 * moves only the countdown and the bar. A friend ID of zero means the own base, and this value
 * selects the buttons and the permitted taps. Most taps go to the enclosing main window, but
 * charging sends its request directly.
 */
#include "features/home/JN_NodeHomeLandMachine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeLandMachineCfg.h"
#include "model/home/JN_HomeSteadMachine.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

/// The bar's smallest x scale: a bar of scale 0 would not draw at all.
constexpr float kEmptyBar = 0.000001f;

}  // namespace

JN_NodeHomeLandMachine::JN_NodeHomeLandMachine() = default;

JN_NodeHomeLandMachine::~JN_NodeHomeLandMachine()
{
    // The completion callback is cleared before the reference is dropped, so a timeline player
    // still held elsewhere cannot call into a destroyed widget.
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    releaseMember(m_pMachine);
    releaseMember(m_pTimeText);
    releaseMember(menuimage_machine);
    for (engine::CCSprite*& s : star) releaseMember(s);
    releaseMember(btn_unlock);
    releaseMember(btn_addEnergy);
    releaseMember(btn_uproot);
    releaseMember(ttf_addpersent);
    releaseMember(ttf_coinreward);
    releaseMember(ttf_reward_reputation);
    releaseMember(ttf_collect_coin);
    releaseMember(ttf_collect_reputation);
    releaseMember(ttf_cooldown);
    releaseMember(particle_normal);
    releaseMember(particle_busy);
    releaseMember(particle_busy1);
    releaseMember(particle_add_coin);
    releaseMember(particle_add_reputation);
    releaseMember(m_pParticleMatrue);
    releaseMember(node_effective);
    releaseMember(node_star);
    releaseMember(node_grogress);
    releaseMember(sp_progress);
    releaseMember(ttf_progress_bar);
}

bool JN_NodeHomeLandMachine::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

engine::CCNode* JN_NodeHomeLandMachine::loadResource(const char* file)
{
    // The widget owns one reference to its timeline player, so a second load must give up the old
    // one before readLayout fills the pointer again.
    if (m_pTimelines) {
        m_pTimelines->release();
        m_pTimelines = nullptr;
    }
    return readLayout(file, this, &m_pTimelines);
}

bool JN_NodeHomeLandMachine::init(JN_HomeLandMachineCfg* row, bool tutorial)
{
    // Without an interface init fails, because later redraws use the interface's configuration
    // without checking for null.
    if (!row || !m_pInterface || !QD_LayerWindow::init()) return false;
    // The flag has to be set before the layout loads, since member binding runs during the load
    // and reads it.
    m_bTutorial = tutorial;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_pRow = row;
    stopAllAnimation();
    if (menuimage_machine) menuimage_machine->setIsScale(false);
    // The layout positions of the stars are saved before the first redraw, because setStars
    // returns to them each time it centres a row.
    for (int i = 0; i < kStars; ++i)
        if (star[i]) m_starHome[i] = star[i]->getPosition();
    onResetWnd();
    return true;
}

// The scheduler and the timeline player hold their target: the one-second
// tick and the timeline callback are set while the widget is on the scene
// only, so a widget never shown is not kept alive by them.
void JN_NodeHomeLandMachine::onEnter()
{
    // The base call comes first because playAnimation starts a timeline only when isRunning is
    // true, and fixAnimation below depends on that.
    JN_FunctionMainWnd::onEnter();
    schedule(static_cast<engine::ScheduleSelector>(&JN_NodeHomeLandMachine::updateTick), 1.0f);
    // When a timeline ends, fixAnimation runs again. This repeats the busy or normal animation and
    // brings the machine back to its state animation after a reward has played.
    if (m_pTimelines)
        m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&JN_NodeHomeLandMachine::fixAnimation));
    fixAnimation();
}

void JN_NodeHomeLandMachine::onExit()
{
    // This undoes what onEnter set up, so neither the player nor the scheduler keeps a reference
    // to the widget once it is off the scene.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    unschedule(static_cast<engine::ScheduleSelector>(&JN_NodeHomeLandMachine::updateTick));
    JN_FunctionMainWnd::onExit();
}

// Without a row the number is 0, so activateMachine would turn down a record with a number from 1
// upwards.
uint16_t JN_NodeHomeLandMachine::getNumber() const { return m_pRow ? m_pRow->getNumber() : 0; }

// ---- Record and redrawing ---------------------------------------------------

bool JN_NodeHomeLandMachine::activateMachine(JN_HomeSteadMachine* machine)
{
    // Null drops the record but redraws nothing. A following onResetWnd then draws the locked
    // look.
    if (!machine) {
        releaseMember(m_pMachine);
        return false;
    }
    // A record for another machine is refused, and the current record and display stay as they
    // were.
    if (machine->getNumber() != getNumber()) return false;
    // The new record is retained before the old one is released, so passing the same record twice
    // cannot free it in between.
    machine->retain();
    releaseMember(m_pMachine);
    m_pMachine = machine;
    // The reset reads the seed's ripe time, which the tick's bar needs.
    unlockedReset();
    updateTick(0);
    return true;
}

void JN_NodeHomeLandMachine::onResetWnd()
{
    if (m_pMachine) {
        unlockedReset();
        updateTick(0);
    } else {
        lockedReset();
    }
}

void JN_NodeHomeLandMachine::showPicture(const std::string& frame)
{
    m_picture = frame;
    if (!menuimage_machine) return;
    // The machine images are loaded before the frame name is applied to the menu item, which looks
    // the picture up by that name.
    if (m_pInterface) m_pInterface->getConfigure()->loadMachineResource();
    NSGameHelper::setMenuItemImage4AllState(menuimage_machine, frame.c_str());
}

void JN_NodeHomeLandMachine::lockedReset()
{
    if (menuimage_machine) menuimage_machine->setEnabled(false);
    showPicture(JN_HomeLandMachineCfg::m_szLock);
    nodetext::show(ttf_cooldown, false);
    nodetext::show(node_effective, false);
    nodetext::show(node_star, false);
    nodetext::show(node_grogress, false);
    // In the own base this shows the unlock button on any locked machine. setMaxUnlockNumber then
    // narrows it to the next one in line, so it has to be called after a reset.
    nodetext::show(btn_unlock, m_nFriendID == 0);
    nodetext::show(btn_addEnergy, false);
    nodetext::show(btn_uproot, false);
    nodetext::show(ttf_addpersent, false);
}

void JN_NodeHomeLandMachine::unlockedReset()
{
    if (!m_pMachine) return;
    nodetext::show(btn_unlock, false);
    nodetext::show(ttf_addpersent, false);
    if (menuimage_machine) menuimage_machine->setEnabled(!m_bDisplayOnly);
    nodetext::show(node_effective, true);
    nodetext::show(node_star, true);
    const uint16_t seed = m_pMachine->getSeedItemID();
    JN_HomeLandConfigure* configure = m_pInterface->getConfigure();
    // The ripe time is the full growing time against which updateProgress measures the remaining
    // seconds.
    m_nRipeTime = configure->getSeedRipeTimeByTID(seed);
    const bool growing = m_pMachine->isGrowning();
    // A friend's machine offers charging when the record allows it, and an own machine offers
    // uprooting while it grows.
    if (m_nFriendID != 0)
        nodetext::show(btn_addEnergy, m_pMachine->canAddEnergy());
    else
        nodetext::show(btn_uproot, growing);
    nodetext::show(node_grogress, growing);
    // This must follow the choice above, because it overrides whichever button was just shown.
    if (m_bDisplayOnly) {
        nodetext::show(btn_addEnergy, false);
        nodetext::show(btn_uproot, false);
    }
    const bool coin = configure->isCoinSeed(seed);
    // An empty machine has no seed to rate or time, so the stars and the bar switched on earlier
    // are hidden again.
    if (m_pMachine->canSeeding()) {
        showPicture(JN_HomeLandMachineCfg::m_szNormal);
        nodetext::show(node_star, false);
        nodetext::show(node_grogress, false);
    } else {
        // Growing and busy share the producing picture. What remains counts as mature, and the
        // seed type picks the coin or the reputation variant.
        if (growing || m_pMachine->isBusy())
            showPicture(coin ? JN_HomeLandMachineCfg::m_szProductingCoin : JN_HomeLandMachineCfg::m_szProductingReputation);
        else
            showPicture(coin ? JN_HomeLandMachineCfg::m_szMatureCoin : JN_HomeLandMachineCfg::m_szMatureReputation);
        if (ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(seed)) setStars(item->getItemStar());
    }
    fixAnimation();
}

void JN_NodeHomeLandMachine::updateTick(float)
{
    if (!m_pMachine) return;
    nodetext::show(ttf_cooldown, false);
    // Once growth is over the tick only hides the bar. Picture, buttons and stars wait for the
    // next reset.
    if (!m_pMachine->isGrowning()) {
        nodetext::show(node_grogress, false);
        return;
    }
    // The end second is widened to a signed type before the subtraction, so an end that has passed
    // gives a negative remainder, which the bar treats as full.
    const long long remaining =
            static_cast<long long>(m_pMachine->getEndSecond()) - SocketClient::getInstance()->getServerTime();
    if (m_pTimeText) m_pTimeText->setString(NSGameHelper::formatTimeStringHMS(remaining).c_str());
    updateProgress(static_cast<int>(remaining));
}

void JN_NodeHomeLandMachine::updateProgress(int remaining)
{
    float fraction = 1.0f;
    // A seed with no known ripe time skips the division and shows a full bar. With a ripe time of
    // 3600 and 900 seconds left, elapsed is 2700, the fraction 0.75 and the text "75.00%".
    if (m_nRipeTime != 0) {
        // More time left than the seed grows (a clock a few seconds behind the
        // server's) is no growth yet, not a finished one.
        const long long elapsed = static_cast<long long>(m_nRipeTime) - remaining;
        fraction = static_cast<float>(elapsed) / static_cast<float>(m_nRipeTime);
    }
    if (fraction > 1.0f) fraction = 1.0f;
    // With 3605 of 3600 seconds left, elapsed is -5 and the fraction falls below zero. It becomes
    // the tiny minimum scale, and the text reads "0.00%".
    if (fraction <= 0.0f) fraction = kEmptyBar;
    if (sp_progress) sp_progress->setScaleX(fraction);
    if (ttf_progress_bar) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f%%", fraction * 100.0f);
        ttf_progress_bar->setString(text);
    }
}

void JN_NodeHomeLandMachine::setStars(uint8_t count)
{
    // There are only kStars slots, so a larger count is ignored and the stars keep their present
    // arrangement.
    if (count > kStars) return;
    for (int i = 0; i < kStars; ++i) {
        if (!star[i]) continue;
        if (i < count) star[i]->setVisible(true);
        // Each star returns to its layout position first. Otherwise centring would start from the
        // result of the previous call and the row could drift.
        star[i]->setPosition(m_starHome[i]);
    }
    if (count != 0) {
        engine::CCNode* nodes[kStars];
        for (int i = 0; i < kStars; ++i) nodes[i] = star[i];
        NSGameHelper::centerStars(nodes, kStars, count);
    }
}

// ---- Animation ----------------------------------------------------------------

void JN_NodeHomeLandMachine::restart(engine::CCParticleSystemQuad* particle)
{
    if (particle) particle->resetSystem();
}

void JN_NodeHomeLandMachine::playAnimation(const char* name)
{
    if (!name) return;
    // The name selects which particle systems accompany the timeline. Rewards only add their own
    // burst, normal also stops the busy particles, and any other name changes no particles.
    if (std::strcmp(name, "add_reward_coin") == 0) {
        restart(particle_add_coin);
    } else if (std::strcmp(name, "add_reward_reputation") == 0) {
        restart(particle_add_reputation);
    } else if (std::strcmp(name, "normal") == 0) {
        restart(particle_normal);
        if (particle_busy) particle_busy->stopSystem();
        if (particle_busy1) particle_busy1->stopSystem();
    } else if (std::strcmp(name, "busy") == 0) {
        restart(particle_busy);
        restart(particle_busy1);
        restart(particle_normal);
    }
    m_animation = name;
    // Timelines run as actions, which hold the layout until the widget leaves
    // the scene: off the scene the name is kept and played on entering.
    if (m_pTimelines && isRunning()) m_pTimelines->runAnimationsForSequenceNamed(name);
}

void JN_NodeHomeLandMachine::stopAllAnimation()
{
    // Only the particle systems stop here. A timeline that is already running goes on to its end.
    for (engine::CCParticleSystemQuad* particle :
         {particle_normal, particle_busy, particle_busy1, particle_add_coin, particle_add_reputation, m_pParticleMatrue})
        if (particle) particle->stopSystem();
}

void JN_NodeHomeLandMachine::fixAnimation()
{
    if (!m_pMachine) return;
    // Busy is tested first and so wins over the other states. Only busy and normal start a new
    // timeline, so in the empty and mature states the completion callback does not set off another
    // round.
    if (m_pMachine->isBusy()) {
        playAnimation("busy");
    } else if (m_pMachine->canSeeding()) {
        stopAllAnimation();
    } else if (m_pMachine->isMature()) {
        stopAllAnimation();
        restart(m_pParticleMatrue);
    } else {
        playAnimation("normal");
    }
}

void JN_NodeHomeLandMachine::setTimeTextProxy(engine::CCLabelTTF* label)
{
    // The layout does not bind this label, so the countdown text appears only after a label is
    // supplied here. Null keeps the current one, and retaining first makes it harmless to pass the
    // same label again.
    if (!label) return;
    label->retain();
    releaseMember(m_pTimeText);
    m_pTimeText = label;
}

void JN_NodeHomeLandMachine::setMaxUnlockNumber(uint8_t highest)
{
    if (m_nFriendID != 0) {
        nodetext::show(btn_unlock, false);
        return;
    }
    const uint8_t next = static_cast<uint8_t>(highest + 1);
    // Machine numbers end at 5. With 2 as the highest unlocked, only machine 3 shows the button;
    // with 5, next is 6 and the buttons stay as they are.
    if (next > 5) return;
    nodetext::show(btn_unlock, getNumber() == next);
}

void JN_NodeHomeLandMachine::rewardCoin(uint32_t amount)
{
    // Rewards need an active record, because fixAnimation uses it to restore the state animation
    // when the reward timeline ends.
    if (!m_pMachine) return;
    if (ttf_coinreward) ttf_coinreward->setString(std::to_string(amount).c_str());
    playAnimation("add_reward_coin");
}

void JN_NodeHomeLandMachine::rewardReputation(uint32_t amount)
{
    if (!m_pMachine) return;
    if (ttf_reward_reputation) ttf_reward_reputation->setString(std::to_string(amount).c_str());
    playAnimation("add_reward_reputation");
}

// ---- Taps -------------------------------------------------------------------------

template <typename Call>
void JN_NodeHomeLandMachine::callMainWindow(Call call)
{
    // The walk begins at the widget itself and stops at the nearest main window. If there is none,
    // the call is dropped silently.
    for (engine::CCNode* node = this; node; node = node->getParent()) {
        if (auto* window = dynamic_cast<JN_LayerHomeLandMain*>(node)) {
            call(window);
            return;
        }
    }
}

void JN_NodeHomeLandMachine::setDisplayOnly(bool only)
{
    m_bDisplayOnly = only;
    // Turning the mode on disables the machine at once. Turning it off enables nothing until the
    // next unlocked redraw, which also settles the charge and uproot buttons.
    if (only && menuimage_machine) menuimage_machine->setEnabled(false);
}

void JN_NodeHomeLandMachine::onMachineClicked(engine::CCObject*)
{
    if (m_bDisplayOnly) return;
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step completes before the record is checked, so tapping a machine without a
    // record still advances it.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    if (!m_pMachine) return;
    // The number is copied out and captured by value, so the window's handler does not depend on
    // the record staying in place.
    const uint8_t number = m_pMachine->getNumber();
    // An empty machine leads to seeding, a growing one to its information and a mature one to
    // collecting. A machine in none of these states ignores the tap.
    if (m_pMachine->canSeeding())
        callMainWindow([number](JN_LayerHomeLandMain* window) { window->onMachineSeeding(number); });
    else if (m_pMachine->isGrowning())
        callMainWindow([number](JN_LayerHomeLandMain* window) { window->onViewMachineInfo(number); });
    else if (m_pMachine->isMature())
        callMainWindow([number](JN_LayerHomeLandMain* window) { window->onTryCollect(number); });
}

void JN_NodeHomeLandMachine::onUnlockClicked(engine::CCObject*, unsigned int)
{
    if (m_bDisplayOnly) return;
    // A machine that already has a record gets the same refusal as one in a friend's base.
    if (m_nFriendID != 0 || m_pMachine) {
        QD_Message::sharedQD_Message()->showMessage("不可为好友解锁");
        return;
    }
    const uint8_t number = static_cast<uint8_t>(getNumber());
    callMainWindow([number](JN_LayerHomeLandMain* window) { window->onTryUnlockMachine(number); });
}

void JN_NodeHomeLandMachine::onAddEnergyClicked(engine::CCObject*, unsigned int)
{
    // Charging is for friends' bases only, the reverse of uprooting, which needs a friend ID of
    // zero.
    if (m_bDisplayOnly || m_nFriendID == 0 || !m_pMachine) return;
    QD_Message::sharedQD_Message()->showMessage("", JN_HomeLandInterface::kWaitSeconds);
    JN_HomeLandInterface::cs_homestead_addenergy(m_nFriendID, m_pMachine->getNumber());
}

void JN_NodeHomeLandMachine::onUpRootClicked(engine::CCObject*, unsigned int)
{
    if (m_bDisplayOnly || m_nFriendID != 0 || !m_pMachine) return;
    const uint8_t number = m_pMachine->getNumber();
    callMainWindow([number](JN_LayerHomeLandMain* window) { window->onTryUpRoot(number); });
}

// ---- Layout binding ------------------------------------------------------------------

bool JN_NodeHomeLandMachine::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    // In tutorial mode the base class is offered the member first, even before the target check,
    // and a name it accepts is not bound here.
    if (m_bTutorial && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    // The chain stops at the first name that matches. A member added here also needs its release
    // in the destructor, as the existing ones have.
    return bindMember(name, "menuimage_machine", node, menuimage_machine) || bindNumbered(name, "star", node, star) ||
           bindMember(name, "btn_unlock", node, btn_unlock) || bindMember(name, "btn_addEnergy", node, btn_addEnergy) ||
           bindMember(name, "btn_uproot", node, btn_uproot) ||
           bindMember(name, "ttf_addpersent", node, ttf_addpersent) ||
           bindMember(name, "ttf_coinreward", node, ttf_coinreward) ||
           bindMember(name, "ttf_reward_reputation", node, ttf_reward_reputation) ||
           bindMember(name, "ttf_collect_coin", node, ttf_collect_coin) ||
           bindMember(name, "ttf_collect_reputation", node, ttf_collect_reputation) ||
           bindMember(name, "ttf_cooldown", node, ttf_cooldown) ||
           bindMember(name, "particle_normal", node, particle_normal) ||
           bindMember(name, "particle_busy", node, particle_busy) ||
           bindMember(name, "particle_busy1", node, particle_busy1) ||
           bindMember(name, "particle_add_coin", node, particle_add_coin) ||
           bindMember(name, "particle_add_reputation", node, particle_add_reputation) ||
           bindMember(name, "m_pParticleMatrue", node, m_pParticleMatrue) ||
           bindMember(name, "node_effective", node, node_effective) || bindMember(name, "node_star", node, node_star) ||
           bindMember(name, "node_grogress", node, node_grogress) ||
           bindMember(name, "sp_progress", node, sp_progress) ||
           bindMember(name, "ttf_progress_bar", node, ttf_progress_bar);
}

engine::CallFuncOSelector JN_NodeHomeLandMachine::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    // This text differs from the method's own spelling. It is compared with the name the layout
    // passes in, so correcting it on one side alone would leave the machine without a tap handler.
    if (std::strcmp(name, "onMachineClikced") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeHomeLandMachine::onMachineClicked);
    return nullptr;
}

engine::ControlSelector JN_NodeHomeLandMachine::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onUnlockClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeHomeLandMachine::onUnlockClicked);
    if (std::strcmp(name, "onAddEnergyClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeHomeLandMachine::onAddEnergyClicked);
    if (std::strcmp(name, "onUpRootClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeHomeLandMachine::onUpRootClicked);
    return nullptr;
}

engine::CCNode* JN_NodeHomeLandMachine::getMember(const char* name) const
{
    const std::pair<const char*, engine::CCNode*> members[] = {
            {"menuimage_machine", menuimage_machine}, {"btn_unlock", btn_unlock},
            {"btn_addEnergy", btn_addEnergy},         {"btn_uproot", btn_uproot},
            {"node_grogress", node_grogress},         {"node_star", node_star},
            {"sp_progress", sp_progress},             {"ttf_progress_bar", ttf_progress_bar},
            {"ttf_coinreward", ttf_coinreward},       {"ttf_reward_reputation", ttf_reward_reputation},
            {"star1", star[0]},                       {"star2", star[1]},
            {"star3", star[2]},                       {"star4", star[3]},
            {"star5", star[4]},                       {"m_pParticleMatrue", m_pParticleMatrue},
            {"particle_busy", particle_busy},         {"particle_add_coin", particle_add_coin},
    };
    // The name must not be null, as strcmp reads it. The table covers only part of the bound
    // members, so null can mean either an unlisted name or a member the layout did not bind.
    for (const auto& member : members)
        if (std::strcmp(name, member.first) == 0) return member.second;
    return nullptr;
}
