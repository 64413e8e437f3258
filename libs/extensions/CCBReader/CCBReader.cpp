/*
 * Builds a node tree from the bytes of a compiled UI document. The data is read strictly in
 * sequence: header, string cache, timelines, then node records, each followed by its children, so
 * a read that takes too much or too little spoils what comes after it. The first failure sets
 * m_bFailed, after which the primitive reads return zero or an empty string and the loops run out.
 * Node loaders are handed the reader to parse properties, and an embedded document gets a reader
 * of its own that shares the owner and its node arrays. Once the outermost tree is complete, the
 * animation managers are attached to their document roots.
 */
#include "CCBReader/CCBReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFile.h"
#include "CCBReader/CCBOverlapReasons.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCBSequenceProperty.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "CCBReader/ccColor3BWapper.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace engine::extension {

using engine::CCArray;
using engine::CCDictionary;
using engine::CCNode;
using engine::CCObject;

namespace {

constexpr int kCCBVersion = 5;
/// Deepest node tree accepted inside one document; keeps the recursive read
/// off the end of the stack on hostile input.
constexpr int kMaxNodeDepth = 256;

// One hook for all readers. bindMember() calls it just before a node is offered to its target.
CCBMemberLayoutHook s_layoutHook = nullptr;

// readCachedString() returns a reference to this on failure, so it has to outlive the call.
const std::string kEmpty;

/// Documents already read, by full path: a window opened again is built from
/// the bytes in memory instead of a second read of its file. Each entry holds
/// one reference; the director's purge and a memory warning drop them all.
std::unordered_map<std::string, CCData*>* s_documents = nullptr;

// The table is swapped out first, so the shared one is already empty while the releases run. A
// reader still at work on one of these documents keeps it alive through the reference taken in
// attachData().
void dropDocuments() {
    if (!s_documents) return;
    std::unordered_map<std::string, CCData*> documents;
    documents.swap(*s_documents);
    for (auto& entry : documents) entry.second->release();
}

// The table and its purge hooks are set up together on first use. dropDocuments() empties the
// table but does not delete it, so the hooks are registered once and the returned reference stays
// usable.
std::unordered_map<std::string, CCData*>& documentCache() {
    if (!s_documents) {
        s_documents = new std::unordered_map<std::string, CCData*>;
        engine::CCSharedCacheHooks hooks;
        hooks.purge = &dropDocuments;
        hooks.purgeCachedData = &dropDocuments;
        engine::CCDirector::setSharedCacheHooks(engine::CCSharedCache::DocumentCache, hooks);
    }
    return *s_documents;
}

/// Property type codes whose keyframes carry values.
enum {
    kTypePosition = 0,
    kTypeScaleLock = 4,
    kTypeDegrees = 5,
    kTypeCheck = 9,
    kTypeSpriteFrame = 10,
    kTypeByte = 12,
    kTypeColor3 = 13,
    kTypeFloatXY = 27,
};

// The array is not autoreleased: the reader owns the reference from new and gives it up in its
// destructor.
CCArray* newReaderArray() {
    auto* array = new CCArray();
    array->init();
    return array;
}

// Retaining before releasing keeps an object alive when it replaces itself. The slot must be a
// CCObject pointer, so for a member of a derived type the callers pass a local copy and assign the
// member afterwards.
void retainInto(CCObject*& slot, CCObject* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// Goes down the whole tree, embedded documents included. It therefore has to run before
// readNodeGraphFromData() stores the animation managers as user objects, or it would wipe them.
void clearUserObjects(CCNode* node) {
    node->setUserObject(nullptr);
    if (CCArray* children = node->getChildren()) {
        for (CCObject* child : *children) clearUserObjects(static_cast<CCNode*>(child));
    }
}

}  // namespace

// Construction ------------------------------------------------------------------

CCBReader::CCBReader(CCNodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner,
                     CCBSelectorResolver* resolver, CCNodeLoaderListener* listener)
    : m_pCCNodeLoaderLibrary(library),
      m_pCCNodeLoaderListener(listener),
      m_pCCBMemberVariableAssigner(assigner),
      m_pCCBSelectorResolver(resolver) {
    // Of the four collaborators only the library is retained. The assigner, resolver and listener
    // are plain pointers and must stay alive while the reader works.
    if (m_pCCNodeLoaderLibrary) m_pCCNodeLoaderLibrary->retain();
    m_pOwnerOutletNodes = newReaderArray();
    m_pOwnerCallbackNodes = newReaderArray();
    init();
}

CCBReader::CCBReader(CCBReader* parent)
    : m_loadedSpriteSheets(parent->m_loadedSpriteSheets),
      m_pCCNodeLoaderLibrary(parent->m_pCCNodeLoaderLibrary),
      m_pCCNodeLoaderListener(parent->m_pCCNodeLoaderListener),
      m_pCCBMemberVariableAssigner(parent->m_pCCBMemberVariableAssigner),
      m_pCCBSelectorResolver(parent->m_pCCBSelectorResolver),
      m_ownerOutletNames(parent->m_ownerOutletNames),
      m_pOwnerOutletNodes(parent->m_pOwnerOutletNodes),
      m_ownerCallbackNames(parent->m_ownerCallbackNames),
      m_pOwnerCallbackNodes(parent->m_pOwnerCallbackNodes) {
    // The owner node arrays are the parent's own objects, not copies, so nodes added here reach
    // the parent too. Each reader needs its own reference, because each destructor releases one.
    if (m_pCCNodeLoaderLibrary) m_pCCNodeLoaderLibrary->retain();
    if (m_pOwnerOutletNodes) m_pOwnerOutletNodes->retain();
    if (m_pOwnerCallbackNodes) m_pOwnerCallbackNodes->retain();
    init();
}

CCBReader::~CCBReader() {
    for (CCObject* held : {static_cast<CCObject*>(m_pOwner), static_cast<CCObject*>(m_pData),
                           static_cast<CCObject*>(m_pCCNodeLoaderLibrary),
                           static_cast<CCObject*>(m_pOwnerOutletNodes),
                           static_cast<CCObject*>(m_pOwnerCallbackNodes),
                           static_cast<CCObject*>(m_pNodesWithAnimationManagers),
                           static_cast<CCObject*>(m_pAnimationManagersForNodes),
                           static_cast<CCObject*>(m_pAnimationManager)}) {
        // Slots that were not filled are null, such as the script arrays of a document that is not
        // script controlled.
        if (held) held->release();
    }
}

bool CCBReader::init() {
    auto* manager = new CCBAnimationManager();
    setAnimationManager(manager);
    // setAnimationManager() took its own reference, so the one from new is dropped and the member
    // alone keeps the manager.
    manager->release();
    // A default only: readNodeGraphFromData() and readNestedDocument() put the real container size
    // in its place before they read.
    m_pAnimationManager->setRootContainerSize(engine::CCDirector::sharedDirector()->getWinSize());
    return true;
}

void CCBReader::setAnimationManager(CCBAnimationManager* manager) {
    CCObject* slot = m_pAnimationManager;
    retainInto(slot, manager);
    m_pAnimationManager = manager;
}

void CCBReader::setMemberLayoutHook(CCBMemberLayoutHook hook) { s_layoutHook = hook; }
CCBMemberLayoutHook CCBReader::getMemberLayoutHook() { return s_layoutHook; }

// The list covers just the node being parsed. readAnimatedProperties() fills it before the loader
// reads that node's properties, and readNodeGraph() clears it before going on to the children.
bool CCBReader::isAnimatedProperty(const char* name) const {
    if (!name) return false;
    for (const std::string& animated : m_animatedProps)
        if (animated == name) return true;
    return false;
}

// Entry points -----------------------------------------------------------------------

CCNode* CCBReader::readNodeGraphFromFile(const char* fileName) {
    return readNodeGraphFromFile(fileName, nullptr);
}

CCNode* CCBReader::readNodeGraphFromFile(const char* fileName, CCObject* owner) {
    return readNodeGraphFromFile(fileName, owner, engine::CCDirector::sharedDirector()->getWinSize());
}

CCNode* CCBReader::readNodeGraphFromFile(const char* fileName, CCObject* owner, const engine::CCSize& parentSize) {
    if (!fileName || !*fileName) return nullptr;
    std::string name = fileName;
    // Both forms are accepted: "menu" becomes "menu.ccbi", while "menu.ccbi" stays as it is.
    if (!endsWith(name, ".ccbi")) name += ".ccbi";
    std::string fullPath;
    CCData* data = loadFile(name, &fullPath);
    if (!data) {
        engine::CCLog("CCBReader: cannot read %s", name.c_str());
        return nullptr;
    }
    // The chain lists the documents now open, outermost first. readNestedDocument() uses it to
    // detect a document that includes itself, and fail() to name the current file.
    m_includeChain.assign(1, fullPath);
    CCNode* root = readNodeGraphFromData(data, owner, parentSize);
    // Gives back the reference from loadFile(); the reader's own, taken in attachData(), still
    // holds the bytes.
    data->release();
    return root;
}

CCNode* CCBReader::readNodeGraphFromData(CCData* data, CCObject* owner, const engine::CCSize& parentSize) {
    if (!data) return nullptr;
    attachData(data);
    retainInto(m_pOwner, owner);
    m_pAnimationManager->setRootContainerSize(parentSize);
    m_pAnimationManager->owner = owner;

    // Collects the manager of each document read successfully, embedded ones included, under the
    // serial number of its root.
    CCDictionary* animationManagers = CCDictionary::create();
    CCNode* root = readFileWithCleanUp(true, animationManagers);
    if (!root) return nullptr;

    // An id of -1 means that no timeline starts by itself. Playing waits until the tree is
    // complete, since the timelines act on nodes that are created during the read.
    if (m_pAnimationManager->getAutoPlaySequenceId() != -1 && !m_bJSControlled) {
        m_pAnimationManager->runAnimationsForSequenceIdTweenDuration(m_pAnimationManager->getAutoPlaySequenceId(), 0);
    }
    if (m_bJSControlled) {
        if (!m_pNodesWithAnimationManagers) m_pNodesWithAnimationManagers = newReaderArray();
        if (!m_pAnimationManagersForNodes) m_pAnimationManagersForNodes = newReaderArray();
    }
    for (engine::CCDictElement* element : *animationManagers) {
        auto* manager = static_cast<CCBAnimationManager*>(element->getObject());
        CCNode* documentRoot = manager->getRootNode();
        if (!documentRoot) continue;
        // Has to follow the clean-up in readFileWithCleanUp(), which sets the user objects of the
        // whole tree to null.
        documentRoot->setUserObject(manager);
        if (m_bJSControlled) {
            // The two arrays grow in step, so a root and its manager share the same index.
            m_pNodesWithAnimationManagers->addObject(documentRoot);
            m_pAnimationManagersForNodes->addObject(manager);
        }
    }
    return root;
}

CCNode* CCBReader::readFileWithCleanUp(bool cleanUp, CCDictionary* animationManagers) {
    // The order is that of the file. The string cache must come before the timelines and nodes,
    // because both name their strings by index into it. The chain of tests stops at the first
    // section that fails.
    if (!readHeader() || !readStringCache() || !readSequences()) return nullptr;
    // Kept in a member so that an embedded document met during readNodeGraph() can register its
    // manager in the same dictionary.
    m_pAnimationManagers = animationManagers;
    CCNode* root = readNodeGraph(nullptr);
    m_animatedProps.clear();
    if (m_bFailed || !root) return nullptr;
    if (animationManagers) animationManagers->setObject(m_pAnimationManager, static_cast<int>(root->uniqueId()));
    if (cleanUp) clearUserObjects(root);
    return root;
}

// Resets the read position, the failure flags and the strings together with the bytes, so nothing
// of an earlier document leaks into the next. The raw byte pointer is good only while the data
// object lives, hence the retained slot.
void CCBReader::attachData(CCData* data) {
    CCObject* slot = m_pData;
    retainInto(slot, data);
    m_pData = data;
    m_pBytes = data->getBytes();
    m_nSize = data->getSize();
    m_nCurrentByte = 0;
    m_nCurrentBit = 0;
    m_bFailed = false;
    m_bFatal = false;
    m_stringCache.clear();
}

CCData* CCBReader::loadFile(const std::string& fileName, std::string* fullPath) {
    engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
    *fullPath = files->fullPathForFilename(fileName.c_str());
    auto& documents = documentCache();
    auto found = documents.find(*fullPath);
    if (found != documents.end()) {
        // The caller receives a reference to release on a cache hit just as on a fresh read.
        found->second->retain();
        return found->second;
    }
    unsigned long size = 0;
    unsigned char* bytes = files->getFileData(fullPath->c_str(), "rb", &size);
    // A file that could not be read leaves no entry, so a later call tries it again.
    if (!bytes) return nullptr;
    auto* data = new CCData(bytes, size);
    delete[] bytes;
    // Two references are needed: the one from new goes to the caller and this one to the cache.
    data->retain();
    documents.emplace(*fullPath, data);
    return data;
}

// Failure ------------------------------------------------------------------------------

void CCBReader::fail(const char* what) {
    // Only the first failure is logged, with the byte where it happened; what follows is mostly a
    // consequence of it. A document read straight from memory has an empty chain and appears as
    // "<data>".
    if (m_bFailed) return;
    m_bFailed = true;
    const char* name = m_includeChain.empty() ? "<data>" : m_includeChain.back().c_str();
    engine::CCLog("CCBReader: %s: %s at byte %d", name, what, m_nCurrentByte);
}

// Primitives -----------------------------------------------------------------------------

int CCBReader::readInt(bool isSigned) {
    // Bits are taken from the lowest of each byte upward: n zeros, a one, then n more bits,
    // highest first, which follow that one in the number. The byte 0x14 gives the bits 0, 0, 1, 0,
    // 1, so n is 2 and the value is binary 101, or 5. That reads as 4 unsigned and as 2 signed.
    if (m_bFailed) return 0;
    int zeros = 0;
    for (;;) {
        if (static_cast<unsigned long>(m_nCurrentByte) >= m_nSize) {
            fail("unexpected end of document");
            return 0;
        }
        const int bit = (m_pBytes[m_nCurrentByte] >> m_nCurrentBit) & 1;
        if (++m_nCurrentBit == 8) {
            m_nCurrentBit = 0;
            ++m_nCurrentByte;
        }
        if (bit) break;
        // With 31 zeros the value still fits in 32 bits; the 32nd zero is refused. This also stops
        // a long run of zero bytes early.
        if (++zeros > 31) {
            fail("integer code longer than 32 bits");
            return 0;
        }
    }
    uint64_t value = 1;
    for (int i = 0; i < zeros; ++i) {
        if (static_cast<unsigned long>(m_nCurrentByte) >= m_nSize) {
            fail("unexpected end of document");
            return 0;
        }
        value = (value << 1) | ((m_pBytes[m_nCurrentByte] >> m_nCurrentBit) & 1u);
        if (++m_nCurrentBit == 8) {
            m_nCurrentBit = 0;
            ++m_nCurrentByte;
        }
    }
    // An integer ends on a byte boundary. The unused bits of its last byte are skipped, so that
    // the byte and float reads can go by m_nCurrentByte alone.
    if (m_nCurrentBit != 0) {
        m_nCurrentBit = 0;
        ++m_nCurrentByte;
    }
    // The code cannot express zero, so an unsigned number is stored plus one: a lone one bit is
    // the value 1 and reads as 0. Results of 2^31 and more come out negative, which the callers
    // that use them as an index or count must test for.
    if (!isSigned) return static_cast<int>(static_cast<uint32_t>(value - 1));
    // Signed numbers alternate: odd values are zero and the positives, even values the negatives.
    // Stored 1, 2, 3, 4, 5 read as 0, -1, 1, -2, 2.
    if (value & 1) return static_cast<int>(static_cast<uint32_t>((value - 1) / 2));
    return -static_cast<int>(static_cast<uint32_t>(value / 2));
}

unsigned char CCBReader::readByte() {
    if (m_bFailed) return 0;
    if (static_cast<unsigned long>(m_nCurrentByte) >= m_nSize) {
        fail("unexpected end of document");
        return 0;
    }
    return m_pBytes[m_nCurrentByte++];
}

bool CCBReader::readBool() { return readByte() != 0; }

float CCBReader::readFloat() {
    // A type byte selects a frequent constant, an integer code or, for values above 4, four raw
    // bytes. The bytes 04 14 read as 2.0, for example, since 0x14 is the signed integer 2. After a
    // failure readByte() returns 0, so the result is 0.0.
    const unsigned char type = readByte();
    switch (type) {
        case 0: return 0.0f;
        case 1: return 1.0f;
        case 2: return -1.0f;
        case 3: return 0.5f;
        case 4: return static_cast<float>(readInt(true));
        default: break;
    }
    if (m_bFailed) return 0.0f;
    // The position does not pass m_nSize, so this unsigned subtraction cannot wrap.
    if (m_nSize - static_cast<unsigned long>(m_nCurrentByte) < 4) {
        fail("unexpected end of document");
        return 0.0f;
    }
    uint32_t bits = 0;
    // The lowest byte comes first, and shifting makes the result independent of the machine's byte
    // order. The bytes 00 00 20 40 become 0x40200000, which is 2.5.
    for (int i = 0; i < 4; ++i) bits |= uint32_t{m_pBytes[m_nCurrentByte + i]} << (8 * i);
    m_nCurrentByte += 4;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    // No property, duration or easing option means anything as NaN or
    // infinity; once stored, such a value spreads to every position it meets.
    if (!std::isfinite(value)) {
        fail("non-finite float");
        return 0.0f;
    }
    return value;
}

const std::string& CCBReader::readCachedString() {
    // The result refers into m_stringCache, which does not change between readStringCache() and
    // the next attachData(). A caller may therefore hold the reference across further reads of the
    // same document.
    const int index = readInt(false);
    if (m_bFailed) return kEmpty;
    if (index < 0 || static_cast<std::size_t>(index) >= m_stringCache.size()) {
        const std::string what = "string reference " + std::to_string(static_cast<uint32_t>(index)) +
                                 " outside the cache of " + std::to_string(m_stringCache.size());
        fail(what.c_str());
        return kEmpty;
    }
    return m_stringCache[static_cast<std::size_t>(index)];
}

int CCBReader::readCount(const char* what) {
    const int count = readInt(false);
    if (m_bFailed) return 0;
    // Each counted item takes at least one byte, so a count above the number of bytes left cannot
    // be right: with 10 bytes left, 11 is refused. This bounds the memory reserved and the loops
    // run for a damaged count. A failure returns 0, so the caller's loop is not entered.
    if (count < 0 || static_cast<unsigned long>(count) > m_nSize - static_cast<unsigned long>(m_nCurrentByte)) {
        const std::string message = std::string("implausible ") + what + " count " +
                                    std::to_string(static_cast<uint32_t>(count));
        fail(message.c_str());
        return 0;
    }
    return count;
}

// Sections ---------------------------------------------------------------------------------

bool CCBReader::readHeader() {
    // The size is tested first because the comparison reads four bytes.
    if (!m_pBytes || m_nSize < 4 || std::memcmp(m_pBytes, "ibcc", 4) != 0) {
        fail("not a UI document (bad magic)");
        return false;
    }
    m_nCurrentByte = 4;
    m_nCurrentBit = 0;
    const int version = readInt(false);
    if (m_bFailed) return false;
    if (version != kCCBVersion) {
        engine::CCLog("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, kCCBVersion);
        // Set directly instead of through fail(), since the mismatch has just been logged with
        // both version numbers.
        m_bFailed = true;
        return false;
    }
    m_bJSControlled = readBool();
    m_pAnimationManager->jsControlled = m_bJSControlled;
    return !m_bFailed;
}

bool CCBReader::readStringCache() {
    const int count = readCount("string");
    m_stringCache.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count && !m_bFailed; ++i) {
        // The length has two bytes, high one first: 01 02 means 258. The high byte gets its own
        // statement because the operands of | may be evaluated in either order.
        const unsigned int high = readByte();
        const unsigned int length = (high << 8) | readByte();
        if (m_bFailed) break;
        if (m_nSize - static_cast<unsigned long>(m_nCurrentByte) < length) {
            fail("string runs past the end of the document");
            break;
        }
        const char* start = reinterpret_cast<const char*>(m_pBytes + m_nCurrentByte);
        // The text ends at the first zero byte within the stated length, yet the position moves on
        // by the full length. Six bytes that start with "ab" and a zero give the string "ab" and
        // still advance by six.
        m_stringCache.emplace_back(start, strnlen(start, length));
        m_nCurrentByte += static_cast<int>(length);
    }
    return !m_bFailed;
}

bool CCBReader::readSequences() {
    CCArray* sequences = m_pAnimationManager->getSequences();
    const int count = readCount("timeline");
    for (int i = 0; i < count && !m_bFailed; ++i) {
        CCBSequence* sequence = CCBSequence::create();
        sequence->setDuration(readFloat());
        sequence->setName(readCachedString().c_str());
        sequence->setSequenceId(readInt(false));
        sequence->setChainedSequenceId(readInt(true));

        const int callbacks = readCount("callback keyframe");
        if (callbacks > 0) {
            CCBSequenceProperty* channel = CCBSequenceProperty::create();
            for (int k = 0; k < callbacks && !m_bFailed; ++k) {
                const float time = readFloat();
                const std::string selector = readCachedString();
                const int targetType = readInt(false);
                // Callback values are kept as text, the selector followed by the target type, so a
                // callback on target type 2 ends in the string "2".
                CCArray* value = CCArray::create(engine::CCString::create(selector),
                                                 engine::CCString::createWithFormat("%d", targetType));
                CCBKeyframe* keyframe = CCBKeyframe::create();
                keyframe->setTime(time);
                keyframe->setValue(value);
                if (m_bJSControlled) {
                    // Script-controlled documents also list each callback on the manager, in the
                    // form "1:onDone".
                    m_pAnimationManager->getKeyframeCallbacks()->addObject(
                        engine::CCString::createWithFormat("%d:%s", targetType, selector.c_str()));
                }
                channel->getKeyframes()->addObject(keyframe);
            }
            sequence->setCallbackChannel(channel);
        }

        const int sounds = readCount("sound keyframe");
        if (sounds > 0) {
            CCBSequenceProperty* channel = CCBSequenceProperty::create();
            for (int k = 0; k < sounds && !m_bFailed; ++k) {
                const float time = readFloat();
                const std::string file = readCachedString();
                const float pitch = readFloat();
                const float pan = readFloat();
                const float gain = readFloat();
                // Checked only after all the fields have been read, so the position already stands
                // at the next keyframe. A refused name drops this sound alone and not the
                // document.
                if (refusesFileName(file)) continue;
                CCArray* value = CCArray::create(engine::CCString::create(file),
                                                 engine::CCString::createWithFormat("%f", pitch),
                                                 engine::CCString::createWithFormat("%f", pan),
                                                 engine::CCString::createWithFormat("%f", gain));
                CCBKeyframe* keyframe = CCBKeyframe::create();
                keyframe->setTime(time);
                keyframe->setValue(value);
                channel->getKeyframes()->addObject(keyframe);
            }
            sequence->setSoundChannel(channel);
        }
        // A timeline cut short by a failure is not handed to the manager.
        if (!m_bFailed) sequences->addObject(sequence);
    }
    // Read as signed because the id may be -1, which means that no timeline starts by itself.
    m_pAnimationManager->setAutoPlaySequenceId(readInt(true));
    return !m_bFailed;
}

CCObject* CCBReader::readKeyframeValue(int type) {
    switch (type) {
        case kTypePosition:
        case kTypeScaleLock:
        case kTypeFloatXY: {
            // Read in separate statements because the order in which function arguments are
            // evaluated is unspecified, and x comes first in the file. The color bytes below are
            // read one by one for the same reason.
            const float x = readFloat();
            const float y = readFloat();
            return CCArray::create(CCBValue::create(x), CCBValue::create(y));
        }
        case kTypeDegrees: return CCBValue::create(readFloat());
        case kTypeCheck: return CCBValue::create(readBool());
        case kTypeByte: return CCBValue::create(readByte());
        case kTypeColor3: {
            const unsigned char r = readByte();
            const unsigned char g = readByte();
            const unsigned char b = readByte();
            return ccColor3BWapper::create(engine::ccColor3B{r, g, b});
        }
        case kTypeSpriteFrame: {
            const std::string sheet = readCachedString();
            const std::string frame = readCachedString();
            if (m_bFailed) return nullptr;
            // A missing frame is not logged here and leaves the keyframe with a null value.
            return findSpriteFrame(sheet, frame, false);
        }
        // Any other type has no stored value: nothing is read, and the keyframe keeps only its
        // time and easing.
        default: return nullptr;
    }
}

bool CCBReader::readKeyframe(int type, CCArray* keyframes) {
    CCBKeyframe* keyframe = CCBKeyframe::create();
    keyframe->setTime(readFloat());
    const int easingType = readInt(false);
    float easingOpt = 0.0f;
    // The option is present in the data for these easing types alone. Reading it for another type
    // would swallow the first bytes of the keyframe's value.
    if (easingType >= 2 && easingType <= 7) easingOpt = readFloat();
    keyframe->setEasingType(easingType);
    keyframe->setEasingOpt(easingOpt);
    keyframe->setValue(readKeyframeValue(type));
    // The keyframe joins the list only when it is complete; otherwise it is left to the
    // autorelease pool.
    if (m_bFailed) return false;
    keyframes->addObject(keyframe);
    return true;
}

bool CCBReader::readAnimatedProperties(CCNode* node) {
    m_animatedProps.clear();
    const int timelines = readCount("animated timeline");
    if (timelines == 0) return !m_bFailed;
    // Built as a dictionary from timeline id to a second one from property name to its keyframes.
    // The manager receives it only after everything has been read without failure.
    CCDictionary* nodeSequences = CCDictionary::create();
    for (int i = 0; i < timelines && !m_bFailed; ++i) {
        const int sequenceId = readInt(false);
        const int properties = readCount("animated property");
        CCDictionary* sequenceProperties = CCDictionary::create();
        for (int j = 0; j < properties && !m_bFailed; ++j) {
            CCBSequenceProperty* property = CCBSequenceProperty::create();
            const std::string& name = readCachedString();
            property->setName(name.c_str());
            property->setType(readInt(false));
            // A property animated in several timelines is listed once.
            if (!isAnimatedProperty(name.c_str())) m_animatedProps.push_back(name);
            const int keyframes = readCount("keyframe");
            for (int k = 0; k < keyframes && !m_bFailed; ++k) readKeyframe(property->getType(), property->getKeyframes());
            if (!m_bFailed) sequenceProperties->setObject(property, name);
        }
        if (!m_bFailed) nodeSequences->setObject(sequenceProperties, sequenceId);
    }
    if (m_bFailed) return false;
    if (nodeSequences->count() > 0) m_pAnimationManager->addNode(node, nodeSequences);
    return true;
}

// Node records -------------------------------------------------------------------------------

CCNode* CCBReader::readNodeGraph(CCNode* parent) {
    // Depth of the record being read within this document.
    static thread_local int depth = 0;
    struct DepthGuard {
        DepthGuard() { ++depth; }
        ~DepthGuard() { --depth; }
    } guard;
    // The guard lowers the counter on every way out, early returns included. The counter is common
    // to all readers on the thread, so the records of a document read while an outer record is
    // open count on top of the outer ones.
    if (depth > kMaxNodeDepth) {
        fail("nodes nested too deeply");
        return nullptr;
    }

    // The controller name and the member name are absent, not empty, when their condition does not
    // hold. These tests must match the file's layout, or the fields after them are misread.
    const std::string className = readCachedString();
    std::string controllerName;
    if (m_bJSControlled) controllerName = readCachedString();
    const int memberTargetType = readInt(false);
    std::string memberName;
    if (memberTargetType != 0) memberName = readCachedString();
    if (m_bFailed) return nullptr;

    CCNodeLoader* loader = m_pCCNodeLoaderLibrary ? m_pCCNodeLoaderLibrary->getCCNodeLoader(className.c_str()) : nullptr;
    if (!loader) {
        engine::CCLog("no corresponding node loader for %s", className.c_str());
        // The loader is what reads the node's properties, so without one the position of the next
        // record is unknown and the whole document is given up.
        m_bFailed = true;
        return nullptr;
    }
    CCNode* node = loader->loadCCNode(parent, this);
    if (!node) {
        fail(("the loader of " + className + " made no node").c_str());
        return nullptr;
    }
    // The first record becomes the document's root. It is set before properties and bindings are
    // handled, because bindMember() and callbackTarget() look up the document target through the
    // manager.
    if (!m_pAnimationManager->getRootNode()) m_pAnimationManager->setRootNode(node);
    if (m_bJSControlled && node == m_pAnimationManager->getRootNode())
        m_pAnimationManager->setDocumentControllerName(controllerName);

    // Has to come before parseProperties(), so that isAnimatedProperty() already answers for this
    // node while its properties are parsed.
    if (!readAnimatedProperties(node)) return nullptr;
    loader->parseProperties(node, parent, this);
    if (m_bFailed) return nullptr;

    // When a placeholder has an embedded document, that document's root takes its place and its
    // transform. From here on, binding, children and the listener apply to the embedded root.
    // Without one, the placeholder itself stays in the tree.
    if (auto* placeholder = dynamic_cast<CCBFile*>(node)) {
        if (CCNode* embedded = placeholder->getCCBFileNode()) {
            embedded->setPosition(placeholder->getPosition());
            embedded->setRotation(placeholder->getRotation());
            embedded->setScale(placeholder->getScale());
            embedded->setTag(placeholder->getTag());
            embedded->setVisible(true);
            embedded->ignoreAnchorPointForPosition(placeholder->isIgnoreAnchorPointForPosition());
            // The pointer leads into the table that set() then adds to; an unordered_map keeps its
            // elements in place when it grows, so the text stays valid.
            if (const std::string* reason = CCBOverlapReasons::find(placeholder))
                CCBOverlapReasons::set(embedded, *reason);
            // The timelines were registered for the placeholder in readAnimatedProperties(),
            // before the swap. Without this move they would drive a node that is not in the tree.
            m_pAnimationManager->moveAnimationsFromNode(placeholder, embedded);
            if (m_pAnimationManager->getRootNode() == placeholder) m_pAnimationManager->setRootNode(embedded);
            // The pool still holds the nested root's first reference, so it
            // outlives the placeholder's release until its parent adopts it.
            placeholder->setCCBFileNode(nullptr);
            node = embedded;
        }
    }

    // Follows the swap, so the target receives the node that will really be in the tree.
    bindMember(node, memberTargetType, memberName);

    CCDictionary* custom = loader->getCustomProperties();
    if (custom && custom->count() > 0 && !m_bJSControlled) {
        // The node itself is asked first. The reader's assigner gets a property only when the node
        // implements the interface and declines it.
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node)) {
            for (engine::CCDictElement* element : *custom) {
                auto* value = static_cast<CCBValue*>(element->getObject());
                if (!assigner->onAssignCCBCustomProperty(node, element->getStrKey(), value) &&
                    m_pCCBMemberVariableAssigner) {
                    m_pCCBMemberVariableAssigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
                }
            }
        }
    }
    m_animatedProps.clear();

    const int children = readCount("child");
    for (int i = 0; i < children; ++i) {
        CCNode* child = readNodeGraph(node);
        // One failed child ends the whole read; a tree with some children left out is not
        // returned.
        if (m_bFailed || !child) return nullptr;
        node->addChild(child);
    }
    if (m_bFailed) return nullptr;

    // Called once the children are attached, so the listener sees the full subtree, but before the
    // node is added to its own parent. A node that is a listener itself replaces the reader's
    // listener.
    if (auto* listener = dynamic_cast<CCNodeLoaderListener*>(node)) {
        listener->onNodeLoaded(node, loader);
    } else if (m_pCCNodeLoaderListener) {
        m_pCCNodeLoaderListener->onNodeLoaded(node, loader);
    }
    return node;
}

void CCBReader::bindMember(CCNode* node, int memberTargetType, const std::string& memberName) {
    // Type 0 binds nothing, 1 means the document's root and 2 the owner. Outside script control,
    // other values find no target.
    if (memberTargetType == 0) return;
    if (m_bJSControlled) {
        if (memberTargetType == 1) {
            // Script-controlled documents only record the binding. The name and the node are added
            // together, so that both lists keep the same order.
            m_pAnimationManager->addDocumentOutletName(memberName);
            m_pAnimationManager->addDocumentOutletNode(node);
        } else {
            m_ownerOutletNames.push_back(memberName);
            m_pOwnerOutletNodes->addObject(node);
        }
        return;
    }
    CCObject* target = memberTargetType == 1   ? static_cast<CCObject*>(m_pAnimationManager->getRootNode())
                       : memberTargetType == 2 ? m_pOwner
                                               : nullptr;
    // Also the way out when the document was read without an owner.
    if (!target) return;
    if (s_layoutHook) s_layoutHook(node, memberName.c_str());
    bool assigned = false;
    // The target has the first say; the reader's assigner is asked when the target does not
    // implement the interface or does not take the node.
    if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target))
        assigned = assigner->onAssignCCBMemberVariable(target, memberName.c_str(), node);
    if (!assigned && m_pCCBMemberVariableAssigner)
        m_pCCBMemberVariableAssigner->onAssignCCBMemberVariable(target, memberName.c_str(), node);
}

// Binding services ----------------------------------------------------------------------------

CCObject* CCBReader::callbackTarget(CCNode* node, const std::string& selectorName, int targetType) {
    if (targetType == 0) return nullptr;
    if (m_bJSControlled) {
        if (targetType == 1) {
            addDocumentCallbackNode(node);
            addDocumentCallbackName(selectorName);
        } else {
            addOwnerCallbackNode(node);
            addOwnerCallbackName(selectorName);
        }
        // The callback has been recorded under its name and node. The null result makes the bind
        // methods return false without looking for a handler.
        return nullptr;
    }
    CCObject* target = targetType == 1   ? static_cast<CCObject*>(m_pAnimationManager->getRootNode())
                       : targetType == 2 ? m_pOwner
                                         : nullptr;
    // An empty selector name counts as no callback, even when the target exists.
    return selectorName.empty() ? nullptr : target;
}

bool CCBReader::bindMenuCallback(CCNode* node, const std::string& selectorName, int targetType, BlockData& out) {
    CCObject* target = callbackTarget(node, selectorName, targetType);
    if (!target) return false;
    // The target resolves the name first, then the reader's resolver. `out` is written only when a
    // handler was found, so after a false result it holds what the caller had put there.
    engine::CallFuncOSelector handler = nullptr;
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        handler = resolver->onResolveCCBCCMenuItemSelector(target, selectorName.c_str());
    if (!handler && m_pCCBSelectorResolver)
        handler = m_pCCBSelectorResolver->onResolveCCBCCMenuItemSelector(target, selectorName.c_str());
    if (!handler) return false;
    out.mSELMenuHandler = handler;
    out.mTarget = target;
    return true;
}

bool CCBReader::bindControlCallback(CCNode* node, const std::string& selectorName, int targetType,
                                    int controlEvents, BlockCCControlData& out) {
    // Resolves in the same order as bindMenuCallback(); the event mask is passed through
    // unchanged.
    CCObject* target = callbackTarget(node, selectorName, targetType);
    if (!target) return false;
    engine::ControlSelector handler = nullptr;
    if (auto* resolver = dynamic_cast<CCBSelectorResolver*>(target))
        handler = resolver->onResolveCCBCCControlSelector(target, selectorName.c_str());
    if (!handler && m_pCCBSelectorResolver)
        handler = m_pCCBSelectorResolver->onResolveCCBCCControlSelector(target, selectorName.c_str());
    if (!handler) return false;
    out.mSELCCControlHandler = handler;
    out.mTarget = target;
    out.mControlEvents = controlEvents;
    return true;
}

CCNode* CCBReader::readNestedDocument(const std::string& fileName, CCNode* parent) {
    if (refusesFileName(fileName)) return nullptr;
    // The extension is replaced, so a reference to "panel.ccb" loads "panel.ccbi".
    const std::string name = deletePathExtension(fileName) + ".ccbi";
    std::string fullPath;
    CCData* data = loadFile(name, &fullPath);
    if (!data) {
        engine::CCLog("CCBReader: cannot read nested document %s", name.c_str());
        // An unreadable embedded document does not fail the outer one, which goes on without it.
        return nullptr;
    }
    // Compares full paths of the documents now open. One file may be embedded several times side
    // by side, but a chain such as a, b, a is refused.
    if (std::find(m_includeChain.begin(), m_includeChain.end(), fullPath) != m_includeChain.end()) {
        data->release();
        m_bFatal = true;
        fail(("document includes itself through " + name).c_str());
        return nullptr;
    }
    // The outermost document counts as one, so no more than kMaxNestingDepth documents are open at
    // a time.
    if (static_cast<int>(m_includeChain.size()) >= kMaxNestingDepth) {
        data->release();
        m_bFatal = true;
        fail("documents nested too deeply");
        return nullptr;
    }

    auto* reader = new CCBReader(this);
    reader->autorelease();
    reader->m_includeChain = m_includeChain;
    reader->m_includeChain.push_back(fullPath);
    // The embedded document is laid out against its parent's content size or, without a parent,
    // against the container of this document.
    reader->m_pAnimationManager->setRootContainerSize(parent ? parent->getContentSize()
                                                             : m_pAnimationManager->getRootContainerSize());
    reader->attachData(data);
    data->release();
    retainInto(reader->m_pOwner, m_pOwner);
    reader->m_pAnimationManager->owner = m_pOwner;

    // No clean-up here: the outermost reader does it once for the whole tree. Passing the shared
    // dictionary on registers this document's manager with the others.
    CCNode* root = reader->readFileWithCleanUp(false, m_pAnimationManagers);
    // The nested reader started with a copy of this list, so taking its list back loses nothing
    // and spares later nodes a second load of the same sheets.
    m_loadedSpriteSheets = reader->m_loadedSpriteSheets;
    // An ordinary failure inside the embedded document just yields a null root. Self-inclusion and
    // too deep nesting are passed on, so that each reader up the chain fails in turn.
    if (reader->m_bFatal) {
        m_bFatal = true;
        fail(("nested document " + name + " was rejected").c_str());
        return nullptr;
    }
    if (root && reader->m_pAnimationManager->getAutoPlaySequenceId() != -1) {
        reader->m_pAnimationManager->runAnimationsForSequenceIdTweenDuration(
            reader->m_pAnimationManager->getAutoPlaySequenceId(), 0);
    }
    return root;
}

engine::CCSpriteFrame* CCBReader::findSpriteFrame(const std::string& sheet, const std::string& frameName,
                                                  bool logMissing) {
    if (frameName.empty()) return nullptr;
    // Without a sheet the frame's name is an image file.
    if (refusesFileName(sheet.empty() ? frameName : sheet)) return nullptr;
    engine::CCSpriteFrame* frame = nullptr;
    if (sheet.empty()) {
        if (engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(frameName.c_str())) {
            const engine::CCSize size = texture->getContentSize();
            // An image without a sheet becomes a frame that covers the whole texture.
            frame = engine::CCSpriteFrame::createWithTexture(texture, engine::CCRect(0, 0, size.width, size.height));
        }
    } else {
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        if (std::find(m_loadedSpriteSheets.begin(), m_loadedSpriteSheets.end(), sheet) == m_loadedSpriteSheets.end()) {
            frames->addSpriteFramesWithFile(sheet.c_str());
            // Noted after the first attempt whatever its outcome, so a sheet is not requested
            // again for each sprite that uses it.
            m_loadedSpriteSheets.push_back(sheet);
        }
        frame = frames->spriteFrameByName(frameName.c_str());
    }
    if (!frame && logMissing) engine::CCLog("LoadSpriteError:%s,%s", sheet.c_str(), frameName.c_str());
    return frame;
}

// Script bookkeeping ---------------------------------------------------------------------------

void CCBReader::addOwnerCallbackName(const std::string& name) { m_ownerCallbackNames.push_back(name); }
void CCBReader::addOwnerCallbackNode(CCNode* node) {
    if (node) m_pOwnerCallbackNodes->addObject(node);
}
void CCBReader::addDocumentCallbackName(const std::string& name) { m_pAnimationManager->addDocumentCallbackName(name); }
void CCBReader::addDocumentCallbackNode(CCNode* node) { m_pAnimationManager->addDocumentCallbackNode(node); }

// Path helpers ---------------------------------------------------------------------------------

bool CCBReader::refusesFileName(const std::string& name) {
    // Only a leading slash is refused; relative names and the empty name pass.
    if (name.empty() || name[0] != '/') return false;
    engine::CCLog("CCBReader: refused the absolute file name \"%s\"", name.c_str());
    return true;
}

bool CCBReader::endsWith(const std::string& str, const std::string& suffix) {
    // The size test comes first, since the subtraction would wrap for a string shorter than the
    // suffix.
    return str.size() >= suffix.size() && str.compare(str.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string CCBReader::lastPathComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "ui/menu.ccbi" gives "menu.ccbi", and a path that ends in a slash gives an empty string.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CCBReader::deletePathExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // Cuts at the last dot, so "menu.ccb" gives "menu"; a name without a dot is returned
    // unchanged.
    return dot == std::string::npos ? path : path.substr(0, dot);
}

}  // namespace engine::extension
