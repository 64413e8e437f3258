#pragma once

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine

// Shows a list of title-and-detail rows that fly in from the bottom one after
// another, stay a moment and fly out at the top.
class QD_MessageList {
public:
    /// Shows the elements of `rows` that are QD_MessageDetail rows, in order;
    /// `parent` null means the running scene. Adds nothing when no element is
    /// a row (or there is nowhere to show them).
    static void showMessageDetail(engine::CCArray* rows, engine::CCNode* parent);
};
