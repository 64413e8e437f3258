#pragma once

#include "ui/widgets/JN_NodeItemBook.h"

// The reward cell of one item with its count, from
// "ccbfiles/obj_item_unit4.ccbi", whose "size" member gives the cell size.
class JN_NodeRewardItem : public JN_NodeItemBook {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_unit4.ccbi";

    /// Autoreleased; null when the layout cannot be read.
    static JN_NodeRewardItem* create(unsigned short itemId, unsigned int count);
    ~JN_NodeRewardItem() override;

    using JN_NodeItemBook::init;
    bool init(unsigned short itemId, unsigned int count) override;
    /// Binds "size" besides the base's members; takes every other name too.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The "size" member (null when the layout has none).
    engine::CCNode* getSizeNode() const { return m_pSize; }

private:
    engine::CCNode* m_pSize = nullptr;  // retained
};
