/*
 * Builds one entry of the server list from its layout and handles a tap on it. The values given to
 * create() are stored first, and the layout reader's callbacks then write them into the labels. A
 * tap records the server as selected, sets the socket address and informs the enclosing login
 * panel, in that order.
 */
#include "features/login/QD_NodeServerInfo.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "model/base/LayoutReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "model/login/QD_ServerList.h"
#include "menu_nodes/CCMenu.h"

QD_NodeServerInfo* QD_NodeServerInfo::create(const char* zoneText, const char* name, int state, unsigned serverId) {
    auto* node = new QD_NodeServerInfo();
    if (!node->init(zoneText, name, state, serverId)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A layout that cannot be read still gives a valid but empty node, with m_nodeSize left at its
// default. Null texts become empty strings.
bool QD_NodeServerInfo::init(const char* zoneText, const char* name, int state, unsigned serverId) {
    if (!engine::CCNode::init()) return false;
    // The values must be stored before readLayout, because onAssignCCBMemberVariable reads them
    // while the layout is being loaded.
    m_sZone = zoneText ? zoneText : "";
    m_sName = name ? name : "";
    m_nState = state;
    m_nServerId = serverId;
    if (engine::CCNode* root = readLayout("ccbfiles/obj_gameserver.ccbi", this)) addChild(root);
    return true;
}

bool QD_NodeServerInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this || !name || !node) return false;
    if (std::strcmp(name, "node_menu") == 0) {
        // Touches on the entry also go on to the handlers behind its menu.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
    } else if (std::strcmp(name, "CellSize") == 0) {
        m_nodeSize = node->getContentSize();
    } else if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) {
        if (std::strcmp(name, "ServerZone") == 0) {
            label->setString(m_sZone.c_str());
        } else if (std::strcmp(name, "ServerName") == 0) {
            label->setString(m_sName.c_str());
        } else if (std::strcmp(name, "ServerStatus") == 0) {
            // State 1 is maintenance in grey and 2 is new in green; every other value, 0 included,
            // shows as full in red.
            if (m_nState == 1) {
                label->setString("维护");
                label->setColor(engine::ccColor3B{166, 166, 166});
            } else if (m_nState == 2) {
                label->setString("新");
                label->setColor(engine::ccColor3B{0, 255, 0});
            } else {
                label->setString("爆满");
                label->setColor(engine::ccColor3B{255, 0, 0});
            }
        }
    }
    return true;
}

engine::CallFuncOSelector QD_NodeServerInfo::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name) {
    if (target != this || !name || std::strcmp(name, "onZoneNodeClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_NodeServerInfo::onZoneNodeClick);
}

void QD_NodeServerInfo::onZoneNodeClick(engine::CCObject*) {
    QD_ServerList::m_nSelectServerid = static_cast<uint16_t>(m_nServerId);
    // An id missing from the list leaves the socket client's earlier address in place.
    if (const ServerListEntry* entry = QD_ServerList::getInstance()->getServerListByID(static_cast<int>(m_nServerId))) {
        SocketClient::getInstance()->setServerIP(entry->host.c_str());
        SocketClient::getInstance()->setServerPort(entry->port);
    }
    // Climbs to the nearest login panel, however deep the entry is nested. The selection and
    // address are already set when the panel is told, and the return means this node is not used
    // after that call.
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        if (auto* panel = dynamic_cast<QD_LayerFirstLogin*>(node)) {
            panel->onServerNodeTouched(this);
            return;
        }
    }
}
