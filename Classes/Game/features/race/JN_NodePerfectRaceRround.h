#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The round separator row of the race's record lists
// ("ccbfiles/obj_racebattle_rp0.ccbi"): the heading of knock-out round 0-9
// (1 the final ... 9 the round of 512), or any text.
class JN_NodePerfectRaceRround : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_racebattle_rp0.ccbi";

    /// The heading of a round 0-9; null for another round.
    static const char* roundText(unsigned int round);
    /// Autoreleased row, or null for a round above 9 or without the layout.
    static JN_NodePerfectRaceRround* create(uint8_t round);
    ~JN_NodePerfectRaceRround() override;
    using QD_LayerWindow::init;
    virtual bool init(uint8_t round);

    /// The round's heading.
    void onResetWnd() override;
    /// Any text in place of the heading.
    void forceSetShowString(const char* text);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    engine::CCLabelTTF* getRoundLabel() const { return m_pRound; }

private:
    uint8_t m_nRound = 0;
    engine::CCLabelTTF* m_pRound = nullptr;  // retained
};
