#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}  // namespace engine

// The ten-reward pop-up of summon draws, from "ccbfiles/gui_reward_ten.ccbi":
// ten slots ("slot1".."slot10"), each with a card holder ("card1".."card10")
// and a name label ("name1".."name10"). The first ten values fill the first
// ten slots; the other slots stay hidden. Items show an item card and
// "%s*%u"; generals a rank-0 general card and the first form's name with
// "%s*%u"; both in the star's quality colour. Opening plays row 6 of
// "background_music.xml"; confirm closes it (no tutorial step).
class QD_LayerRewardTen : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_ten.ccbi";
    static constexpr int kSlots = 10;
    /// The widest a reward's name is drawn: a column of the five a row.
    static constexpr float kNameWidth = 120.0f;
    static constexpr unsigned short kSoundRow = 6;

    /// Type 2 for general draws, anything else for item draws. Autoreleased;
    /// null when the layout cannot be read.
    static QD_LayerRewardTen* create(engine::CCArray* values, unsigned char type);
    ~QD_LayerRewardTen() override;

    using QD_LayerWindow::init;
    virtual bool init(engine::CCArray* values, unsigned char type);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual unsigned char getType() const { return m_nType; }
    virtual void setType(unsigned char type) { m_nType = type; }

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    /// Slot i (0-based) and its parts, or null.
    engine::CCNode* getSlot(int i) const { return i >= 0 && i < kSlots ? m_pSlots[i] : nullptr; }
    engine::CCLabelTTF* getNameLabel(int i) const { return i >= 0 && i < kSlots ? m_pNames[i] : nullptr; }
    engine::CCNode* getCardHolder(int i) const { return i >= 0 && i < kSlots ? m_pCards[i] : nullptr; }
    engine::CCArray* getRewardValues() const { return m_pValues; }

private:
    unsigned char m_nType = 0;
    engine::CCNode* m_pSlots[kSlots] = {};       // retained
    engine::CCLabelTTF* m_pNames[kSlots] = {};   // retained
    engine::CCNode* m_pCards[kSlots] = {};       // retained
    engine::CCArray* m_pValues = nullptr;        // retained
};
