#pragma once
// Reads one UI document (".ccbi", format version 5) into a tree of engine
// nodes. Every node is made by the loader registered for its class name in a
// CCNodeLoaderLibrary; named nodes and callback names bind to the owner (the
// game window that loads the document) or to the document's root; the
// document's timelines go into its CCBAnimationManager, which becomes the
// user object of the returned root. Nested documents ("CCBFile" nodes) are
// read in place by child readers.
//
// The reader is strict: every read is bounds-checked, string references must
// lie inside the string cache, integer codes longer than 32 bits, unknown
// property type codes and classes without a loader reject the document. A
// rejected document gives null and one log line saying what went wrong and
// at which byte. Main thread only.

#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCDictionary;
class CCNode;
class CCSpriteFrame;
}  // namespace engine

namespace engine::extension {

class CCBAnimationManager;
class CCBMemberVariableAssigner;
class CCBSelectorResolver;
class CCData;
class CCNodeLoader;
class CCNodeLoaderLibrary;
class CCNodeLoaderListener;
struct BlockData;
struct BlockCCControlData;

/// The UI frame's layout hook: called for every bound member name, before any
/// assigner is asked. Its result is not used.
using CCBMemberLayoutHook = int (*)(engine::CCNode* node, const char* memberName);

class CCBReader : public engine::CCObject {
public:
    /// Retains the library; the three fallbacks (any may be null) are not retained.
    CCBReader(CCNodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner = nullptr,
              CCBSelectorResolver* resolver = nullptr, CCNodeLoaderListener* listener = nullptr);
    /// A reader for a document nested in the parent's: shares its library,
    /// fallbacks, loaded sprite sheets, owner lists and the dictionary of
    /// timeline players.
    explicit CCBReader(CCBReader* parent);
    ~CCBReader() override;

    /// A fresh timeline player sized to the window. True.
    bool init();

    /// Deepest nesting of documents accepted; deeper nesting rejects the
    /// outermost document.
    static constexpr int kMaxNestingDepth = 16;

    /// The root of the document read from the file (".ccbi" appended unless
    /// the name already ends with it); null on any failure. Without a parent
    /// size the window size is used.
    engine::CCNode* readNodeGraphFromFile(const char* fileName);
    engine::CCNode* readNodeGraphFromFile(const char* fileName, engine::CCObject* owner);
    engine::CCNode* readNodeGraphFromFile(const char* fileName, engine::CCObject* owner,
                                          const engine::CCSize& parentSize);
    /// The root of a document already in memory; null on any failure.
    engine::CCNode* readNodeGraphFromData(CCData* data, engine::CCObject* owner,
                                          const engine::CCSize& parentSize);
    /// Reads header, string cache, timelines and node tree from the attached
    /// data; the player lands in `animationManagers` under the root. Null on
    /// failure.
    engine::CCNode* readFileWithCleanUp(bool cleanUp, engine::CCDictionary* animationManagers);

    CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager; }
    /// Releases the old player, retains the new one.
    void setAnimationManager(CCBAnimationManager* manager);
    /// Node unique id → timeline player of every document root read by this
    /// reader and its nested readers; not retained by the reader.
    engine::CCDictionary* getAnimationManagers() const { return m_pAnimationManagers; }
    CCBSelectorResolver* getCCBSelectorResolver() const { return m_pCCBSelectorResolver; }
    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() const { return m_pCCBMemberVariableAssigner; }
    CCNodeLoaderListener* getCCNodeLoaderListener() const { return m_pCCNodeLoaderListener; }
    CCNodeLoaderLibrary* getCCNodeLoaderLibrary() const { return m_pCCNodeLoaderLibrary; }
    /// Names of the properties the node being read animates.
    const std::vector<std::string>& getAnimatedProperties() const { return m_animatedProps; }
    bool isAnimatedProperty(const char* name) const;
    /// Sprite-sheet files this reader already added to the frame cache.
    const std::vector<std::string>& getLoadedSpriteSheet() const { return m_loadedSpriteSheets; }
    engine::CCObject* getOwner() const { return m_pOwner; }
    bool isJSControlled() const { return m_bJSControlled; }

    /// Always 1.
    static float getResolutionScale() { return 1.0f; }

    /// The layout hook; null (the default) calls nothing.
    static void setMemberLayoutHook(CCBMemberLayoutHook hook);
    static CCBMemberLayoutHook getMemberLayoutHook();

    // Cursor readers (format primitives). After a failure each answers 0 /
    // false / "" and the document is rejected.
    int readInt(bool isSigned);
    unsigned char readByte();
    bool readBool();
    float readFloat();
    /// A string of the cache by reference; "" on failure.
    const std::string& readCachedString();

    /// True once the document has been rejected.
    bool hasFailed() const { return m_bFailed; }
    /// Rejects the document: logs the reason with the byte position (first
    /// failure only).
    void fail(const char* what);
    /// A count read as an unsigned integer that cannot exceed the bytes left
    /// (every counted element takes at least one byte); 0 and rejected otherwise.
    int readCount(const char* what);

    // Binding services for the loaders.
    /// Binds a Block value; false when no callback results.
    bool bindMenuCallback(engine::CCNode* node, const std::string& selectorName, int targetType,
                          BlockData& out);
    /// Binds a BlockCCControl value; false when no callback results.
    bool bindControlCallback(engine::CCNode* node, const std::string& selectorName, int targetType,
                             int controlEvents, BlockCCControlData& out);
    /// Reads the nested document named by a CCBFile value, sized to `parent`
    /// (the placeholder's parent; null for the document root); its root, or
    /// null when it cannot be read. Self-inclusion or nesting deeper than
    /// kMaxNestingDepth rejects this document too.
    engine::CCNode* readNestedDocument(const std::string& fileName, engine::CCNode* parent);
    /// The frame a SpriteFrame value names; null when not found. With
    /// `logMissing`, a missing frame of a non-empty name is logged.
    engine::CCSpriteFrame* findSpriteFrame(const std::string& sheet, const std::string& frameName,
                                           bool logMissing);

    // Script bookkeeping (script-controlled documents only).
    void addOwnerCallbackName(const std::string& name);
    void addOwnerCallbackNode(engine::CCNode* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(engine::CCNode* node);

    /// True, with a log line, when a file name read from a document is
    /// absolute: documents name files below the resource and download roots
    /// only (the file lookup already refuses ".." parts).
    static bool refusesFileName(const std::string& name);

    // Path helpers on strings.
    static bool endsWith(const std::string& str, const std::string& suffix);
    static std::string lastPathComponent(const std::string& path);
    static std::string deletePathExtension(const std::string& path);

private:
    bool readHeader();
    bool readStringCache();
    bool readSequences();
    engine::CCObject* readKeyframeValue(int type);
    bool readKeyframe(int type, engine::CCArray* keyframes);
    engine::CCNode* readNodeGraph(engine::CCNode* parent);
    bool readAnimatedProperties(engine::CCNode* node);
    void bindMember(engine::CCNode* node, int memberTargetType, const std::string& memberName);
    void attachData(CCData* data);
    /// The object a callback of `targetType` (1 document root, 2 owner) binds
    /// to; null when nothing binds. A script-controlled document only records
    /// the node and name and binds nothing.
    engine::CCObject* callbackTarget(engine::CCNode* node, const std::string& selectorName,
                                     int targetType);
    /// The whole file through the file utilities, read once per full path and
    /// kept until the director purges its caches; null when unreadable. The
    /// caller owns one reference.
    CCData* loadFile(const std::string& fileName, std::string* fullPath);

    CCData* m_pData = nullptr;  ///< retained
    const unsigned char* m_pBytes = nullptr;
    unsigned long m_nSize = 0;
    int m_nCurrentByte = -1;
    int m_nCurrentBit = -1;
    std::vector<std::string> m_stringCache;
    std::vector<std::string> m_loadedSpriteSheets;
    engine::CCObject* m_pOwner = nullptr;                 ///< retained
    CCBAnimationManager* m_pAnimationManager = nullptr;   ///< retained
    engine::CCDictionary* m_pAnimationManagers = nullptr;  ///< not retained
    std::vector<std::string> m_animatedProps;
    CCNodeLoaderLibrary* m_pCCNodeLoaderLibrary = nullptr;  ///< retained
    CCNodeLoaderListener* m_pCCNodeLoaderListener = nullptr;
    CCBMemberVariableAssigner* m_pCCBMemberVariableAssigner = nullptr;
    CCBSelectorResolver* m_pCCBSelectorResolver = nullptr;
    std::vector<std::string> m_ownerOutletNames;
    engine::CCArray* m_pOwnerOutletNodes = nullptr;  ///< retained
    engine::CCArray* m_pNodesWithAnimationManagers = nullptr;  ///< retained
    engine::CCArray* m_pAnimationManagersForNodes = nullptr;   ///< retained
    std::vector<std::string> m_ownerCallbackNames;
    engine::CCArray* m_pOwnerCallbackNodes = nullptr;  ///< retained
    bool m_bJSControlled = false;
    /// Full paths of the documents being read, outermost first (this one last).
    std::vector<std::string> m_includeChain;
    bool m_bFailed = false;
    /// Set when the failure must reject every enclosing document as well.
    bool m_bFatal = false;
};

}  // namespace engine::extension
