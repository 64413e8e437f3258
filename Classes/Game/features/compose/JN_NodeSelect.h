#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// A selectable material cell: one owned general (kind 1) or one owned piece
// of equipment (kind 2) with its stars, name and rank, and a button whose tap
// goes to the nearest JN_NodeSelectDelegate above the cell. A cell whose
// general or item is gone keeps the layout's texts.
class JN_NodeSelect : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kGeneral = 1;
    static constexpr int kEquipment = 2;
    static constexpr int kStars = 7;

    /// A general cell (kind 1) or an equipment cell (kind 2); null for any
    /// other kind or when the cell's layout is missing.
    static JN_NodeSelect* create(uint16_t kind, uint64_t uid, bool tutorial);
    /// The size of a cell of that kind, measured from its layout; zero for
    /// another kind.
    static engine::CCSize getUintSize(uint16_t kind);

    ~JN_NodeSelect() override;

    virtual uint64_t getSelectUID() const { return m_nUid; }
    virtual uint16_t getType() const { return m_nKind; }
    virtual bool getIsInputed() const { return m_bIsInputed; }
    virtual void setIsInputed(bool inputed) { m_bIsInputed = inputed; }
    /// Reads the cell's layout with the cell as owner and draws the material;
    /// false when the layout is missing.
    using QD_LayerWindow::init;
    virtual bool init(uint64_t uid, uint16_t kind) = 0;

    const engine::CCSize& getNodeSize() const { return m_cellSize; }
    engine::extension::CCControlButton* getButton() const { return m_pButton; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    /// Shows the first `count` star marks (at most seven), hides the rest.
    void setStar(int count);

    /// Draws stars, name with rank, icon and name colour from the stores.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

protected:
    /// Reads `layout`, keeps uid and kind, adds the document and draws it.
    bool initCell(const char* layout, uint64_t uid, uint16_t kind);
    /// Hands the tap to the nearest delegate above the cell.
    void report();

    engine::extension::CCControlButton* m_pButton = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pMenuText = nullptr;
    engine::CCNode* m_pIconPos = nullptr;
    engine::CCNode* m_pStars[kStars] = {};
    engine::CCNode* m_pMenus = nullptr;
    engine::CCNode* m_pButtons = nullptr;
    engine::CCSize m_cellSize;
    uint16_t m_nKind = 0;
    uint64_t m_nUid = 0;
    bool m_bIsInputed = false;
};
