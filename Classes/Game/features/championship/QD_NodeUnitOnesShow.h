#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "base_nodes/CCNode.h"

namespace engine {
class CCLabelTTF;
}

// A one- or two-line text cell of the tournament lists, laid out with the
// king report-row documents: kind 1 a one-line cell
// ("ccbfiles/obj_king_rp_unit5.ccbi"), kind 0 a two-line cell
// ("ccbfiles/obj_king_rp_unit6.ccbi"). Any other kind gives an empty cell.
// Main thread only.
class QD_NodeUnitOnesShow : public engine::CCNode,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kTwoLines = 0;
    static constexpr int kOneLine = 1;

    /// The cell with one text; null when its layout cannot be read.
    static QD_NodeUnitOnesShow* create(int kind, const char* text);
    /// The cell with two texts (`text2` may be null; a one-line cell ignores it).
    static QD_NodeUnitOnesShow* create(int kind, const char* text1, const char* text2);
    ~QD_NodeUnitOnesShow() override;

    /// A number the owner may keep with the cell; nothing in the client reads it.
    virtual uint8_t getType() const { return m_nType; }
    virtual void setType(uint8_t type) { m_nType = type; }
    using engine::CCNode::init;
    virtual bool init(int kind, const char* text1, const char* text2);

    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The cell size (the layout's "cellSize"); zero for an empty cell.
    engine::CCSize getNodeSize() const;

    engine::CCLabelTTF* getLabelDes() const { return m_pLabelDes; }
    engine::CCLabelTTF* getLabelDes2() const { return m_pLabelDes2; }

private:
    uint8_t m_nType = 0;
    engine::CCNode* m_pCellSize = nullptr;       // retained
    engine::CCLabelTTF* m_pLabelDes = nullptr;   // retained
    engine::CCLabelTTF* m_pLabelDes2 = nullptr;  // retained
};
