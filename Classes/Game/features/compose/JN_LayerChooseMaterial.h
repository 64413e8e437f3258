#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/compose/JN_NodeSelectDelegate.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine

// The chooser of the first material of a random composition: every free
// general of star 6 or below, or every unworn piece of equipment of star 6
// or below, by tab. The pick goes to the random compose table the chooser
// lies over, whose kind then follows the material.
class JN_LayerChooseMaterial : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver,
                               public engine::extension::CCTableViewDataSource,
                               public JN_NodeSelectDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemlist6.ccbi";
    static constexpr int kMaxStar = 6;

    /// A chooser opened on tab `kind` (1 generals, 2 equipment); null when
    /// the layout is missing.
    static JN_LayerChooseMaterial* create(int kind);
    ~JN_LayerChooseMaterial() override;

    using QD_LayerWindow::init;
    virtual bool init(int kind);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// The size measured for the kind the chooser was made with.
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override
    {
        return static_cast<unsigned int>(m_candidates.size());
    }
    void onNodeSelected(uint64_t uid, uint16_t kind) override;
    /// Relists the candidates of the current tab and reloads the table.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onGerClicked(engine::CCObject* sender);
    void onEquipClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);

    uint16_t getKind() const { return m_nKind; }
    const std::vector<uint64_t>& getCandidates() const { return m_candidates; }
    engine::CCMenuItemImage* getGerTab() const { return m_pTabGer; }
    engine::CCMenuItemImage* getEquipTab() const { return m_pTabEquip; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

    /// The candidates of a kind: free generals, or unworn equipment, of star 6 or below.
    static std::vector<uint64_t> listCandidates(uint16_t kind);

private:
    void close();

    uint16_t m_nKind = 0;
    std::vector<uint64_t> m_candidates;
    engine::CCSize m_cellSize;
    engine::CCLabelTTF* m_pTitle = nullptr;
    engine::CCNode* m_pNodeList = nullptr;
    engine::CCNode* m_pNodeSelected = nullptr;
    engine::CCMenuItemImage* m_pTabGer = nullptr;
    engine::CCMenuItemImage* m_pTabEquip = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of the list area
    bool m_bClosing = false;
};
