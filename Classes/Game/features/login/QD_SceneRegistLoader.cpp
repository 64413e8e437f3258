/*
 * Supplies the layout reader with autoreleased registration windows in the default-tag mode,
 * whatever the parent node is.
 */
#include "features/login/QD_SceneRegistLoader.h"

#include "features/login/QD_SceneRegist.h"

QD_SceneRegistLoader* QD_SceneRegistLoader::loader() {
    auto* loader = new QD_SceneRegistLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* QD_SceneRegistLoader::createCCNode(engine::CCNode*, engine::extension::CCBReader*) {
    return QD_SceneRegist::create();
}
