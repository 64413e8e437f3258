/*
 * Shows a scrolling grid of portraits, sends the player's pick to the server and applies it only
 * when the reply accepts it. init() builds the grid once: sortArray() orders the candidates, those
 * the player has collected are counted to size the scroll area, and a second walk builds their
 * cells. The cells are read with this window as binder, so the four cell members are scratch
 * pointers to the cell being filled. A cell's button carries its portrait number as tag, and that
 * same number is sent to the server and compared with the role's current head.
 */
#include "features/social/JN_ChangeHead.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_DataShowPic.h"
#include "model/player/QD_GerManager.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "model/player/QD_PicShow.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// Stores the node without taking a reference, which suits pointers used only while one cell is
// filled. A node of another type still consumes the name but leaves the slot null.
template <typename T>
bool bindHeadWeak(const char* name, const char* expected, engine::CCNode* node, T*& slot)
{
    if (!name || !node || std::strcmp(name, expected) != 0) return false;
    slot = dynamic_cast<T*>(node);
    return true;
}

// Both id and shape must match: owning a general in shape 1 does not offer its shape 2 portrait.
bool collected(QD_PicShow* candidate)
{
    engine::CCArray* got = QD_DataShowPic::getInstance()->m_pGerGather;
    for (engine::CCObject* object : *got) {
        auto* entry = static_cast<QD_PicShow*>(object);
        if (entry->getID() == candidate->getID() && entry->getShape() == candidate->getShape()) return true;
    }
    return false;
}

}  // namespace

JN_ChangeHead* JN_ChangeHead::create()
{
    auto* window = new JN_ChangeHead();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

JN_ChangeHead::JN_ChangeHead()
{
    // The window owns this reference until the destructor; sortArray() only empties and refills
    // the array.
    m_pCandidates = new engine::CCArray();
    SocketClient::getInstance()->registerResponseObject(
        kReply, static_cast<engine::NodeDataSelector>(&JN_ChangeHead::onServerMsgRecv), this);
}

JN_ChangeHead::~JN_ChangeHead()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kReply, this);
    m_pCandidates->release();
    // Only the two members bound with bindMember() are released. The cell pointers are weak, and
    // the scroll view belongs to its parent node.
    releaseMember(m_pListPic);
    releaseMember(m_pHead);
}

bool JN_ChangeHead::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    addChild(root);
    // A layout without the list node still gives a working window, with the current head but no
    // grid.
    if (!m_pListPic) {
        onResetWnd();
        return true;
    }
    const engine::CCSize area = m_pListPic->getContentSize();
    engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(area);
    view->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    view->setAnchorPoint(engine::CCPoint(0, 0));
    view->setPosition(engine::CCPoint(0, 0));
    m_pScrollView = view;
    // Read for its "cellSize" binding, which the heights below depend on. It also points the cell
    // members at nodes of this discarded cell, one reason the loop clears them.
    readLayout(kCellLayout, this);  // the cell size alone
    sortArray();

    // Cells are placed downwards from the top of the content, so the full height must be known
    // before the first one is positioned.
    int count = 0;
    for (engine::CCObject* object : *m_pCandidates)
        if (collected(static_cast<QD_PicShow*>(object))) ++count;
    // Rounds up: if kColumns were 4, 9 portraits would take 2 full rows and 1 partial row, so 3.
    const int rows = count / kColumns + (count % kColumns != 0 ? 1 : 0);
    const float height = static_cast<float>(rows) * m_cellSize.height;
    view->setContentSize(engine::CCSize(area.width, height));
    // Starts the list at its top, since y grows upwards: a view 300 high with content 500 high
    // gets offset -200.
    view->setContentOffset(engine::CCPoint(0, area.height - height));

    QD_GerManager* gers = QD_GerManager::getInstance();
    // Counts the cells placed, not the candidates visited, so a skipped candidate leaves no gap in
    // the grid.
    int n = 0;
    for (engine::CCObject* object : *m_pCandidates) {
        auto* candidate = static_cast<QD_PicShow*>(object);
        if (!collected(candidate)) continue;
        GerTemplete* ger = gers->getGerTempleteByID(candidate->getID());
        if (!ger) continue;
        // Cleared before each read; otherwise a cell lacking one of these nodes would write into
        // the previous cell.
        m_pItemIcon = nullptr;
        m_pIconFrame = nullptr;
        m_pName = nullptr;
        m_pDetailButton = nullptr;
        engine::CCNode* cell = readLayout(kCellLayout, this);
        if (!cell) continue;
        if (m_pItemIcon) NSGameHelper::setSpriteFrame(m_pItemIcon, ger->getGerFace(candidate->getShape()));
        NSGameHelper::setHeadFrame(m_pIconFrame, ger->getGerStar(), 0, 0);
        const char* name = ger->getGerName(candidate->getShape());
        if (m_pName) m_pName->setString(name ? name : "");
        // Packs id and shape into one number, which onDetailClicked() sends unchanged as the head.
        // Ids must stay below kShapeFactor, or two portraits could share a number.
        if (m_pDetailButton)
            m_pDetailButton->setTag(static_cast<int>(candidate->getID() + candidate->getShape() * kShapeFactor));
        // The 0.5 aims at the middle of the slot. With 4 columns, n = 5 is column 1 of row 1: x is
        // 1.5 cell widths, y is 1.5 cell heights below the top.
        cell->setPosition(engine::CCPoint(m_cellSize.width * (static_cast<float>(n % kColumns) + 0.5f),
                                          height - m_cellSize.height * (static_cast<float>(n / kColumns) + 0.5f)));
        view->addChild(cell);
        ++n;
    }
    m_pItemIcon = nullptr;
    m_pIconFrame = nullptr;
    m_pName = nullptr;
    m_pDetailButton = nullptr;
    m_pListPic->addChild(view);
    onResetWnd();
    return true;
}

void JN_ChangeHead::sortArray()
{
    m_pCandidates->removeAllObjects();
    engine::CCArray* catalogue = QD_DataShowPic::getInstance()->getGerTempletes();
    QD_GerManager* gers = QD_GerManager::getInstance();
    // One pass per shape puts higher shapes first and keeps catalogue order within a shape: A1,
    // A3, B2, B3 becomes A3, B3, B2, A1. The break below ends only the current pass.
    for (uint16_t form = 3; form >= 1; --form) {
        for (engine::CCObject* object : *catalogue) {
            auto* entry = static_cast<QD_PicShow*>(object);
            GerTemplete* ger = gers->getGerTempleteByID(entry->getID());
            // The catalogue lists the strong generals first; the pass ends at
            // the first weaker (or unknown) one.
            if (!ger || ger->getGerStar() < 4) break;
            if (entry->getShape() == form) m_pCandidates->addObject(entry);
        }
    }
}

// Serves both the window's layout and the cell layout, so names must not clash between the two.
bool JN_ChangeHead::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (std::strcmp(name, "cellSize") == 0) {
        if (node) m_cellSize = node->getContentSize();
        return true;
    }
    if (std::strcmp(name, "scrollmenu") == 0) {
        // Lets a drag that begins on a portrait button still scroll the list.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindHeadWeak(name, "ItemIcon", node, m_pItemIcon) || bindHeadWeak(name, "IconFrame", node, m_pIconFrame) ||
           bindHeadWeak(name, "name", node, m_pName) || bindHeadWeak(name, "m_pDetailButton", node, m_pDetailButton) ||
           bindMember(name, "ListPic", node, m_pListPic) || bindMember(name, "head", node, m_pHead);
}

// Menu items resolve here and control buttons in the next method, because control handlers also
// take an event argument.
engine::CallFuncOSelector JN_ChangeHead::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name || std::strcmp(name, "onDetailClicked") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&JN_ChangeHead::onDetailClicked);
}

engine::ControlSelector JN_ChangeHead::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBreakClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_ChangeHead::onBreakClicked);
    if (std::strcmp(name, "onDefClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_ChangeHead::onDefClicked);
    if (std::strcmp(name, "onSelectPhotoClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_ChangeHead::onSelectPhotoClicked);
    if (std::strcmp(name, "onPhotoClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_ChangeHead::onPhotoClicked);
    return nullptr;
}

// Redraws the head alone; the grid stays as init() built it.
void JN_ChangeHead::onResetWnd()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    if (m_pHead) NSGameHelper::setRoleIcon(m_pHead, role->getSex() == 1, role->getHead(), role->getTitle());
}

void JN_ChangeHead::cs_role_change_head(uint32_t head)
{
    playermsg::send(kRequest, kRequest, [head](SerBuffer& data) { data.WriteUINT32(head); });
}

void JN_ChangeHead::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* data = reply->getData();
    if (playermsg::openReply(data) != kReply) return;
    uint8_t result = 0;
    uint32_t head = 0;
    if (!data->ReadUINT8(&result)) return;
    // May fail without ending the handler, because the refusals below need only the result code.
    const bool hasHead = data->ReadUINT32(&head);
    switch (result) {
    case 1:
        if (!hasHead) return;  // a reply cut short changes no portrait
        // Must come before onResetWnd(), which reads the head back from the role data.
        QD_RoleData::getInstance()->setHead(head);
        onResetWnd();
        break;
    case 2: QD_Message::toast("头像不存在"); break;
    // Asks for a portrait of at least 4 stars, the same bound sortArray() applies to the grid.
    case 3: QD_Message::toast("请选择4星以上精灵头像"); break;
    default: QD_Message::toast("未知错误"); break;
    }
}

void JN_ChangeHead::onDetailClicked(engine::CCObject* sender)
{
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    if (!button) return;
    const auto head = static_cast<uint32_t>(button->getTag());
    if (head == QD_RoleData::getInstance()->getHead()) {
        QD_Message::toast(kInUseText);
        return;
    }
    cs_role_change_head(head);
}

void JN_ChangeHead::onDefClicked(engine::CCObject*, unsigned int)
{
    // The default portrait already shown: asking for it again would change
    // nothing, so the player is told instead.
    if (QD_RoleData::getInstance()->getHead() == 0) {
        QD_Message::toast(kInUseText);
        return;
    }
    // Head 0 is the default portrait. Grid entries have a shape of at least 1, so their tags
    // include kShapeFactor at least once.
    cs_role_change_head(0);
}
void JN_ChangeHead::onSelectPhotoClicked(engine::CCObject*, unsigned int) { QD_Message::toast("该功能暂未开放"); }
void JN_ChangeHead::onPhotoClicked(engine::CCObject*, unsigned int) { QD_Message::toast("该功能暂未开放"); }

void JN_ChangeHead::onBreakClicked(engine::CCObject*, unsigned int)
{
    // Already detached, so a repeated close does nothing.
    if (!getParent()) return;
    // The nearest role detail above is refreshed so that it shows a changed head. This has to
    // precede the removal, which cuts the parent link.
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* detail = dynamic_cast<QD_LayerRoleDetail*>(node)) {
            detail->onResetWnd();
            break;
        }
    // Stays last: removal may drop the final reference and destroy this window.
    removeFromParentAndCleanup(true);
}
