#pragma once

// What the exploration panels share: the server clock, the countdown text,
// finding the container and the exploration window up the tree, leaving the
// container's stack, and opening a reply frame.

#include <cstdint>
#include <string>

#include "base_nodes/CCNode.h"

class QD_LayerMainCampaign;
class QD_LayerWindow;
struct SerBuffer;

namespace explorepanel {

/// The exploration window's tag inside the container.
constexpr int kExplorationWindowTag = 108;
/// The main-scene layer's and the container's tags (running scene's path).
constexpr int kMainSceneTag = 101;
constexpr int kContainerTag = 102;

/// The server clock (seconds), 0 before the first heartbeat.
int64_t serverTime();

/// `seconds` as "%d:%02d:%02d" (hours not padded); negative seconds read as 0.
std::string clockText(int64_t seconds);

/// The nearest ancestor of `node` (not `node` itself) of type T, or null.
template <typename T>
T* nearestAncestor(engine::CCNode* node)
{
    for (engine::CCNode* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* found = dynamic_cast<T*>(p)) return found;
    return nullptr;
}

/// The container `node` lies in, else the one on the running scene's tag
/// path (101, 102), else null.
QD_LayerMainCampaign* containerOf(engine::CCNode* node);
/// The exploration window (tag 108) in that container, or null.
QD_LayerWindow* explorationWindowOf(engine::CCNode* node);

/// `panel` leaves the container's stack (popLayer(false)) and the exploration
/// window is marked dirty. `panel` may be destroyed by the call.
void leaveContainer(QD_LayerWindow* panel);

/// The frame of a socket reply, rewound past its head; its message id is
/// stored in `id` (0 when unreadable). Null for a null reply.
SerBuffer* openReply(void* response, uint16_t* id);

}  // namespace explorepanel
