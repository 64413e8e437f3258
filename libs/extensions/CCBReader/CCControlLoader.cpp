/*
 * Handles what controls have in common: two flags and the binding of an event handler. Loaders of
 * concrete controls derive from this class and forward the names they do not know; what is unknown
 * here too goes on to CCNodeLoader.
 */
#include "CCBReader/CCControlLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "platform/CCCommon.h"

namespace engine::extension {

using detail::is;

engine::CCNode* CCControlLoader::createCCNode(engine::CCNode*, CCBReader*)
{
    // Null is the regular result here, so a derived loader must override this method to yield a
    // node.
    CCLog("CCControlLoader: a plain control cannot be created from a document");
    return nullptr;
}

void CCControlLoader::onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            bool value, CCBReader* reader)
{
    auto* control = dynamic_cast<CCControl*>(node);
    if (control && is(propertyName, "enabled")) {
        control->setEnabled(value);
    } else if (control && is(propertyName, "selected")) {
        control->setSelected(value);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(node, parent, propertyName, value, reader);
    }
}

void CCControlLoader::onHandlePropTypeBlockCCControl(engine::CCNode* node, engine::CCNode* parent,
                                                     const char* propertyName, const BlockCCControlData* block,
                                                     CCBReader* reader)
{
    auto* control = dynamic_cast<CCControl*>(node);
    // All three conditions must hold; a null block is therefore never dereferenced and goes to
    // CCNodeLoader with the other unmatched cases. The binding is added to the control, using the
    // target, handler and event set held by the block.
    if (control && block && is(propertyName, "ccControl")) {
        control->addTargetWithActionForControlEvents(block->mTarget, block->mSELCCControlHandler,
                                                     static_cast<unsigned int>(block->mControlEvents));
    } else {
        CCNodeLoader::onHandlePropTypeBlockCCControl(node, parent, propertyName, block, reader);
    }
}

}  // namespace engine::extension
