/*
 * Pages through one rich text per VIP level. init reads the player's level, loads the layout,
 * fills the page list from the XML file and picks the starting page. The arrows only move the page
 * index and call onResetWnd, which redraws from that index and the list. Layout nodes reach the
 * members through the binding callback while the layout is read, so what that callback compares
 * against must be set before. A node the layout lacks stays null and is skipped when drawing.
 */
#include "features/player/QD_LayerVipInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"

QD_LayerVipInfo* QD_LayerVipInfo::create()
{
    // The new object starts with one reference. A failed init releases it, which destroys the
    // window; otherwise the autorelease pool takes it, so a caller that keeps the window must
    // retain it or add it to a parent.
    auto* window = new QD_LayerVipInfo();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerVipInfo::~QD_LayerVipInfo()
{
    // Mirrors the bindMember calls in onAssignCCBMemberVariable: a member added there needs its
    // line here.
    releaseMember(m_pVipContainer);
    releaseMember(m_pCellSize);
    releaseMember(m_pBtnLeft);
    releaseMember(m_pBtnRight);
    releaseMember(m_pVipTitle);
    releaseMember(m_pNextVipDistance);
}

bool QD_LayerVipInfo::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Has to be set before loadResource, whose binding callback looks for a node with this name:
    // level 3 gives "3", and the node called "3" is made visible.
    m_vipText = std::to_string(QD_RoleData::getInstance()->getVipLevel());
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // Added before the root so that it lies beneath it: children of equal z order are drawn in the
    // order they were added.
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer12()) addChild(shield);
    addChild(root);
    // The arrows and the close button answer before the shield under them.
    JN_LayerShielding::setTouchPriorityOfTree(root, JN_LayerShielding::kTouchPriority - 1);
    if (m_pVipContainer) NSGameHelper::adjustScrollNode(m_pVipContainer);
    loadPages();
    // Pages count from 0 and levels from 1: level 5 opens page 4. Level 0 would give -1, which max
    // raises to 0, so it opens the same page as level 1.
    m_nPage = std::max(0, static_cast<int>(QD_RoleData::getInstance()->getVipLevel()) - 1);
    onResetWnd();
    return true;
}

void QD_LayerVipInfo::loadPages()
{
    // Clearing first makes a repeated call replace the pages instead of appending them. A file
    // that cannot be opened leaves the list empty.
    m_pages.clear();
    QD_XmlFile* file = QD_XmlFile::create(kPagesFile);
    if (!file) return;
    engine::CCArray* nodes = engine::CCArray::create();
    file->queryNodesByName("helps|help", nodes);
    // The order of the nodes is the page order; no level is read from a node, so the file has to
    // list VIP 1 first.
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        auto* node = static_cast<QD_XmlNode*>(nodes->objectAtIndex(i));
        engine::CCString* value = node->queryAttributeByName("vip");
        // A node without the attribute still adds an empty page, which keeps the numbers of the
        // pages after it.
        std::string text = value ? value->getCString() : "";
        // XML does not allow a raw '<' inside an attribute value, so the file writes its markup
        // with braces: "{b}" becomes "<b>". Each brace is converted, so a page cannot show a
        // literal one.
        std::replace(text.begin(), text.end(), '{', '<');
        std::replace(text.begin(), text.end(), '}', '>');
        m_pages.push_back(text);
    }
}

bool QD_LayerVipInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // A null name has to be refused here, because the comparison with m_vipText below would read
    // through it.
    if (target != this || !name || !node) return false;
    if (bindMember(name, "m_pVipContainer", node, m_pVipContainer) || bindMember(name, "cellSize", node, m_pCellSize) ||
        bindMember(name, "m_pBtnLeft", node, m_pBtnLeft) || bindMember(name, "m_pBtnRight", node, m_pBtnRight) ||
        bindMember(name, "m_pVipTitle", node, m_pVipTitle) ||
        bindMember(name, "m_pNextVipDistance", node, m_pNextVipDistance))
        return true;
    if (m_vipText == name) {
        node->setVisible(true);
        return true;
    }
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_LayerVipInfo::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name || std::strcmp(name, "onCloseClicked") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_LayerVipInfo::onCloseClicked);
}

engine::ControlSelector QD_LayerVipInfo::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onTurnleftClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerVipInfo::onTurnleftClicked);
    if (std::strcmp(name, "onTurnRightClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerVipInfo::onTurnRightClicked);
    return nullptr;
}

void QD_LayerVipInfo::onResetWnd()
{
    // With an empty list even page 0 is out of range, so the layout keeps its own texts and
    // arrows.
    if (m_nPage < 0 || m_nPage >= static_cast<int>(m_pages.size())) return;
    // With three pages, page 0 shows only the right arrow, page 1 both and page 2 only the left; a
    // single page shows neither.
    if (m_pBtnLeft) m_pBtnLeft->setVisible(m_nPage > 0);
    if (m_pBtnRight) m_pBtnRight->setVisible(m_nPage + 1 < static_cast<int>(m_pages.size()));
    if (m_pVipContainer) {
        // The previous page's box must go first, or the texts would pile up on each other.
        m_pVipContainer->removeAllChildrenWithCleanup(true);
        const engine::CCSize area = m_pVipContainer->getContentSize();
        RichBox* box = RichBox::create();
        if (box) {
            sRbfContent* content = box->getRbContent();
            // Text and area are filled in before reparse, and the box's height is read only after
            // it, because the placement below needs the size of the new text.
            content->text = m_pages[static_cast<std::size_t>(m_nPage)];
            content->width = area.width;
            content->height = area.height;
            box->reparse();
            m_pVipContainer->addChild(box);
            // Shifts the box by the height left over: an area of 300 and a box of 220 move it up
            // by 80, while a box of 380 moves it down by 80, so that long text runs out at the
            // bottom and not at the top.
            box->setPositionY(box->getPosition().y + (area.height - box->getContentSize().height));
        }
    }
    char text[96];
    if (m_pVipTitle) {
        std::snprintf(text, sizeof text, "vip %d", m_nPage + 1);
        m_pVipTitle->setString(text);
    }
    if (m_pNextVipDistance) {
        QD_RoleData* role = QD_RoleData::getInstance();
        // Depends on the role and not on the page, so turning pages leaves it unchanged. The
        // division drops the remainder: a value of 605 at level 3 shows 60 and vip-4.
        std::snprintf(text, sizeof text, "再充%d元, 享受vip-%d特权.", role->getVipLevelUpPay() / 10,
                      role->getVipLevel() + 1);
        m_pNextVipDistance->setString(text);
    }
}

void QD_LayerVipInfo::onCloseClicked(engine::CCObject*) { popLayer(false); }

void QD_LayerVipInfo::onTurnleftClicked(engine::CCObject*, unsigned int)
{
    // Keeps the index valid by itself, without relying on the arrow being hidden on the first
    // page.
    if (m_nPage <= 0) return;
    --m_nPage;
    onResetWnd();
}

void QD_LayerVipInfo::onTurnRightClicked(engine::CCObject*, unsigned int)
{
    // Also covers an empty list, where 0 + 1 >= 0 returns at once.
    if (m_nPage + 1 >= static_cast<int>(m_pages.size())) return;
    ++m_nPage;
    onResetWnd();
}
