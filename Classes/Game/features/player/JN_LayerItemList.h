#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// Base of a small window listing items under a title and a description
// ("ccbfiles/gui_result_lack.ccbi") over a touch shield. A derived window
// draws the uids into `node_list` in its onResetWnd.
class JN_LayerItemList : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_lack.ccbi";

    ~JN_LayerItemList() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Title and description; a null text changes nothing.
    void setTitle(const char* text);
    void setDesc(const char* text);
    /// Replaces the uids and redraws (onResetWnd).
    void setItems(const std::vector<uint64_t>& uids);
    /// One unit of `uid` was just sent for use (the reply has not arrived):
    /// every entry of it goes when the bag holds at most one unit of it (the
    /// unit sent uses the stack up) or no longer holds it; otherwise the list
    /// stays.
    virtual void onItemUsed(unsigned long long uid);
    void onCloseClick(engine::CCObject* sender);
    /// Every menu, control and scroll view under `node` takes touches before
    /// the window's shield (which swallows the screen below the header).
    static void raiseAboveShield(engine::CCNode* node);

    const std::vector<uint64_t>& getItems() const { return m_items; }
    engine::CCLabelTTF* getTitleLabel() const { return m_pChapterText; }
    engine::CCLabelTTF* getDescLabel() const { return m_pDesc; }
    engine::CCNode* getNodeList() const { return m_pNodeList; }

protected:
    std::vector<uint64_t> m_items;

private:
    engine::CCLabelTTF* m_pChapterText = nullptr;
    engine::CCNode* m_pNodeList = nullptr;
    engine::CCLabelTTF* m_pDesc = nullptr;
};
