#pragma once

#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLayer;
namespace extension {
class CCScrollView;
}
}  // namespace engine

// The formula items the player owns as a scrolling grid of four columns,
// highest star first; cells are rebuilt on each refresh, so their
// completeness marks follow the stores.
class JN_LayerFormulaList : public QD_LayerWindow {
public:
    static constexpr int kColumns = 4;

    /// A list of `size`, or null while the player owns no formula item.
    static JN_LayerFormulaList* create(const engine::CCSize& size);
    ~JN_LayerFormulaList() override;

    using QD_LayerWindow::init;
    virtual bool init(const engine::CCSize& size);
    /// Rebuilds the cells from the item store's formula items.
    virtual void resetList();
    /// Formula items at the last rebuild.
    virtual unsigned int getCount() const { return m_nCount; }
    void onResetWnd() override;

    engine::CCLayer* getContainer() const { return m_pContainer; }

private:
    engine::CCSize m_size;
    engine::CCLayer* m_pContainer = nullptr;  // retained
    engine::extension::CCScrollView* m_pScroll = nullptr;
    unsigned int m_nCount = 0;
};
