#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine

// The players who entered the sky or the earth list
// ("ccbfiles/gui_kingsever_in.ccbi"): a title, a header row, then the names
// two to a row; an odd last name has a row of its own. The sign-up window
// opens it with the names of a 12925 reply. Main thread only.
class QD_LayerOnesRankList : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver,
                             public engine::extension::CCTableViewDataSource,
                             public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingsever_in.ccbi";

    /// `names` (CCString, display names) of list `type` (0 and 2 sky, 1 and 3
    /// earth); null when the layout cannot be read.
    static QD_LayerOnesRankList* create(engine::CCArray* names, int type);
    ~QD_LayerOnesRankList() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(engine::CCArray* names, int type);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_rowSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRowCount; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onCloseClick(engine::CCObject* sender);

    /// The two texts of row `r` ("" for none): the header, then the pairs.
    std::pair<std::string, std::string> rowTexts(unsigned int r) const;
    engine::CCLabelTTF* getTitle() const { return m_pListName; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    engine::CCSize m_rowSize;
    unsigned int m_nRowCount = 0;
    engine::CCLabelTTF* m_pListName = nullptr;  // retained
    engine::CCArray* m_pNames = nullptr;        // retained
    int m_nType = 0;
    engine::CCNode* m_pNode = nullptr;                    // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNode
};
