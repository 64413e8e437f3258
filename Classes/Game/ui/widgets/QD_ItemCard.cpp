/*
 * Shows one item as a large card, found either through an owned item's uid or through a template
 * id. The two setters each store one key, clear the other and mark the window dirty. onResetWnd
 * then resolves the key to a template and refills the icon, type picture and frames from it.
 */
#include "ui/widgets/QD_ItemCard.h"

#include "Common/QD_GameInfo.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/QD_NodeItem.h"
#include "sprite_nodes/CCSprite.h"

QD_ItemCard* QD_ItemCard::create(unsigned long long uid)
{
    auto* card = new QD_ItemCard();
    if (!card->init(uid)) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

QD_ItemCard::~QD_ItemCard()
{
    releaseMember(m_pCardBg);
    releaseMember(m_pCardFace);
    releaseMember(m_pQuallity);
    releaseMember(m_pTypeIcon);
    releaseMember(m_pMoreInfo);
    releaseMember(m_pTime);
    releaseMember(m_pCardFrame);
}

bool QD_ItemCard::init(unsigned long long uid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nItemUID = uid;
    // A missing layout does not fail init; the members then stay null, and the fill has to cope
    // with that.
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    onResetWnd();
    return true;
}

void QD_ItemCard::setItemID(uint16_t itemId)
{
    m_nItemID = itemId;
    // Clearing the uid matters because onResetWnd tries it first and would go on showing the owned
    // item.
    m_nItemUID = 0;
    dirty();
}

void QD_ItemCard::setItemUID(unsigned long long uid)
{
    m_nItemUID = uid;
    m_nItemID = 0;
    dirty();
}

void QD_ItemCard::onResetWnd()
{
    ItemManager* items = ItemManager::getInstance();
    // A uid that finds no owned item falls back to m_nItemID, which setItemUID has set to 0.
    ItemData* owned = m_nItemUID != 0 ? items->getItemDataByUID(m_nItemUID) : nullptr;
    const uint16_t itemId = owned ? owned->getItemID() : m_nItemID;
    ItemTemplete* templ = items->getItemTempleteByID(itemId);
    // Leaves before anything is touched, so the card never mixes parts of two items.
    if (!templ) return;
    if (m_pCardFace) {
        // Removes the old icon first; the face node would otherwise collect one per refresh.
        m_pCardFace->removeAllChildrenWithCleanup(true);
        if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned short>(itemId))) m_pCardFace->addChild(icon);
    }
    items->setSpriteFrame(m_pTypeIcon, QD_GameInfo::GetConfigValue("itemtype.xml", templ->getItemType(), "Icon"));
    NSGameHelper::setHeadFrame(m_pCardFrame, templ->getItemStar(), 1, 0);
    NSGameHelper::setQualityFrameByStar(m_pQuallity, templ->getItemStar());
    // The extra info node is hidden on each successful fill, whatever the item.
    if (m_pMoreInfo) m_pMoreInfo->setVisible(false);
}

engine::CallFuncOSelector QD_ItemCard::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_ItemCard::onResolveCCBCCControlSelector(engine::CCObject*, const char*) { return nullptr; }

bool QD_ItemCard::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // The layout names "cardbg", "moreinfo" and "time" differ from their fields; the strings must
    // match the layout, not the members.
    return bindMember(name, "cardbg", node, m_pCardBg) || bindMember(name, "m_pCardFace", node, m_pCardFace) ||
           bindMember(name, "m_pQuallity", node, m_pQuallity) || bindMember(name, "m_pTypeIcon", node, m_pTypeIcon) ||
           bindMember(name, "moreinfo", node, m_pMoreInfo) || bindMember(name, "time", node, m_pTime) ||
           bindMember(name, "m_pCardFrame", node, m_pCardFrame);
}
