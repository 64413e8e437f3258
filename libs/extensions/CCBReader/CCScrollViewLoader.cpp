/*
 * Creates scroll views for document nodes and translates their properties into setter calls. A
 * handler acts only when the node casts to CCScrollView and the name matches; otherwise
 * CCNodeLoader receives the same arguments. The scrolled content arrives as an already built node
 * through the nested document handler, which replaces the view's container.
 */
#include "CCBReader/CCScrollViewLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "GUI/CCScrollView/CCScrollView.h"

namespace engine::extension {

using detail::is;

CCScrollViewLoader* CCScrollViewLoader::loader() {
    // The pool takes over the reference from new; a caller that keeps the loader must retain it.
    auto* loader = new CCScrollViewLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCScrollViewLoader::createCCNode(engine::CCNode*, CCBReader*) { return CCScrollView::create(); }

void CCScrollViewLoader::onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                              engine::CCSize size, CCBReader* reader) {
    auto* view = dynamic_cast<CCScrollView*>(node);
    if (view && is(propertyName, "contentSize")) {
        // The document's "contentSize" means the visible window here, not the extent of the
        // scrolled content, so it must not reach the base handler as an ordinary node size.
        view->setViewSize(size);
    } else {
        CCNodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

void CCScrollViewLoader::onHandlePropTypeCCBFile(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, engine::CCNode* fileNode,
                                                 CCBReader* reader) {
    auto* view = dynamic_cast<CCScrollView*>(node);
    if (view && is(propertyName, "container")) {
        // A nested document that could not be read leaves the default container.
        if (!fileNode) return;
        view->setContainer(fileNode);
        // Runs after the container is replaced, so the inset is worked out with the new content in
        // place.
        view->updateInset();
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(node, parent, propertyName, fileNode, reader);
    }
}

void CCScrollViewLoader::onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                               bool value, CCBReader* reader) {
    auto* view = dynamic_cast<CCScrollView*>(node);
    if (view && is(propertyName, "clipsToBounds")) {
        view->setClippingToBounds(value);
    } else if (view && is(propertyName, "bounces")) {
        view->setBounceable(value);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(node, parent, propertyName, value, reader);
    }
}

void CCScrollViewLoader::onHandlePropTypeFloat(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                               float value, CCBReader* reader) {
    auto* view = dynamic_cast<CCScrollView*>(node);
    if (view && is(propertyName, "scale")) {
        // Takes the scale as a single float on the view itself; other float names go to the base
        // handler.
        view->setScale(value);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    }
}

void CCScrollViewLoader::onHandlePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent,
                                                        const char* propertyName, int value, CCBReader* reader) {
    auto* view = dynamic_cast<CCScrollView*>(node);
    // Directions run from -1 (none) to 2 (both); other values of a damaged
    // document are not applied.
    if (view && is(propertyName, "direction") && value >= -1 && value <= 2) {
        // The range test makes this cast fit for use: 2 is applied, while 3 fails the condition
        // and goes to the base handler with its name and value intact.
        view->setDirection(static_cast<CCScrollViewDirection>(value));
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
    }
}

}  // namespace engine::extension
