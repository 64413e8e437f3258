#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// The pointer layer shown over a tutorial anchor (highlight and finger). For
// now a plain layer that remembers its anchor; the tutorial's look grows here.
class QD_LayerTutorial : public engine::CCLayer {
public:
    /// An autoreleased pointer layer for `anchor` (not retained; may be null).
    static QD_LayerTutorial* create(engine::CCNode* anchor);

    engine::CCNode* getAnchor() const { return m_pAnchor; }

private:
    engine::CCNode* m_pAnchor = nullptr;  // not owned
};
