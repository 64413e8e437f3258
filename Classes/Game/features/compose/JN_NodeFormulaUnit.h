#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// One cell of the formula list ("ccbfiles/obj_item_icon2.ccbi"): the formula
// item's icon, frame and name, and the "complate" mark while every material
// of its formula is at hand. A tap asks the compose window above it to open
// the formula's table.
class JN_NodeFormulaUnit : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_icon2.ccbi";

    /// The cell of formula `composeId`, or null when no formula has that id
    /// (logged "[Error]:Can not find the compose id %d").
    static JN_NodeFormulaUnit* create(uint16_t composeId);
    ~JN_NodeFormulaUnit() override;

    using QD_LayerWindow::init;
    virtual bool init(uint16_t composeId);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    virtual uint16_t getComposeID() const { return m_nComposeId; }
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onFormulaClicked(engine::CCObject* sender);

    uint16_t getKind() const { return m_nKind; }
    engine::CCNode* getComplete() const { return m_pComplate; }
    engine::CCLabelTTF* getName() const { return m_pName; }

private:
    uint16_t m_nComposeId = 0;
    uint16_t m_nKind = 0;
    engine::CCNode* m_pComplate = nullptr;
    engine::CCSprite* m_pBgFrame = nullptr;
    engine::CCSprite* m_pIconFrame = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
};
