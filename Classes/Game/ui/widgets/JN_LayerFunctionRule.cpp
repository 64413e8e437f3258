#include "ui/widgets/JN_LayerFunctionRule.h"

#include <cstring>

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/frame/RichBox.h"
#include "ui/widgets/RulePanelFit.h"
#include "ui/widgets/JN_FunctionRule.h"

namespace {

/// The height the text of a rule node takes at the area's width: a rich
/// box's rows, a label's lines.
float textHeight(engine::CCNode* rule, const engine::CCSize& area)
{
    if (auto* box = dynamic_cast<RichBox*>(rule)) return box->calculateRealHeight();
    auto* label = dynamic_cast<engine::CCLabelTTF*>(rule);
    if (!label) return 0.0f;
    engine::CCLabelTTF* lines = engine::CCLabelTTF::create(label->getString(), label->getFontName(),
                                                          label->getFontSize(), engine::CCSize(area.width, 0),
                                                          label->getHorizontalAlignment(), engine::kCCVerticalTextAlignmentTop);
    return lines ? lines->getContentSize().height : 0.0f;
}

}  // namespace

JN_LayerFunctionRule* JN_LayerFunctionRule::create(int ruleType)
{
    JN_LayerFunctionRule* window = createWithInit<JN_LayerFunctionRule>();
    if (window) window->setRuleType(ruleType);
    return window;
}

JN_LayerFunctionRule::~JN_LayerFunctionRule()
{
    releaseMember(m_pTitle);
    releaseMember(scale9sprite);
    releaseMember(m_pNodeRule);
}

bool JN_LayerFunctionRule::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource("ccbfiles/gui_function_rule.ccbi");
    if (!root) return false;
    NSGameHelper::adjustScrollNode(m_pNodeRule);
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    // The rule opens over windows whose touch shields claim the screen at the
    // shield's priority, its own among them: its close comes before them.
    JN_LayerShielding::setTouchPriorityOfTree(root, JN_LayerShielding::kTouchPriority - 1);
    addChild(root);
    return true;
}

void JN_LayerFunctionRule::setRuleType(int ruleType)
{
    if (!m_pNodeRule) return;
    JN_FunctionRule* rules = JN_FunctionRule::getInstance();
    engine::CCNode* rule = rules->craeteRuleNodeByType(ruleType, m_pNodeRule->getContentSize());
    if (!rule) return;
    // A short rule gets a panel its size: the text is laid out again in the
    // area left.
    if (rulepanelfit::fit(m_pNodeRule->getParent(), m_pNodeRule, textHeight(rule, m_pNodeRule->getContentSize())) > 0)
        if (engine::CCNode* fitted = rules->craeteRuleNodeByType(ruleType, m_pNodeRule->getContentSize()))
            rule = fitted;
    m_pNodeRule->removeAllChildrenWithCleanup(true);
    // The text fills the holder from its lower left corner.
    rule->setAnchorPoint(engine::CCPointZero);
    rule->setPosition(engine::CCPointZero);
    m_pNodeRule->addChild(rule);
}

bool JN_LayerFunctionRule::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pTitle", node, m_pTitle) || bindMember(name, "scale9sprite", node, scale9sprite) ||
           bindMember(name, "m_pNodeRule", node, m_pNodeRule) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerFunctionRule::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerFunctionRule::onCloseClick);
    return nullptr;
}

void JN_LayerFunctionRule::onCloseClick(engine::CCObject*) { popLayer(false); }
