#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

class JN_SuitActivateData;

namespace engine {
class CCLabelTTF;
}

// One step row of the suit block ("ccbfiles/obj_item_suit2.ccbi" to
// "obj_item_suit6.ccbi" by the parts it needs): up to four of its
// attributes; lit (the first label in the suit's star colour, the others
// alike) when the wearer has reached it, grey otherwise.
class JN_NodeSuitProperty : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr int kLabels = 4;
    static constexpr int kMinNeed = 2;
    static constexpr int kMaxNeed = 6;

    /// Null for a null step, a need outside 2 to 6 or a layout that cannot be read.
    static JN_NodeSuitProperty* create(JN_SuitActivateData* step, uint8_t star);
    ~JN_NodeSuitProperty() override;

    using QD_LayerWindow::init;
    virtual bool init(JN_SuitActivateData* step, uint8_t star);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Lights the row or greys it.
    void activate(bool on);
    bool isActivated() const { return m_bActivated; }
    /// The row's size (its "m_pNodeSize").
    engine::CCSize getNodeSize() const;
    /// The labels in fill order: "m_pTTFProperty1", 3, 2, 4.
    engine::CCLabelTTF* getLabel(int i) const { return m_pLabels[i]; }
    engine::CCNode* getUnActivatedMark() const { return m_pSpUnActivated; }

private:
    JN_SuitActivateData* m_pStep = nullptr;  // retained
    uint8_t m_nStar = 0;
    bool m_bActivated = false;
    engine::CCNode* m_pNodeSize = nullptr;             // retained, as below
    engine::CCNode* m_pSpActivated = nullptr;
    engine::CCNode* m_pSpUnActivated = nullptr;
    engine::CCLabelTTF* m_pLabels[kLabels] = {};
};
