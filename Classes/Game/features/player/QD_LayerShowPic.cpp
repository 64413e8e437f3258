/*
 * Shows a tabbed grid of catalogue entries and marks those the player has not collected. The
 * chosen type drives everything: onResetWnd selects the tab and hands the matching catalogue and
 * collected list to buildGrid, while tab clicks store a new type and call dirty() instead of
 * building the grid themselves. The icon layout is read once per cell with this window as its
 * owner, so the icon members are scratch slots that describe only the icon being filled. The tag
 * on each detail button carries the entry's identity to onDetailClicked, which must decode it the
 * way buildGrid encoded it.
 */
#include "features/player/QD_LayerShowPic.h"


#include <cstring>

#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/JN_FunctionMainWnd.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "CCDirector.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_DataShowPic.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "model/player/QD_PicShow.h"
#include "sprite_nodes/CCSprite.h"

namespace {

/// Binds an icon member without a reference: the icon node holds it.
template <typename T>
bool bindWeak(const char* name, const char* expected, engine::CCNode* node, T*& slot)
{
    if (!name || !node || std::strcmp(name, expected) != 0) return false;
    // A matching name with a node of another type still counts as handled but leaves the slot
    // null, so users of these slots check them first.
    slot = dynamic_cast<T*>(node);
    return true;
}

// Scans the whole list for each entry. With monsters set, id 12 in shape 1 does not count as
// collected when the list holds only id 12 in shape 2; for items id 12 alone is enough. A null
// list means nothing is collected.
bool isCollected(QD_PicShow* entry, engine::CCArray* collected, bool monsters)
{
    if (collected == nullptr) return false;
    for (engine::CCObject* object : *collected) {
        auto* got = static_cast<QD_PicShow*>(object);
        if (got->getID() == entry->getID() && (!monsters || got->getShape() == entry->getShape())) return true;
    }
    return false;
}

}  // namespace

QD_LayerShowPic* QD_LayerShowPic::create(kShowPicType type)
{
    auto* window = new QD_LayerShowPic();
    if (!window->init(type)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerShowPic::~QD_LayerShowPic()
{
    // Only the members bound with bindMember are released; the icon slots and the scroll view hold
    // no reference.
    releaseMember(m_pContainer);
    releaseMember(m_pBtGer);
    releaseMember(m_pBtEquip);
    releaseMember(m_pBtTreasure);
}

bool QD_LayerShowPic::init(kShowPicType type)
{
    if (!QD_LayerWindow::init()) return false;
    // Stored before onResetWnd, which picks both the selected tab and the grid from it.
    m_eType = type;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Comes before the grid is built, because buildGrid takes the scroll area from the container's
    // content size.
    if (m_pContainer) NSGameHelper::adjustScrollNode(m_pContainer);
    for (int i = 0; i < 3; ++i)
        if (engine::CCMenuItemImage* button = tabButton(i)) button->setIsScale(false);
    onResetWnd();
    return true;
}

bool QD_LayerShowPic::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Serves two layouts, the window's own and the icon's, since buildGrid passes this window as
    // owner when it reads an icon.
    if (target != this || !name) return false;
    if (std::strcmp(name, "cellSize") == 0) {
        // Only the size is copied, so the marker node need not outlive the layout it came from.
        if (node) m_cellSize = node->getContentSize();
        return true;
    }
    if (std::strcmp(name, "scrollmenu") == 0) {
        // Lets a touch that starts on an icon's menu reach the scroll view as well, so the grid
        // can be dragged from there.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // Icon names are bound again for each cell and stay unretained; the window's own nodes are
    // bound once and retained.
    return bindWeak(name, "ItemIcon", node, m_pItemIcon) || bindWeak(name, "IconFrame", node, m_pIconFrame) ||
           bindWeak(name, "name", node, m_pName) || bindWeak(name, "m_pDetailButton", node, m_pDetailButton) ||
           bindWeak(name, "invalid", node, m_pInvalid) || bindMember(name, "m_pContainer", node, m_pContainer) ||
           bindMember(name, "btGer", node, m_pBtGer) || bindMember(name, "btEquip", node, m_pBtEquip) ||
           bindMember(name, "btTreasure", node, m_pBtTreasure);
}

engine::CallFuncOSelector QD_LayerShowPic::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    static const Entry entries[] = {
        {"onGerClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerShowPic::onGerClicked)},
        {"onEquipClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerShowPic::onEquipClicked)},
        {"onTreasureClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerShowPic::onTreasureClicked)},
        {"onCloseClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerShowPic::onCloseClicked)},
        {"onDetailClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerShowPic::onDetailClicked)},
    };
    for (const Entry& entry : entries)
        if (std::strcmp(entry.name, name) == 0) return entry.selector;
    return nullptr;
}

// The index equals the kShowPicType value, so m_eType can be passed directly. A new type needs a
// case here and a higher limit in the loops over the tabs.
engine::CCMenuItemImage* QD_LayerShowPic::tabButton(int index) const
{
    switch (index) {
    case 0: return m_pBtGer;
    case 1: return m_pBtEquip;
    case 2: return m_pBtTreasure;
    default: return nullptr;
    }
}

void QD_LayerShowPic::onResetWnd()
{
    updateButtonSelect();
    switch (m_eType) {
    case kShowPicGer: enterGer(); break;
    case kShowPicEquip: enterEquip(); break;
    case kShowPicTreasure: enterTreasure(); break;
    }
}

void QD_LayerShowPic::updateButtonSelect()
{
    // All tabs are cleared before the current one is marked, so no earlier selection has to be
    // remembered.
    for (int i = 0; i < 3; ++i)
        if (engine::CCMenuItemImage* button = tabButton(i)) button->unselected();
    if (engine::CCMenuItemImage* button = tabButton(m_eType)) button->selected();
}

void QD_LayerShowPic::enterGer()
{
    QD_DataShowPic* store = QD_DataShowPic::getInstance();
    // True makes buildGrid match on id and shape and look the entries up as generals.
    buildGrid(store->getGerTempletes(), store->m_pGerGather, true);
}

void QD_LayerShowPic::enterEquip()
{
    QD_DataShowPic* store = QD_DataShowPic::getInstance();
    buildGrid(store->getEquipTempletes(), store->m_pEquipGather, false);
}

void QD_LayerShowPic::enterTreasure()
{
    QD_DataShowPic* store = QD_DataShowPic::getInstance();
    // Treasures take the same item path as equipment; only the two lists differ.
    buildGrid(store->getTreasureTempletes(), store->m_pTreasureGather, false);
}

// Works in two passes: the first counts the entries to fix the content height, the second places
// the icons. The height must be known first because rows are laid out downward from the top while
// y grows upward.
void QD_LayerShowPic::buildGrid(engine::CCArray* catalogue, engine::CCArray* collected, bool monsters)
{
    // The pointer is not retained, so it is cleared as soon as the old view leaves its parent.
    if (m_pScrollView) {
        m_pScrollView->removeFromParentAndCleanup(true);
        m_pScrollView = nullptr;
    }
    if (!m_pContainer) return;
    const engine::CCSize area = m_pContainer->getContentSize();
    engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(area);
    view->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    view->setAnchorPoint(engine::CCPoint(0, 0));
    view->setPosition(engine::CCPoint(0, 0));
    m_pScrollView = view;
    // Read once for the cell size alone.
    readLayout(kIconLayout, this);
    if (catalogue == nullptr) return;

    int shown = 0;
    for (engine::CCObject* object : *catalogue) {
        auto* entry = static_cast<QD_PicShow*>(object);
        // Collected entries are counted, and so are uncollected ones whose getActivata is zero. An
        // uncollected entry with that flag set stays out of the grid.
        if (isCollected(entry, collected, monsters) || !entry->getActivata()) ++shown;
    }
    // Rounds up: 10 entries give 2 rows, 11 give 3, and none gives 0.
    const int rows = shown / kColumns + (shown % kColumns != 0 ? 1 : 0);
    const float contentHeight = static_cast<float>(rows) * m_cellSize.height;
    view->setContentSize(engine::CCSize(area.width, contentHeight));
    // Starts the view at its top row. An area of 400 with content of 600 gives -200, and content
    // of 300 gives 100, which keeps a short grid against the top edge.
    view->setContentOffset(engine::CCPoint(0, area.height - contentHeight));

    QD_GerManager* gers = QD_GerManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    int k = 0;
    for (engine::CCObject* object : *catalogue) {
        auto* entry = static_cast<QD_PicShow*>(object);
        const bool got = isCollected(entry, collected, monsters);
        // The same test as in the counting pass, turned round. The two must change together or the
        // rows no longer fit the content height.
        if (!got && entry->getActivata()) continue;
        GerTemplete* ger = monsters ? gers->getGerTempleteByID(entry->getID()) : nullptr;
        ItemTemplete* item = monsters ? nullptr : items->getItemTempleteByID(entry->getID());
        // An entry without a template is skipped before k moves on, so it leaves no hole in the
        // grid.
        if (!ger && !item) continue;

        // Cleared before each read, so a node the icon layout does not bind stays null instead of
        // pointing into the previous icon.
        m_pItemIcon = nullptr;
        m_pIconFrame = nullptr;
        m_pName = nullptr;
        m_pDetailButton = nullptr;
        m_pInvalid = nullptr;
        engine::CCNode* icon = readLayout(kIconLayout, this);
        if (!icon) continue;
        if (ger) {
            if (m_pItemIcon) NSGameHelper::setSpriteFrame(m_pItemIcon, ger->getGerFace(entry->getShape()));
            NSGameHelper::setHeadFrame(m_pIconFrame, ger->getGerStar(), 0, 0);
            const char* name = ger->getGerName(entry->getShape());
            if (m_pName) m_pName->setString(name ? name : "");
            // Id and shape share one tag: id 123 in shape 2 becomes 1232. This holds only for
            // shapes below 10, since onDetailClicked takes the last digit as the shape.
            if (m_pDetailButton) m_pDetailButton->setTag(entry->getID() * 10 + entry->getShape());
        } else {
            if (m_pItemIcon) NSGameHelper::setSpriteFrame(m_pItemIcon, item->getIcon().c_str());
            NSGameHelper::setHeadFrame(m_pIconFrame, item->getItemStar(), 1, 0);
            if (m_pName) m_pName->setString(item->getName().c_str());
            if (m_pDetailButton) m_pDetailButton->setTag(entry->getID());
        }
        // The overlay shows only on entries the player has not collected.
        if (m_pInvalid) m_pInvalid->setVisible(!got);
        // The added 0.5 aims at the centre of the cell. With cells of 100 by 120 and a content
        // height of 360, k = 7 is column 2, row 1, which gives x 250 and y 180.
        icon->setPosition(engine::CCPoint((static_cast<float>(k % kColumns) + 0.5f) * m_cellSize.width,
                                          contentHeight - (static_cast<float>(k / kColumns) + 0.5f) * m_cellSize.height));
        view->addChild(icon);
        ++k;
    }
    // Nothing here keeps these nodes alive, so the slots must not be left pointing at an icon that
    // goes away with the next rebuild.
    m_pItemIcon = nullptr;
    m_pIconFrame = nullptr;
    m_pName = nullptr;
    m_pDetailButton = nullptr;
    m_pInvalid = nullptr;
    m_pContainer->addChild(view);
}

void QD_LayerShowPic::onGerClicked(engine::CCObject*)
{
    // The type is set first because updateButtonSelect reads it. The tab mark changes at once,
    // while the grid is left to dirty().
    m_eType = kShowPicGer;
    updateButtonSelect();
    dirty();
}

void QD_LayerShowPic::onEquipClicked(engine::CCObject*)
{
    m_eType = kShowPicEquip;
    updateButtonSelect();
    dirty();
}

void QD_LayerShowPic::onTreasureClicked(engine::CCObject*)
{
    m_eType = kShowPicTreasure;
    updateButtonSelect();
    dirty();
}

void QD_LayerShowPic::onCloseClicked(engine::CCObject*) { popLayer(false); }

void QD_LayerShowPic::onDetailClicked(engine::CCObject* sender)
{
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    engine::CCNode* detail = nullptr;
    // Undoes the packing of buildGrid: 1232 gives id 123 and shape 2. In the other tabs the tag is
    // the plain item id.
    if (m_eType == kShowPicGer)
        detail = QD_LayerGerDetail::create(tag / 10, static_cast<unsigned short>(tag % 10));
    else
        detail = JN_LayerItemDetail::createByType(static_cast<unsigned short>(tag));
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (detail && scene) scene->addChild(detail, kDetailZOrder);
}

void QD_LayerShowPic::onEnter()
{
    QD_LayerWindow::onEnter();
    // Runs after the base class has entered, so the panel is hidden whatever that call did to it.
    JN_FunctionMainWnd::setRoleInfoPanelVisable(false);
}

void QD_LayerShowPic::onExit()
{
    QD_LayerWindow::onExit();
    // Back to the window that opened it, with the header as that window has
    // it: the window it covered (held until it goes; a pop has already put
    // that window back in its place and no longer names it as covered).
    QD_LayerWindow* opener = m_pHoldParent ? m_pHoldParent : getLogicParent();
    // The opener's own setting decides, so the panel is not simply switched back on. With no
    // opener it is left as it is.
    if (opener) JN_FunctionMainWnd::setRoleInfoPanelVisable(opener->getShowRoleInfoPanel());
}
