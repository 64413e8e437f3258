#pragma once

#include "frame/QD_LayerWindow.h"

// The 宝库 event's page on the events screen. The event is not built yet: a
// panel of the page's size naming it.
class QD_LayerEventKingTreasure : public QD_LayerWindow {
public:
    static QD_LayerEventKingTreasure* create();
    bool init() override;
};
