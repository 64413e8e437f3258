/*
 * Shows a bracket player's name and face, and lets the user ask for that player's line-up. init
 * loads the layout first, since the name label and icon are bound during the load, then keeps a
 * reference to the player for the later button press. The face is picked in two steps: the
 * player's title id finds the title, and the player's sex picks one of its two frame names.
 * onCompareClick works from the kept player and sends the request through QD_TeamData.
 */
#include "features/emperor/QD_NodeEmperorHead.h"

#include <cstring>

#include "model/arena/QD_EmperorData.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"

namespace {

constexpr const char* kEmperorHeadFaceSheet = "pic_2.plist";

}  // namespace

QD_NodeEmperorHead* QD_NodeEmperorHead::create(QD_EmperorData* player)
{
    auto* head = new QD_NodeEmperorHead();
    if (!head->init(player)) {
        delete head;
        return nullptr;
    }
    head->autorelease();
    return head;
}

QD_NodeEmperorHead::~QD_NodeEmperorHead()
{
    releaseMember(m_pRoleName);
    releaseMember(m_pRoleIcon);
    if (m_pPlayer) m_pPlayer->release();
}

bool QD_NodeEmperorHead::init(engine::CCObject* object)
{
    if (!engine::CCNode::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    auto* player = dynamic_cast<QD_EmperorData*>(object);
    // Without a player the cell keeps the layout's name and portrait, and its compare button does
    // nothing because m_pPlayer stays null.
    if (!player) return true;
    player->retain();
    m_pPlayer = player;
    setRoleName(player->name.c_str());
    const QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(player->getTitle());
    if (title && m_pRoleIcon) {
        // A title without a frame in the sheet keeps the layout's portrait.
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // The sheet has to be in the cache before a frame can be found by name.
        frames->addSpriteFramesWithFile(kEmperorHeadFaceSheet);
        // Only the value 1 takes the M frame; any other value, 0 included, takes the F frame.
        const char* name = player->getSex() == 1 ? title->getMFaceFrame() : title->getFFaceFrame();
        if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(name)) m_pRoleIcon->setDisplayFrame(frame);
    }
    return true;
}

void QD_NodeEmperorHead::setRoleName(const char* text)
{
    // A null text clears the label instead of reaching setString.
    if (m_pRoleName) m_pRoleName->setString(text ? text : "");
}

bool QD_NodeEmperorHead::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "roleName", node, m_pRoleName) || bindMember(name, "roleIcon", node, m_pRoleIcon);
}

engine::CallFuncOSelector QD_NodeEmperorHead::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCompareClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeEmperorHead::onCompareClick);
    return nullptr;
}

void QD_NodeEmperorHead::onCompareClick(engine::CCObject*)
{
    if (!m_pPlayer) return;
    // The own UID is brought to unsigned 32 bits before the comparison, so a signed value cannot
    // miss a match through its sign. On a match the user gets a message and no request is sent.
    if (static_cast<uint32_t>(QD_RoleData::getInstance()->getUID()) == m_pPlayer->getRoleID()) {
        QD_Message::sharedQD_Message()->showMessage("不能对比自己");
        return;
    }
    QD_TeamData::getInstance()->cs_ger_view_other(m_pPlayer->getRoleID(), 0);
}
