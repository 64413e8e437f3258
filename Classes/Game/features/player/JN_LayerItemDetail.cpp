/*
 * Shows a pop-up with the details of one item: name, icon, stars, description, attributes and, for
 * a suit item, an extra suit panel. The window is built either for an owned item, by its uid, or
 * for an item type, by its template id. In both cases init loads the layout and binds its nodes
 * first, then the id is stored, and onResetWnd picks the source and passes it to fillTemplate,
 * which writes the labels. The bound node pointers are the state shared by all these steps, and
 * most uses test them for null, so a layout may lack some of them.
 */
#include "features/player/JN_LayerItemDetail.h"
#include "features/player/JN_LayerSuitDetail.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/DescriptionCommonUnit.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "CCDirector.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// The position in this array is the star's rank: entry 0 is the first star to light up, so the
// order must follow the layout from left to right.
const char* const kStarNames[JN_LayerItemDetail::kStars] = {"m_pStar1", "m_pStar2", "m_pStar3", "m_pStar4",
                                                             "m_pStar5", "m_pStar6", "m_pStar7"};

// Decides whether an owned item shows a level: 33 and 36 count, 37 does not.
bool isEquipment(uint8_t type) { return type == 1 || type == 2 || (type >= 33 && type <= 36); }

// Also makes the label visible, because fillTemplate hides the optional labels before it knows
// which have a value.
void showItemText(engine::CCLabelTTF* label, const char* text)
{
    if (!label) return;
    label->setString(text);
    label->setVisible(true);
}

}  // namespace

// The uid is set between init and onResetWnd, since filling needs both the bound labels and the
// id. A uid the manager does not know still yields a window, with the layout's own contents. The
// result is autoreleased, so the caller must add or retain it.
JN_LayerItemDetail* JN_LayerItemDetail::create(unsigned long long uid)
{
    auto* window = new JN_LayerItemDetail();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->m_nItemUID = uid;
    window->onResetWnd();
    window->autorelease();
    return window;
}

// Leaves the uid alone; onResetWnd turns to the template id only while the uid is 0.
JN_LayerItemDetail* JN_LayerItemDetail::createByType(unsigned short itemId)
{
    auto* window = new JN_LayerItemDetail();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->m_nTempleteID = itemId;
    window->onResetWnd();
    window->autorelease();
    return window;
}

// Returns false when the window cannot be made or no scene is running; otherwise the scene holds
// the window from addChild on.
bool JN_LayerItemDetail::showItemDetailByTID(unsigned short itemId)
{
    JN_LayerItemDetail* window = createByType(itemId);
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!window || !scene) return false;
    scene->addChild(window, kPopupZOrder);
    return true;
}

// Mirrors the list in onAssignCCBMemberVariable: a member bound there needs its release here.
JN_LayerItemDetail::~JN_LayerItemDetail()
{
    releaseMember(m_pMenuUntouch);
    releaseMember(m_pNodeBase);
    releaseMember(m_pNodeBaseProperty);
    for (auto*& star : m_pStar) releaseMember(star);
    releaseMember(m_pItemName);
    releaseMember(m_pItemLevel);
    releaseMember(m_pTextAttack);
    releaseMember(m_pTextLife);
    releaseMember(m_pPropertyEx1);
    releaseMember(m_pPropertyEx2);
    releaseMember(m_pItemIcon);
    releaseMember(m_pItemFrame);
    releaseMember(m_pDescribe);
    releaseMember(m_pBackSprite);
}

bool JN_LayerItemDetail::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The pop-up opens over any window, a shielded one included (the Home
    // Land's seeds): its own buttons are asked first, then the menu that
    // swallows every other touch, then the shields and buttons below.
    JN_LayerShielding::setTouchPriorityOfTree(root, kTouchPriority - 1);
    // Must follow the call above, which gives the whole tree the priority kTouchPriority - 1.
    // Lower numbers are asked first, so this menu has to end one step behind the buttons, or it
    // would compete with them for touches.
    if (m_pMenuUntouch) {
        m_pMenuUntouch->setTouchPriority(kTouchPriority);
        m_pMenuUntouch->setSwallowsTouches(true);
    }
    return true;
}

// The chain stops at the first bindMember that returns true; a false result tells the reader that
// the name was not taken here.
bool JN_LayerItemDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    for (int i = 0; i < kStars; ++i)
        if (bindMember(name, kStarNames[i], node, m_pStar[i])) return true;
    return bindMember(name, "m_pMenuUntouch", node, m_pMenuUntouch) ||
           bindMember(name, "m_pNodeBase", node, m_pNodeBase) ||
           bindMember(name, "m_pNodeBaseProperty", node, m_pNodeBaseProperty) ||
           bindMember(name, "m_pItemName", node, m_pItemName) || bindMember(name, "m_pItemLevel", node, m_pItemLevel) ||
           bindMember(name, "m_pTextAttack", node, m_pTextAttack) ||
           bindMember(name, "m_pTextLife", node, m_pTextLife) ||
           bindMember(name, "m_pPropertyEx1", node, m_pPropertyEx1) ||
           bindMember(name, "m_pPropertyEx2", node, m_pPropertyEx2) ||
           bindMember(name, "m_pItemIcon", node, m_pItemIcon) || bindMember(name, "m_pItemFrame", node, m_pItemFrame) ||
           bindMember(name, "m_pDescribe", node, m_pDescribe) ||
           bindMember(name, "m_pBackSprite", node, m_pBackSprite);
}

engine::CallFuncOSelector JN_LayerItemDetail::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name || std::strcmp(name, "onCloseClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&JN_LayerItemDetail::onCloseClick);
}

// The parent's reference may be the last one, so nothing may touch the window after this call.
void JN_LayerItemDetail::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }

// A nonzero uid wins over the template id; with both at 0 the layout stays as loaded.
void JN_LayerItemDetail::onResetWnd()
{
    if (m_nItemUID == 0) {
        if (m_nTempleteID == 0) return;
        fillTemplate(m_nTempleteID, nullptr);
        // Matches the level 1 that fillTemplate uses for the attributes when there is no item.
        if (m_pItemLevel) m_pItemLevel->setString("Lv.1");
        return;
    }
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(m_nItemUID);
    if (!item) return;
    if (m_pItemLevel) {
        if (isEquipment(item->getItemType())) {
            char text[32];
            std::snprintf(text, sizeof text, "Lv.%d", item->getItemLevel());
            showItemText(m_pItemLevel, text);
        } else {
            m_pItemLevel->setVisible(false);
        }
    }
    fillTemplate(item->getItemID(), item);
}

// With a null item the attributes are those of level 1 and rank 0. An unknown template id leaves
// everything unchanged.
void JN_LayerItemDetail::fillTemplate(uint16_t itemId, ItemData* item)
{
    ItemManager* items = ItemManager::getInstance();
    ItemTemplete* templ = items->getItemTempleteByID(itemId);
    if (!templ) return;

    engine::CCNode* stars[kStars];
    for (int i = 0; i < kStars; ++i) stars[i] = m_pStar[i];
    NSGameHelper::centerStars(stars, kStars, templ->getItemStar());
    // For 3 stars, indices 0 to 2 are shown and 3 to 6 hidden.
    for (int i = 0; i < kStars; ++i)
        if (m_pStar[i]) m_pStar[i]->setVisible(i < templ->getItemStar());

    if (m_pItemName) m_pItemName->setString(templ->getName().c_str());
    NSGameHelper::setItemIconDetailByTid(itemId, item ? item->getItemRank() : 1, m_pItemIcon, m_pItemName,
                                         m_pItemFrame);
    if (m_pDescribe) m_pDescribe->setString(templ->getDesc().c_str());

    const uint8_t level = item ? item->getItemLevel() : 1;
    const uint8_t rank = item ? item->getItemRank() : 0;
    char text[128];
    // Hidden first, so that an attribute of 0 leaves no placeholder text from the layout.
    if (m_pTextAttack) m_pTextAttack->setVisible(false);
    if (m_pTextLife) m_pTextLife->setVisible(false);
    const float attack = templ->getAtrribute(1, level, rank);
    const float life = templ->getAtrribute(2, level, rank);
    if (attack > 0) {
        std::snprintf(text, sizeof text, "攻击:%.0f", attack);
        showItemText(m_pTextAttack, text);
    }
    if (life > 0) {
        std::snprintf(text, sizeof text, "生命:%.0f", life);
        showItemText(m_pTextLife, text);
    }

    if (m_pPropertyEx1) m_pPropertyEx1->setVisible(false);
    if (m_pPropertyEx2) m_pPropertyEx2->setVisible(false);
    int written = 0;
    // Types 1 and 2 are skipped because they have their own labels above. The two lowest remaining
    // types that have a description row win: with types 1, 2, 5, 13 and 14, the lines show 5 and
    // 13, and 14 is left out. A type without a row uses up no line.
    for (const auto& attribute : templ->getAtrributeMap()) {  // ascending type
        if (written >= 2) break;
        if (attribute.first == 1 || attribute.first == 2) continue;
        // Without this check the cast below would wrap, and type 65541 would be looked up as 5.
        if (attribute.first < 0 || attribute.first > 0xFFFF) continue;
        DescriptionCommonUnit* row = items->getItemAttributeCommon(static_cast<uint16_t>(attribute.first));
        if (!row) continue;
        const std::string name = row->queryValue("Name")->toString();
        // These two types are stored in hundredths of a percent: 1250 prints as 12.50%.
        if (attribute.first == 13 || attribute.first == 14)
            std::snprintf(text, sizeof text, "%s : %.2f%%", name.c_str(), attribute.second / 100.0);
        else
            std::snprintf(text, sizeof text, "%s : %d", name.c_str(), attribute.second);
        showItemText(written == 0 ? m_pPropertyEx1 : m_pPropertyEx2, text);
        ++written;
    }

    if (templ->getSuitID() == 0) return;
    // An owned item is looked up by uid, a bare template by its id.
    engine::CCNode* panel =
        item ? JN_LayerSuitDetail::create(m_nItemUID) : JN_LayerSuitDetail::createByTid(itemId);
    if (!panel || !m_pBackSprite || !m_pNodeBaseProperty || !m_pNodeBaseProperty->getParent()) return;
    // The background grows by the panel's height and the attribute block moves up by half of it.
    // With a background of 300, a panel of 120 and a block of 200, the background becomes 420, the
    // block rises by 60 and the panel goes to y = (420 - 200) / 2 = 110. Each pass adds a panel
    // and grows the background again, so a window is to be filled once.
    const float grow = panel->getContentSize().height;
    engine::CCSize back = m_pBackSprite->getPreferredSize();
    back.height += grow;
    m_pBackSprite->setPreferredSize(back);
    engine::CCPoint at = m_pNodeBaseProperty->getPosition();
    m_pNodeBaseProperty->setPosition(engine::CCPoint(at.x, at.y + grow / 2));
    // Centred on the back panel, under the attributes.
    panel->setPosition(engine::CCPoint(m_pBackSprite->getPositionX(),
                                       (back.height - m_pNodeBaseProperty->getContentSize().height) / 2));
    m_pNodeBaseProperty->getParent()->addChild(panel);
}
