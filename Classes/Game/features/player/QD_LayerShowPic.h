#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItem;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScrollView;
}
}  // namespace engine

enum kShowPicType { kShowPicGer = 0, kShowPicEquip = 1, kShowPicTreasure = 2 };

// The handbook window ("ccbfiles/gui_main_handbook.ccbi"): three tabs, each a
// vertical grid of five icons per row built from a catalogue of the handbook
// store and what the player collected. Openers push it in replace mode; its
// close pops it without refresh, so the opener returns. Sends nothing.
class QD_LayerShowPic : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_handbook.ccbi";
    static constexpr const char* kIconLayout = "ccbfiles/obj_handbook_icon.ccbi";
    static constexpr int kColumns = 5;
    static constexpr int kDetailZOrder = 4;

    /// Autoreleased, or null when the layout cannot be read.
    static QD_LayerShowPic* create(kShowPicType type);
    ~QD_LayerShowPic() override;

    using QD_LayerWindow::init;
    virtual bool init(kShowPicType type);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onResetWnd() override;
    /// A full-screen window with its own title band: the role header hides
    /// while it shows, and is as the window that opened it has it after.
    void onEnter() override;
    void onExit() override;

    void updateButtonSelect();
    void enterGer();
    void enterEquip();
    void enterTreasure();

    void onGerClicked(engine::CCObject* sender);
    void onEquipClicked(engine::CCObject* sender);
    void onTreasureClicked(engine::CCObject* sender);
    void onCloseClicked(engine::CCObject* sender);
    void onDetailClicked(engine::CCObject* sender);

    kShowPicType getType() const { return m_eType; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    const engine::CCSize& getCellSize() const { return m_cellSize; }

private:
    /// Rebuilds the grid from a catalogue and a collected list; monsters
    /// match on id and shape, items on id alone.
    void buildGrid(engine::CCArray* catalogue, engine::CCArray* collected, bool monsters);
    engine::CCMenuItemImage* tabButton(int index) const;

    kShowPicType m_eType = kShowPicGer;
    engine::CCSize m_cellSize;
    engine::CCNode* m_pContainer = nullptr;
    engine::CCMenuItemImage* m_pBtGer = nullptr;
    engine::CCMenuItemImage* m_pBtEquip = nullptr;
    engine::CCMenuItemImage* m_pBtTreasure = nullptr;
    engine::extension::CCScrollView* m_pScrollView = nullptr;
    // The icon document's members as last bound; not retained (the icon's
    // node holds them while it is filled).
    engine::CCSprite* m_pItemIcon = nullptr;
    engine::CCSprite* m_pIconFrame = nullptr;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCMenuItem* m_pDetailButton = nullptr;
    engine::CCNode* m_pInvalid = nullptr;
};
