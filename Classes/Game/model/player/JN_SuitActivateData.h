#pragma once

#include "cocoa/CCObject.h"

class QD_XmlNode;

namespace engine {
class CCArray;
}

// One step of a suit ("activate" of "xml/item/suit.xml"): how many parts must
// be worn and the attributes it grants, in file order.
class JN_SuitActivateData : public engine::CCObject {
public:
    /// Autoreleased; null for a null node.
    static JN_SuitActivateData* create(QD_XmlNode* node);
    ~JN_SuitActivateData() override;
    /// Reads "needAmount" and every "attr" child; false for a null node.
    virtual bool init(QD_XmlNode* node);
    virtual int getNeedAmount() const { return m_needAmount; }
    /// Appends the attributes (JN_SuitAttribute) in file order; false for a
    /// null out or a step without attributes.
    bool getActivateAttr(engine::CCArray* out) const;

private:
    int m_needAmount = 0;
    engine::CCArray* m_attributes = nullptr;  // retained
};
