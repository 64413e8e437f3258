/*
 * Builds a compare screen whose rows choose between two servers for a general's detail. The scene
 * functions create the layer and put it in a new scene; makeRow supplies this variant's rows, each
 * with its own world-king flag. A tapped row registers itself for the reply before it sends a
 * request, and its handler passes only that reply on to the base class. The hooks are one static
 * set that the rows share.
 */
#include "features/team/JN_SceneTeamCompare.h"

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/QD_DataTeamCompare.h"
#include "model/player/QD_TeamData.h"

WorldKingCompareHooks& JN_NodeTeamCompare::worldKing()
{
    // Created on first use, so the hooks can be filled before there is a row.
    static WorldKingCompareHooks hooks;
    return hooks;
}

JN_NodeTeamCompare* JN_NodeTeamCompare::create(GerData* general, engine::CCPoint point, bool worldKing)
{
    auto* row = new JN_NodeTeamCompare();
    if (!row->init(general, point, false)) {
        row->release();
        return nullptr;
    }
    row->setIsWorldKing(worldKing);
    row->autorelease();
    return row;
}

void JN_NodeTeamCompare::onDel1Clicked(engine::CCObject*)
{
    WorldKingCompareHooks& hooks = worldKing();
    // An empty std::function must not be called, so each hook is tested before use.
    if (!hooks.available || !hooks.available()) return;
    SocketClient::getInstance()->registerResponseObject(
        kDetailReply, static_cast<engine::NodeDataSelector>(&JN_NodeTeamCompare::onServerMsgRecv), this);
    const auto roleID = static_cast<uint32_t>(getRoleID());
    if ((hooks.isSigned && hooks.isSigned()) || m_bIsWorldKing) {
        // Once the event's way is chosen there is no fallback: with this hook empty, nothing is
        // sent.
        if (hooks.requestDetail) hooks.requestDetail(roleID);
        return;
    }
    QD_TeamData* team = QD_TeamData::getInstance();
    // The player's own role is asked for with server id 0, another player's with the last server
    // id the team data holds.
    const bool own = getRoleID() == QD_RoleData::getInstance()->getUID();
    team->cs_ger_view_other_dtl(roleID, own ? 0 : team->getLastServerID());
}

void JN_NodeTeamCompare::onServerMsgRecv(engine::CCNode* node, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* data = reply->getData();
    const uint16_t id = playermsg::openReply(data);
    if (id != kDetailReply) return;
    QD_NodeTeamCompare::onServerMsgRecv(node, response);
}

engine::CCScene* JN_SceneTeamCompare::scene(QD_DataTeamCompare* record)
{
    auto* layer = new JN_SceneTeamCompare();
    if (!layer->init(record)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(layer);
    return scene;
}

engine::CCScene* JN_SceneTeamCompare::scene(QD_DataTeamCompare* record, QD_DataTeamCompare* own)
{
    auto* layer = new JN_SceneTeamCompare();
    if (!layer->init(record, own)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(layer);
    return scene;
}

JN_SceneTeamCompare::~JN_SceneTeamCompare()
{
    if (m_pDataSelf) m_pDataSelf->release();
}

void JN_SceneTeamCompare::setDataSefCp(QD_DataTeamCompare* record)
{
    // Retaining first keeps the record alive when the same one is set again: a count of 1 goes to
    // 2 and back to 1, never to 0.
    if (record) record->retain();
    if (m_pDataSelf) m_pDataSelf->release();
    m_pDataSelf = record;
}

QD_NodeTeamCompare* JN_SceneTeamCompare::makeRow(GerData* general, engine::CCPoint point, bool flag)
{
    return JN_NodeTeamCompare::create(general, point, flag);
}

bool JN_SceneTeamCompare::init(QD_DataTeamCompare* record) { return QD_SceneTeamCompare::init(record, true); }

bool JN_SceneTeamCompare::init(QD_DataTeamCompare* record, QD_DataTeamCompare* own)
{
    // A missing own record fails before the base class builds anything.
    if (!own || !QD_SceneTeamCompare::init(record, true)) return false;
    setDataSefCp(own);
    if (engine::CCNode* column = getMyPos()) {
        // The base init has run by now, so whatever it put in the player's column is removed
        // before the rows of the second record go in.
        column->removeAllChildrenWithCleanup(true);
        addRows(column, own->getGerArray(), static_cast<int>(own->getRoleID()), true);
    }
    return true;
}
