#pragma once

#include <cstdint>

#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

/// The confirmation of one starter candidate
/// ("ccbfiles/gui_role_petconfirm1.ccbi" to "…3.ccbi") over a dimmed,
/// touch-blocking layer; confirming hands the index to the choice window
/// below it.
class JN_LayerSelectGerConfirm : public QD_LayerWindow, public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased; null for an index above 2 or a layout that cannot be read.
    static JN_LayerSelectGerConfirm* create(uint16_t index);

    using QD_LayerWindow::init;
    virtual bool init(uint16_t index);
    virtual engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    virtual engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                  const char* name) override;
    /// The nearest choice window above this one hears the confirmed index.
    virtual void goGeneralStep(uint16_t index);

    void onConfirmClicked(engine::CCObject* sender, unsigned int event);
    void onCancelClicked(engine::CCObject* sender, unsigned int event);
    uint16_t getIndex() const { return m_nIndex; }

private:
    uint16_t m_nIndex = 0;
};
