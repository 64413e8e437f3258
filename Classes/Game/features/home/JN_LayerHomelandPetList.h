#pragma once

#include <cstdint>
#include <vector>

#include "features/compose/JN_LayerSelectMaterial.h"

// The guardian choice list of the own base ("ccbfiles/gui_homeland_petlist.ccbi"):
// the current guardian on top with "取出" (take it out), and below it one
// general cell per general that may guard the base, in the caller's order.
// A choice goes to the nearest Home Land main window above the list, which
// sends the change; without one nothing happens and the list stays open.
class JN_LayerHomelandPetList : public JN_LayerSelectMaterial {
public:
    static constexpr const char* kPetListLayout = "ccbfiles/gui_homeland_petlist.ccbi";
    static constexpr const char* kTakeOutTitle = "取出";
    static constexpr const char* kTitle = "选择守护精灵";

    /// A list of general cells over `uids`; null when the layout is missing.
    static JN_LayerHomelandPetList* create(const std::vector<uint64_t>& uids, uint64_t currentUid);
    /// The choosable generals (no experience cards, no general standing in
    /// a Home Land), highest template star first; equal stars keep their order.
    static std::vector<uint64_t> choosableGenerals();

    JN_LayerHomelandPetList();

    /// Shows the current guardian with "取出" and reloads the rows.
    void onResetWnd() override;
    /// The general cell of `uids[index]`; the first row carries the tutorial anchors.
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    /// A row: the main window sends the change, then the list closes.
    void onNodeSelected(uint64_t uid, uint16_t kind) override;
    /// "取出" on the current guardian: the main window takes it out, then the list closes.
    void onInputedNodeSelected(uint64_t uid, uint16_t kind) override;
};
