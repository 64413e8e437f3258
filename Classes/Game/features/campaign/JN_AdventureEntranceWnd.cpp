/*
 * Shows the exploration entrance with the number of explore times left. init() registers for the
 * role messages, and each of them leads through onServerMsgRecv() to onResetWnd(), which reads the
 * level and the times from the role record. The data source supplies the function type under which
 * the needed level is looked up.
 */
#include "features/campaign/JN_AdventureEntranceWnd.h"

#include <cstdio>

#include "Common/SocketClient.h"
#include "features/campaign/JN_AdventureEntry.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "model/player/QD_RoleData.h"

namespace {

/// Role messages that change the explore times: purchases, the role push,
/// and the explore-times push.
constexpr int kRoleMessages[] = {10106, 10107, 10115};

}  // namespace

JN_AdventureEntranceWnd* JN_AdventureEntranceWnd::create(JN_AdventureEntry* entry)
{
    return campaignwnd::make<JN_AdventureEntranceWnd>(entry);
}

JN_AdventureEntranceWnd::~JN_AdventureEntranceWnd()
{
    if (SocketClient::isAlive())
        for (int id : kRoleMessages) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool JN_AdventureEntranceWnd::init()
{
    if (!JN_NodeCommandEntrance::init()) return false;
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_AdventureEntranceWnd::onServerMsgRecv);
    // Registration waits until the base has initialised, so a failed init() leaves no handlers
    // behind.
    for (int id : kRoleMessages) SocketClient::getInstance()->registerResponseObject(id, handler, this);
    return true;
}

bool JN_AdventureEntranceWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_AdventureEntry*>(source)) return false;
    m_pDataSource = source;
    // onResetWnd() uses the plain pointer stored above. Holding the source keeps that pointer
    // valid for as long as the entrance lives.
    holdDataSource(source);
    return true;
}

void JN_AdventureEntranceWnd::onResetWnd()
{
    JN_NodeCommandEntrance::onResetWnd();
    // Without a data source the entry is null, and so is the item; the refresh then ends with the
    // flag as the base left it.
    auto* entry = dynamic_cast<JN_AdventureEntry*>(m_pDataSource);
    const JN_FunctionItem* item =
        entry ? JN_FunctionConfigure::getInstance()->queryFunctionItemByType(
                    static_cast<unsigned short>(entry->getFunctionType()))
              : nullptr;
    engine::CCNode* flag = getFlagNode2();
    if (!item || !flag) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    // The level decides before the times do: with a needed level of 10, a role at level 9 sees no
    // flag even with times left, while level 10 goes on to the count.
    if (role->getLevel() < item->getNeedLevel()) {
        flag->setVisible(false);
        return;
    }
    const int times = role->getDiscoveryTimes();
    // Set on every refresh, so a flag shown earlier disappears once the times reach 0.
    flag->setVisible(times > 0);
    if (times > 0) {
        setFlagCaption2("次数");
        if (engine::CCLabelTTF* label = getFlagLabel2()) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", times);
            label->setString(text);
        }
    }
}

// Neither argument is used: the message only signals that the role record should be read again.
void JN_AdventureEntranceWnd::onServerMsgRecv(engine::CCNode*, void*) { onResetWnd(); }
