#pragma once

#include "features/raid/detail/RaidWindow.h"
#include "ui/frame/QD_LayerWindow.h"

// The tower raid's window (function type 202): counts down to the opening,
// then the boss, its HP, the player's damage and rank, other players' hits,
// inspiration, revive and auto fight; messages 112xx.
class QD_NodeHuLao : public boss_detail::RaidWindowNode<QD_LayerWindow, QD_NodeHuLao> {
public:
    /// An autoreleased window, or null when its layout cannot be read.
    static QD_NodeHuLao* create();

    QD_NodeHuLao() : RaidWindowNode(boss_detail::kTowerRaid) {}
};
