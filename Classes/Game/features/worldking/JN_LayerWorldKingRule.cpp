/*
 * Shows the rules text in a window over a touch shield. Loading the layout binds the text node
 * through onAssignCCBMemberVariable; init then puts a rich text box into that node, and onResetWnd
 * fills, sizes and places it. The close button is resolved by name and pops the window.
 */
#include "features/worldking/JN_LayerWorldKingRule.h"

#include <cstring>

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/RichBox.h"
#include "ui/widgets/RulePanelFit.h"
#include "model/worldking/JN_WorldKingConfigure.h"
#include "ui/widgets/detail/Shield.h"

JN_LayerWorldKingRule* JN_LayerWorldKingRule::create() { return createWithInit<JN_LayerWorldKingRule>(); }

JN_LayerWorldKingRule::~JN_LayerWorldKingRule()
{
    // Both nodes were retained on binding. The rich box is only a child of m_pNode_rule and needs
    // no release here.
    releaseMember(scale9sprite);
    releaseMember(m_pNode_rule);
}

bool JN_LayerWorldKingRule::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    // loadResource fills m_pNode_rule, so it can be checked only after the load.
    if (!root || !m_pNode_rule) return false;
    // Added before the layout so that the layout is drawn over it.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    addChild(root);
    worldkingshield::raiseAboveShield(root);
    m_pRichBox = RichBox::create();
    if (!m_pRichBox) return false;
    m_pNode_rule->addChild(m_pRichBox);
    onResetWnd();
    return true;
}

void JN_LayerWorldKingRule::onResetWnd()
{
    if (!m_pRichBox || !m_pNode_rule) return;
    const engine::CCSize node = m_pNode_rule->getContentSize();
    // Edits the box's own content in place; nothing is laid out until reparse.
    sRbfContent* content = m_pRichBox->getRbContent();
    // The data file writes the markup's tags in braces; the text is the
    // game's own, so it is not escaped.
    content->text = JN_WorldKingConfigure::getInstance()->getRule();
    NSGameHelper::convertToRbfString(content->text);
    // A node of 500 by 300 leaves a box of 476 by 290.
    content->width = node.width - kWidthInset;
    content->height = node.height - kHeightInset;
    content->scrollable = 0;
    m_pRichBox->reparse();
    // Needs the height found by reparse: a box 200 high in a node 300 high gets y = 100, so its
    // top meets the node's.
    m_pRichBox->setPosition(engine::CCPoint(0, node.height - m_pRichBox->getContentSize().height));
    // A short rule gets a panel its size.
    rulepanelfit::fitBox(m_pRichBox);
}

bool JN_LayerWorldKingRule::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to bind; names for other targets are refused.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "scale9sprite", node, scale9sprite) || bindMember(name, "m_pNode_rule", node, m_pNode_rule);
}

engine::CallFuncOSelector JN_LayerWorldKingRule::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    // The name is checked for null because strcmp needs a valid string.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerWorldKingRule::onCloseClick);
    return nullptr;
}

void JN_LayerWorldKingRule::onCloseClick(engine::CCObject*) { popLayer(false); }
