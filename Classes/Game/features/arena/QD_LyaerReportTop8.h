#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLayer;
namespace extension {
class CCScrollView;
}
}  // namespace engine
struct SerBuffer;

// The top eight of the ladder ("ccbfiles/gui_main_pvprc_1.ccbi"): the fights
// of a 10807 reply as report rows without their beat-back button, the
// reply's first row at the top, in a vertical scroll view. At most ten rows
// are read. Main thread only.
class QD_LyaerReportTop8 : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr unsigned short kMaxRows = 10;

    /// Null when its layout cannot be read.
    static QD_LyaerReportTop8* create();
    ~QD_LyaerReportTop8() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Reads a 10807 body: the count, then up to ten rows.
    virtual void setData(SerBuffer* buffer);
    /// Builds `n` hidden rows, the first at the top.
    virtual void initScrollView(unsigned short n);
    /// Reads one row into row `i` and shows it.
    virtual void installSingleData(SerBuffer* buffer, unsigned short i);
    /// Resizes the view and shows the top.
    void setScrollSize(const engine::CCSize& size);

    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    /// The row layer holding the rows (tag = row index).
    engine::CCLayer* getRows() const { return m_pContainer; }
    /// The node the view sits in ("layout").
    engine::CCNode* getLayout() const { return m_pLayout; }

private:
    engine::CCNode* m_pLayout = nullptr;                      // retained
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // a child of the layout
    engine::CCLayer* m_pContainer = nullptr;                  // retained
};
