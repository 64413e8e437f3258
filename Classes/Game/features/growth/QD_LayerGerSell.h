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

// The sale window: the owned generals outside the line-up, each row with a
// sale mark; the marked ones are sold in one request (10414) and the coin
// and items the server pays show in the several-rewards pop-up. The marks
// live on the general records; opening the window clears them all. Pushed
// over the general list by its sale button.
class QD_LayerGerSell : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver,
                        public engine::extension::CCTableViewDataSource,
                        public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_generalsale.ccbi";
    static constexpr const char* kRowLayout = "ccbfiles/obj_general_unit.ccbi";
    static constexpr float kWaitSeconds = 600.0f;
    static constexpr int kRowTag = 1;
    /// The row mode of the sale marks.
    static constexpr int kSaleMode = 6;
    /// The automatic choice's word when no candidate is of three stars.
    static constexpr const char* kNothingToChoose = "没有三星精灵可以自动选择";

    /// Autoreleased window, or null when its layout cannot be read.
    static QD_LayerGerSell* create();
    QD_LayerGerSell();
    ~QD_LayerGerSell() override;

    bool init() override;
    /// Rebuilds the candidates from the store.
    void reloadArray();
    /// Marks an owned, unmarked general for sale and counts it.
    void addToSell(long long uid);
    /// Unmarks an owned, marked general and uncounts it.
    void removeFromSell(long long uid);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    void onBackClicked(engine::CCObject* sender);
    /// Sends the marked candidates, or toasts that none is chosen.
    void onCommitClicked(engine::CCObject* sender);
    /// Marks every 3-star candidate.
    void onAutoClicked(engine::CCObject* sender);
    /// Reply 10415.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// The candidates (GerData), from the last owned general to the first.
    engine::CCArray* getCandidates() const { return m_pCandidates; }
    int getChosenCount() const { return m_nChosen; }
    engine::CCLabelTTF* getCountLabel() const { return m_pText_ger; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    void showCount();
    /// Counts the marked candidates again (after the store changed the marks).
    void recount();

    engine::CCArray* m_pCandidates = nullptr;  // owned
    int m_nChosen = 0;
    engine::CCSize m_cellSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCLabelTTF* m_pText_ger = nullptr;           // retained
    engine::CCNode* scrollsize = nullptr;                // retained
};
