/*
 * Declares a window that owns its layout and also serves as its table's data source and delegate:
 * the layout reader hands it nodes by name, and the table asks it for the row count, the row size
 * and the cells. The guess array and the layout node are held by reference count, while the table
 * is reached through a plain pointer into the node tree. The touch, scroll and zoom callbacks are
 * empty, so a tap on a row has no effect of its own.
 */
#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
}

// The player's guesses of the emperor tournament with their outcomes
// ("ccbfiles/gui_guess_answer.ccbi"), one QD_NodeEmperorGuess per guess.
// Main thread only.
class QD_LayerEmperorGuess : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver,
                             public engine::extension::CCTableViewDataSource,
                             public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_guess_answer.ccbi";

    /// `guesses`: QD_EmperorBetInfoData, kept. Null when the layout cannot be read.
    static QD_LayerEmperorGuess* create(engine::CCArray* guesses);
    ~QD_LayerEmperorGuess() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(engine::CCArray* guesses);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    // One size serves every row, so m_unitSize has to be set before the table first asks; until
    // then it is the default CCSize.
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_unitSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// Closes without refreshing the page below.
    void onCloseClick(engine::CCObject* sender);
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    engine::CCNode* m_pNode = nullptr;                   // retained
    engine::CCArray* m_pGuessList = nullptr;             // retained
    // Not released here: the pointer is good only while the node above still holds the table as
    // its child.
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNode
    engine::CCSize m_unitSize;
};
