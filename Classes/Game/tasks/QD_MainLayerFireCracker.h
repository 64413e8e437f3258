#pragma once

#include "frame/QD_LayerWindow.h"

// The 爆竹 event's page on the events screen. The event is not built yet: a
// panel of the page's size naming it.
class QD_MainLayerFireCracker : public QD_LayerWindow {
public:
    static QD_MainLayerFireCracker* create();
    bool init() override;
};
