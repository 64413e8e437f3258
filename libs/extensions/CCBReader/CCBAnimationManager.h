#pragma once
// The timeline player of one UI document. It keeps the document's timelines,
// the keyframes of every animated node property per timeline, and the base
// value of every animated property. Running a timeline stops what the
// document's nodes are doing, sets every property to its first keyframe (or
// back to its base value), turns each keyframe segment into an engine action
// on its node, and tells the game when the timeline has ended. Callback and
// sound channels run on the root node. Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCActionInterval;
class CCArray;
class CCDictionary;
class CCNode;
class CCSequence;
}  // namespace engine

namespace engine::extension {

class CCBAnimationManagerDelegate;
class CCBKeyframe;
class CCBSequence;
class CCBSequenceProperty;

class CCBAnimationManager : public engine::CCObject {
public:
    /// Calls init().
    CCBAnimationManager();
    ~CCBAnimationManager() override;
    /// Autoreleased.
    static CCBAnimationManager* create();
    /// Makes the owned containers. True.
    virtual bool init();

    // Set-up (the reader) -------------------------------------------------------
    /// Not retained.
    engine::CCNode* getRootNode() const { return m_pRootNode; }
    void setRootNode(engine::CCNode* node) { m_pRootNode = node; }
    void setRootContainerSize(const engine::CCSize& size) { m_rootContainerSize = size; }
    const engine::CCSize& getRootContainerSize() const { return m_rootContainerSize; }
    /// The node's content size; the root container size for a null node.
    engine::CCSize getContainerSize(engine::CCNode* node) const;
    /// CCBSequence objects; owned.
    engine::CCArray* getSequences() const { return m_pSequences; }
    void setAutoPlaySequenceId(int id) { m_nAutoPlaySequenceId = id; }
    int getAutoPlaySequenceId() const { return m_nAutoPlaySequenceId; }
    /// Stores the node's dictionary (timeline id → (property name →
    /// CCBSequenceProperty)), replacing an earlier one. The node is not retained.
    void addNode(engine::CCNode* node, engine::CCDictionary* seqs);
    /// Stores the loaded value of an animated property.
    void setBaseValue(engine::CCObject* value, engine::CCNode* node, const char* propName);
    /// Null when absent.
    engine::CCObject* getBaseValue(engine::CCNode* node, const char* propName) const;
    /// Moves base values and timelines of `from` to `to` (each when present).
    void moveAnimationsFromNode(engine::CCNode* from, engine::CCNode* to);

    // Script bookkeeping ----------------------------------------------------------
    void setDocumentControllerName(const std::string& name) { m_documentControllerName = name; }
    const std::string& getDocumentControllerName() const { return m_documentControllerName; }
    void addDocumentOutletName(const std::string& name);
    void addDocumentOutletNode(engine::CCNode* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(engine::CCNode* node);
    engine::CCArray* getDocumentOutletNames() const { return m_pDocumentOutletNames; }
    /// Not retained: the nodes belong to the document, whose root holds this
    /// player (retaining them would keep the document alive for ever).
    const std::vector<engine::CCNode*>& getDocumentOutletNodes() const { return m_documentOutletNodes; }
    engine::CCArray* getDocumentCallbackNames() const { return m_pDocumentCallbackNames; }
    /// Not retained, as the outlet nodes.
    const std::vector<engine::CCNode*>& getDocumentCallbackNodes() const { return m_documentCallbackNodes; }
    /// "%d:%s" keys (target type, selector) of callback keyframes.
    engine::CCArray* getKeyframeCallbacks() const { return m_pKeyframeCallbacks; }
    /// Call-function actions by such keys.
    engine::CCDictionary* getKeyframeCallFuncs() const { return m_pKeyframeCallFuncs; }

    // Playback ------------------------------------------------------------------
    /// The first timeline with that exact name; -1 when none.
    int getSequenceId(const char* name) const;
    /// Null when no timeline has the id.
    CCBSequence* getSequence(int id) const;
    void runAnimationsForSequenceNamed(const char* name);
    /// Plays a timeline; with tween > 0 the nodes first glide to its start
    /// values over tween seconds. An id of no timeline does nothing.
    void runAnimationsForSequenceIdTweenDuration(int id, float tween);
    /// The timeline last started; null when none runs. Not retained.
    CCBSequence* getRunningSequence() const { return m_pRunningSequence; }
    const std::string& getLastCompletedSequenceName() const { return m_lastCompletedSequenceName; }
    /// Called on the (retained) target when any timeline completes; a null
    /// target clears.
    void setAnimationCompletedCallback(engine::CCObject* target, engine::CallFuncSelector callback);
    CCBAnimationManagerDelegate* getDelegate() const { return m_pDelegate; }
    /// Retained while set when it is also a CCObject.
    void setDelegate(CCBAnimationManagerDelegate* delegate);
    /// The completion step; the completion action calls it.
    void sequenceCompleted();

    // Action builders -------------------------------------------------------------
    /// The step from k0 (may be null) to k1 for the property, autoreleased;
    /// null for an unknown property name (logged).
    engine::CCActionInterval* getAction(CCBKeyframe* k0, CCBKeyframe* k1, const char* propName,
                                        engine::CCNode* node);
    /// The action wrapped in the ease of `easingType`.
    engine::CCActionInterval* getEaseAction(engine::CCActionInterval* action, int easingType, float easingOpt);
    void setAnimatedProperty(const char* propName, engine::CCNode* node, engine::CCObject* value, float tween);
    void setFirstFrame(engine::CCNode* node, CCBSequenceProperty* seqProp, float tween);
    void runAction(engine::CCNode* node, CCBSequenceProperty* seqProp, float tween);
    /// Autoreleased sequence of the channel's calls; null when empty.
    engine::CCSequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    /// Autoreleased sequence of the channel's sounds; null when empty.
    engine::CCSequence* actionForSoundChannel(CCBSequenceProperty* channel);

    /// Copied from the document by the reader.
    bool jsControlled = false;
    /// The document's owner (a game window); not retained.
    engine::CCObject* owner = nullptr;

private:
    /// One animated node: its timelines and base values (both retained, may be null).
    struct NodeEntry {
        engine::CCNode* node = nullptr;
        engine::CCDictionary* sequences = nullptr;
        engine::CCDictionary* baseValues = nullptr;
    };
    NodeEntry* findEntry(engine::CCNode* node);
    const NodeEntry* findEntry(engine::CCNode* node) const;
    NodeEntry& entryFor(engine::CCNode* node);
    engine::CCPoint absolutePosition(engine::CCNode* node, float x, float y, const char* propName);
    int baseValueType(engine::CCNode* node, const char* propName) const;

    engine::CCArray* m_pSequences = nullptr;
    /// In order of first insertion; indexed by node.
    std::vector<NodeEntry> m_nodes;
    std::unordered_map<engine::CCNode*, std::size_t> m_nodeIndex;
    int m_nAutoPlaySequenceId = 0;
    engine::CCNode* m_pRootNode = nullptr;
    engine::CCSize m_rootContainerSize;
    CCBAnimationManagerDelegate* m_pDelegate = nullptr;
    CCBSequence* m_pRunningSequence = nullptr;
    engine::CCArray* m_pDocumentOutletNames = nullptr;
    std::vector<engine::CCNode*> m_documentOutletNodes;
    engine::CCArray* m_pDocumentCallbackNames = nullptr;
    std::vector<engine::CCNode*> m_documentCallbackNodes;
    engine::CCArray* m_pKeyframeCallbacks = nullptr;
    engine::CCDictionary* m_pKeyframeCallFuncs = nullptr;
    std::string m_documentControllerName;
    std::string m_lastCompletedSequenceName;
    engine::CallFuncSelector m_completedCallback = nullptr;
    engine::CCObject* m_pCompletedTarget = nullptr;  ///< retained
};

}  // namespace engine::extension
