/*
 * Holds what the general and equipment cells share, and picks the class to build from the kind.
 * initCell stores uid and kind, reads the layout with the cell itself as the receiver of the named
 * nodes, and calls the virtual onResetWnd, so a subclass adds its own figures after the shared
 * name, stars and icon. A tap ends in report, which climbs the parents to the nearest delegate. No
 * pointer to that delegate is kept, so a cell can report only while it sits below one.
 */
#include "features/compose/JN_NodeSelect.h"

#include <cstdio>
#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "features/compose/JN_NodeItemsSelect.h"
#include "features/compose/JN_NodeMonsterSelect.h"
#include "features/compose/JN_NodeSelectDelegate.h"

namespace {

/// Reads only the "size" node of a cell layout.
class SelectCellSizeReader : public engine::CCObject, public engine::extension::CCBMemberVariableAssigner {
public:
    // Answers true for each name, so the reader takes every node as dealt with, though only the
    // size is kept.
    bool onAssignCCBMemberVariable(engine::CCObject*, const char* name, engine::CCNode* node) override
    {
        if (name && node && std::strcmp(name, "size") == 0) size = node->getContentSize();
        return true;
    }
    engine::CCSize size;
};

}  // namespace

JN_NodeSelect* JN_NodeSelect::create(uint16_t kind, uint64_t uid, bool tutorial)
{
    // The tutorial flag matters to general cells only. A kind other than these two gives null,
    // which callers must test for.
    if (kind == kGeneral) return JN_NodeMonsterSelect::create(uid, kGeneral, tutorial);
    if (kind == kEquipment) return JN_NodeItemsSelect::create(uid, kEquipment);
    return nullptr;
}

engine::CCSize JN_NodeSelect::getUintSize(uint16_t kind)
{
    const char* layout = kind == kGeneral     ? JN_NodeMonsterSelect::kLayout
                         : kind == kEquipment ? JN_NodeItemsSelect::kLayout
                                              : nullptr;
    // An unknown kind has no layout and gets the default, empty size.
    if (layout == nullptr) return engine::CCSize();
    auto* reader = new SelectCellSizeReader();
    (void)readLayout(layout, reader);
    // Copied out before the release, which gives up the reference from new and with it the reader.
    const engine::CCSize size = reader->size;
    reader->release();
    return size;
}

JN_NodeSelect::~JN_NodeSelect()
{
    releaseMember(m_pButton);
    releaseMember(m_pName);
    releaseMember(m_pMenuText);
    releaseMember(m_pIconPos);
    // Taken by reference, so that releaseMember works on the array element and not on a copy of
    // the pointer.
    for (engine::CCNode*& star : m_pStars) releaseMember(star);
    releaseMember(m_pMenus);
    releaseMember(m_pButtons);
}

bool JN_NodeSelect::initCell(const char* layout, uint64_t uid, uint16_t kind)
{
    if (!QD_LayerWindow::init()) return false;
    // Kept before reading: the binding shows the attribute board by kind.
    m_nUid = uid;
    m_nKind = kind;
    engine::CCNode* root = readLayout(layout, this);
    // Unlike in the formula cell, a layout that cannot be read is a failure here, and create
    // returns null.
    if (root == nullptr) return false;
    addChild(root);
    onResetWnd();
    return true;
}

void JN_NodeSelect::setStar(int count)
{
    // A count of 3 shows stars 0 to 2 and hides the others; a count above kStars shows all that
    // are bound, and 0 hides them.
    for (int i = 0; i < kStars; ++i)
        if (m_pStars[i]) m_pStars[i]->setVisible(i < count);
}

void JN_NodeSelect::onResetWnd()
{
    char text[128];
    if (m_nKind == kEquipment) {
        ItemData* item = ItemManager::getInstance()->getItemDataByUID(m_nUid);
        ItemTemplete* templ = item ? ItemManager::getInstance()->getItemTempleteByID(item->getItemID()) : nullptr;
        // If the item or its template is gone, the cell keeps its last content.
        if (templ == nullptr) return;
        setStar(templ->getItemStar());
        // Equipment carries its rank even at zero, as "+0", whereas a general drops the suffix
        // there.
        std::snprintf(text, sizeof text, "%s+%d", templ->getName().c_str(), item->getItemRank());
        if (m_pName) m_pName->setString(text);
        if (m_pIconPos) {
            // The old icon goes first, or each refresh would put another one on top.
            m_pIconPos->removeAllChildrenWithCleanup(true);
            if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(m_nUid)))
                m_pIconPos->addChild(icon);
        }
        NSGameHelper::setQualityColor(m_pName, templ->getItemStar());
    } else if (m_nKind == kGeneral) {
        QD_GerManager* gers = QD_GerManager::getInstance();
        GerData* ger = gers->getGerDataByUID(m_nUid);
        GerTemplete* templ = ger ? gers->getGerTempleteByID(ger->getGerTypeID()) : nullptr;
        if (templ == nullptr) return;
        setStar(templ->getGerStar());
        const int rank = ger->getGerQuallity();
        const char* name = templ->getGerName(static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(rank)));
        // A null must not reach the %s conversions below.
        if (name == nullptr) name = "";
        // Only the last digit of the rank is printed, while the whole rank picks the name: 23 adds
        // "+3" and 20 adds nothing.
        if (rank % 10 != 0)
            std::snprintf(text, sizeof text, "%s+%d", name, rank % 10);
        else
            std::snprintf(text, sizeof text, "%s", name);
        if (m_pName) m_pName->setString(text);
        if (m_pIconPos) {
            m_pIconPos->removeAllChildrenWithCleanup(true);
            if (QD_NodeGer* icon = QD_NodeGer::create(static_cast<unsigned long long>(m_nUid)))
                m_pIconPos->addChild(icon);
        }
        NSGameHelper::setQualityColor(m_pName, templ->getGerStar());
    }
}

void JN_NodeSelect::report()
{
    // Starts at the parent, so the cell does not ask itself. The cast goes across from node to
    // delegate, which works for a window that derives from both, such as JN_LayerSelectMaterial.
    for (engine::CCNode* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* delegate = dynamic_cast<JN_NodeSelectDelegate*>(node);
        if (delegate == nullptr) continue;
        if (m_bIsInputed)
            delegate->onInputedNodeSelected(m_nUid, m_nKind);
        else
            delegate->onNodeSelected(m_nUid, m_nKind);
        // Only the nearest delegate is told. It may have begun to close the window, so nothing of
        // the cell is used after the call.
        return;
    }
}

bool JN_NodeSelect::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (!name || !node) return false;
    // The cell's size comes from the layout's "size" node, whoever owns it.
    if (std::strcmp(name, "size") == 0) {
        m_cellSize = node->getContentSize();
        return true;
    }
    if (target != this) return false;
    // The first name that matches ends the chain; without a match the result is false, and the
    // subclass goes on to try its own names.
    return bindMember(name, "btn_1", node, m_pButton) || bindMember(name, "name", node, m_pName) ||
           bindMember(name, "menu_text", node, m_pMenuText) || bindMember(name, "IconPos", node, m_pIconPos) ||
           bindMember(name, "node_menus", node, m_pMenus) || bindMember(name, "node_buttons", node, m_pButtons) ||
           bindNumbered(name, "star", node, m_pStars);
}
