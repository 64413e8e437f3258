#pragma once

#include "features/raid/detail/RaidWindow.h"
#include "ui/frame/CCFunctionWnd.h"

// The lab raid's window (function type 201): the tower window's design on the
// lab raid's record and messages (124xx), built by the lab raid's feature
// interface, which is its data source.
class QD_NodeNanMan : public boss_detail::RaidWindowNode<NSGameFunction::CCFunctionWnd, QD_NodeNanMan> {
public:
    QD_NodeNanMan() : RaidWindowNode(boss_detail::kLabRaid) {}

    /// Only the lab raid's feature interface is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
};
