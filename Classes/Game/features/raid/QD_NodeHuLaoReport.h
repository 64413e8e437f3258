#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// The current damage ranking of a running raid, over its raid window: the
// first ten players of the record's ranking with their damage and share of
// the boss's HP; the player's own row is coloured green.
class QD_NodeHuLaoReport : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kRows = 10;

    /// The tower raid's ranking (record 0).
    static QD_NodeHuLaoReport* create();
    /// The ranking of record `raidIndex` (0 tower, 2 lab); null without its layout.
    static QD_NodeHuLaoReport* create(int raidIndex);
    ~QD_NodeHuLaoReport() override;

    using QD_LayerWindow::init;
    bool init(int raidIndex);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCLabelTTF* getUserName(int i) const { return i >= 0 && i < kRows ? m_pUserName[i] : nullptr; }
    engine::CCLabelTTF* getAttack(int i) const { return i >= 0 && i < kRows ? m_pAttack[i] : nullptr; }
    engine::CCSprite* getRowSprite(int i) const { return i >= 0 && i < kRows ? m_pSprite[i] : nullptr; }

private:
    int m_nRaidIndex = 0;
    engine::CCLabelTTF* m_pUserName[kRows] = {};
    engine::CCLabelTTF* m_pAttack[kRows] = {};
    engine::CCSprite* m_pSprite[kRows] = {};
};
