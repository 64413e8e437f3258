/*
 * Shows one fixed function as an entrance whose open state follows the role's level. create
 * attaches the registry's interface, runs init and then subscribes to the level push, while the
 * destructor unsubscribes. Each refresh recomputes m_bOpen, and a press later acts on that stored
 * flag rather than reading the level again.
 */
#include "features/campaign/JN_NodeBigWorldEntry.h"

#include "Common/SocketClient.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCString.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/QD_RoleData.h"

JN_NodeBigWorldEntry* JN_NodeBigWorldEntry::create()
{
    auto* entrance = new JN_NodeBigWorldEntry();
    NSGameFunction::CCFunctionInterface* world = nullptr;
    if (JN_FunctionManager::hasInstance() && JN_FunctionManager::getInstance()->queryFunctionByType(kFunctionType, &world)) {
        // Set directly because setDataSource ignores its argument here, and before init so that
        // the source is in place while the entrance is built.
        entrance->m_pDataSource = world;
        entrance->holdDataSource(world);
    }
    if (!entrance->init()) {
        entrance->release();
        return nullptr;
    }
    // Registered only once init has succeeded, so a failed entrance is never subscribed.
    SocketClient::getInstance()->registerResponseObject(
        kRoleLevelPush, static_cast<engine::NodeDataSelector>(&JN_NodeBigWorldEntry::onServerMsgRecv), entrance);
    entrance->autorelease();
    return entrance;
}

JN_NodeBigWorldEntry::~JN_NodeBigWorldEntry()
{
    // The client may already be gone at shutdown, hence the check before asking for the instance.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kRoleLevelPush, this);
}

void JN_NodeBigWorldEntry::onMsgDeliver(int messageId, SerBuffer*)
{
    if (messageId == kRoleLevelPush) onResetWnd();
}

void JN_NodeBigWorldEntry::onResetWnd()
{
    JN_FunctionEntranceWnd::onResetWnd();  // hides the status and flag nodes
    // Without a configuration item m_bOpen keeps its last value, which is false at first.
    if (const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kFunctionType)) {
        m_bOpen = QD_RoleData::getInstance()->getLevel() >= item->getNeedLevel();
        if (m_bOpen)
            setEnable();
        else
            setDisable();
    }
}

void JN_NodeBigWorldEntry::onEntranceClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial step is completed even when the function is still locked, since goFunction
    // checks that afterwards.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    goFunction();
}

void JN_NodeBigWorldEntry::goFunction()
{
    if (m_bOpen) {
        JN_FunctionManager::getInstance()->goFunction(kFunctionType, this);
        return;
    }
    if (const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kFunctionType)) {
        engine::CCString* text =
            engine::CCString::createWithFormat("%s将在%d级开放", item->getFunctionName().c_str(), item->getNeedLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
    }
}
