/*
 * Draws one item as a list cell and lets the player equip it. create stores the anchor flag, then
 * init loads the layout, which binds the child nodes, and onResetWnd fills them from the item's
 * current data. The cell keeps only the item's uid and looks the item up again on each refresh and
 * click. A click sends the equip request for the slot of the enclosing QD_LayerListEquipChange.
 */
#include "bag/QD_NodeItemUnit.h"

#include <cstdio>
#include <cstring>

#include "frame/MemberBinding.h"
#include "frame/NSGameHelper.h"
#include "frame/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "player/ItemData.h"
#include "player/ItemManager.h"
#include "player/ItemTemplete.h"
#include "player/QD_GerManager.h"
#include "player/QD_NodeItem.h"
#include "team/QD_LayerListEquipChange.h"

namespace {

void show(engine::CCNode* node, bool visible)
{
    // Nodes the layout did not supply stay null, so callers need no check of their own.
    if (node) node->setVisible(visible);
}

}  // namespace

QD_NodeItemUnit* QD_NodeItemUnit::create(int subType, unsigned long long itemUid, bool withTutorialAnchors)
{
    auto* cell = new QD_NodeItemUnit();
    // Must be set before init: loading the layout there calls onAssignCCBMemberVariable, which
    // reads the flag.
    cell->m_bWithAnchors = withTutorialAnchors;
    if (!cell->init(subType, itemUid)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QD_NodeItemUnit::~QD_NodeItemUnit()
{
    // Each node bound in onAssignCCBMemberVariable needs its release here; a newly bound member
    // must be added in both places.
    releaseMember(m_pPositionSign);
    releaseMember(m_pName);
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(m_pBeEquip);
    releaseMember(m_pChange);
    releaseMember(m_pNormal1);
}

bool QD_NodeItemUnit::init(int subType, unsigned long long itemUid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nSubType = subType;
    m_nItemUID = itemUid;
    // A layout that fails to load does not fail the cell; the members stay null and onResetWnd
    // skips them.
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    onResetWnd();
    return true;
}

void QD_NodeItemUnit::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // Hides every conditional node first, so a repeated refresh shows nothing left over from an
    // earlier state.
    show(m_pChange, false);
    show(m_pNormal1, false);
    show(m_pBeEquip, false);
    for (engine::CCNode* star : m_pStars) show(star, false);
    // Subtypes 0 and 1 show normal1, and 4 to 7 show change; others, such as 2, show neither.
    if (m_nSubType == 0 || m_nSubType == 1) show(m_pNormal1, true);
    if (m_nSubType >= 4 && m_nSubType <= 7) show(m_pChange, true);

    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(m_nItemUID);
    // When the uid no longer resolves, the stars and the equipped mark stay hidden, while icon and
    // name keep what they had.
    if (!item) return;
    if (m_pPositionSign) {
        // Clears the previous icon, since a second refresh would otherwise stack another on top.
        m_pPositionSign->removeAllChildrenWithCleanup(true);
        if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(m_nItemUID)))
            m_pPositionSign->addChild(icon);
    }
    ItemTemplete* templ = items->getItemTempleteByID(item->getItemID());
    if (m_pName) {
        m_pName->setString(items->realName(m_nItemUID).c_str());
        if (templ) NSGameHelper::setQualityColor(m_pName, templ->getItemStar());
    }
    const int star = templ ? templ->getItemStar() : 0;
    // k counts from 0, so an item of 3 stars shows indexes 0 to 2. Without a template the count is
    // 0 and all stay hidden.
    for (int k = 0; k < kStars; ++k) show(m_pStars[k], k + 1 <= star);
    // A zero id means nobody wears the item, and the mark stays hidden.
    if (item->getItemGerID() != 0 && m_pBeEquip) {
        const std::string text =
            "已被\"" + QD_GerManager::getInstance()->getGerRealName(static_cast<long long>(item->getItemGerID())) +
            "\"装备";
        m_pBeEquip->setString(text.c_str());
        m_pBeEquip->setVisible(true);
    }
}

void QD_NodeItemUnit::onChangeClicked(engine::CCObject*)
{
    QD_LayerListEquipChange* list = nullptr;
    // Climbs the parents because the cell may sit several nodes below the list. Outside such a
    // list the click does nothing.
    for (engine::CCNode* node = getParent(); node && !list; node = node->getParent())
        list = dynamic_cast<QD_LayerListEquipChange*>(node);
    if (!list) return;
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(m_nItemUID);
    if (!item) return;
    // The list supplies the target and its slot; the last argument is the item's present wearer, 0
    // when there is none.
    ItemManager::getInstance()->cs_item_up_equip(list->getGerUID(), list->getItemPos(), m_nItemUID,
                                                 item->getItemGerID());
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
}

bool QD_NodeItemUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Without anchors the base class is skipped, so names it would have taken fall through to the
    // checks below.
    if (m_bWithAnchors && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // A menu that swallowed touches would keep drags starting on the cell from reaching the
        // scrolling list behind it. The menu itself is not stored.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    if (bindMember(name, "PositionSign", node, m_pPositionSign) || bindMember(name, "name", node, m_pName) ||
        bindMember(name, "beEquip", node, m_pBeEquip) || bindMember(name, "change", node, m_pChange) ||
        bindMember(name, "normal1", node, m_pNormal1))
        return true;
    char starName[16];
    for (int k = 0; k < kStars; ++k) {
        // Layout names count from 1 and the array from 0: star1 goes to m_pStars[0].
        std::snprintf(starName, sizeof starName, "star%d", k + 1);
        if (bindMember(name, starName, node, m_pStars[k])) return true;
    }
    return false;
}

engine::CallFuncOSelector QD_NodeItemUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChangeClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeItemUnit::onChangeClicked);
    return nullptr;
}

engine::ControlSelector QD_NodeItemUnit::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
