#pragma once

#include "CCBReader/CCLayerLoader.h"

/// Builds a registration window (registration mode) for a layout node of
/// the class "QD_SceneRegist"; registered only while a registration window lives.
class QD_SceneRegistLoader : public engine::extension::CCLayerLoader {
public:
    /// A new loader, autoreleased.
    static QD_SceneRegistLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, engine::extension::CCBReader* reader) override;
};
