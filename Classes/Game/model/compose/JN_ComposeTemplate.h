#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

class QD_XmlNode;

// One composition formula of "xml/item/combine.xml": up to five materials
// (general type ids for kind 1, item template ids for kind 2) and the product.
class JN_ComposeTemplate : public engine::CCObject {
public:
    static constexpr int kMaxMaterials = 5;

    /// Reads "id", "type", "coin", "material" (comma-separated, at most five
    /// taken) and "target"; false only for a null node.
    virtual bool init(QD_XmlNode* node);
    virtual uint16_t getComposeID() const { return m_composeId; }
    /// 1 generals, 2 equipment; 3 until read.
    virtual uint16_t getComposeType() const { return m_composeType; }
    virtual uint16_t getTargetID() const { return m_targetId; }
    virtual uint16_t getMaterialCount() const { return m_materialCount; }
    virtual uint32_t getCostCoin() const { return m_costCoin; }
    /// The five material slots; entries beyond the count are 0.
    const uint16_t* getMaterialsArray() const { return m_materials; }

private:
    uint16_t m_composeId = 0;
    uint16_t m_composeType = 3;
    uint16_t m_targetId = 0;
    uint16_t m_materialCount = 0;
    uint32_t m_costCoin = 0;
    uint16_t m_materials[kMaxMaterials] = {};
};
