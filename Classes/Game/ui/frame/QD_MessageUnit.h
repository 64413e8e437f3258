#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// One row of the row list: the row layout ("ccbfiles/obj_messagelist_unit.ccbi",
// read without owner) with a row's detail layer on it.
class QD_MessageUnit : public engine::CCLayer {
public:
    /// Null (logged by the reader) when the layout cannot be read.
    static QD_MessageUnit* create();
    bool init() override;

    /// Puts `layer` on the row at (width / 4, height / 4).
    void setDetailLayer(engine::CCLayer* layer);

private:
    engine::CCNode* m_pRoot = nullptr;  // a child
};
