/*
 * Draws one player's head from a role record and starts a line-up comparison when it is touched.
 * init reads the layout, which binds the labels and icon through onAssignCCBMemberVariable, and
 * then fills them from the role. The role stays retained in m_pRole, which is what the touch
 * handlers use later.
 */
#include "features/championship/QD_NodeOnesBet.h"

#include <cstring>

#include "model/championship/QD_OnesData.h"
#include "features/championship/detail/OnesUi.h"
#include "features/race/detail/RaceFace.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr const char* kOnesBetFaceSheet = "pic_2.plist";
constexpr float kCompareWait = 15.0f;

}  // namespace

QD_NodeOnesBet* QD_NodeOnesBet::create(engine::CCObject* role)
{
    auto* head = new QD_NodeOnesBet();
    if (!head->init(role)) {
        delete head;
        return nullptr;
    }
    head->autorelease();
    return head;
}

QD_NodeOnesBet::~QD_NodeOnesBet()
{
    releaseMember(m_pRoleName);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pRoleServer);
    if (m_pRole) m_pRole->release();
}

bool QD_NodeOnesBet::init(engine::CCObject* object)
{
    if (!engine::CCNode::init()) return false;
    auto* role = dynamic_cast<QD_OnesRole*>(object);
    // A place without a player stays empty.
    if (!role) return true;
    // Reading the layout calls back into this node to bind the labels and the icon, so they can be
    // filled only after it.
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    // Kept once the layout has loaded; a failed init leaves m_pRole null and the destructor has
    // nothing to release.
    role->retain();
    m_pRole = role;
    nodetext::setText(m_pRoleName, role->name);
    const QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(role->getTitle());
    if (title && m_pRoleIcon) {
        // A title without a frame in the sheet keeps the layout's portrait.
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // The sheet must be in the cache before a frame can be found by name.
        frames->addSpriteFramesWithFile(kOnesBetFaceSheet);
        // Exactly 1 selects the male face; any other value takes the female one.
        const char* name = role->getIsMale() == 1 ? title->getMFaceFrame() : title->getFFaceFrame();
        if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(name)) {
            m_pRoleIcon->setDisplayFrame(frame);
            // The icon is fitted after the new frame is set, as the frame brings its own size.
            raceface::fitFace(m_pRoleIcon);
        }
    }
    nodetext::setText(m_pRoleServer, onesui::bracketed(role->getServerID()));
    return true;
}

// Changes the labels alone: m_pRole stays, so a touch still compares with the same player. A null
// text shows as an empty name.
void QD_NodeOnesBet::setRoleName(const char* text)
{
    nodetext::setText(m_pRoleName, text ? text : "");
    nodetext::setText(m_pRoleServer, " ");
}

bool QD_NodeOnesBet::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "label_rolename", node, m_pRoleName) || bindMember(name, "sp_roleicon", node, m_pRoleIcon)
           || bindMember(name, "roleserver", node, m_pRoleServer);
}

engine::CallFuncOSelector QD_NodeOnesBet::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onIconClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeOnesBet::onIconClicked);
    return nullptr;
}

void QD_NodeOnesBet::onIconClicked(engine::CCObject*) { onCompareClick(); }

void QD_NodeOnesBet::onCompareClick()
{
    // An empty place has no player to compare with.
    if (!m_pRole) return;
    // The player's UID is cast to 32 bits to match the role id's width.
    if (m_pRole->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID())) {
        onesui::toast("不能对比自己");
        return;
    }
    onesui::showWaiting(kCompareWait);
    // The server id goes along with the role id, since finalists come from different servers.
    QD_TeamData::getInstance()->cs_ger_view_other(m_pRole->getRoleID(), m_pRole->getServerID());
}
