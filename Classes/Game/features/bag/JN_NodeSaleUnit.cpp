/*
 * Shows one formula item as a row and reacts to its buttons. init() loads the layout, whose named
 * nodes come back through onAssignCCBMemberVariable(), and then onResetWnd() fills them from the
 * item's template and its composition. sMaterialsHelper does the counting for the material lines
 * and the compose button. Taps arrive through the two selector resolvers and either flip the
 * check, open the detail, or ask the installed maker for a compose platform.
 */
#include "features/bag/JN_NodeSaleUnit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/compose/JN_ComposeTemplate.h"
#include "features/bag/QD_LayerListOther.h"
#include "model/player/QD_TeamData.h"
#include "ui/widgets/NodeText.h"

namespace {

const engine::ccColor3B kSaleEnough{0, 255, 0};
const engine::ccColor3B kSaleShort{166, 166, 166};
// Shared by all rows; while it is null a tap on the formula button opens nothing.
QD_LayerWindow* (*s_formulaPlatformMaker)(int) = nullptr;

}  // namespace

// Counts needed materials by id first, so the passes over the bag or the generals can skip
// whatever the formula does not use. Compose type 2 takes items; every other type takes generals.
JN_NodeSaleUnit::sMaterialsHelper::sMaterialsHelper(const JN_ComposeTemplate& formula)
{
    const uint16_t* materials = formula.getMaterialsArray();
    // A material listed twice raises its count instead of adding an entry: 7, 7, 9 becomes 7 twice
    // and 9 once. At most five entries are read.
    for (int i = 0; i < formula.getMaterialCount() && i < 5; ++i) ++needed[materials[i]];
    if (formula.getComposeType() == 2) {
        engine::CCArray* bag = ItemManager::getInstance()->m_pItemArray;
        if (bag) {
            for (engine::CCObject* object : *bag) {
                auto* item = dynamic_cast<ItemData*>(object);
                if (item == nullptr || item->getUsed() || needed.count(item->getItemID()) == 0) continue;
                ++owned[item->getItemID()];
            }
        }
    } else if (engine::CCArray* generals = QD_GerManager::getInstance()->getGerDataArray()) {
        QD_TeamData* team = QD_TeamData::getInstance();
        for (engine::CCObject* object : *generals) {
            auto* ger = static_cast<GerData*>(object);
            // Generals in the team are left out, so they never count towards a composition.
            if (team->checkInTeam(ger) || needed.count(ger->getGerTypeID()) == 0) continue;
            ++owned[ger->getGerTypeID()];
        }
    }
    // An id missing from the owned map counts as 0, and one short material is enough to fail:
    // needing two of 7 and one of 9 while owning one of 7 and three of 9 gives false. A formula
    // without materials stays true.
    for (const auto& [id, count] : needed) {
        auto found = owned.find(id);
        if ((found == owned.end() ? 0 : found->second) < count) enough = false;
    }
}

JN_NodeSaleUnit* JN_NodeSaleUnit::createFormula(ItemData* item, bool forSale)
{
    auto* unit = new JN_NodeSaleUnit();
    if (!unit->init(item)) {
        unit->release();
        return nullptr;
    }
    unit->autorelease();
    // Has to follow init(), since the two nodes it switches are bound only while the layout loads.
    unit->setForSale(forSale);
    return unit;
}

// Loads the row's layout just to measure its "cellSize" node, so each call costs a layout load;
// callers should keep the result rather than ask per row.
engine::CCSize JN_NodeSaleUnit::getCellSize()
{
    JN_CcbAutoMemberWnd* probe = JN_CcbAutoMemberWnd::create(kLayout);
    engine::CCNode* size = probe ? (*probe)["cellSize"] : nullptr;
    return size ? size->getContentSize() : engine::CCSize();
}

JN_NodeSaleUnit::~JN_NodeSaleUnit()
{
    // Gives back the references taken when the layout's nodes were bound; members that were never
    // bound are still null here.
    releaseMember(m_pHeadNode);
    releaseMember(m_pItemName);
    releaseMember(m_pItemPrice);
    releaseMember(m_pDescLabel);
    releaseMember(m_pSaleNode);
    releaseMember(m_pItemNode);
    releaseMember(m_pUseBtn);
    for (engine::CCNode*& star : m_pStars) releaseMember(star);
    for (engine::CCLabelTTF*& line : m_pMaterials) releaseMember(line);
}

bool JN_NodeSaleUnit::init(ItemData* item)
{
    if (item == nullptr || !QD_LayerWindow::init()) return false;
    // The item must be set before onResetWnd(), which returns early without it.
    m_pItem = item;
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    setTag(item->getItemID());
    onResetWnd();
    return true;
}

void JN_NodeSaleUnit::setForSale(bool forSale)
{
    // Exactly one of the two nodes shows, so a row offers either the sale controls or the item
    // ones.
    nodetext::show(m_pSaleNode, forSale);
    nodetext::show(m_pItemNode, !forSale);
}

void JN_NodeSaleUnit::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (m_pItem == nullptr) return;
    ItemManager* items = ItemManager::getInstance();
    ItemTemplete* templ = items->getItemTempleteByID(m_pItem->getItemID());
    // Without a template nothing is filled in, and the row keeps the texts of its layout.
    if (templ == nullptr) return;
    if (m_pItemName) {
        m_pItemName->setString(templ->getName().c_str());
        NSGameHelper::setQualityColor(m_pItemName, templ->getItemStar());
    }
    if (m_pItemPrice) m_pItemPrice->setString(std::to_string(templ->getItemCost()).c_str());
    // Star k lights when k + 1 does not exceed the item's star: with 3 stars, indexes 0 to 2 show
    // and 3 to 6 hide.
    for (int k = 0; k < kStars; ++k) nodetext::show(m_pStars[k], k + 1 <= templ->getItemStar());
    if (m_pDescLabel) m_pDescLabel->setString(templ->getDesc().c_str());
    if (m_pHeadNode) {
        // A reset can run more than once, so the old icon goes first; otherwise icons would pile
        // up.
        m_pHeadNode->removeAllChildren();
        if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned short>(m_pItem->getItemID())))
            m_pHeadNode->addChild(icon);
    }
    // The item's own id is also the key of its composition. Without one, the material lines and
    // the compose button are left as they were.
    JN_ComposeTemplate* formula = JN_ComposeMgr::getInstance()->getComposeTemplateByID(m_pItem->getItemID());
    if (formula == nullptr) return;
    const sMaterialsHelper materials(*formula);
    // All lines start hidden, and only those filled below show again, so no text of an earlier
    // reset remains visible.
    for (engine::CCLabelTTF* line : m_pMaterials) nodetext::show(line, false);
    int next = 0;
    // The map runs by ascending id, so lines follow the material ids and not the order in the
    // formula, and a repeated material takes a single line.
    for (const auto& [id, count] : materials.needed) {
        if (next >= kMaterialLines) break;
        // The index moves on even when the label is missing from the layout, so that material is
        // dropped and the next one uses the next label.
        engine::CCLabelTTF* line = m_pMaterials[next++];
        if (line == nullptr) continue;
        auto found = materials.owned.find(id);
        const int owned = found == materials.owned.end() ? 0 : found->second;
        line->setColor(owned >= count ? kSaleEnough : kSaleShort);
        const char* name = nullptr;
        if (formula->getComposeType() == 2) {
            if (ItemTemplete* material = items->getItemTempleteByID(id)) name = material->getName().c_str();
        } else if (GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(id)) {
            name = ger->getGerName();
        }
        if (name == nullptr) continue;  // a material without template keeps its line hidden
        char text[160];
        std::snprintf(text, sizeof text, "%s %d/%d", name, owned, count);
        line->setString(text);
        line->setVisible(true);
    }
    // Uses the result for all materials, including any whose line stayed hidden for want of a
    // name.
    nodetext::show(m_pUseBtn, materials.enough);
}

void JN_NodeSaleUnit::onCheck_Clicked(engine::CCObject* sender)
{
    // The state flips before the delegate is told, so getChecked() already gives the new value
    // inside the callback. The button picture follows the state, not the other way round.
    m_bChecked = !m_bChecked;
    if (auto* button = dynamic_cast<engine::CCMenuItemImage*>(sender)) m_bChecked ? button->selected() : button->unselected();
    if (m_pDelegate) m_pDelegate->onSaleUnitChecked(this);
}

void JN_NodeSaleUnit::onDetailClicked(engine::CCObject*)
{
    if (m_pItem == nullptr) return;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    // The detail is added to the scene and not to this row, so without a running scene there is
    // nowhere to show it.
    if (scene == nullptr) return;
    if (JN_LayerItemDetail* detail = JN_LayerItemDetail::createByType(m_pItem->getItemID()))
        scene->addChild(detail, kDetailZOrder);
}

void JN_NodeSaleUnit::setFormulaPlatformMaker(QD_LayerWindow* (*maker)(int itemId))
{
    s_formulaPlatformMaker = maker;
}

bool JN_NodeSaleUnit::hasFormulaPlatformMaker() { return s_formulaPlatformMaker != nullptr; }

void JN_NodeSaleUnit::onFormulaClicked(engine::CCObject*, unsigned int)
{
    if (m_pItem == nullptr) return;
    // The nearest items page takes the platform over itself.
    QD_LayerListOther* page = nullptr;
    // Climbs the parents and stops at the first items page, which then receives the platform as a
    // pushed layer. A row with no such page above it does nothing on a tap.
    for (engine::CCNode* node = getParent(); node != nullptr && page == nullptr; node = node->getParent())
        page = dynamic_cast<QD_LayerListOther*>(node);
    if (page == nullptr) return;
    if (s_formulaPlatformMaker == nullptr) return;
    if (QD_LayerWindow* platform = s_formulaPlatformMaker(m_pItem->getItemID())) page->pushLayer(platform, false);
}

bool JN_NodeSaleUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to claim a name; only names it leaves are matched
    // against this row's own members.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    if (std::strcmp(name, "scrollmenu") == 0) {
        // The row sits in a scrolling list: a menu that swallowed touches would keep a drag
        // starting on its buttons from reaching the list.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // The chain stops at the first binding that reports success; a name that none accepts returns
    // false, leaving the node unclaimed.
    return bindMember(name, "m_pHeadNode", node, m_pHeadNode) || bindMember(name, "m_pItemName", node, m_pItemName) ||
           bindMember(name, "m_pItemPrice", node, m_pItemPrice) || bindMember(name, "m_pDescLabel", node, m_pDescLabel) ||
           bindMember(name, "m_pSaleNode", node, m_pSaleNode) || bindMember(name, "m_pItemNode", node, m_pItemNode) ||
           bindMember(name, "m_pUseBtn", node, m_pUseBtn) || bindNumbered(name, "star", node, m_pStars) ||
           bindNumbered(name, "material", node, m_pMaterials);
}

// Names must match the layout's callbacks exactly. An unknown name gives null, so its button has
// no handler here.
engine::CallFuncOSelector JN_NodeSaleUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onCheck_Clicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeSaleUnit::onCheck_Clicked);
    if (std::strcmp(name, "onDetailClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeSaleUnit::onDetailClicked);
    return nullptr;
}

// The formula button is a control, whose callback also takes an event, so it is resolved here
// apart from the menu items.
engine::ControlSelector JN_NodeSaleUnit::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr || std::strcmp(name, "onFormulaClicked") != 0) return nullptr;
    return static_cast<engine::ControlSelector>(&JN_NodeSaleUnit::onFormulaClicked);
}
