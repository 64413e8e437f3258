/*
 * Reads a layout file into a node tree with a reader that lives only for the call.
 */
#include "model/base/LayoutReading.h"

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"

engine::CCNode* readLayout(const char* path, engine::CCObject* owner,
                           engine::extension::CCBAnimationManager** timelines)
{
    auto* reader = new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    engine::CCNode* root = owner ? reader->readNodeGraphFromFile(path, owner) : reader->readNodeGraphFromFile(path);
    if (timelines) {
        *timelines = root ? reader->getAnimationManager() : nullptr;
        // The extra reference keeps the player alive past the reader's release below; the caller
        // has to release it.
        if (*timelines) (*timelines)->retain();
    }
    reader->release();
    return root;
}
