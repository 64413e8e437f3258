#pragma once

#include <functional>

#include "features/compose/JN_RandomComposePlatform.h"

class JN_ComposeInterface;

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// The random table the compose window shows: an auto-pick button per kind,
// the two-tab chooser for the first material, and the lucky node shown
// instead of the normal one while the lucky-star event makes the table's
// star lucky.
class JN_RandomComposePlatformEx : public JN_RandomComposePlatform {
public:
    /// A random table of `kind` (1 generals, 2 equipment), or null.
    static JN_RandomComposePlatformEx* create(int kind);
    ~JN_RandomComposePlatformEx() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void sc_combine_ger(SerBuffer* buffer) override;
    void sc_combine_equip(SerBuffer* buffer) override;
    /// With an empty table, the two-tab chooser; else the base picker.
    void goSelectItemRandom(int slot) override;
    void resetRandom() override;

    void onEquipAutopickClicked(engine::CCObject* sender, unsigned int event);
    void onGerAutopickClicked(engine::CCObject* sender, unsigned int event);

    /// Told the kind the table composes (1 generals, 2 equipment) each time
    /// it lays the table out, as an auto-pick or a first material may change
    /// it: the window's tabs follow it.
    void onKindShown(std::function<void(int)> shown) { m_kindShown = std::move(shown); }

    engine::CCNode* getNormalNode() const { return m_pNodeNormalCompose; }
    engine::CCLabelTTF* getRuleLabel() const { return m_pLabelRule; }
    engine::CCNode* getLuckyNode() const { return m_pNodeLuckyCompose; }

private:
    /// Shared by both auto-pick buttons: `kind`'s button and the other one.
    void autoPick(int kind, engine::CCObject* sender);

    engine::extension::CCControlButton* m_pEquipAuto = nullptr;  // not owned
    engine::extension::CCControlButton* m_pGerAuto = nullptr;    // not owned
    /// The normal node's rule line, naming what the table composes.
    engine::CCLabelTTF* m_pLabelRule = nullptr;
    engine::CCNode* m_pNodeNormalCompose = nullptr;
    engine::CCNode* m_pNodeLuckyCompose = nullptr;
    JN_ComposeInterface* m_pInterface = nullptr;  // the registry's
    std::function<void(int)> m_kindShown;
};
