#pragma once

#include <string>

#include "cocoa/CCObject.h"

class QD_XmlNode;

// One bonus of a suit step: an attribute type and its value ("attr" of
// "xml/item/suit.xml").
class JN_SuitAttribute : public engine::CCObject {
public:
    /// Autoreleased; null for a null node.
    static JN_SuitAttribute* create(QD_XmlNode* node);
    /// Reads "type" and "value" (missing ones read 0); false for a null node.
    virtual bool init(QD_XmlNode* node);

    virtual int getType() const { return m_type; }
    virtual int getValue() const { return m_value; }
    /// "+5攻击", "+5%吸血" and the like; empty (and a log line) for a type
    /// without text.
    std::string getAttrDescribe() const;
    /// The text of `type` with `value`, as getAttrDescribe gives it.
    static std::string describe(int type, int value);

private:
    int m_type = 0;
    int m_value = 0;
};
