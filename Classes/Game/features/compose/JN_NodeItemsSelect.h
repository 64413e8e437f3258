#pragma once

#include "features/compose/JN_NodeSelect.h"

namespace engine {
class CCSprite;
}

// The equipment cell ("ccbfiles/obj_item_unit2.ccbi"): up to four of the
// item's attributes as icon and value pairs, in attribute order.
class JN_NodeItemsSelect : public JN_NodeSelect {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_unit2.ccbi";
    static constexpr int kPairs = 4;

    /// One attribute shown: its icon and its value.
    struct AttrPair {
        engine::CCSprite* icon = nullptr;
        engine::CCLabelTTF* value = nullptr;
        void show();
        void hide();
        void release();
    };

    static JN_NodeItemsSelect* create(uint64_t uid, uint16_t kind);
    ~JN_NodeItemsSelect() override;

    using JN_NodeSelect::init;
    bool init(uint64_t uid, uint16_t kind) override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onTreChooseClicked(engine::CCObject* sender, unsigned int event);
    const AttrPair& getPair(int index) const { return m_pairs[index]; }

private:
    AttrPair m_pairs[kPairs];
};
