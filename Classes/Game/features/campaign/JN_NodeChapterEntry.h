#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/CCFunctionWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCParticleSystemQuad;
}  // namespace engine
class JN_ChapterInterface;

// The button of one chapter on a page ("ccbfiles/obj_function_entrance2.ccbi"):
// icon (open or closed), name, stars (3 perfect, 2 passed, 1 current) and
// the glow of the current chapter. Main thread only.
class JN_NodeChapterEntry : public NSGameFunction::CCFunctionWnd,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_function_entrance2.ccbi";

    ~JN_NodeChapterEntry() override;

    /// Keeps `source` when it is a JN_ChapterInterface; false otherwise.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;
    void onResetWnd() override;
    /// `frameName` as the icon's three frames when the frame is cached.
    void setChapterIcon(const char* frameName);
    /// The first min(n, 3) stars shown, the others hidden.
    void setStar(int n);
    /// Particles on (restarted) or off.
    void activate(bool on);
    void onChapterClicked(engine::CCObject* sender);

    void onMsgDeliver(int, SerBuffer*) override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    JN_ChapterInterface* getInterface() const { return m_pInterface; }
    engine::CCMenuItemImage* getMenuIcon() const { return MenuIcon; }
    engine::CCLabelTTF* getNameLabel() const { return ttf_chaptername; }
    engine::CCNode* getStar(int i) const { return i >= 0 && i < 3 ? m_pStars[i] : nullptr; }
    engine::CCParticleSystemQuad* getEffect(int i) const { return i == 0 ? effect_activate_1 : i == 1 ? effect_activate_2 : nullptr; }
    /// Whether the particles run (the last activate()).
    bool isActive() const { return m_bActive; }

private:
    JN_ChapterInterface* m_pInterface = nullptr;  // held by the base (holdDataSource)
    engine::CCMenuItemImage* MenuIcon = nullptr;
    engine::CCLabelTTF* ttf_chaptername = nullptr;
    engine::CCNode* m_pStars[3] = {};
    engine::CCParticleSystemQuad* effect_activate_1 = nullptr;
    engine::CCParticleSystemQuad* effect_activate_2 = nullptr;
    bool m_bActive = false;
};
