/*
 * Shows the race's rules as scrolling rich text inside a holder node of the layout. init loads the
 * layout, puts a rich-text box into the holder and calls onResetWnd, which hands the text of
 * getRuleString to setRuleString. The text is read from XML on first use and then kept in a static
 * string that the windows of this class share until it is purged.
 */
#include "features/race/JN_LayerPerfectRaceRule.h"

#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/widgets/detail/Shield.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/RichBox.h"
#include "ui/widgets/RulePanelFit.h"
#include "ui/nav/JN_FunctionManager.h"

std::string JN_LayerPerfectRaceRule::m_szRule;

namespace {
constexpr int kRaceFunction = 205;
}  // namespace

JN_LayerPerfectRaceRule* JN_LayerPerfectRaceRule::create() { return createWithInit<JN_LayerPerfectRaceRule>(); }

JN_LayerPerfectRaceRule::~JN_LayerPerfectRaceRule()
{
    // Both members carry a reference of their own besides the one their parent node holds.
    releaseMember(m_pNodeRule);
    if (m_pRichBox) m_pRichBox->release();
}

bool JN_LayerPerfectRaceRule::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    engine::CCNode* root = loadResource(kLayout);
    // The holder is required because the box has no other place to go and takes its area from it.
    if (!root || !m_pNodeRule) return false;
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    addChild(root);
    // The window's menus and buttons take their touches before the shield.
    worldkingshield::raiseAboveShield(root);
    // Comes before onResetWnd, whose layout reads this node's content size.
    NSGameHelper::adjustScrollNode(m_pNodeRule);
    m_pRichBox = RichBox::create();
    if (!m_pRichBox) return false;
    // Balanced by the release in the destructor; the pointer stays valid even if the box leaves
    // its parent.
    m_pRichBox->retain();
    // In its holder before its text is laid out: the panel fits the text.
    m_pNodeRule->addChild(m_pRichBox);
    onResetWnd();
    return true;
}

const std::string& JN_LayerPerfectRaceRule::getRuleString()
{
    // An empty string stands for "not read yet". The brace conversion sits inside this branch, so
    // text already converted is not converted again on later calls.
    if (m_szRule.empty()) {
        if (QD_XmlFile* file = QD_XmlFile::create(kRuleFile)) {
            engine::CCArray* nodes = engine::CCArray::create();
            // Only the first match is used; a missing file, node or attribute leaves the string
            // empty.
            if (file->queryNodesByName("race|help", nodes) && nodes->count() > 0) {
                auto* help = dynamic_cast<QD_XmlNode*>(nodes->objectAtIndex(0));
                engine::CCString* des = help ? help->queryAttributeByName("des") : nullptr;
                if (des) m_szRule = des->getCString();
            }
        }
        // The file writes the rich text's tags in braces.
        NSGameHelper::convertToRbfString(m_szRule);
    }
    // The caller gets a reference to the shared string, so purgeRuleString also empties what it
    // sees.
    return m_szRule;
}

void JN_LayerPerfectRaceRule::setRuleString(const char* text)
{
    if (!m_pRichBox || !m_pNodeRule || !text) return;
    const engine::CCSize area = m_pNodeRule->getContentSize();
    // These fields are only input for reparse, so they are all set before it runs.
    sRbfContent* content = m_pRichBox->getRbContent();
    content->text = text;
    content->width = area.width;
    content->height = area.height;
    // The box scrolls its own text within the area.
    content->scrollable = 1;
    m_pRichBox->reparse();
    // Child positions count from the holder's bottom left, so top alignment needs the height
    // difference: an area of 400 and a box of 300 give y = 100. The box's height is read after
    // reparse, once the new text is laid out.
    m_pRichBox->setPosition(engine::CCPoint(0, area.height - m_pRichBox->getContentSize().height));
    // A short rule gets a panel its size.
    if (m_pRichBox->getParent() == m_pNodeRule) rulepanelfit::fitBox(m_pRichBox);
}

void JN_LayerPerfectRaceRule::onResetWnd() { setRuleString(getRuleString().c_str()); }

bool JN_LayerPerfectRaceRule::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindMember(name, "node_rule", node, m_pNodeRule);
}

engine::CallFuncOSelector JN_LayerPerfectRaceRule::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerPerfectRaceRule::onCloseClick);
    return nullptr;
}

void JN_LayerPerfectRaceRule::onCloseClick(engine::CCObject*)
{
    JN_FunctionManager::getInstance()->goFunction(kRaceFunction, this);
}
