/*
 * Loads rule rows from an XML file into one owned array and turns a row into a text node on
 * request. The single instance is built and filled by the first getInstance call. Lookups scan the
 * array from the front, so row order decides between rows of equal type. Node creation goes
 * through that lookup, then picks the rich or plain builder from the row's own flag.
 */
#include "ui/widgets/JN_FunctionRule.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_RuleData.h"

namespace {
JN_FunctionRule* g_functionRule = nullptr;
}

JN_FunctionRule* JN_FunctionRule::getInstance()
{
    if (!g_functionRule) {
        g_functionRule = new JN_FunctionRule();
        // The result is ignored and the instance exists from here on, so later getInstance calls
        // do not retry a failed read; readConfig has to be called again for that.
        g_functionRule->readConfig();
    }
    return g_functionRule;
}

bool JN_FunctionRule::hasInstance() { return g_functionRule != nullptr; }

void JN_FunctionRule::destroyInstance()
{
    if (!g_functionRule) return;
    JN_FunctionRule* rules = g_functionRule;
    // Cleared before the release, so hasInstance is already false if the release runs the
    // destructor.
    g_functionRule = nullptr;
    rules->release();
}

JN_FunctionRule::JN_FunctionRule()
{
    m_pRules = new engine::CCArray();
    m_pRules->init();
}

JN_FunctionRule::~JN_FunctionRule() { m_pRules->release(); }

bool JN_FunctionRule::readConfig()
{
    QD_XmlFile* file = QD_XmlFile::create("xml/function_rule.xml");
    if (!file) return false;
    engine::CCArray* rows = engine::CCArray::create();
    // Emptied only once the file is open, which keeps the old rules on a failed open; a query that
    // returns false leaves the list empty, yet the method still returns true.
    m_pRules->removeAllObjects();
    if (file->queryNodesByName("Rules|Rule", rows))
        for (unsigned int i = 0; i < rows->count(); ++i)
            if (JN_RuleData* rule = JN_RuleData::create(static_cast<QD_XmlNode*>(rows->objectAtIndex(i))))
                m_pRules->addObject(rule);
    return true;
}

JN_RuleData* JN_FunctionRule::getRuleByType(int type) const
{
    for (unsigned int i = 0; i < m_pRules->count(); ++i) {
        auto* rule = static_cast<JN_RuleData*>(m_pRules->objectAtIndex(i));
        if (rule->getType() == type) return rule;
    }
    return nullptr;
}

engine::CCNode* JN_FunctionRule::craeteRuleNodeByType(int type, const engine::CCSize& size) const
{
    JN_RuleData* rule = getRuleByType(type);
    if (!rule) return nullptr;
    if (rule->getRichText()) return NSGameHelper::createRichBox(rule->getContent().c_str(), size, 1);
    return NSGameHelper::createLabelText(rule->getContent().c_str(), size);
}

unsigned int JN_FunctionRule::ruleCount() const { return m_pRules->count(); }
