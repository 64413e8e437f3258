#pragma once

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
class CCSize;
}  // namespace engine
class JN_RuleData;

// The rule texts of "xml/function_rule.xml" that a feature's help window
// shows, one per function type (rows `Rules|Rule`, file order). Lives from
// its first use until the feature registry is destroyed. Main thread only.
class JN_FunctionRule : public engine::CCObject {
public:
    /// The rules, read on first use (a missing file leaves them empty).
    static JN_FunctionRule* getInstance();
    /// True while the rules exist.
    static bool hasInstance();
    /// Releases the rules.
    static void destroyInstance();

    ~JN_FunctionRule() override;
    /// Reads the file; false when it cannot be read (the rules stay as they were).
    bool readConfig();
    /// The first rule of that function type, or null.
    JN_RuleData* getRuleByType(int type) const;
    /// The rule's text node sized `size`: a rich box for rich-text rules, a
    /// label otherwise; null without a rule.
    engine::CCNode* craeteRuleNodeByType(int type, const engine::CCSize& size) const;
    unsigned int ruleCount() const;

private:
    JN_FunctionRule();

    engine::CCArray* m_pRules = nullptr;  // JN_RuleData, file order
};
