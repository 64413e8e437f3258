#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// One lucky player's row in a raid's last report: the player's name.
class QD_NodeLuckyPlayer : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_boss_scorelucky.ccbi";

    /// An autoreleased row, or null without its layout.
    static QD_NodeLuckyPlayer* create();
    ~QD_NodeLuckyPlayer() override;

    bool init() override;
    /// Stores the name and refreshes on the next tick; nothing for null.
    void setLuckyPlayerData(const char* name);
    /// The name shown; the damage line is hidden.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    const std::string& getPlayerName() const { return m_sName; }
    engine::CCLabelTTF* getNameLabel() const { return m_pName; }

private:
    std::string m_sName;
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCLabelTTF* m_pHarmInfo = nullptr;
};
