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
class QD_LayerKing;

// One page of a king-tournament ranking ("ccbfiles/gui_king_rank.ccbi"), the
// previous or the current period, 64 rows a page paged by pulling past either
// end. The king page opens it for the first rank reply and feeds it every
// later page. Main thread only.
class QD_LayerKingRank : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver,
                         public engine::extension::CCTableViewDataSource,
                         public engine::extension::CCTableViewDelegate {
public:
    static constexpr uint8_t kPageSize = 64;
    /// No next page from this start on.
    static constexpr uint16_t kLastStart = 448;

    /// Null when its layouts cannot be read.
    static QD_LayerKingRank* create();
    ~QD_LayerKingRank() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Shows `list` (QD_KingRankUnit), the page of period `type` starting at
    /// place `start` + 1. The scroll position stays.
    void resetData(uint8_t type, engine::CCArray* list, uint16_t start);

    /// The king page that opened this window; it is told when this window goes.
    void setOpener(QD_LayerKing* opener) { m_pOpener = opener; }
    void forgetOpener() { m_pOpener = nullptr; }

    void onCloseClick(engine::CCObject* sender);

    void scrollViewDidScroll(engine::extension::CCScrollView* view) override;
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getTitle() const { return m_pChapterTitle; }
    unsigned int getRowCount() const { return m_nRowCount; }

private:
    void askPage(uint16_t start, float containerY);

    engine::CCLabelTTF* m_pChapterTitle = nullptr;       // retained
    engine::CCNode* m_pNodeSize = nullptr;               // retained
    engine::CCArray* m_pList = nullptr;                  // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNodeSize
    QD_LayerKing* m_pOpener = nullptr;                   // not owned; clears itself
    engine::CCSize m_rowSize;
    unsigned int m_nRowCount = 0;
    uint16_t m_nStart = 0;
    uint8_t m_nType = 0;
};
