/*
 * Turns one general into a row of the compare screen and a tap on that row into a request for the
 * owner's line-up. init first copies what it needs out of the general, because reading the layout
 * calls back onAssignCCBMemberVariable, which paints from those copies. A tap registers the row
 * for one reply id and sends the request; onServerMsgRecv reads the answer, ends that registration
 * and passes the detail to the installed opener. The role id is not part of creation, so setRoleID
 * has to be called before a tap can ask for the right player.
 */
#include "features/team/QD_NodeTeamCompare.h"

#include <cstdio>
#include <cstring>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/LayoutReading.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"
#include "features/team/QD_SceneTeamCompare.h"
#include "model/player/QD_TeamData.h"
#include "model/player/TeamCompareDetail.h"

// The function-local static is built on first use, so an opener can be installed at any time, even
// during static initialisation. Until one is assigned the std::function is empty and tests false,
// which onServerMsgRecv checks.
QD_NodeTeamCompare::EquipCompareOpener& QD_NodeTeamCompare::equipCompareOpener()
{
    static EquipCompareOpener opener;
    return opener;
}

QD_NodeTeamCompare* QD_NodeTeamCompare::create(GerData* general, engine::CCPoint point, bool teamView)
{
    auto* row = new QD_NodeTeamCompare();
    if (!row->init(general, point, teamView)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeTeamCompare::~QD_NodeTeamCompare()
{
    // Both ids are withdrawn because the row does not record which request is still open, and a
    // reply must not stay addressed to a destroyed row.
    if (!SocketClient::isAlive()) return;
    for (uint16_t id : {kDetailReply, kTeamDetailReply}) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_NodeTeamCompare::init(GerData* general, engine::CCPoint point, bool teamView)
{
    if (!QD_LayerWindow::init() || !general) return false;
    m_bTeamView = teamView;
    m_nGerType = general->getGerTypeID();
    m_nRank = general->getGerQuallity();
    m_nLevel = general->getGerLevel();
    m_bElite = m_nRank > 10;
    // Integer division: ranks 0 to 9 give form 1, 10 to 19 form 2, 25 gives 3. The elite mark
    // starts at 11, so a rank of 10 has form 2 without the mark.
    const auto form = static_cast<unsigned short>(m_nRank / 10 + 1);
    QD_GerManager* generals = QD_GerManager::getInstance();
    // Without a template the name and face strings stay empty, yet the row is still built.
    if (GerTemplete* templ = generals->getGerTempleteByID(m_nGerType)) {
        m_strName = generals->getGerRealName(m_nGerType, m_nRank);
        const char* face = templ->getGerFace(form);
        m_strFace = face ? face : "";
    }
    // Has to follow the field assignments above, since the layout's nodes are painted while it is
    // being read.
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    // The row spans its layout's area (drawn round the layout's origin) with
    // that origin at `point`, not the whole screen: the rows of a column lie
    // one under the other, none over another.
    const engine::CCSize area = root->getContentSize();
    // With an area of 200 by 100 and point (300, 500), the row's lower left corner falls on (200,
    // 450) and the root, at (100, 50) inside it, lands back on (300, 500). A layer ignores its
    // anchor when positioned, so that must be switched off first or the corner would go to the
    // point.
    if (area.width > 0 && area.height > 0) {
        setContentSize(area);
        ignoreAnchorPointForPosition(false);
        setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        setPosition(point);
        root->setPosition(engine::CCPoint(area.width / 2, area.height / 2));
    } else {
        root->setPosition(point);
    }
    addChild(root);
    return true;
}

// A known name returns true even when the node is not of the expected type; that part of the row
// then keeps what the layout gave it.
bool QD_NodeTeamCompare::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name || !node) return false;
    if (std::strcmp(name, "name") == 0) {
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) {
            label->setString(m_strName.c_str());
            if (GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(m_nGerType))
                NSGameHelper::setQualityColor(label, templ->getGerStar());
        }
        return true;
    }
    if (std::strcmp(name, "level") == 0) {
        if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) {
            char text[32];
            std::snprintf(text, sizeof text, "Lv.%d", m_nLevel);
            label->setString(text);
        }
        return true;
    }
    if (std::strcmp(name, "sprite_face") == 0) {
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(node))
            if (!m_strFace.empty()) NSGameHelper::setSpriteFrame(sprite, m_strFace.c_str());
        return true;
    }
    if (std::strcmp(name, "sprite_elite") == 0) {
        node->setVisible(m_bElite);
        return true;
    }
    if (std::strcmp(name, "sprite_quality") == 0) {
        GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(m_nGerType);
        // A missing template passes star 0, while the rank is passed either way.
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(node))
            NSGameHelper::setHeadFrame(sprite, templ ? templ->getGerStar() : 0, 0, m_nRank);
        return true;
    }
    return false;
}

engine::CallFuncOSelector QD_NodeTeamCompare::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onDel1Clicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeTeamCompare::onDel1Clicked);
    if (std::strcmp(name, "onDel2Clicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeTeamCompare::onDel2Clicked);
    return nullptr;
}

void QD_NodeTeamCompare::registerFor(uint16_t id)
{
    SocketClient::getInstance()->registerResponseObject(
        id, static_cast<engine::NodeDataSelector>(&QD_NodeTeamCompare::onServerMsgRecv), this);
}

// Goes through the virtual onDel1Clicked, so an override of that method changes both buttons.
void QD_NodeTeamCompare::onDel2Clicked(engine::CCObject* sender) { onDel1Clicked(sender); }

void QD_NodeTeamCompare::onDel1Clicked(engine::CCObject*)
{
    QD_TeamData* team = QD_TeamData::getInstance();
    if (m_bTeamView) {
        // Registered before sending, so the reply finds its receiver.
        registerFor(kTeamDetailReply);
        team->cs_team_view_other_dtl(static_cast<uint32_t>(m_nRoleID));
        return;
    }
    registerFor(kDetailReply);
    // The own player is asked for with server id 0, another player with the server id the team
    // data last held.
    const bool own = m_nRoleID == QD_RoleData::getInstance()->getUID();
    team->cs_ger_view_other_dtl(static_cast<uint32_t>(m_nRoleID), own ? 0 : team->getLastServerID());
}

void QD_NodeTeamCompare::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* data = reply->getData();
    const uint16_t id = playermsg::openReply(data);
    if (id != kDetailReply && id != kTeamDetailReply) return;
    TeamCompareDetail detail;
    const bool whole = detail.read(data, m_nGerType);
    // The registration ends whether or not the detail was whole, so after a cut reply a new tap
    // starts afresh.
    SocketClient::getInstance()->unregisterResponseObject(id, this);
    if (!whole) {
        engine::CCLog("team compare: detail reply %d ends early; no view", id);
        return;
    }
    QD_SceneTeamCompare* screen = nullptr;
    // The row hangs in a column node somewhere below the screen, so the parents are climbed until
    // the cast succeeds. A row outside such a screen opens nothing.
    for (engine::CCNode* node = getParent(); node && !screen; node = node->getParent())
        screen = dynamic_cast<QD_SceneTeamCompare*>(node);
    // The detail is a local passed by reference: the opener must take over what it wants to keep
    // before it returns.
    if (screen && equipCompareOpener()) equipCompareOpener()(screen, detail);
}
