#pragma once

#include <vector>

#include "ui/frame/QD_LayerWindow.h"

class JN_NodeSaleUnit;
class SaleUnitDelegate;

namespace engine {
class CCLayer;
namespace extension {
class CCScrollView;
}
}  // namespace engine

// The scrolling list of the formula sale window: one formula row in sale
// mode per formula of the bag, best first (higher star, level, rank, uid),
// each telling the delegate when its check changes.
class JN_LayerSaleList : public QD_LayerWindow {
public:
    /// The bit of the show type that lists the formulas.
    static constexpr int kShowFormulas = 8;

    /// Null when it cannot be built.
    static JN_LayerSaleList* create(const engine::CCSize& size, SaleUnitDelegate* delegate, int showType);
    ~JN_LayerSaleList() override;

    using QD_LayerWindow::init;
    virtual bool init(const engine::CCSize& size);
    /// Rebuilds the rows from the bag.
    virtual void resetList();
    virtual int getShowType() const { return m_nShowType; }
    virtual void setShowType(int type) { m_nShowType = type; }

    const std::vector<JN_NodeSaleUnit*>& getUnits() const { return m_units; }
    engine::CCLayer* getContainer() const { return m_pContainer; }

private:
    engine::CCSize m_size;
    int m_nShowType = kShowFormulas;
    SaleUnitDelegate* m_pDelegate = nullptr;                  // not owned
    std::vector<JN_NodeSaleUnit*> m_units;                    // children of the container
    engine::CCLayer* m_pContainer = nullptr;                  // retained
    engine::extension::CCScrollView* m_pScroll = nullptr;     // a child
};
