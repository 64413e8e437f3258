#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
class CCSpriteFrame;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_LayerKing;

// The reports of one round of a king-tournament period
// ("ccbfiles/gui_king_rp.ccbi"): the round's fights under their stage
// headers with the champion line, shown bottom-up, 64 fights a page paged by
// pulling past either end, three round tabs, and a switch between all fights
// and the player's own. The king page opens it for the first report reply
// and feeds it every later one. Main thread only.
class QD_LayerKingReport : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCTableViewDataSource,
                           public engine::extension::CCTableViewDelegate {
public:
    /// Fights asked for per page; also the step of the start position.
    static constexpr uint8_t kPageSize = 64;
    /// No next page from a start above this.
    static constexpr uint16_t kLastStart = 448;

    /// Null when its layouts cannot be read.
    static QD_LayerKingReport* create();
    ~QD_LayerKingReport() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Shows `list` (QD_KingFightUnit and QD_KingFightUnitDescrible, row 0 at
    /// the bottom), the page of period `type` (1 previous, 2 current), round
    /// `round` and start `start`: all fights, scrolled to the bottom.
    void reSetData(engine::CCArray* list, uint8_t type, uint8_t round, uint16_t start);

    /// The king page that opened this window; it is told when this window goes.
    void setOpener(QD_LayerKing* opener) { m_pOpener = opener; }
    /// The opener is going first.
    void forgetOpener() { m_pOpener = nullptr; }

    void onCloseClick(engine::CCObject* sender);
    void onStarOneListClick(engine::CCObject* sender);
    void onStarTowListClick(engine::CCObject* sender);
    void onStarThreeListClick(engine::CCObject* sender);
    void onRankAllClick(engine::CCObject* sender, unsigned int event);
    void onRankSelfClick(engine::CCObject* sender, unsigned int event);

    void scrollViewDidScroll(engine::extension::CCScrollView* view) override;
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getTitle() const { return m_pChapterTitle; }
    engine::CCMenuItemImage* getTab(int i) const { return i >= 0 && i < 3 ? m_pStarItem[i] : nullptr; }
    engine::extension::CCControlButton* getSelfButton() const { return m_pSelf; }
    engine::extension::CCControlButton* getAllButton() const { return m_pAll; }
    /// The selected tab (0 to 2), or -1.
    int getSelectedTab() const { return m_nSelectedTab; }
    bool isOwnOnly() const { return m_bOwnOnly; }
    unsigned int getRowCount() const { return m_nRowCount; }
    /// The tab marks: the normal and the selected frame.
    engine::CCSpriteFrame* getNormalMark() const { return m_pNormalMark; }
    engine::CCSpriteFrame* getSelectedMark() const { return m_pSelectedMark; }

private:
    /// The list shown: the own list or the whole report list.
    engine::CCArray* shownList() const;
    void showAll(bool all);
    /// Asks for round `round` from the first page, after the waiting indicator.
    void askRound(uint8_t round);
    /// Asks for the page at `start` and pins the list at `containerY`.
    void askPage(uint16_t start, float containerY);

    engine::CCLabelTTF* m_pChapterTitle = nullptr;            // retained
    engine::CCNode* m_pNodeSize = nullptr;                    // retained
    engine::CCMenuItemImage* m_pStarItem[3] = {};             // retained
    engine::extension::CCControlButton* m_pSelf = nullptr;    // retained
    engine::extension::CCControlButton* m_pAll = nullptr;     // retained
    engine::CCArray* m_pList = nullptr;                       // retained
    engine::CCArray* m_pOwnList = nullptr;                    // retained
    engine::CCSpriteFrame* m_pNormalMark = nullptr;           // retained
    engine::CCSpriteFrame* m_pSelectedMark = nullptr;         // retained
    engine::extension::CCTableView* m_pTable = nullptr;       // a child of m_pNodeSize
    QD_LayerKing* m_pOpener = nullptr;                        // not owned; clears itself
    engine::CCSize m_rowSize;
    unsigned int m_nRowCount = 0;
    int m_nSelectedTab = -1;
    uint8_t m_nType = 0;
    bool m_bOwnOnly = false;
    uint16_t m_nStart = 0;
};
