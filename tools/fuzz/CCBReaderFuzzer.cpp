// Feeds arbitrary bytes to the UI-document reader as a ".ccbi" document read
// with an owner, then plays every timeline a readable document defines.
// Seed corpus: the JSON layouts of ccbi_seeds/ compiled by make_ccbi_corpus.sh.

#include <cstddef>
#include <cstdint>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::extension;
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // A fresh library per input: loaders keep every custom property they
    // meet, which over millions of inputs would only grow.
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();

    auto* owner = engine::CCNode::create();
    auto* reader = new CCBReader(library);
    auto* document = new CCData(data, size);
    engine::CCNode* root = reader->readNodeGraphFromData(document, owner, engine::CCSize(640, 960));
    document->release();
    reader->release();
    if (root) {
        root->onEnter();
        auto* player = static_cast<CCBAnimationManager*>(root->getUserObject());
        for (engine::CCObject* object : *player->getSequences()) {
            player->runAnimationsForSequenceIdTweenDuration(static_cast<CCBSequence*>(object)->getSequenceId(), 0.1f);
            director->getScheduler()->update(0);
            director->getScheduler()->update(0.5f);
        }
        root->onExit();
        root->cleanup();
    }
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
