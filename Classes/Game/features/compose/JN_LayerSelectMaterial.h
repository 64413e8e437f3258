#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/compose/JN_NodeSelectDelegate.h"

namespace engine {
class CCLabelTTF;
}

// The material picker of one slot: a table of candidate cells of one kind
// (generals or equipment), with the material the slot already holds shown
// apart as a disabled "已放入" cell. A pick goes to the delegate and closes
// the picker; without a delegate a pick does nothing. Lists of other
// features derive from it, set their own layout in their constructor and may
// override the refresh, the table cells and the pick.
class JN_LayerSelectMaterial : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver,
                               public engine::extension::CCTableViewDataSource,
                               public JN_NodeSelectDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemlist5.ccbi";
    static constexpr const char* kPlacedTitle = "已放入";

    /// A picker over a copy of `candidates`; null when the layout is missing.
    static JN_LayerSelectMaterial* create(const std::vector<uint64_t>& candidates, uint64_t selectedUid,
                                          uint16_t kind);
    JN_LayerSelectMaterial();
    ~JN_LayerSelectMaterial() override;

    using QD_LayerWindow::init;
    virtual bool init(const uint64_t* uids, uint32_t count, uint64_t selectedUid, uint16_t kind);
    virtual bool initWithContainer(const std::vector<uint64_t>& candidates, uint64_t selectedUid, uint16_t kind);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    /// Hands the pick to the delegate and closes; nothing without a delegate.
    void onNodeSelected(uint64_t uid, uint16_t kind) override;
    /// Without a material held, the list takes the room of the held-material area.
    virtual void check2UpList();
    /// Shows the held material and reloads the table.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void setTitle(const char* text);
    void setDelegate(JN_NodeSelectDelegate* delegate) { m_pDelegate = delegate; }
    JN_NodeSelectDelegate* getDelegate() const { return m_pDelegate; }
    void onCloseClick(engine::CCObject* sender);

    const std::vector<uint64_t>& getCandidates() const { return m_candidates; }
    uint64_t getSelectedUid() const { return m_nSelectedUid; }
    uint16_t getKind() const { return m_nKind; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getListArea() const { return m_pNodeList; }
    engine::CCNode* getSelectedArea() const { return m_pNodeSelected; }
    engine::CCLabelTTF* getTitle() const { return m_pTitle; }

protected:
    /// Closes on the next frame, after the tapped cell's handler has returned.
    void closeSoon();
    void close();

    std::string m_layout = kLayout;
    std::vector<uint64_t> m_candidates;
    uint64_t m_nSelectedUid = 0;
    uint16_t m_nKind = 0;
    JN_NodeSelectDelegate* m_pDelegate = nullptr;  // not owned
    engine::CCLabelTTF* m_pTitle = nullptr;
    engine::CCNode* m_pNodeList = nullptr;
    engine::CCNode* m_pNodeSelected = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of the list area
    engine::CCSize m_cellSize;
    bool m_bClosing = false;
};
