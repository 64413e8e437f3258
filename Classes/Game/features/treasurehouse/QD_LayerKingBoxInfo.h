#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class PropInfo;

// The content of one treasure-house milestone box ("ccbfiles/gui_kingstroe_boxinfo.ccbi"):
// up to six reward lines with their icons, names and numbers, and the open
// button while the box is reached and not yet opened (else a close button).
// The shown units stand centred: a short row closes in to the middle, and a
// single row moves down to the middle of the space the two rows take.
// Opening sends 13013; the answer goes to the event's panel.
class QD_LayerKingBoxInfo : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingstroe_boxinfo.ccbi";
    static constexpr int kUnits = 6;

    /// The window of box index 0 to 4; null without its layout.
    static QD_LayerKingBoxInfo* create(unsigned short index);
    ~QD_LayerKingBoxInfo() override;
    using QD_LayerWindow::init;
    virtual bool init(unsigned short index);
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual unsigned short getBoxIndex() const { return m_nBoxIndex; }
    virtual void setBoxIndex(unsigned short index) { m_nBoxIndex = index; }
    /// Shows or hides the four nodes of unit 0 to 5.
    void setVisableUint(unsigned short unit, bool on);
    /// Unit 0 to 5 shows the line's item or general; unchanged without either.
    void reset(unsigned short unit, const PropInfo* line);
    void onCloseClicked(engine::CCObject* sender, unsigned int event);
    void onGetReward(engine::CCObject* sender, unsigned int event);

    engine::CCNode* getGetBtn() const { return GetBtn; }
    engine::CCNode* getOkBtn() const { return OkBtn; }
    engine::CCLabelTTF* getName(int unit) const { return unit >= 0 && unit < kUnits ? m_pNames[unit] : nullptr; }
    engine::CCLabelTTF* getNum(int unit) const { return unit >= 0 && unit < kUnits ? m_pNums[unit] : nullptr; }
    engine::CCSprite* getFace(int unit) const { return unit >= 0 && unit < kUnits ? m_pFaces[unit] : nullptr; }

private:
    /// Places the first `shown` units (1 to 6) centred on the layout's grid.
    void arrangeUnits(unsigned short shown);
    /// The nodes of unit 0 to 5 (quality frame, icon, name, number).
    engine::CCNode* unitNode(unsigned short unit, int part) const;

    unsigned short m_nBoxIndex = 0;
    /// Where the layout puts each unit's four nodes.
    engine::CCPoint m_unitHome[kUnits][4];
    engine::CCSprite* m_pQualities[kUnits] = {};
    engine::CCSprite* m_pFaces[kUnits] = {};
    engine::CCLabelTTF* m_pNames[kUnits] = {};
    engine::CCLabelTTF* m_pNums[kUnits] = {};
    engine::CCNode* GetBtn = nullptr;
    engine::CCNode* OkBtn = nullptr;
};
