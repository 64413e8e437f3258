#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"

/// One server of the server list window ("ccbfiles/obj_gameserver.ccbi",
/// drawn centred on the node's origin). Tapping it selects its server, points
/// the socket client at it and tells the first-login panel above.
class QD_NodeServerInfo : public engine::CCNode,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased; null on failure.
    static QD_NodeServerInfo* create(const char* zoneText, const char* name, int state, unsigned serverId);
    /// Stores the values and reads the layout with this node as owner.
    using engine::CCNode::init;
    bool init(const char* zoneText, const char* name, int state, unsigned serverId);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    virtual engine::CCSize getNodeSize() const { return m_nodeSize; }

    void onZoneNodeClick(engine::CCObject* sender);

    unsigned getServerId() const { return m_nServerId; }
    const std::string& getZoneText() const { return m_sZone; }
    const std::string& getServerName() const { return m_sName; }

private:
    std::string m_sZone;
    std::string m_sName;
    int m_nState = 0;
    unsigned m_nServerId = 0xFFFFFFFFu;
    engine::CCSize m_nodeSize;
};
