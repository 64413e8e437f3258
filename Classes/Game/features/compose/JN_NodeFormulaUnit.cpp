/*
 * Builds one tappable cell from an id that is used both for the compose template and for the item
 * template. init looks up the formula to learn its kind, loads the layout, which binds the nodes
 * by name, and lets onResetWnd fill them. onResetWnd can run again to bring the completeness mark
 * up to date, and a tap is passed up the parents to the compose window.
 */
#include "features/compose/JN_NodeFormulaUnit.h"

#include <cstring>

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/compose/JN_ComposeTemplate.h"
#include "features/compose/JN_LayerComposeMain.h"
#include "sprite_nodes/CCSprite.h"

JN_NodeFormulaUnit* JN_NodeFormulaUnit::create(uint16_t composeId)
{
    auto* cell = new JN_NodeFormulaUnit();
    if (!cell->init(composeId)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

JN_NodeFormulaUnit::~JN_NodeFormulaUnit()
{
    releaseMember(m_pComplate);
    releaseMember(m_pBgFrame);
    releaseMember(m_pIconFrame);
    releaseMember(m_pName);
}

bool JN_NodeFormulaUnit::init(uint16_t composeId)
{
    if (!QD_LayerWindow::init()) return false;
    // Looked up before the layout is loaded, so an unknown id fails early; create then returns
    // null and the formula list skips the cell.
    JN_ComposeTemplate* formula = JN_ComposeMgr::getInstance()->getComposeTemplateByID(composeId);
    if (formula == nullptr) {
        engine::CCLog("[Error]:Can not find the compose id %d", static_cast<int>(composeId));
        return false;
    }
    m_nKind = formula->getComposeType();
    m_nComposeId = composeId;
    // A layout that does not load is no failure: the cell exists without content, and the null
    // tests in onResetWnd cover its unbound members.
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    // The formula list overwrites this tag with the grid index, so getComposeID is the way to get
    // the id from a cell there.
    setTag(composeId);
    onResetWnd();
    return true;
}

void JN_NodeFormulaUnit::onResetWnd()
{
    // A kind other than 1 or 2 leaves the mark hidden.
    bool complete = false;
    if (m_nKind == 1)
        complete = NSGameHelper::getGerMaterialComplateStatus(m_nComposeId);
    else if (m_nKind == 2)
        complete = NSGameHelper::getItemMaterialComplateStatus(m_nComposeId);
    if (m_pComplate) m_pComplate->setVisible(complete);
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(m_nComposeId);
    // The mark is set by now, so without an item template only the name, icon and frame keep what
    // they had.
    if (templ == nullptr) return;
    if (m_pName) {
        m_pName->setString(templ->getName().c_str());
        NSGameHelper::setQualityColor(m_pName, templ->getItemStar());
    }
    if (m_pIconFrame) NSGameHelper::setSpriteFrame(m_pIconFrame, templ->getIcon().c_str());
    if (m_pBgFrame) NSGameHelper::setHeadFrame(m_pBgFrame, templ->getItemStar(), 1, 0);
}

void JN_NodeFormulaUnit::onFormulaClicked(engine::CCObject*)
{
    // The window is found by type and not by a fixed depth, as the cell sits inside the container
    // of a scroll view. Outside such a window a tap does nothing.
    for (engine::CCNode* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* window = dynamic_cast<JN_LayerComposeMain*>(node)) {
            window->onFormulaClicked(this);
            return;
        }
    }
}

bool JN_NodeFormulaUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The names are spelled as in the layout, "complate" included; a changed string would no
    // longer match its node.
    return bindMember(name, "complate", node, m_pComplate) || bindMember(name, "bgframe", node, m_pBgFrame) ||
           bindMember(name, "IconFrame", node, m_pIconFrame) || bindMember(name, "name", node, m_pName);
}

engine::CallFuncOSelector JN_NodeFormulaUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onFormulaClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeFormulaUnit::onFormulaClicked);
    return nullptr;
}
