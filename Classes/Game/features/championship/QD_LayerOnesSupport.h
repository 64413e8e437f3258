#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine
struct SerBuffer;

// The championship's support window ("ccbfiles/gui_king_sever_guess.ccbi"):
// the candidates of the list shown with the stake of one support; the player
// supports one of them while supporting is open, and the window alone reads
// the support reply while it stands. Main thread only.
class QD_LayerOnesSupport : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver,
                            public engine::extension::CCTableViewDataSource,
                            public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_king_sever_guess.ccbi";

    /// Null when the layout cannot be read.
    static QD_LayerOnesSupport* create();
    QD_LayerOnesSupport();
    ~QD_LayerOnesSupport() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_rowSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRowCount; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// The candidates (QD_OnesSupport) and the role id the player supports (0 none).
    void onResetData(uint32_t supported, engine::CCArray* candidates);
    void onServerMsgRecv(engine::CCNode* sender, void* response);
    void onCloseClick(engine::CCObject* sender);

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getStakeLabel() const { return m_pSupportMoney; }
    engine::CCArray* getCandidates() const { return m_pCandidates; }
    uint32_t getSupported() const { return m_nSupported; }

private:
    void sc_cross_support(SerBuffer* buffer);

    engine::CCSize m_rowSize;
    unsigned int m_nRowCount = 0;
    engine::CCArray* m_pCandidates = nullptr;             // retained
    engine::CCNode* m_pContainer = nullptr;               // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pContainer
    uint32_t m_nSupported = 0;
    engine::CCLabelTTF* m_pSupportMoney = nullptr;  // retained
};
