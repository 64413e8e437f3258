#pragma once

#include <string>

#include "model/player/JN_ClientData.h"

// One rule row of "xml/function_rule.xml": the function type whose help
// window shows it, whether its content is rich-text markup, and the content.
class JN_RuleData : public JN_ClientData {
public:
    /// An autoreleased row read from `node`, or null for a null node.
    static JN_RuleData* create(QD_XmlNode* node);
    bool init(QD_XmlNode* node) override;

    virtual int getType() const { return m_type; }
    /// True when the content is rich-text markup.
    virtual bool getRichText() const { return m_richText; }
    virtual const std::string& getContent() const { return m_content; }

private:
    int m_type = 0;
    bool m_richText = false;
    std::string m_content;
};
