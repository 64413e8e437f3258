/*
 * Creates menu nodes, whose properties are then applied by the handlers inherited from
 * CCLayerLoader and CCNodeLoader.
 */
#include "CCBReader/CCMenuLoader.h"

#include "menu_nodes/CCMenu.h"

namespace engine::extension {

CCMenuLoader* CCMenuLoader::loader() {
    auto* loader = new CCMenuLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCMenuLoader::createCCNode(engine::CCNode*, CCBReader*) { return engine::CCMenu::create(); }

}  // namespace engine::extension
