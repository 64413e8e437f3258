#include "shell/main/QD_SceneMain.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "CCDirector.h"
#include "Common/NSDataExchange.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "features/campaign/JN_FunctionPveMain.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "features/arena/QD_LayerPVP.h"
#include "cocoa/CCArray.h"
#include "model/raid/QD_EventManager.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/login/QD_ServerList.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/main/JN_LayerCommand.h"
#include "features/main/JN_LayerHome.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "model/player/ItemManager.h"
#include "features/arena/JN_FunctionPvpMain.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "features/social/QD_LayerChatMain.h"
#include "features/social/QD_LayerSettingMain.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"
#include "features/team/QD_LayerGerCommand.h"
#include "textures/CCTextureCache.h"

namespace {

/// A button pressed as its window left the scene for good kept the press
/// size its release was animating away from (leaving stops the animation):
/// every unpressed button under `node` is shown at its own size again.
void settleButtons(engine::CCNode* node)
{
    if (auto* item = dynamic_cast<engine::CCMenuItemSprite*>(node)) {
        // A button that is still held is skipped, as its own release will bring it back to size.
        if (engine::CCNode* image = item->getNormalImage(); image && !item->isSelected()) {
            // The animation is stopped first; one left running would go on changing the scale
            // after it was set.
            image->stopAllActions();
            image->setScale(1.0f);
        }
    }
    engine::CCArray* children = node->getChildren();
    // getChildren may be null for a node without children, hence the test inside the loop
    // condition.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        settleButtons(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
}

/// The campaign window's tag inside the main scene.
constexpr int kCampaignTag = 102;
/// The goods shop, opened for layer type 5.
constexpr int kGoodsShopFunction = 109;
/// The PVE and PVP hub buttons over the home, above its entrances.
constexpr const char* kHubButtonsLayout = "ccbfiles/gui_main_hubs.ccbi";
constexpr int kHubButtonsZOrder = 10;

// Null means that the time comes from the socket client.
unsigned int (*g_serverClock)() = nullptr;
// Kept outside the class instance, so a rebuilt main scene does not send the location again.
bool g_locationSent = false;

/// The local calendar date of `seconds`.
std::tm localDate(std::time_t seconds)
{
    std::tm date{};
    // Fills the caller's own struct. tickOfRecovery holds two dates side by side, which the shared
    // buffer of localtime would not allow.
    localtime_r(&seconds, &date);
    return date;
}

/// The tutorial completion check of the buttons.
void completeTutorialStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

}  // namespace

// ------------------------------------------------------------------ building

engine::CCScene* QD_SceneMain::scene()
{
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    // The bar is a child of the scene and not of the main layer; tick finds it again through
    // getParent and this tag.
    if (JN_LayerCommand* command = JN_LayerCommand::create())
        scene->addChild(command, JN_LayerCommand::kZOrder, JN_LayerCommand::kTag);
    // kTag is what runningMainScene looks for. If the layer cannot be made, the scene is still
    // returned without it.
    if (QD_SceneMain* main = create(scene)) scene->addChild(main, 0, kTag);
    return scene;
}

QD_SceneMain* QD_SceneMain::create(engine::CCScene* scene)
{
    auto* main = new QD_SceneMain();
    if (!main->init(scene)) {
        delete main;
        return nullptr;
    }
    main->autorelease();
    return main;
}

QD_SceneMain* QD_SceneMain::runningMainScene()
{
    // Asked first because sharedDirector would create a director when none exists.
    if (!engine::CCDirector::hasSharedDirector()) return nullptr;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    // The cast turns away a foreign scene whose child happens to carry the same tag.
    return scene ? dynamic_cast<QD_SceneMain*>(scene->getChildByTag(kTag)) : nullptr;
}

QD_SceneMain::QD_SceneMain()
{
    // The reply is registered only when there is a code for init to send.
    if (!QD_ServerList::getInstance()->getInviteCode().empty()) {
        SocketClient::getInstance()->registerResponseObject(
            kInviteReply, static_cast<engine::NodeDataSelector>(&QD_SceneMain::onServerMsgRecv), this);
        m_bInviteRegistered = true;
    }
}

QD_SceneMain::~QD_SceneMain()
{
    // The flag is needed because init has cleared the code by now, so the code can no longer tell
    // whether a registration was made.
    if (m_bInviteRegistered && SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(kInviteReply, this);
    if (m_pHubButtons) m_pHubButtons->release();
}

bool QD_SceneMain::init(engine::CCScene* scene)
{
    if (!QD_LayerWindow::init()) return false;
    // Its pushes are received from now on.
    QD_EventManager::getInstence();

    m_pMainLayerHolder = QD_LayerWindow::create();
    addChild(m_pMainLayerHolder, 0);
    // The slot must be filled before any feature opens, since replaceSubLayer does nothing while
    // m_pSubLayer is null.
    putStandIn();

    if (!m_pRoleInfoHeader) {
        m_pRoleInfoHeader = QD_LayerRoleInfoHeader::create();
        if (m_pRoleInfoHeader) addChild(m_pRoleInfoHeader, kRoleInfoZOrder);
    }
    // The broadcast strip lies in the header's own lower band, where the
    // header shows nothing, and goes with the header: a window that hides
    // the header has the top of the screen to itself.
    m_pWarningHeader = QD_LayerWarningHeader::create();
    if (m_pWarningHeader) {
        if (m_pRoleInfoHeader)
            m_pRoleInfoHeader->addChild(m_pWarningHeader, kWarningZOrder);
        else
            addChild(m_pWarningHeader, kWarningZOrder);
    }

    m_nMainFunctionType = kHomeFunction;
    m_pHubButtons = loadResource(kHubButtonsLayout);
    // The buttons move from one home window to the next, so they need a reference of their own to
    // outlive the window they hang on. The destructor gives it back.
    if (m_pHubButtons) m_pHubButtons->retain();
    // If the registry has no home window to give, the holder stays empty and the header and timer
    // are still set up.
    if (QD_LayerWindow* home = JN_FunctionManager::getInstance()->getFunctionMainWndByType(kHomeFunction)) {
        m_pMainLayerHolder->addChild(home);
        putHubButtonsOn(home);
    }
    if (m_pRoleInfoHeader) m_pRoleInfoHeader->setVisible(true);

    schedule(static_cast<engine::ScheduleSelector>(&QD_SceneMain::tickOfRecovery), kRecoveryInterval);

    if (scene)
        if (QD_LayerChatMain* chat = QD_LayerChatMain::create()) scene->addChild(chat, kChatZOrder, kChatTag);

    QD_ServerList* servers = QD_ServerList::getInstance();
    // A copy, so clearing the stored code below cannot affect it. The writer captures it by
    // reference and may therefore run only within this call.
    const std::string code = servers->getInviteCode();
    if (!code.empty()) {
        QD_Message::sharedQD_Message()->showMessage(kInviteWaitSeconds);
        playermsg::send(kInviteRequest, kInviteReply, [&code](SerBuffer& body) {
            body.Write(code.data(), static_cast<uint32_t>(code.size()));
        });
        // Cleared once sent, so the next main scene neither registers for the reply nor sends the
        // code again.
        servers->setInviteCode("");
    }
    return true;
}

void QD_SceneMain::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    if (m_bSlotClosed) {
        // Reset before the return, because opening the main window can change the slot again.
        m_bSlotClosed = false;
        returnToMainWindow();
    }
    // The mark is worked out anew on each tick, so windows need not report when they open or
    // close.
    if (engine::CCNode* scene = getParent())
        if (auto* bar = dynamic_cast<JN_LayerCommand*>(scene->getChildByTag(JN_LayerCommand::kTag)))
            bar->markCurrent(shownCommand());
}

bool QD_SceneMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_SceneMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    // Callbacks meant for another target are left alone. The names in the table must match those
    // in the layout; an unknown name gives null.
    if (target != this || !name) return nullptr;
    static const struct {
        const char* name;
        void (QD_SceneMain::*handler)(engine::CCObject*);
    } kButtons[] = {
        {"onMainClicked", &QD_SceneMain::onMainClicked}, {"onPVEClicked", &QD_SceneMain::onPVEClicked},
        {"onPVPClicked", &QD_SceneMain::onPVPClicked},   {"onRoleClicked", &QD_SceneMain::onRoleClicked},
        {"onShopClicked", &QD_SceneMain::onShopClicked}, {"onOtherClicked", &QD_SceneMain::onOtherClicked},
    };
    for (const auto& button : kButtons)
        if (std::strcmp(name, button.name) == 0) return static_cast<engine::CallFuncOSelector>(button.handler);
    return nullptr;
}

// ------------------------------------------------------------------ slots

void QD_SceneMain::putStandIn()
{
    QD_LayerWindow* empty = QD_LayerWindow::create();
    m_pSubLayer = empty;
    addChild(empty, kSubLayerZOrder);
}

void QD_SceneMain::removeChild(engine::CCNode* child, bool cleanup)
{
    QD_LayerWindow::removeChild(child, cleanup);
    // Replacing, covering and uncovering name the next window before the old
    // one leaves; only a window that closed itself leaves the slot empty.
    if (m_pSubLayer || !m_pMainLayerHolder) return;
    // A null m_pSubLayer at this point means the leaving window had no successor, and the slot is
    // refilled at once so other methods find it valid.
    putStandIn();
    // Only noted here, since the caller is still in the middle of removing the child; tick does
    // the actual return.
    m_bSlotClosed = true;
}

void QD_SceneMain::returnToMainWindow()
{
    // Another window may have taken the slot between the closing and this tick, and it must not be
    // disturbed.
    if (slotHoldsWindow()) return;
    // The main window is still in the holder when the slot was filled without emptying it, as
    // enterLayer does for the goods shop. It then needs just a reset; otherwise the registry opens
    // it anew.
    if (QD_LayerWindow* main = getMainLayer()) {
        if (m_pRoleInfoHeader) m_pRoleInfoHeader->setVisible(main->getShowRoleInfoPanel());
        main->onResetWnd();
        return;
    }
    JN_FunctionManager::getInstance()->goFunction(m_nMainFunctionType, this);
}

QD_LayerWindow* QD_SceneMain::getMainLayer() const
{
    // The holder carries the main window as its first child. Null covers an empty holder as well
    // as a child that is no window.
    if (!m_pMainLayerHolder || m_pMainLayerHolder->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<QD_LayerWindow*>(
        static_cast<engine::CCNode*>(m_pMainLayerHolder->getChildren()->objectAtIndex(0)));
}

void QD_SceneMain::purgeUnusedResources()
{
    // Frames go before textures: a cached frame keeps a reference to its texture, so the other
    // order would leave those textures in use.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void QD_SceneMain::replaceSubLayer(QD_LayerWindow* window)
{
    // Callers pass the result of a create call directly, so a window that could not be made leaves
    // the screen as it is.
    if (!m_pSubLayer || !window) return;
    // A window opened from a command page (the arena's banner) or any other
    // way takes the slot: the page goes, or it would stay drawn over it.
    onCloseCommander();
    m_pSubLayer->replaceLayer(window, true);
    // The main window is dropped while a feature is open, and getMainLayer then returns null until
    // it is built again.
    m_pMainLayerHolder->removeAllChildrenWithCleanup(true);
    // Runs after both old windows have left, so that what they alone used is now unused and can
    // go.
    purgeUnusedResources();
    if (m_pRoleInfoHeader) m_pRoleInfoHeader->setVisible(window->getShowRoleInfoPanel());
    JN_RoleSoundSystem::getInstance()->playRoleSoundByNode(window);
}

void QD_SceneMain::replaceMainLayer(QD_LayerWindow* window)
{
    if (!window) return;
    // The window is kept through the slot change, which may drop its last
    // other reference.
    window->retain();
    // A plain window empties the slot, and the call also closes the hubs and clears the holder.
    replaceSubLayer(QD_LayerWindow::create());
    // Repeated because replaceSubLayer returns early when it has no slot or got no window; the new
    // window must be the holder's first child.
    m_pMainLayerHolder->removeAllChildrenWithCleanup(true);
    if (m_pRoleInfoHeader) m_pRoleInfoHeader->setVisible(window->getShowRoleInfoPanel());
    m_pMainLayerHolder->addChild(window);
    putHubButtonsOn(window);
    window->release();
    // Once the holder has been emptied, a later return opens the home, even if the window placed
    // here was another main layer.
    m_nMainFunctionType = kHomeFunction;
}

void QD_SceneMain::putHubButtonsOn(QD_LayerWindow* window)
{
    // Only a home window carries the hub buttons; for another main layer they stay detached or
    // where they are.
    if (!m_pHubButtons || !dynamic_cast<JN_LayerHome*>(window)) return;
    // A node can have one parent at a time, so the buttons leave the old home first. Without
    // cleanup their actions survive, which is why settleButtons follows.
    if (m_pHubButtons->getParent()) m_pHubButtons->removeFromParentAndCleanup(false);
    settleButtons(m_pHubButtons);
    window->addChild(m_pHubButtons, kHubButtonsZOrder);
}

void QD_SceneMain::goLayerHome()
{
    // This normally empties the holder as well, so the home is then built through goFunction; the
    // reset serves a main window that is still there.
    replaceSubLayer(QD_LayerWindow::create());
    if (QD_LayerWindow* main = getMainLayer())
        main->onResetWnd();
    else
        JN_FunctionManager::getInstance()->goFunction(m_nMainFunctionType, this);
}

void QD_SceneMain::enterLayer(int main, int sub)
{
    setMainLayerStatus(main);
    setSubLayerStatus(sub);
    // Closes an open hub even when the case below changes no window, for instance when the home is
    // already showing.
    onCloseCommander();
    switch (main) {
    case kHomeLayer:
        if (slotHoldsWindow()) {
            // Clears the slot on its own, because replaceMainLayer does nothing at all when the
            // registry returns no window.
            replaceSubLayer(QD_LayerWindow::create());
            replaceMainLayer(JN_FunctionManager::getInstance()->getFunctionMainWndByType(m_nMainFunctionType));
        }
        break;
    case kCampaignLayer:
        // If the campaign cannot be created, the present window and its tag stay untouched.
        if (QD_LayerMainCampaign* campaign = QD_LayerMainCampaign::create(sub)) {
            replaceSubLayer(campaign);
            campaign->setTag(kCampaignTag);
        }
        break;
    case kPvpHubLayer: replaceSubLayer(QD_LayerPVP::create(sub)); break;
    case kCommandLayer: replaceSubLayer(QD_LayerGerCommand::create(sub)); break;
    case kGoodsShopLayer: {
        QD_LayerWindow* dialog = JN_FunctionManager::getInstance()->getFunctionMainWndByType(kGoodsShopFunction);
        // Goes to the slot directly and not through replaceSubLayer, so the main window stays in
        // the holder beneath the shop and is merely reset when the shop closes.
        if (dialog && m_pSubLayer) m_pSubLayer->replaceLayer(dialog, true);
        break;
    }
    case kEventsLayer: replaceSubLayer(QD_LayerAllEvent::create(sub)); break;
    case kSettingsLayer: replaceSubLayer(QD_LayerSettingMain::create()); break;
    default: break;
    }
}

void QD_SceneMain::showRoleHeader(bool visible)
{
    if (m_pRoleInfoHeader) m_pRoleInfoHeader->setVisible(visible);
}

// ------------------------------------------------------------------ hubs

void QD_SceneMain::onCloseCommander()
{
    // The pointers own nothing, as the hubs are held as children. Each is nulled right after
    // closing so no later call reaches a hub that has gone.
    if (m_pPveMain) {
        m_pPveMain->onClose();
        m_pPveMain = nullptr;
    }
    if (m_pPvpMain) {
        m_pPvpMain->onClose();
        m_pPvpMain = nullptr;
    }
}

bool QD_SceneMain::coversHome() const
{
    if (slotHoldsWindow() || m_pPveMain || m_pPvpMain) return true;
    // Another main layer (Home Land, the world window) stands in the home's
    // place; with none at all nothing covers the command bar.
    const QD_LayerWindow* mainLayer = getMainLayer();
    const auto* home = dynamic_cast<const JN_LayerHome*>(mainLayer);
    // A home counts as covered while its package is open. So a bare home gives false, an open
    // package or another main layer gives true, and an empty holder gives false.
    return home ? home->getPackage() != nullptr : mainLayer != nullptr;
}

int QD_SceneMain::shownCommand() const
{
    if (!slotHoldsWindow()) {
        const QD_LayerWindow* main = getMainLayer();
        return main ? main->getCommandFunction() : 0;
    }
    // Window chains are short; the bound only keeps a broken chain from
    // holding the frame.
    constexpr int kDepthBound = 64;
    const QD_LayerWindow* window = m_pSubLayer;
    // Goes down to the innermost window first, since that is the one the player sees on top.
    for (int depth = 0; depth < kDepthBound && window->getSubLayer(); ++depth) window = window->getSubLayer();
    // Then climbs by logic parent to the first window that names a command. If the innermost
    // answers 0 and its parent 306, the result is 306. The climb ends at this scene layer.
    for (int depth = 0; depth < kDepthBound && window && window != this; ++depth) {
        if (const int type = window->getCommandFunction()) return type;
        window = window->getLogicParent();
    }
    return 0;
}

bool QD_SceneMain::slotHoldsWindow() const
{
    // The slot's stand-in when no feature window is open is a plain window.
    return m_pSubLayer && typeid(*m_pSubLayer) != typeid(QD_LayerWindow);
}

void QD_SceneMain::toggleHub(bool pve)
{
    JN_FunctionPveMain* mine = pve ? m_pPveMain : m_pPvpMain;
    // The PVP hub is handled through its base class, so one piece of code serves both buttons with
    // the roles swapped.
    JN_FunctionPveMain* other = pve ? static_cast<JN_FunctionPveMain*>(m_pPvpMain) : m_pPveMain;
    JN_FunctionPveMain* opened = nullptr;
    // Pressing the button of an open hub closes it, and opened stays null.
    if (mine) {
        mine->onClose();
    } else {
        opened = pve ? JN_FunctionPveMain::create() : JN_FunctionPvpMain::create();
        if (opened) {
            // The hub joins the scene before onOpen, so it already has its parent when it opens.
            addChild(opened, kHubZOrder);
            opened->onOpen();
        }
    }
    if (other) other->onClose();
    // Both pointers are rewritten, so at most one hub is remembered as open. With PVE open and PVP
    // pressed, the PVE hub is closed, m_pPveMain becomes null and m_pPvpMain takes the new hub.
    m_pPveMain = pve ? opened : nullptr;
    m_pPvpMain = pve ? nullptr : static_cast<JN_FunctionPvpMain*>(opened);
}

void QD_SceneMain::onMainClicked(engine::CCObject*)
{
    // The tutorial step is completed before the window changes, while the button's own screen is
    // still showing.
    completeTutorialStep();
    enterHome();
}

void QD_SceneMain::onPVEClicked(engine::CCObject*)
{
    completeTutorialStep();
    toggleHub(true);
}

void QD_SceneMain::onPVPClicked(engine::CCObject*) { toggleHub(false); }

void QD_SceneMain::onRoleClicked(engine::CCObject*)
{
    completeTutorialStep();
    enterEquipCommand();
}

void QD_SceneMain::onShopClicked(engine::CCObject*)
{
    completeTutorialStep();
    enterGoodsShop(kShopFromCommandBar);
}

void QD_SceneMain::onOtherClicked(engine::CCObject*) { enterEvents(); }

// ------------------------------------------------------------------ entering

void QD_SceneMain::onEnter()
{
    QD_LayerWindow::onEnter();
    JN_FunctionManager* registry = JN_FunctionManager::getInstance();
    if (auto* tasks = registry->queryFunctionByType<JN_TaskSystemInterface>(101)) tasks->playAchievementMsg();

    QD_RoleData* role = QD_RoleData::getInstance();
    const int layer = role->getWillShowLayer();
    if (layer == 0) return;
    // The wish is good for one entry. It is reset before the window opens, so entering the scene
    // again does not open it a second time.
    role->setWillShowLayer(kSceneTipLayerType_None);
    NSGameFunction::CCFunctionInterface* function = nullptr;
    // Opens a feature as if its entry had been pressed; a type the registry does not know is
    // passed over silently.
    auto open = [&](int type, engine::CCObject* sender) {
        if (registry->queryFunctionByType(type, &function)) function->onEntryClicked(sender);
    };
    switch (layer) {
    case 1:
    case 2: open(kGoodsShopFunction, nullptr); break;
    case 3: open(105, nullptr); break;
    case 4: open(306, this); break;
    case 5: open(304, nullptr); break;
    case 6: open(106, nullptr); break;
    case 7:
        // Puts a freshly fetched main window in place, and the resources are released afterwards,
        // when the old window has let go of them.
        replaceMainLayer(registry->getFunctionMainWndByType(m_nMainFunctionType));
        NSGameFunction::CCFunctionInterface::removeUnusedResource();
        break;
    case 8: open(104, nullptr); break;
    default: break;
    }
}

void QD_SceneMain::onExit() { QD_LayerWindow::onExit(); }

// ------------------------------------------------------------------ messages and timer

void QD_SceneMain::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (!response) return;
    SerBuffer* buffer = response->getData();
    // Replies with another id are dropped. The remaining fields are read in order: one result byte
    // and, after a success, a string.
    if (playermsg::openReply(buffer) != kInviteReply) return;
    QD_Message* popups = QD_Message::sharedQD_Message();
    // Takes away the wait message that init put up with the request.
    popups->removeALLMessage();
    // Preset to 0, so a result that cannot be read is treated as a refused code.
    uint8_t result = 0;
    buffer->ReadUINT8(&result);
    if (result != 1) {
        popups->showMessage("好友邀请码不正确。您可以在设置的邀请有礼中重新输入！");
        return;
    }
    popups->showMessage("邀请码验证成功");
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setisInputInviteCode(true);
    // The caller owns this string and releases it with free, which accepts null; a missing string
    // is stored as empty text.
    char* text = buffer->ReadString();
    role->setInviteString(text ? text : "");
    std::free(text);
}

void QD_SceneMain::setServerClock(unsigned int (*clock)()) { g_serverClock = clock; }
bool QD_SceneMain::getLocationSent() { return g_locationSent; }
void QD_SceneMain::setLocationSent(bool sent) { g_locationSent = sent; }

void QD_SceneMain::tickOfRecovery(float)
{
    const std::time_t now = g_serverClock ? g_serverClock() : SocketClient::getInstance()->getServerTime();
    const std::tm today = localDate(now);

    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    const std::tm asked = localDate(events->getSignEmperor()->getLastRequestTime());
    // Asks again once the last request lies on another local day, for example when it was made on
    // 31 January and it is now 1 February.
    if (asked.tm_mday != today.tm_mday || asked.tm_mon != today.tm_mon) events->cs_activity_sign_emperor_info();

    // The daily reset follows the local date rather than waiting for the one
    // second of midnight, which a late or paused timer can miss.
    const int day = today.tm_year * 1000 + today.tm_yday;
    // The day number is the year times 1000 plus the day of the year, so 31 December 2024 gives
    // 124365 and 1 January 2025 gives 125000. A negative stored value means no day was noted yet:
    // the first tick records the day without resetting anything.
    if (m_nLastResetDay >= 0 && day != m_nLastResetDay) ItemManager::getInstance()->initUseItemLastTimes();
    m_nLastResetDay = day;

    // The name may arrive long after the scene opened, so each tick looks again until there is
    // one, and then sends it once.
    if (!g_locationSent && !NSDataExchange::g_LocationName.empty()) {
        QD_RoleData::getInstance()->cs_role_change_location();
        g_locationSent = true;
    }
}
