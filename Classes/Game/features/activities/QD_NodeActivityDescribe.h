/*
 * Declares a list head that is a layer and also the owner its own layout binds to. Callers create
 * it, pass in ready-made strings and ask for its size; it formats no time and runs no timer
 * itself.
 */
#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The head of the gift-money list ("ccbfiles/obj_event_unit_0.ccbi"): the
// event's description and the countdown to its close.
class QD_NodeActivityDescribe : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_unit_0.ccbi";

    static QD_NodeActivityDescribe* create();
    ~QD_NodeActivityDescribe() override;
    bool init() override;

    void setDiscribe(const char* text);
    void setTimeLeft(const char* text);
    /// The content size of "size".
    engine::CCSize getNodeSize() const;
    engine::CCLabelTTF* getTimeCount() const { return m_pTimeCount; }
    engine::CCLabelTTF* getDiscription() const { return m_pDiscription; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    // Both resolvers return null for any name, so the layout gets no click handler from this
    // class.
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

private:
    // These pointers stay null until the layout binds them, and the destructor gives each one up
    // through releaseMember().
    engine::CCLabelTTF* m_pTimeCount = nullptr;
    engine::CCLabelTTF* m_pDiscription = nullptr;
    engine::CCNode* size = nullptr;
};
