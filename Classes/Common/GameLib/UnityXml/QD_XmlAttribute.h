#pragma once

#include "Common/GameLib/UnityXml/QD_XmlItem.h"

// One attribute of a node: its own name and value (UTF-8, exactly as libxml2
// gives them; an empty value is the empty text). The inherited name stays empty.
class QD_XmlAttribute : public QD_XmlItem {
public:
    QD_XmlAttribute();
    ~QD_XmlAttribute() override;

    /// Sets both texts (null as empty); true.
    bool init(const char* attrName, const char* attrValue);

    /// Owned by the attribute; never null.
    engine::CCString* getAttrName() const { return m_pAttrName; }
    /// Owned by the attribute; never null.
    engine::CCString* getAttrValue() const { return m_pAttrValue; }

    void print() override;
    /// Attributes have no children: null.
    engine::CCArray* getChilden() override { return nullptr; }
    /// Attributes have no children: false, `out` untouched.
    bool queryNodesByName(const char* path, engine::CCArray* out) override { return false; }

private:
    engine::CCString* m_pAttrName = nullptr;
    engine::CCString* m_pAttrValue = nullptr;
};
