#pragma once

#include <cstdint>

// What a selectable material cell reports a tap to: the nearest ancestor of
// the cell that implements this interface.
class JN_NodeSelectDelegate {
public:
    virtual ~JN_NodeSelectDelegate() = default;
    /// A candidate cell was tapped.
    virtual void onNodeSelected(uint64_t uid, uint16_t kind) = 0;
    /// A cell showing a material already put in was tapped.
    virtual void onInputedNodeSelected(uint64_t, uint16_t) {}
};
