/*
 * Builds one cell of an item list: a sub type selects the button group, and a uid identifies the
 * item shown. The item pointer is never stored; the tap handlers look it up again by uid and do
 * nothing once it is gone. onResetWnd does the filling, both from init and whenever the cell must
 * be refreshed. To reach their window, handlers climb the parents for a given class or for an
 * ItemCellHost that answers. From construction to destruction the cell is registered for the reply
 * to a use request, which clears the messages on screen.
 */
#include "features/growth/QD_NodeItemUnit.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCCallFunc.h"
#include "CCDirector.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "features/growth/ItemCellHost.h"
#include "features/growth/QD_LayerItemEnhance.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "features/growth/QD_LayerListItemEnhance.h"
#include "features/growth/QD_LayerListTreasureEnhance.h"
#include "features/growth/QD_LayerTreasureEnhance.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "Common/DescriptionCommonUnit.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "features/player/JN_LayerItemList.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/shop/QD_ShopManager.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// Template types that get special treatment in onResetWnd: in sub type 2 a box shows the open
// group and a refill the use group, and all three show their description text.
constexpr int kBoxType = 24;
constexpr int kRefillType = 38;
constexpr int kMaterialType = 19;
constexpr int kItemDetailZOrder = 4;

// Sub types 2, 3, 8, 9 and 11 are among those that hide the attribute board. The answer depends on
// the sub type alone, so init applies it once.
bool boardShown(int subType)
{
    return subType == 0 || subType == 1 || (subType >= 4 && subType <= 7) || subType == 10;
}

// The order must match the pointer arrays in getGroup and onAssignCCBMemberVariable, which are
// read with the same index: entry 3, "sale", belongs to m_pSale. A name added or moved here must
// be added or moved there too.
const char* const kItemUnitGroups[] = {"normal1", "normal2", "change", "sale", "choose", "choose2", "open", "use"};

/// Tints every button under a group: grey when the tap can only be refused
/// (it still answers with its refusal), white otherwise.
void tintButtons(engine::CCNode* group, bool dimmed)
{
    // A node that has had no children may have no child array at all, and this is also where the
    // recursion ends.
    if (group == nullptr || group->getChildren() == nullptr) return;
    for (engine::CCObject* object : *group->getChildren()) {
        auto* child = static_cast<engine::CCNode*>(object);
        if (auto* button = dynamic_cast<engine::CCMenuItem*>(child))
            button->setColor(dimmed ? engine::ccGRAY : engine::ccWHITE);
        // Goes on below each child, buttons included, because the menu items may sit several
        // levels under the group.
        tintButtons(child, dimmed);
    }
}

}  // namespace

// The anchor flag is set before init because the layout is bound inside init and the binding reads
// the flag.
QD_NodeItemUnit* QD_NodeItemUnit::create(int subType, unsigned long long itemUid, bool withTutorialAnchors)
{
    auto* cell = new QD_NodeItemUnit();
    cell->m_bWithAnchors = withTutorialAnchors;
    if (!cell->init(subType, itemUid)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Registering here, and not in init, pairs with the destructor, so a cell whose init failed is
// unregistered as well.
QD_NodeItemUnit::QD_NodeItemUnit()
{
    SocketClient::getInstance()->registerResponseObject(
        kUseReply, static_cast<engine::NodeDataSelector>(&QD_NodeItemUnit::onServerMsgRecv), this);
}

QD_NodeItemUnit::~QD_NodeItemUnit()
{
    // A cell may be destroyed after the socket client at shutdown, so getInstance is called only
    // while the client is alive.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kUseReply, this);
    releaseMember(m_pTimelines);
    releaseMember(m_pPositionSign);
    releaseMember(m_pName);
    for (auto*& star : m_pStars) releaseMember(star);
    for (auto*& icon : m_pAttrIcons) releaseMember(icon);
    for (auto*& text : m_pAttrTexts) releaseMember(text);
    // The list holds the addresses of the members so that releaseMember works on the members and
    // not on copies.
    for (engine::CCNode** member : {&m_pOverTime, &m_pIsChecked, &m_pIsTreChecked, &m_pBoard, &m_pChange,
                                    &m_pNormal1, &m_pTreasureRefine, &m_pNormal2, &m_pSale, &m_pChoose, &m_pChoose2,
                                    &m_pOpen, &m_pUse})
        releaseMember(*member);
    releaseMember(m_pBeEquip);
    releaseMember(m_pDescription);
    releaseMember(m_pExp);
    releaseMember(m_pLastTimes);
}

// onResetWnd comes last because it fills the nodes that readLayout has just bound. A layout that
// cannot be read still gives a valid but empty cell; only the base init can make this fail.
bool QD_NodeItemUnit::init(int subType, unsigned long long itemUid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nSubType = subType;
    m_nItemUID = itemUid;
    // Reading the layout also hands back its animation manager in m_pTimelines, which
    // playWornTimeline needs later.
    if (engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines)) addChild(root);
    nodetext::show(m_pBoard, boardShown(m_nSubType));
    onResetWnd();
    return true;
}

// Null when the manager has no item with this uid, so every caller checks. Looking it up each time
// avoids keeping a pointer to an item that has since been used up or sold.
ItemData* QD_NodeItemUnit::item() const { return ItemManager::getInstance()->getItemDataByUID(m_nItemUID); }

// Climbs from the parent upwards and returns the first node of class T or of a subclass, or null
// when the cell is detached or has no such ancestor.
template <typename T>
T* QD_NodeItemUnit::nearest() const
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* found = dynamic_cast<T*>(node)) return found;
    return nullptr;
}

// Asks each ItemCellHost from the inside out and stops at the first answer that tests true. A host
// that answers null or false is passed over, so one further out can still respond. With no answer
// the result is the default of the step's return type: nullptr for a pointer, false for a bool.
template <typename Step>
auto QD_NodeItemUnit::nearestHost(Step step) const -> decltype(step(static_cast<ItemCellHost*>(nullptr)))
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* host = dynamic_cast<ItemCellHost*>(node))
            if (auto answer = step(host)) return answer;
    return {};
}

// Null means either an unknown name or a group the layout did not bind. The name itself must not
// be null, since it goes straight to strcmp.
engine::CCNode* QD_NodeItemUnit::getGroup(const char* name) const
{
    engine::CCNode* const groups[] = {m_pNormal1, m_pNormal2, m_pChange, m_pSale, m_pChoose, m_pChoose2, m_pOpen, m_pUse};
    for (size_t i = 0; i < sizeof groups / sizeof groups[0]; ++i)
        if (std::strcmp(name, kItemUnitGroups[i]) == 0) return groups[i];
    return nullptr;
}

// Percent kinds are stored in hundredths of a percent: 1250 becomes "12.50%" for them and "1250"
// for the other kinds.
std::string QD_NodeItemUnit::attributeText(int kind, int value)
{
    char text[32];
    if (isPercentAttribute(kind))
        std::snprintf(text, sizeof text, "%.2f%%", value / 100.0);
    else
        std::snprintf(text, sizeof text, "%d", value);
    return text;
}

int QD_NodeItemUnit::treasureAttribute(int kind, int rank)
{
    // Only kinds 3 to 16 have a rank table.
    if (kind < 3 || kind - 3 >= ItemManager::kTreasureKinds || rank < 0 || rank > 255) return 0;
    // The table starts at kind 3, so kind 3 reads row 0. The range check above has to come first
    // because the casts would wrap: rank 256 would turn into 0.
    return ItemManager::getInstance()->getTresureOtherAttributeValue(static_cast<uint16_t>(kind - 3),
                                                                     static_cast<uint8_t>(rank));
}

// Shows progress within the current rank, not the total. At rank 2 with thresholds of 100 for rank
// 1 and 300 for rank 2 and 150 experience, expGap gets (150, 100) for the left number and (300,
// 100) for the right.
std::string QD_NodeItemUnit::treasureExpText(const ItemData& item, int star)
{
    const int rank = item.getItemRank();
    // From rank 9 on no threshold is looked up and a fixed placeholder text is returned.
    if (rank > 8) return "经验：--/--";
    ItemManager* items = ItemManager::getInstance();
    const auto s = static_cast<uint8_t>(star);
    // Rank 0 has no threshold below it. Without this case rank - 1 would be cast to 255 and used
    // for the lookup.
    const unsigned int low = rank == 0 ? 0u : items->getExpByRank(static_cast<uint8_t>(rank - 1), s);
    const unsigned int high = items->getExpByRank(static_cast<uint8_t>(rank), s);
    char text[64];
    std::snprintf(text, sizeof text, "经验：%u/%u", expGap(item.getExp(), low), expGap(high, low));
    return text;
}

// Sets the treasure mark from outside. onResetWnd hides that mark, so this must be called after a
// reset, not before it.
void QD_NodeItemUnit::onInitSelect(bool shown) { nodetext::show(m_pIsTreChecked, shown); }

// Hides the variable parts first and then shows what the sub type and item type ask for, so it can
// run repeatedly without leftovers from an earlier state. If the item no longer exists it stops
// after the hiding.
void QD_NodeItemUnit::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // `choose` is left as the layout has it (hidden): only its own sub type shows it.
    for (engine::CCNode* node : {m_pChange, m_pNormal1, m_pNormal2, m_pSale, m_pOpen, m_pUse, m_pChoose2,
                                 m_pIsChecked, m_pIsTreChecked, m_pOverTime})
        nodetext::show(node, false);
    nodetext::show(m_pBeEquip, false);
    nodetext::show(m_pDescription, false);
    nodetext::show(m_pExp, false);
    for (engine::CCNode* star : m_pStars) nodetext::show(star, false);
    for (int i = 0; i < kAttributeSlots; ++i) {
        nodetext::show(m_pAttrIcons[i], false);
        nodetext::show(m_pAttrTexts[i], false);
    }
    ItemManager* items = ItemManager::getInstance();
    ItemData* owned = item();
    if (!owned) return;
    ItemTemplete* templ = items->getItemTempleteByID(owned->getItemID());
    // Without a template the type is 0, which matches none of the box, refill and material types.
    const int type = templ ? templ->getItemType() : 0;

    if (m_nSubType == 0 || m_nSubType == 1) nodetext::show(m_pNormal1, true);
    // The refine button of the normal group works on treasures only.
    nodetext::show(m_pTreasureRefine, isTreasureType(type));
    if (m_nSubType == 2 && type == kBoxType) nodetext::show(m_pOpen, true);
    if (m_nSubType == 2 && type == kRefillType) {
        const int left = items->getUseItemLastTimesByTID(owned->getItemID());
        // A negative count leaves the label blank. A count of 0 is printed and greys the buttons,
        // which can still be tapped so that onUseClicked can explain the refusal.
        nodetext::setText(m_pLastTimes, left < 0 ? std::string() : std::to_string(left));
        nodetext::show(m_pUse, true);
        tintButtons(m_pUse, left == 0);
    }
    if (m_nSubType >= 4 && m_nSubType <= 7) nodetext::show(m_pChange, true);
    if (m_nSubType == 8 || m_nSubType == 9) {
        nodetext::show(m_pSale, true);
        // The mark is read from the item, which carries the sale state, so it is right again after
        // the cell is rebuilt or reset.
        nodetext::show(m_pIsChecked, owned->getReadyForSell());
    }
    if (m_nSubType == 10) nodetext::show(m_pChoose, true);
    if (m_nSubType == 11) nodetext::show(m_pChoose2, true);

    if (m_pPositionSign) {
        // Removes the icon of the previous run; otherwise each reset would stack another one on
        // top.
        m_pPositionSign->removeAllChildrenWithCleanup(true);
        if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(m_nItemUID)))
            m_pPositionSign->addChild(icon);
    }
    // Set before the template check below, so an item without a template still shows its name,
    // though without a quality colour.
    nodetext::setText(m_pName, items->realName(m_nItemUID));
    if (m_pName && templ) NSGameHelper::setQualityColor(m_pName, templ->getItemStar());
    // Everything after this point reads the template: attributes, stars, wearer, description and
    // experience.
    if (!templ) return;
    fillAttributes(owned, templ);
    const int star = templ->getItemStar();
    for (int k = 0; k < kStars; ++k) nodetext::show(m_pStars[k], k + 1 <= star);
    // A general id of 0 means that nobody wears the item, and the label stays hidden from the
    // reset above.
    if (owned->getItemGerID() != 0 && m_pBeEquip) {
        const std::string wearer =
            QD_GerManager::getInstance()->getGerRealName(static_cast<long long>(owned->getItemGerID()));
        nodetext::setText(m_pBeEquip, "已被\"" + wearer + "\"装备");
        m_pBeEquip->setVisible(true);
        // During init the cell is not on stage yet, so onEnter starts the timeline. This call
        // covers a reset while the cell is already showing.
        if (isRunning()) playWornTimeline();
    }
    if (type == kMaterialType || type == kBoxType || type == kRefillType) {
        nodetext::setText(m_pDescription, templ->getDesc());
        nodetext::show(m_pDescription, true);
    }
    if (isTreasureType(type)) {
        nodetext::setText(m_pExp, treasureExpText(*owned, star));
        nodetext::show(m_pExp, true);
    }
}

// Looks the item up again because it may have been put on or taken off since the cell was filled.
// The timeline restarts each time the cell enters the stage.
void QD_NodeItemUnit::onEnter()
{
    QD_LayerWindow::onEnter();
    ItemData* owned = item();
    if (owned && owned->getItemGerID() != 0) playWornTimeline();
}

void QD_NodeItemUnit::playWornTimeline()
{
    // Played only on stage: a timeline started on a cell that never shows
    // would hold the cell in the action queue.
    if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed("starequip");
}

// Fills the slots from the first one without gaps: kinds 1 and 2 lead, then the others in map
// order. An item with kinds 1, 5 and 8 uses slots 0, 1 and 2 if there are that many; attributes
// beyond the last slot are not shown.
void QD_NodeItemUnit::fillAttributes(ItemData* owned, ItemTemplete* templ)
{
    ItemManager* items = ItemManager::getInstance();
    const bool treasure = isTreasureType(templ->getItemType());
    int slot = 0;
    auto fill = [&](int kind, const std::string& text) {
        if (slot >= kAttributeSlots) return;
        if (engine::CCSprite* icon = m_pAttrIcons[slot]) {
            // When a kind has no description row, the icon keeps the picture from the layout and
            // is still shown.
            if (DescriptionCommonUnit* row = items->getItemAttributeCommon(static_cast<uint16_t>(kind)))
                items->setSpriteFrame(icon, row->queryValue("Icon")->toString());
            icon->setVisible(true);
        }
        nodetext::setText(m_pAttrTexts[slot], text);
        nodetext::show(m_pAttrTexts[slot], true);
        // Advances even if the icon or text of this slot was not bound, so the remaining
        // attributes keep their places.
        ++slot;
    };
    char text[32];
    for (int kind : {1, 2}) {
        if (!templ->containsAtrribute(kind)) continue;
        // Kinds 1 and 2 are calculated for this very item and rounded to a whole number, while the
        // other kinds go through attributeText.
        std::snprintf(text, sizeof text, "%.0f", templ->getAtrribute(kind, owned));
        fill(kind, text);
    }
    for (const auto& [kind, base] : templ->getAtrributeMap()) {
        // Already placed by the loop above; without this they would take a second slot.
        if (kind == 1 || kind == 2) continue;
        if (slot >= kAttributeSlots) break;
        // A treasure takes its value from the rank table, so it changes with the item's rank.
        // Other items show the base value from the template.
        fill(kind, attributeText(kind, treasure ? treasureAttribute(kind, owned->getItemRank()) : base));
    }
}

// ------------------------------------------------------------------ buttons

void QD_NodeItemUnit::onDetailClicked(engine::CCObject*)
{
    if (!item()) return;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene) return;
    // Goes into the running scene and not into the list, so the detail window does not belong to
    // the list's node tree.
    if (JN_LayerItemDetail* detail = QD_LayerItemDetail::create(m_nItemUID)) scene->addChild(detail, kItemDetailZOrder);
}

void QD_NodeItemUnit::onEnhanceClicked(engine::CCObject*)
{
    if (!item()) return;
    // The host decides which window the growth screen is pushed from. If none of them offers one,
    // the tap does nothing.
    QD_LayerWindow* list = nearestHost([](ItemCellHost* host) { return host->itemGrowthList(); });
    if (!list) return;
    if (QD_LayerItemEnhance* window = QD_LayerItemEnhance::create(m_nItemUID)) list->pushLayer(window, true);
}

void QD_NodeItemUnit::onLevelUpClicked(engine::CCObject*)
{
    if (!item()) return;
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The step is completed before the list is searched, so it counts even if no window can be
    // opened.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    QD_LayerWindow* list = nearestHost([](ItemCellHost* host) { return host->itemGrowthList(); });
    if (!list) return;
    if (QD_LayerItemUpdate* window = QD_LayerItemUpdate::create(m_nItemUID)) list->pushLayer(window, true);
}

void QD_NodeItemUnit::onEnhance2Clicked(engine::CCObject*)
{
    if (!item()) return;
    // Must be tested first: inside this list a tap hands the item to the list and opens no new
    // window.
    if (QD_LayerListTreasureEnhance* choice = nearest<QD_LayerListTreasureEnhance>()) {
        choice->changeItem(m_nItemUID);
        return;
    }
    QD_LayerWindow* list = nearestHost([](ItemCellHost* host) { return host->treasureGrowthList(); });
    if (!list) return;
    if (QD_LayerTreasureEnhance* window = QD_LayerTreasureEnhance::create(m_nItemUID)) list->pushLayer(window, true);
}

void QD_NodeItemUnit::onSaleClicked(engine::CCObject*)
{
    ItemData* owned = item();
    if (!owned) return;
    // The state is flipped on the item and the mark then copies it. Hosts are told last, so
    // whatever they work out from the items already includes this change.
    owned->setReadyForSell(!owned->getReadyForSell());
    nodetext::show(m_pIsChecked, owned->getReadyForSell());
    nearestHost([](ItemCellHost* host) { return host->onSaleMarkChanged(); });
}

void QD_NodeItemUnit::onChangeClicked(engine::CCObject*)
{
    unsigned long long gerUid = 0;
    uint8_t itemPos = 0;
    // The host that answers true has filled in the general and the slot through the references.
    // Without such a host both are still unset, so the check below stops before the request.
    const bool changing =
        nearestHost([&](ItemCellHost* host) { return host->equipmentTarget(gerUid, itemPos); });
    ItemData* owned = item();
    if (!changing || !owned) return;
    // The last argument is the general now wearing the item, 0 if there is none.
    ItemManager::getInstance()->cs_item_up_equip(gerUid, itemPos, m_nItemUID, owned->getItemGerID());
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);
}

void QD_NodeItemUnit::onChooseClicked(engine::CCObject*)
{
    QD_LayerListItemEnhance* list = nearest<QD_LayerListItemEnhance>();
    if (!list || !item()) return;
    // The choice goes to the enhance window from which the list was opened. If another kind of
    // window is there the choice is dropped, but the list closes all the same.
    if (auto* window = dynamic_cast<QD_LayerItemEnhance*>(list->getLogicParent())) window->resetCostItemUID(m_nItemUID);
    // The action belongs to the list and runs after this handler has returned, so the list does
    // not close while a tap on one of its cells is still being handled.
    list->runAction(engine::CCCallFunc::create(list, static_cast<engine::CallFuncSelector>(&QD_LayerListItemEnhance::close)));
}

void QD_NodeItemUnit::onOpenClicked(engine::CCObject*)
{
    ItemData* owned = item();
    if (!owned) return;
    // Passes the template id, not the uid of this item, unlike the use and equip requests.
    QD_ShopManager::getInstance()->cs_box_item(owned->getItemID());
}

void QD_NodeItemUnit::onTreChooseClicked(engine::CCObject*)
{
    QD_LayerListTreasureEnhance* list = nearest<QD_LayerListTreasureEnhance>();
    ItemData* owned = item();
    if (!list || !owned) return;
    // The list decides whether the treasure is now selected and the mark only repeats its answer,
    // so the two cannot drift apart when the list turns a choice down.
    nodetext::show(m_pIsTreChecked, list->changeSelect(owned));
}

// Refusals come in order: first a full stat, then the daily limit. Each one returns before the
// request is sent, so a use that would have no effect never leaves the client.
void QD_NodeItemUnit::onUseClicked(engine::CCObject*)
{
    ItemData* owned = item();
    if (!owned) return;
    ItemManager* items = ItemManager::getInstance();
    QD_RoleData* role = QD_RoleData::getInstance();
    QD_Message* popups = QD_Message::sharedQD_Message();
    // The use type names the stat to check: 1 is energy, 2 discovery times, 3 PVP times. The >=
    // also refuses when the current value is above its maximum. An unlisted type is logged and
    // goes no further.
    switch (items->getUseItemType(owned->getItemID())) {
    case 1:
        if (role->getEnergy() >= role->getEnergyMax()) return popups->showMessage("体力值已满，使用失败");
        break;
    case 2:
        if (role->getDiscoveryTimes() >= role->getDiscoveryTimesMax()) return popups->showMessage("探险次数已满，使用失败");
        break;
    case 3:
        if (role->getPVPTimes() >= role->getPVPTimesMax()) return popups->showMessage("挑战次数已满，使用失败");
        break;
    default: engine::CCLog("ERROR QD_NodeItemUnit::onUseClicked"); return;
    }
    if (items->getUseItemLastTimesByTID(owned->getItemID()) < 1)
        return popups->showMessage("今日使用次数已达上限，请明日再使用");
    popups->showMessage("", 15.0f);
    // The uid and the list are fetched before the request. After it only these locals are used, so
    // the rest does not depend on the cell or the item pointer staying as they were.
    const unsigned long long uid = m_nItemUID;
    JN_LayerItemList* list = nearest<JN_LayerItemList>();
    items->cs_item_use(uid, 1);
    if (list) list->onItemUsed(uid);
}

void QD_NodeItemUnit::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // Replies of another kind, and a null response, are ignored. A matching one clears the
    // messages, including the one onUseClicked put up before sending.
    if (!reply || playermsg::openReply(reply->getData()) != kUseReply) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
}

// ------------------------------------------------------------------ binding

bool QD_NodeItemUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // With anchors on, the base class gets the first look at each node, and a name it claims is
    // not bound here.
    if (m_bWithAnchors && QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // The menu must let touches through, or a drag that starts on a button would never reach
        // the scrolling list below. The name counts as handled even if the node is not a menu.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // The name is accepted in any mix of upper and lower case. Passing it as its own expected name
    // makes the bind match whichever spelling came in.
    if (strcasecmp(name, "equip_attribute_board") == 0) return bindMember(name, name, node, m_pBoard);
    if (bindMember(name, "PositionSign", node, m_pPositionSign) || bindMember(name, "name", node, m_pName) ||
        bindMember(name, "beEquip", node, m_pBeEquip) || bindMember(name, "Description", node, m_pDescription) ||
        bindMember(name, "Exp", node, m_pExp) || bindMember(name, "LastTimes", node, m_pLastTimes) ||
        bindMember(name, "OverTime", node, m_pOverTime) || bindMember(name, "isChecked", node, m_pIsChecked) ||
        bindMember(name, "isTreChecked", node, m_pIsTreChecked) ||
        bindMember(name, "treasureRefine", node, m_pTreasureRefine) || bindNumbered(name, "star", node, m_pStars))
        return true;
    // Holds the addresses of the members so that the bind can write to them, in the same order as
    // kItemUnitGroups.
    engine::CCNode** const groups[] = {&m_pNormal1, &m_pNormal2, &m_pChange, &m_pSale,
                                       &m_pChoose,  &m_pChoose2, &m_pOpen,   &m_pUse};
    for (size_t i = 0; i < sizeof groups / sizeof groups[0]; ++i)
        if (bindMember(name, kItemUnitGroups[i], node, *groups[i])) return true;
    char expected[32];
    for (int i = 0; i < kAttributeSlots; ++i) {
        // The layout counts from 1: "EffetType1" and "EffetType1Des" are the icon and text of slot
        // 0. The buffer is reused, so the icon name has to be tested before the text name
        // overwrites it.
        std::snprintf(expected, sizeof expected, "EffetType%d", i + 1);
        if (bindMember(name, expected, node, m_pAttrIcons[i])) return true;
        std::snprintf(expected, sizeof expected, "EffetType%dDes", i + 1);
        if (bindMember(name, expected, node, m_pAttrTexts[i])) return true;
    }
    return false;
}

engine::CallFuncOSelector QD_NodeItemUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    // The handlers are members of this class cast to the base selector type, so they may only be
    // resolved when the target is this cell.
    if (target != this || !name) return nullptr;
    using Handler = void (QD_NodeItemUnit::*)(engine::CCObject*);
    // Built on the first call and shared by all cells. The std::string keys compare by content,
    // and a button whose callback is not listed resolves to null.
    static const std::map<std::string, Handler> handlers = {
        {"onDetailClicked", &QD_NodeItemUnit::onDetailClicked},   {"onEnhanceClicked", &QD_NodeItemUnit::onEnhanceClicked},
        {"onEnhance2Clicked", &QD_NodeItemUnit::onEnhance2Clicked}, {"onLevelUpClicked", &QD_NodeItemUnit::onLevelUpClicked},
        {"onSaleClicked", &QD_NodeItemUnit::onSaleClicked},       {"onChangeClicked", &QD_NodeItemUnit::onChangeClicked},
        {"onChooseClicked", &QD_NodeItemUnit::onChooseClicked},   {"onOpenClicked", &QD_NodeItemUnit::onOpenClicked},
        {"onUseClicked", &QD_NodeItemUnit::onUseClicked},         {"onTreChooseClicked", &QD_NodeItemUnit::onTreChooseClicked},
    };
    auto found = handlers.find(name);
    return found == handlers.end() ? nullptr : static_cast<engine::CallFuncOSelector>(found->second);
}

// The cell takes its taps through menu items alone, so there is no control handler to offer.
engine::ControlSelector QD_NodeItemUnit::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
