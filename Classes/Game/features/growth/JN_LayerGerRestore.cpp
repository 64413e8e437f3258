/*
 * Shows a general before and after losing one rank, and sends the request to do it. create runs
 * init, which binds the layout, and then fills the window for one uid through onResetWnd. A
 * successful reply collects the returned generals in m_pReturned, blocks closing and plays the
 * timeline; its end shows the generals, allows closing again and refills the window. If the window
 * leaves the screen before that, onExit hands the generals to the current feature window instead.
 * The list is emptied once shown, so the two paths do not show it twice.
 */
#include "features/growth/JN_LayerGerRestore.h"

#include <cstdio>
#include <string>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/widgets/JN_GerView.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/growth/GeneralGrowthMessages.h"
#include "features/growth/GrowthTimeline.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerEnhanceSpecial.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "ui/widgets/JN_NodeGerView.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// The same id registers the handler, removes it and is tested again in each reply.
constexpr uint16_t kRestoreReply = 10476;
const engine::ccColor3B kRestoreRed{255, 0, 0};
/// The colour of the line saying what a restore takes and gives.
const engine::ccColor3B kRestoreNote{255, 255, 255};

// The format must take exactly one int. Text beyond 63 bytes is cut off.
void setRestoreNumber(engine::CCLabelTTF* label, const char* format, int value)
{
    if (!label) return;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

void setName(engine::CCLabelTTF* label, const std::string& name)
{
    if (label) label->setString(name.c_str());
}

/// The layout's buttons lie under the shield's band: they take its priority
/// and, registered after it, come first.
void raiseButtons(engine::CCNode* node)
{
    // Touch priority belongs to each menu and control separately, so the whole tree is walked,
    // down to buttons nested in plain nodes.
    if (!node) return;
    if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setTouchPriority(JN_LayerShielding::kTouchPriority);
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node))
        control->setTouchPriority(JN_LayerShielding::kTouchPriority);
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            raiseButtons(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
}

/// Marks the first ancestor window of class T dirty.
template <typename T>
void dirtyFirst(engine::CCNode* from)
{
    // The search starts at the parent, so the calling node itself is not considered, and it ends
    // at the nearest match. Without such an ancestor nothing happens.
    for (engine::CCNode* node = from ? from->getParent() : nullptr; node; node = node->getParent()) {
        if (T* window = dynamic_cast<T*>(node)) {
            window->dirty();
            return;
        }
    }
}

}  // namespace

JN_LayerGerRestore* JN_LayerGerRestore::create(unsigned long long uid)
{
    auto* window = new JN_LayerGerRestore();
    // If the layout cannot be read, the reference from new is given up, and the destructor then
    // also takes back the registration made in the constructor.
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->m_nUID = uid;
    // The first fill has to wait for init, which binds the labels, and for the uid, which selects
    // the general.
    window->onResetWnd();
    window->autorelease();
    return window;
}

JN_LayerGerRestore::JN_LayerGerRestore() : m_pReturned(new engine::CCArray())
{
    SocketClient::getInstance()->registerResponseObject(
        kRestoreReply, static_cast<engine::NodeDataSelector>(&JN_LayerGerRestore::onServerMsgRecv), this);
}

JN_LayerGerRestore::~JN_LayerGerRestore()
{
    // The window can outlive the socket client at shutdown, so the client is asked for only while
    // it is alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRestoreReply, this);
    // The callback has to be cleared while the player is still held; after the release below the
    // pointer may no longer be valid.
    generalgrowth::forgetTimeline(m_pTimelines);
    if (m_pTimelines) m_pTimelines->release();
    m_pReturned->release();
    releaseMember(m_pGerCard);
    releaseMember(m_pGerNameSrc);
    releaseMember(m_pTextLevelSrc);
    releaseMember(m_pTextAttackSrc);
    releaseMember(m_pTextLifeSrc);
    releaseMember(m_pGerNameDes);
    releaseMember(m_pTextLevelDes);
    releaseMember(m_pTextAttackDes);
    releaseMember(m_pTextLifeDes);
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(m_pNodeCommit);
    releaseMember(m_pButtonCommit);
    releaseMember(m_pTextCostName);
    releaseMember(m_pReward);
    releaseMember(m_pNodeAni);
    releaseMember(m_pButtonClose);
}

bool JN_LayerGerRestore::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    // The shield is added before the root. With equal priorities the order of registration
    // decides, so the buttons must enter the scene after it.
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    raiseButtons(root);
    addChild(root);
    // The layout's star positions are saved because setStars moves the stars, and each new layout
    // of the row has to start from the original places.
    for (int k = 0; k < kStars; ++k)
        if (m_pStars[k]) m_starPositions[k] = m_pStars[k]->getPosition();
    // The effect node stays hidden until a restore succeeds.
    if (m_pNodeAni) m_pNodeAni->setVisible(false);
    return true;
}

void JN_LayerGerRestore::setStars(int n)
{
    for (int k = 0; k < kStars; ++k) {
        if (!m_pStars[k]) continue;
        // Going back to the saved place first keeps the shifts of repeated calls from adding up.
        m_pStars[k]->setPosition(m_starPositions[k]);
        // For n of 3 the stars 0, 1 and 2 are shown; n of 0 hides them all.
        m_pStars[k]->setVisible(k < n);
    }
    engine::CCNode* stars[kStars];
    for (int k = 0; k < kStars; ++k) stars[k] = m_pStars[k];
    bool all = true;
    for (engine::CCNode* star : stars) all = all && star;
    // Centring gets the whole row of pointers, so it is left out when the layout lacks one of the
    // stars.
    if (all) NSGameHelper::centerStars(stars, kStars, n);
}

void JN_LayerGerRestore::onResetWnd()
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    // A uid of 0 means no general and skips the lookup.
    GerData* ger = m_nUID ? gers->getGerDataByUID(m_nUID) : nullptr;
    // The general may be gone or never owned. The commit button is hidden so that no request can
    // be sent from this state.
    if (!ger) {
        if (m_pTextCostName) {
            m_pTextCostName->setString("当前你不拥有该精灵");
            m_pTextCostName->setColor(kRestoreRed);
        }
        if (m_pNodeCommit) m_pNodeCommit->setVisible(false);
        setStars(0);
        return;
    }
    // The window is refilled after every restore, so the previous preview and card are removed
    // first; otherwise the new ones would pile up on them.
    if (m_pReward) m_pReward->removeAllChildrenWithCleanup(true);
    if (m_pGerCard) m_pGerCard->removeAllChildrenWithCleanup(true);
    GerTemplete* templete = gers->getGerTempleteByID(ger->getGerTypeID());
    const int rank = ger->getGerQuallity();
    const int level = ger->getGerLevel();
    // Without a template the base values count as 0.
    const int attack = templete ? static_cast<int>(templete->getGerAttack()) : 0;
    const int hp = templete ? static_cast<int>(templete->getGerHpMax()) : 0;
    // Rank 5 is shown as becoming 4, while rank 0 stays 0. The values of both sides come from the
    // same formulas, and rank is the one input that differs, since the level is kept.
    const int after = rank > 0 && templete ? rank - 1 : rank;
    // The general is named as everywhere else in the game: the form of its
    // rank's band with the rank inside the band.
    const std::string before = gers->getGerRealName(ger->getGerTypeID(), static_cast<unsigned short>(rank));
    const std::string lowered = gers->getGerRealName(ger->getGerTypeID(), static_cast<unsigned short>(after));
    setRestoreNumber(m_pTextAttackSrc, "攻击:%d", QD_GerManager::calGerAttack(attack, level, rank));
    setRestoreNumber(m_pTextAttackDes, "攻击:%d", QD_GerManager::calGerAttack(attack, level, after));
    setRestoreNumber(m_pTextLifeSrc, "生命:%d", QD_GerManager::calGerHP(hp, level, rank));
    setRestoreNumber(m_pTextLifeDes, "生命:%d", QD_GerManager::calGerHP(hp, level, after));
    setRestoreNumber(m_pTextLevelSrc, "等级:%d", level);
    setRestoreNumber(m_pTextLevelDes, "等级:%d", level);
    setName(m_pGerNameSrc, before);
    setName(m_pGerNameDes, lowered);
    // Rank 0, or a general without a template, goes to the else branch, where the commit button is
    // hidden.
    if (rank > 0 && templete) {
        // What the restore takes and gives, in the names of the sides above.
        // Ranks 10 and 20 are reached by the god and saint steps, which eat
        // no general: undoing one gives none back.
        const bool ateGeneral = rank % 10 != 0;
        if (m_pTextCostName) {
            // Rank 13 leaves the remainder 3, so the text promises one level 1 general. Rank 10
            // leaves 0 and gets the "神化" wording; any other multiple of ten, such as 20, gets the
            // "圣化" one.
            const std::string text =
                    "退化后" + before + "变为" + lowered +
                    (ateGeneral ? std::string("，并返还一张1级") + templete->getGerName() + "；进化时的其余花费不返还。"
                                : std::string(rank == 10 ? "；神化" : "；圣化") + "时的花费不返还。");
            m_pTextCostName->setString(text.c_str());
            m_pTextCostName->setColor(kRestoreNote);
        }
        // The preview card hangs on the same condition as the promise in the text, so the two
        // cannot disagree.
        if (m_pReward && ateGeneral)
            if (JN_NodeGerView* view = JN_NodeGerView::create(ger->getGerTypeID(), 1, 0)) m_pReward->addChild(view);
        if (m_pNodeCommit) m_pNodeCommit->setVisible(true);
    } else {
        if (m_pTextCostName) {
            m_pTextCostName->setString("已经退化到最小品阶，无法继续退化");
            m_pTextCostName->setColor(kRestoreRed);
        }
        if (m_pNodeCommit) m_pNodeCommit->setVisible(false);
    }
    setStars(templete ? templete->getGerStar() : 0);
    if (m_pGerCard) {
        // The card starts with one reference from new and the parent takes its own in addChild.
        // The release below drops the first one, and it also frees a card whose init failed.
        auto* card = new engine::CCSprite();
        if (card->init()) {
            NSGameHelper::setMonsterCardDetailByTid(ger->getGerTypeID(), 0, card, nullptr, nullptr, nullptr);
            m_pGerCard->addChild(card);
        }
        card->release();
    }
}

void JN_LayerGerRestore::cs_ger_down_rank(unsigned long long uid) { generalgrowth::sendRestore(uid); }

void JN_LayerGerRestore::onCommitClicked(engine::CCObject*, unsigned int)
{
    // No general has been set, so there is nothing to restore.
    if (!m_nUID) return;
    // The waiting indicator goes up before the request is sent; the reply handler takes it down.
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    cs_ger_down_rank(m_nUID);
}

void JN_LayerGerRestore::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != kRestoreReply) return;
    // The indicator is removed before the result is looked at, so it also goes away on a refusal
    // or an unreadable result, and the refusal text shown below is not wiped with it.
    QD_Message::sharedQD_Message()->removeALLMessage();
    const generalgrowth::RestoreReply restore = generalgrowth::readRestoreReply(reply->getData());
    // A reply without a result changes nothing in the window.
    if (!restore.hasResult) return;
    // Any result but 0 is a refusal. One without a known text ends silently, and the general's
    // display stays as it was.
    if (restore.result != 0) {
        if (const char* text = generalgrowth::restoreRefusalText(restore.result))
            QD_Message::sharedQD_Message()->showMessage(text);
        return;
    }
    // Generals left from an earlier reply must not be shown together with the new ones.
    m_pReturned->removeAllObjects();
    for (const generalgrowth::ReturnedGeneral& general : restore.generals) {
        auto* view = new JN_GerView();
        view->setRank(general.rank);
        view->setLevel(general.level);
        view->setTypeID(general.typeId);
        // The array takes its own reference, so the one from new is released right after and the
        // array alone keeps the view alive.
        m_pReturned->addObject(view);
        view->release();
    }
    if (m_pNodeAni) m_pNodeAni->setVisible(true);
    // Closing is blocked until onAnimationFinished. This relies on playTimeline reaching that
    // method even without the timeline, which it does because this window is passed as the runner.
    setCanClose(false);
    generalgrowth::playTimeline(m_pTimelines, kTimeline, this, this,
                                static_cast<engine::CallFuncSelector>(&JN_LayerGerRestore::onAnimationFinished));
    // The enhance windows this one was opened from still show the old rank, so the nearest of each
    // kind is marked. Either may be absent.
    dirtyFirst<QD_LayerGerEnhance>(this);
    dirtyFirst<QD_LayerGerEnhanceSpecial>(this);
}

void JN_LayerGerRestore::showReturned(QD_LayerWindow* window)
{
    // A null window returns before the list is cleared, so the generals are kept.
    if (!window || m_pReturned->count() == 0) return;
    if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(m_pReturned)) {
        // Over this window's shield the pop-up's button must come first too.
        if (window == this) raiseButtons(popup);
        window->pushLayer(popup, false);
    }
    // The list is emptied even if the pop-up could not be made. onExit tests its count, and a list
    // left full would bring the same generals up again.
    m_pReturned->removeAllObjects();
}

void JN_LayerGerRestore::onAnimationFinished()
{
    // Showing the generals first empties the list, so a later onExit finds nothing left to hand
    // over.
    showReturned(this);
    generalgrowth::forgetTimeline(m_pTimelines);
    if (m_pNodeAni) m_pNodeAni->setVisible(false);
    setCanClose(true);
    // The general is read again here, so the window now starts from the lowered rank and offers
    // the next step down, if there is one.
    onResetWnd();
}

void JN_LayerGerRestore::onExit()
{
    QD_LayerWindow::onExit();
    // From here on the timeline can no longer call onAnimationFinished, so the waiting generals
    // have to be handed over in this method.
    generalgrowth::forgetTimeline(m_pTimelines);
    // Left before the timeline ended: the generals still show, over the
    // feature window now current.
    if (m_pReturned->count() > 0) showReturned(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd());
}

void JN_LayerGerRestore::setCanClose(bool can)
{
    // The flag is kept beside the button's state because onCloseClick tests it, which blocks
    // closing even when the layout has no close button.
    m_bCanClose = can;
    if (m_pButtonClose) m_pButtonClose->setEnabled(can);
}

void JN_LayerGerRestore::onCloseClick(engine::CCObject*)
{
    if (!m_bCanClose) return;
    // The opener is not asked to refresh by this call; a successful restore has already marked the
    // enhance windows dirty.
    popLayer(false);
}

bool JN_LayerGerRestore::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Names meant for another target are refused, so a node of a foreign layout cannot replace a
    // member here.
    if (target != this || !name) return false;
    // Runs for the layout's named nodes while init reads it. The numbered stars go through
    // bindNumbered into one array, the rest into single members.
    return bindMember(name, "m_pGerCard", node, m_pGerCard) || bindMember(name, "m_pGerNameSrc", node, m_pGerNameSrc) ||
           bindMember(name, "m_pTextLevelSrc", node, m_pTextLevelSrc) ||
           bindMember(name, "m_pTextAttackSrc", node, m_pTextAttackSrc) ||
           bindMember(name, "m_pTextLifeSrc", node, m_pTextLifeSrc) ||
           bindMember(name, "m_pGerNameDes", node, m_pGerNameDes) ||
           bindMember(name, "m_pTextLevelDes", node, m_pTextLevelDes) ||
           bindMember(name, "m_pTextAttackDes", node, m_pTextAttackDes) ||
           bindMember(name, "m_pTextLifeDes", node, m_pTextLifeDes) || bindNumbered(name, "m_pStar", node, m_pStars) ||
           bindMember(name, "m_pNodeCommit", node, m_pNodeCommit) ||
           bindMember(name, "m_pButtonCommit", node, m_pButtonCommit) ||
           bindMember(name, "m_pTextCostName", node, m_pTextCostName) || bindMember(name, "m_pReward", node, m_pReward) ||
           bindMember(name, "m_pNodeAni", node, m_pNodeAni) || bindMember(name, "m_pButtonClose", node, m_pButtonClose);
}

engine::CallFuncOSelector JN_LayerGerRestore::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // Closing is wired as a menu item and committing as a control button, so each name is resolved
    // in its own method and gets null in the other.
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerGerRestore::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerGerRestore::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The handler takes a control event as its second argument, which is why its type differs from
    // the menu handler's.
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerGerRestore::onCommitClicked);
    return nullptr;
}
