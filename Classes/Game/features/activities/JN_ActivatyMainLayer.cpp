/*
 * Shows a strip of activity buttons, one activity dialog at a time and three currency labels.
 * initFunctions rebuilds the strip from two fixed functions and the event list, while setCurType
 * opens a function's dialog and locks its button. The last locked tag lives in JN_ActivatyManager,
 * so the choice can be found again after a rebuild. Server replies reach onMsgDeliver, which
 * refreshes a label, rebuilds the strip or swaps the dialog.
 */
#include "features/activities/JN_ActivatyMainLayer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"
#include "features/activities/JN_ActivatyManager.h"
#include "features/activities/JN_ConfigActivatyInterface.h"
#include "features/activities/JN_NodeSubActivatyEntry.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"

namespace {

// 10112 (bonus diamonds) too: the diamond figure adds them, and a purchase paid
// from them changes nothing 10111 carries.
constexpr uint16_t kActivityMainReplies[] = {10109, 10110, 10111, 10112, QD_MoneyEevntManager::kListReply,
                                 QD_MoneyEevntManager::kInfoReply};

// Looks a function up without creating the manager; callers must handle null.
NSGameFunction::CCFunctionInterface* interfaceOf(int type)
{
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<NSGameFunction::CCFunctionInterface>(type);
}

}  // namespace

JN_ActivatyMainLayer* JN_ActivatyMainLayer::create(int type)
{
    auto* hub = new JN_ActivatyMainLayer();
    if (!hub->init(type)) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

JN_ActivatyMainLayer::JN_ActivatyMainLayer()
{
    // Registered here and not in init, so the destructor has the same set to undo even when init
    // fails and create deletes the hub.
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kActivityMainReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&JN_ActivatyMainLayer::onServerMsgRecv),
                                       this);
}

JN_ActivatyMainLayer::~JN_ActivatyMainLayer()
{
    // The manager outlives this window and would keep a dangling strip. The comparison leaves the
    // pointer alone if another hub has set its own strip since.
    if (JN_ActivatyManager::hasInstance() && JN_ActivatyManager::getInstance()->getScrollView() == m_pStrip)
        JN_ActivatyManager::getInstance()->setScrollView(nullptr);
    // Checked so that teardown does not call getInstance after the socket client has gone.
    if (SocketClient::isAlive())
        for (uint16_t id : kActivityMainReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // These five releases match the five members bound in onAssignCCBMemberVariable; a newly bound
    // member needs a line in both places.
    releaseMember(nodeNaveigation);
    releaseMember(nodeActivatyContainer);
    releaseMember(m_pCoin);
    releaseMember(m_pGold);
    releaseMember(m_pReputation);
}

bool JN_ActivatyMainLayer::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    JN_ActivatyManager* manager = JN_ActivatyManager::getInstance();
    // Forgets the choice of an earlier hub, so the first rebuild starts from kChangeCoin.
    manager->setLastLockedTag(-1);
    // Loading the layout is what fills the bound members, so the strip and the labels can be set
    // up only after it.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (nodeNaveigation) {
        m_pStrip = engine::extension::CCScrollView::create(nodeNaveigation->getContentSize());
        m_pStrip->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
        nodeNaveigation->addChild(m_pStrip);
        manager->setScrollView(m_pStrip);
    }
    // Fills the window from the data already held; the list requested next may rebuild the strip
    // when its reply arrives.
    onResetWnd();
    QD_MoneyEevntManager::getInstance()->cs_activity_get_list();
    // Comes after the rebuild, which has already tried to open kChangeCoin. If the requested type
    // has no function, that first choice stays.
    setCurType(type);
    return true;
}

bool JN_ActivatyMainLayer::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    holdDataSource(source);
    return true;
}

void JN_ActivatyMainLayer::onResetWnd()
{
    initFunctions();
    showCoin();
    showGold();
    showReputation();
}

void JN_ActivatyMainLayer::showCoin()
{
    if (m_pCoin) NSGameHelper::LabelFormatNumber(m_pCoin, QD_RoleData::getInstance()->getCoin(), true, "金币：");
}

void JN_ActivatyMainLayer::showGold()
{
    if (!m_pGold) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[48];
    // Own and bonus diamonds are shown as one sum: 100 and 20 give "钻石：120".
    std::snprintf(text, sizeof text, "钻石：%d", role->getGold() + role->getGoldBoune());
    m_pGold->setString(text);
}

void JN_ActivatyMainLayer::showReputation()
{
    if (!m_pReputation) return;
    char text[48];
    std::snprintf(text, sizeof text, "徽章：%d", QD_RoleData::getInstance()->getReputation());
    m_pReputation->setString(text);
}

void JN_ActivatyMainLayer::initFunctions()
{
    // Without a navigation node there is no strip, and the event list's change flag stays as it
    // was.
    if (!m_pStrip) return;
    engine::CCNode* strip = m_pStrip->getContainer();
    JN_ActivatyManager* manager = JN_ActivatyManager::getInstance();
    // The chosen button goes with the strip; it is chosen again below.
    manager->unlockEntry();
    strip->removeAllChildrenWithCleanup(true);
    const engine::CCSize cell = JN_NodeSubActivatyEntry::getCellSize();
    // Positions start half a cell in and are rounded down to whole units. A cell of 101 by 80
    // gives x 50, 151, 252 and y 40.
    float x = std::floor(cell.width / 2);
    const float y = std::floor(cell.height / 2);
    int placed = 0;
    auto place = [&](QD_LayerWindow* window, int tag) {
        auto* entry = dynamic_cast<JN_NodeSubActivatyEntry*>(window);
        // A null window or one of another class is skipped before x moves, so it leaves no gap in
        // the strip.
        if (!entry) return;
        // The tag is the function type or the activity id, and the choice is looked up by it
        // later. Both kinds share one number space, so an activity id equal to a fixed type would
        // be ambiguous.
        strip->addChild(entry, 0, tag);
        entry->setPosition(engine::CCPoint(x, y));
        x = std::floor(x + cell.width);
        ++placed;
    };
    for (int type : {kChangeCoin, kRecoveryEnergy})
        if (NSGameFunction::CCFunctionInterface* fixed = interfaceOf(type)) place(fixed->createEntryDialog(), type);
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    if (auto* configured = dynamic_cast<JN_ConfigActivatyInterface*>(interfaceOf(kConfigActivaty))) {
        engine::CCArray* list = events->getEventList();
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* activity = dynamic_cast<QD_MoneyEevntData*>(list->objectAtIndex(i));
            if (!activity) break;
            place(configured->createEntryDialog(activity->getActivityID()), activity->getActivityID());
        }
    }
    // The strip now matches the list, so the next list reply rebuilds it only if the flag has been
    // set again.
    events->sethasChange(false);

    const int tag = manager->getLastLockedTag();
    // -1 stands for no choice and is not looked up as a tag.
    engine::CCNode* chosen = tag == -1 ? nullptr : strip->getChildByTag(tag);
    // Reached on the first build, or when the chosen activity has left the list. The fallback
    // opens its dialog too; when the button is found again, the open dialog is left untouched.
    if (!chosen) {
        chosen = strip->getChildByTag(kChangeCoin);
        setCurType(kChangeCoin);
    }
    // The strip's size first, so the choice scrolls within it.
    m_pStrip->setContentSize(engine::CCSize(placed * cell.width, cell.height));
    manager->lockEntry(dynamic_cast<JN_NodeSubActivatyEntry*>(chosen));
}

void JN_ActivatyMainLayer::setCurType(int type)
{
    NSGameFunction::CCFunctionInterface* function = interfaceOf(type);
    // An unknown type changes nothing: the dialog, the remembered tag and the locked button all
    // stay.
    if (!function) return;
    setCurActivaty(function->createFunctionDialog());
    JN_ActivatyManager* manager = JN_ActivatyManager::getInstance();
    // Remembered even when the strip has no button for the type; lockEntry then receives null.
    manager->setLastLockedTag(type);
    if (m_pStrip)
        manager->lockEntry(dynamic_cast<JN_NodeSubActivatyEntry*>(m_pStrip->getContainer()->getChildByTag(type)));
}

void JN_ActivatyMainLayer::setCurActivaty(QD_LayerWindow* window)
{
    // Checked before the container is emptied, so a function that yields no dialog leaves the
    // current one showing.
    if (!window || !nodeActivatyContainer) return;
    nodeActivatyContainer->removeAllChildrenWithCleanup(true);
    nodeActivatyContainer->addChild(window);
}

void JN_ActivatyMainLayer::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    switch (messageId) {
    case 10109: showCoin(); break;
    case 10110: showReputation(); break;
    case 10111:
    case 10112: showGold(); break;
    case QD_MoneyEevntManager::kListReply:
        // An unchanged list keeps the existing buttons instead of recreating them.
        if (QD_MoneyEevntManager::getInstance()->gethasChange()) initFunctions();
        break;
    case QD_MoneyEevntManager::kInfoReply: sc_activity_info(buffer); break;
    default: break;
    }
}

void JN_ActivatyMainLayer::sc_activity_info(SerBuffer* buffer)
{
    // Done before the reply is read, so pending messages are removed even if the reply turns out
    // to be too short.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint16_t id = 0;
    if (!buffer || !buffer->ReadUINT16(&id)) return;
    auto* configured = dynamic_cast<JN_ConfigActivatyInterface*>(interfaceOf(kConfigActivaty));
    if (!configured) return;
    // Only the dialog is replaced here; the locked button and the remembered tag are not touched.
    setCurActivaty(configured->createFunctionDialog(id));
}

bool JN_ActivatyMainLayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first binding that succeeds, and the base class is asked last.
    return bindMember(name, "nodeNaveigation", node, nodeNaveigation) ||
           bindMember(name, "nodeActivatyContainer", node, nodeActivatyContainer) ||
           bindMember(name, "m_pCoin", node, m_pCoin) || bindMember(name, "m_pGold", node, m_pGold) ||
           bindMember(name, "m_pReputation", node, m_pReputation) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_ActivatyMainLayer::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    // The null test must come before strcmp, which cannot take a null name. Any name but
    // onCloseClicked resolves to no handler.
    if (target != this || !name || std::strcmp(name, "onCloseClicked") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&JN_ActivatyMainLayer::onCloseClicked);
}

void JN_ActivatyMainLayer::onCloseClicked(engine::CCObject*) { NSGameFunction::CCFunctionInterface::goFunctionHome(); }
