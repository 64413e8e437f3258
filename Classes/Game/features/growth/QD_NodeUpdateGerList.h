#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
}

// The food list of the level-up window: the generals that may be eaten, each
// row with a choose mark. It edits the level-up window's own food list in
// place (at most eight) and asks that window to redraw when it closes.
class QD_NodeUpdateGerList : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver,
                             public engine::extension::CCTableViewDataSource,
                             public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_gerlist.ccbi";
    static constexpr int kRowTag = 1;
    /// The row mode of the choose marks.
    static constexpr int kFoodMode = 5;

    /// Autoreleased list over `chosen` (GerData, not owned) for the trainee;
    /// null when its layout cannot be read.
    static QD_NodeUpdateGerList* create(engine::CCArray* chosen, unsigned long long traineeUid);
    QD_NodeUpdateGerList();
    ~QD_NodeUpdateGerList() override;

    using QD_LayerWindow::init;
    virtual bool init(engine::CCArray* chosen, unsigned long long traineeUid);
    /// The chosen foods: the level-up window's list.
    engine::CCArray* getSoldList() const { return m_pChosen; }
    engine::CCArray* getCandidates() const { return m_pCandidates; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onCloseClick(engine::CCObject* sender);
    void onSoldClick(engine::CCObject* sender, unsigned int event);

private:
    void close();

    engine::CCArray* m_pChosen = nullptr;      // retained: the level-up window's
    engine::CCArray* m_pCandidates = nullptr;  // owned
    unsigned long long m_nTraineeUID = 0;
    unsigned int m_nCount = 0;
    engine::CCSize m_cellSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* m_pListSize = nullptr;               // retained
};
