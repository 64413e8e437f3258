/*
 * Plays the named sequences of a loaded node tree. It keeps one record per node with the keyframed
 * properties, grouped by sequence id, and the base values to fall back on. Starting a sequence
 * stops the nodes' current actions, puts each property at its first keyframe or base value, and
 * turns the keyframes into engine actions run on the node. The root node carries the timer that
 * reports completion and the callback and sound channels. Completion notifies the listeners and
 * then starts the chained sequence, if there is one. Records refer to nodes by plain pointer, and
 * m_nodeIndex maps each node to its place in m_nodes.
 */
#include "CCBReader/CCBAnimationManager.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CCBReader/CCBActions.h"
#include "CCBReader/CCBAnimationManagerDelegate.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBRelativePositioning.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCBSequenceProperty.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/ccColor3BWapper.h"
#include "CCBReader/detail/PropertyName.h"
#include "actions/CCActionEase.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCFadeTo.h"
#include "actions/CCHide.h"
#include "actions/CCMoveTo.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "actions/CCSkewTo.h"
#include "actions/CCTintTo.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace engine::extension {

using detail::is;
using engine::CCArray;
using engine::CCDictionary;
using engine::CCNode;
using engine::CCObject;

namespace {

// The caller owns the returned array and has to release it.
CCArray* newManagerArray() {
    auto* array = new CCArray();
    array->init();
    return array;
}

/// The two floats of a Position, ScaleLock or FloatXY value; false when the
/// value has another shape.
bool readPair(CCObject* value, float& x, float& y) {
    auto* array = dynamic_cast<CCArray*>(value);
    // More than two items are fine: base values carry a type in third place, which baseValueType
    // reads. On failure x and y are left untouched.
    if (!array || array->count() < 2) return false;
    auto* vx = dynamic_cast<CCBValue*>(array->objectAtIndex(0));
    auto* vy = dynamic_cast<CCBValue*>(array->objectAtIndex(1));
    if (!vx || !vy) return false;
    x = vx->getFloatValue();
    y = vy->getFloatValue();
    return true;
}

}  // namespace

CCBAnimationManager::CCBAnimationManager() { init(); }

CCBAnimationManager::~CCBAnimationManager() {
    // A record owns its two dictionaries but not its node, which is not released here.
    for (NodeEntry& entry : m_nodes) {
        if (entry.sequences) entry.sequences->release();
        if (entry.baseValues) entry.baseValues->release();
    }
    for (CCObject* owned : {static_cast<CCObject*>(m_pSequences), static_cast<CCObject*>(m_pDocumentOutletNames),
                            static_cast<CCObject*>(m_pDocumentCallbackNames),
                            static_cast<CCObject*>(m_pKeyframeCallbacks),
                            static_cast<CCObject*>(m_pKeyframeCallFuncs), m_pCompletedTarget}) {
        if (owned) owned->release();
    }
    m_pRootNode = nullptr;
    // Goes through the setter so that the reference held on a delegate that is a CCObject is given
    // back.
    setDelegate(nullptr);
}

CCBAnimationManager* CCBAnimationManager::create() {
    auto* manager = new CCBAnimationManager();
    manager->autorelease();
    return manager;
}

bool CCBAnimationManager::init() {
    // The constructor already ran this, so a later call changes nothing and leaks no arrays.
    if (m_pSequences) return true;
    m_pSequences = newManagerArray();
    m_pDocumentOutletNames = newManagerArray();
    m_pDocumentCallbackNames = newManagerArray();
    m_pKeyframeCallbacks = newManagerArray();
    m_pKeyframeCallFuncs = new CCDictionary();
    return true;
}

engine::CCSize CCBAnimationManager::getContainerSize(CCNode* node) const {
    return node ? node->getContentSize() : m_rootContainerSize;
}

// Node records -----------------------------------------------------------------

CCBAnimationManager::NodeEntry* CCBAnimationManager::findEntry(CCNode* node) {
    auto found = m_nodeIndex.find(node);
    // The pointer leads into m_nodes, so adding or dropping a record afterwards can leave it
    // stale. Fetch it again instead of keeping it.
    return found == m_nodeIndex.end() ? nullptr : &m_nodes[found->second];
}

const CCBAnimationManager::NodeEntry* CCBAnimationManager::findEntry(CCNode* node) const {
    auto found = m_nodeIndex.find(node);
    return found == m_nodeIndex.end() ? nullptr : &m_nodes[found->second];
}

CCBAnimationManager::NodeEntry& CCBAnimationManager::entryFor(CCNode* node) {
    if (NodeEntry* entry = findEntry(node)) return *entry;
    // The index is taken before the push, when the size equals the place the new record will get.
    m_nodeIndex.emplace(node, m_nodes.size());
    m_nodes.push_back(NodeEntry{node, nullptr, nullptr});
    return m_nodes.back();
}

void CCBAnimationManager::addNode(CCNode* node, CCDictionary* seqs) {
    if (!node || !seqs) return;
    NodeEntry& entry = entryFor(node);
    // Retain comes before release, so handing in the dictionary already stored is harmless. The
    // node's base values are not touched.
    seqs->retain();
    if (entry.sequences) entry.sequences->release();
    entry.sequences = seqs;
}

void CCBAnimationManager::setBaseValue(CCObject* value, CCNode* node, const char* propName) {
    if (!value || !node || !propName) return;
    NodeEntry& entry = entryFor(node);
    // The dictionary is made with the first base value, so a node without any has null here.
    if (!entry.baseValues) entry.baseValues = new CCDictionary();
    entry.baseValues->setObject(value, std::string(propName));
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* node, const char* propName) const {
    const NodeEntry* entry = findEntry(node);
    if (!entry || !entry->baseValues || !propName) return nullptr;
    return entry->baseValues->objectForKey(std::string_view(propName));
}

void CCBAnimationManager::moveAnimationsFromNode(CCNode* from, CCNode* to) {
    if (!from || !to || from == to) return;
    NodeEntry* source = findEntry(from);
    if (!source) return;
    // Both references pass to the target record without a retain or release. They are taken out
    // first because the source record is erased before the target is looked up.
    CCDictionary* sequences = source->sequences;
    CCDictionary* baseValues = source->baseValues;
    source->sequences = nullptr;
    source->baseValues = nullptr;
    // Drop the empty record so iteration order stays that of live nodes.
    const std::size_t index = m_nodeIndex[from];
    // From here on the source pointer must not be used, as its record is gone.
    m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(index));
    m_nodeIndex.erase(from);
    // Records behind the erased one moved down by a place. With A, B, C at 0, 1, 2, erasing A
    // leaves B at 0 and C at 1, and their index entries have to follow.
    for (auto& slot : m_nodeIndex)
        if (slot.second > index) --slot.second;
    // Looked up after the erase, which could have moved the target's record; it may also append a
    // new one.
    NodeEntry& target = entryFor(to);
    // The target loses its own data just where the source has something to replace it; otherwise
    // it keeps what it had.
    if (baseValues) {
        if (target.baseValues) target.baseValues->release();
        target.baseValues = baseValues;
    }
    if (sequences) {
        if (target.sequences) target.sequences->release();
        target.sequences = sequences;
    }
}

// Script bookkeeping -------------------------------------------------------------

void CCBAnimationManager::addDocumentOutletName(const std::string& name) {
    m_pDocumentOutletNames->addObject(engine::CCString::create(name));
}
void CCBAnimationManager::addDocumentOutletNode(CCNode* node) {
    if (node) m_documentOutletNodes.push_back(node);
}
void CCBAnimationManager::addDocumentCallbackName(const std::string& name) {
    m_pDocumentCallbackNames->addObject(engine::CCString::create(name));
}
void CCBAnimationManager::addDocumentCallbackNode(CCNode* node) {
    if (node) m_documentCallbackNodes.push_back(node);
}

// Playback -------------------------------------------------------------------------

int CCBAnimationManager::getSequenceId(const char* name) const {
    // A null or unknown name gives -1. When two sequences share a name, the first one in the list
    // wins.
    if (!name) return -1;
    for (CCObject* object : *m_pSequences) {
        auto* sequence = static_cast<CCBSequence*>(object);
        if (std::strcmp(sequence->getName(), name) == 0) return sequence->getSequenceId();
    }
    return -1;
}

CCBSequence* CCBAnimationManager::getSequence(int id) const {
    for (CCObject* object : *m_pSequences) {
        auto* sequence = static_cast<CCBSequence*>(object);
        if (sequence->getSequenceId() == id) return sequence;
    }
    return nullptr;
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* name) {
    // An unknown name becomes id -1; if no sequence has that id, nothing is stopped and the
    // current animation plays on.
    runAnimationsForSequenceIdTweenDuration(getSequenceId(name), 0);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int id, float tween) {
    CCBSequence* sequence = getSequence(id);
    // This check has to stay ahead of the stops below, so that a wrong id does not freeze a
    // running animation.
    if (!sequence) return;
    // The completion timer and both channels of the previous sequence run on the root. Stopping
    // them keeps the interrupted sequence from reporting completion during the new one.
    if (m_pRootNode) m_pRootNode->stopAllActions();

    std::vector<const char*> seen;
    for (NodeEntry& entry : m_nodes) {
        // A node with base values but no sequences was never animated, so its actions and
        // properties are left alone.
        if (!entry.sequences) continue;
        CCNode* node = entry.node;
        node->stopAllActions();
        seen.clear();
        // The outer dictionary is keyed by sequence id and the inner one by property name. A node
        // that takes no part in this sequence has no inner one and goes straight to its base
        // values.
        if (auto* props = dynamic_cast<CCDictionary*>(entry.sequences->objectForKey(id))) {
            for (engine::CCDictElement* element : *props) {
                auto* property = static_cast<CCBSequenceProperty*>(element->getObject());
                // The key text belongs to the dictionary, which is not changed in this loop, so
                // the pointers stay good until the comparison below.
                seen.push_back(element->getStrKey());
                // The first value is set before the keyframe actions are started, since they begin
                // from whatever the node shows at that time.
                setFirstFrame(node, property, tween);
                runAction(node, property, tween);
            }
        }
        if (entry.baseValues) {
            for (engine::CCDictElement* element : *entry.baseValues) {
                const char* name = element->getStrKey();
                bool animated = false;
                for (const char* s : seen) animated = animated || std::strcmp(s, name) == 0;
                // Resets what an earlier sequence may have changed. If the last one faded the
                // opacity and this one has no opacity keyframes, the node returns to its base
                // opacity.
                if (!animated) setAnimatedProperty(name, node, element->getObject(), tween);
            }
        }
    }

    // This has to follow the node loop: the root may have a record of its own, and its
    // stopAllActions there would remove the timer and the channels. Without a root no completion
    // is ever scheduled.
    if (m_pRootNode) {
        // A sequence of 2 seconds started with a tween of 0.5 reports completion after 2.5
        // seconds.
        auto* completion = engine::CCSequence::createWithTwoActions(
            engine::CCDelayTime::create(sequence->getDuration() + tween),
            engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(
                                                 &CCBAnimationManager::sequenceCompleted)));
        m_pRootNode->runAction(completion);
        if (CCBSequenceProperty* channel = sequence->getCallbackChannel()) {
            if (engine::CCSequence* action = actionForCallbackChannel(channel)) m_pRootNode->runAction(action);
        }
        if (CCBSequenceProperty* channel = sequence->getSoundChannel()) {
            if (engine::CCSequence* action = actionForSoundChannel(channel)) m_pRootNode->runAction(action);
        }
    }
    m_pRunningSequence = sequence;
}

void CCBAnimationManager::setAnimationCompletedCallback(CCObject* target, engine::CallFuncSelector callback) {
    // Retain comes before release so that setting the same target again cannot destroy it in
    // between.
    if (target) target->retain();
    if (m_pCompletedTarget) m_pCompletedTarget->release();
    m_pCompletedTarget = target;
    // The callback is a member of the target, so it is dropped when there is no target to call it
    // on.
    m_completedCallback = target ? callback : nullptr;
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* delegate) {
    if (auto* old = dynamic_cast<CCObject*>(m_pDelegate)) old->release();
    m_pDelegate = delegate;
    // A delegate that is not a CCObject gets no reference. It has to stay alive until it is
    // replaced here or the manager is destroyed, because the next call casts the old pointer
    // again.
    if (auto* fresh = dynamic_cast<CCObject*>(m_pDelegate)) fresh->retain();
}

void CCBAnimationManager::sequenceCompleted() {
    if (!m_pRunningSequence) return;
    // The callbacks may release the document (and this player) while they run.
    retain();
    // Name and chained id are copied first, because a callback may start another sequence and so
    // replace m_pRunningSequence.
    const std::string name = m_pRunningSequence->getName();
    const int chainedId = m_pRunningSequence->getChainedSequenceId();
    // Cleared before the callbacks, so that a sequence started by one of them is recorded and not
    // wiped afterwards.
    m_pRunningSequence = nullptr;
    if (m_lastCompletedSequenceName != name) m_lastCompletedSequenceName = name;
    if (m_pDelegate) m_pDelegate->onSequenceCompleted(name.c_str());
    if (m_pCompletedTarget && m_completedCallback) (m_pCompletedTarget->*m_completedCallback)();
    // -1 means no chain. The chained sequence starts after both callbacks, so it takes over from a
    // sequence they may have started. A sequence chained to itself loops.
    if (chainedId != -1) runAnimationsForSequenceIdTweenDuration(chainedId, 0);
    // Has to be the last statement, since it may destroy this object.
    release();
}

// Action builders ----------------------------------------------------------------------

engine::CCPoint CCBAnimationManager::absolutePosition(CCNode* node, float x, float y, const char* propName) {
    CCNode* parent = node->getParent();
    // Relative positions are measured against the parent's size; a node without a parent uses the
    // root container size.
    const engine::CCSize container = parent ? parent->getContentSize() : m_rootContainerSize;
    return getAbsolutePosition(engine::CCPoint(x, y), baseValueType(node, propName), container, propName);
}

int CCBAnimationManager::baseValueType(CCNode* node, const char* propName) const {
    auto* base = dynamic_cast<CCArray*>(getBaseValue(node, propName));
    // Keyframes supply just the two numbers, so how to read them comes from the third item of the
    // node's base value. A missing base value or a shorter one counts as type 0.
    if (!base || base->count() < 3) return 0;
    auto* type = dynamic_cast<CCBValue*>(base->objectAtIndex(2));
    return type ? type->getIntValue() : 0;
}

engine::CCActionInterval* CCBAnimationManager::getAction(CCBKeyframe* k0, CCBKeyframe* k1, const char* propName,
                                                         CCNode* node) {
    if (!k1 || !propName || !node) return nullptr;
    // Between keyframes at 1.0 and 1.5 seconds the action lasts 0.5. With no k0, as in the tween
    // case, k1's time is the whole duration.
    const float duration = k1->getTime() - (k0 ? k0->getTime() : 0.0f);
    CCObject* value = k1->getValue();
    auto* scalar = dynamic_cast<CCBValue*>(value);
    float x = 0, y = 0;

    // A value of the wrong kind does not match its branch and ends at the log line below, as an
    // unknown property name does.
    if (is(propName, "rotationX") && scalar) return CCBRotateXTo::create(duration, scalar->getFloatValue());
    if (is(propName, "rotationY") && scalar) return CCBRotateYTo::create(duration, scalar->getFloatValue());
    if (is(propName, "rotation") && scalar) return CCBRotateTo::create(duration, scalar->getFloatValue());
    if (is(propName, "opacity") && scalar) return engine::CCFadeTo::create(duration, scalar->getByteValue());
    if (is(propName, "color")) {
        if (auto* color = dynamic_cast<ccColor3BWapper*>(value)) {
            const engine::ccColor3B c = color->getColor();
            return engine::CCTintTo::create(duration, c.r, c.g, c.b);
        }
    } else if (is(propName, "visible") && scalar) {
        engine::CCFiniteTimeAction* step = scalar->getBoolValue()
                                               ? static_cast<engine::CCFiniteTimeAction*>(engine::CCShow::create())
                                               : static_cast<engine::CCFiniteTimeAction*>(engine::CCHide::create());
        // Visibility cannot be blended, so the old state is held for the whole segment and the
        // switch comes at k1's time. The sprite frame below works the same way.
        return engine::CCSequence::createWithTwoActions(engine::CCDelayTime::create(duration), step);
    } else if (is(propName, "displayFrame")) {
        if (auto* frame = dynamic_cast<engine::CCSpriteFrame*>(value)) {
            return engine::CCSequence::createWithTwoActions(engine::CCDelayTime::create(duration),
                                                            CCBSetSpriteFrame::create(frame));
        }
    } else if (is(propName, "position") && readPair(value, x, y)) {
        // The position is resolved when the action is built, so a container resized during
        // playback does not move the destination.
        return engine::CCMoveTo::create(duration, absolutePosition(node, x, y, propName));
    } else if (is(propName, "scale") && readPair(value, x, y)) {
        // With this type and a resolution scale of 2, a keyframe scale of 1.5 becomes 3.
        if (baseValueType(node, propName) == kCCBScaleTypeMultiplyResolution) {
            x *= CCBReader::getResolutionScale();
            y *= CCBReader::getResolutionScale();
        }
        return engine::CCScaleTo::create(duration, x, y);
    } else if (is(propName, "skew") && readPair(value, x, y)) {
        return engine::CCSkewTo::create(duration, x, y);
    }
    engine::CCLog("CCBReader: Failed to create animation for property: %s", propName);
    return nullptr;
}

engine::CCActionInterval* CCBAnimationManager::getEaseAction(engine::CCActionInterval* action, int easingType,
                                                             float easingOpt) {
    // A sequence here is a wait followed by a switch, and easing would bend the wait. The instant
    // ease of type 0, for one, would fire the switch at the segment's start.
    if (!action || dynamic_cast<engine::CCSequence*>(action)) return action;
    switch (easingType) {
        // Type 0 jumps to the end value and type 1 is linear, so it needs no wrapper. The option
        // value is used by types 2 to 7 alone.
        case 0: return CCBEaseInstant::create(action);
        case 1: return action;
        case 2: return engine::CCEaseIn::create(action, easingOpt);
        case 3: return engine::CCEaseOut::create(action, easingOpt);
        case 4: return engine::CCEaseInOut::create(action, easingOpt);
        case 5: return engine::CCEaseElasticIn::create(action, easingOpt);
        case 6: return engine::CCEaseElasticOut::create(action, easingOpt);
        case 7: return engine::CCEaseElasticInOut::create(action, easingOpt);
        case 8: return engine::CCEaseBounceIn::create(action);
        case 9: return engine::CCEaseBounceOut::create(action);
        case 10: return engine::CCEaseBounceInOut::create(action);
        case 11: return engine::CCEaseBackIn::create(action);
        case 12: return engine::CCEaseBackOut::create(action);
        case 13: return engine::CCEaseBackInOut::create(action);
        default:
            engine::CCLog("CCBReader: Unkown easing type %d", easingType);
            // An unknown type still plays, without easing, so the segment keeps its duration and
            // end value.
            return action;
    }
}

void CCBAnimationManager::setAnimatedProperty(const char* propName, CCNode* node, CCObject* value, float tween) {
    if (!propName || !node) return;
    // With a tween the value is reached by an action instead of being set. A temporary keyframe at
    // time `tween` with no predecessor makes getAction build one of just that length. Visibility
    // and sprite frames hold for the tween and then switch.
    if (tween > 0) {
        CCBKeyframe* keyframe = CCBKeyframe::create();
        keyframe->setValue(value);
        keyframe->setTime(tween);
        keyframe->setEasingType(1);
        if (engine::CCActionInterval* action = getAction(nullptr, keyframe, propName, node)) node->runAction(action);
        return;
    }
    // Stays null for pairs, colours and frames. In the branches below a value of the wrong kind
    // leaves the node as it is.
    auto* scalar = dynamic_cast<CCBValue*>(value);
    float x = 0, y = 0;
    if (is(propName, "position")) {
        if (readPair(value, x, y)) node->setPosition(absolutePosition(node, x, y, propName));
    } else if (is(propName, "scale")) {
        if (readPair(value, x, y)) setRelativeScale(node, x, y, baseValueType(node, propName), propName);
    } else if (is(propName, "skew")) {
        if (readPair(value, x, y)) {
            node->setSkewX(x);
            node->setSkewY(y);
        }
    } else if (is(propName, "rotation")) {
        if (scalar) node->setRotation(scalar->getFloatValue());
    } else if (is(propName, "rotationX")) {
        if (scalar) node->setRotationX(scalar->getFloatValue());
    } else if (is(propName, "rotationY")) {
        if (scalar) node->setRotationY(scalar->getFloatValue());
    } else if (is(propName, "opacity")) {
        // Opacity and colour exist just on nodes with the RGBA interface; other nodes are passed
        // over silently.
        auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node);
        if (rgba && scalar) rgba->setOpacity(scalar->getByteValue());
    } else if (is(propName, "displayFrame")) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        auto* frame = dynamic_cast<engine::CCSpriteFrame*>(value);
        if (sprite && frame) sprite->setDisplayFrame(frame);
    } else if (is(propName, "color")) {
        auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node);
        auto* color = dynamic_cast<ccColor3BWapper*>(value);
        if (rgba && color) rgba->setColor(color->getColor());
    } else if (is(propName, "visible")) {
        if (scalar) node->setVisible(scalar->getBoolValue());
    } else {
        engine::CCLog("unsupported property name is %s", propName);
    }
}

void CCBAnimationManager::setFirstFrame(CCNode* node, CCBSequenceProperty* seqProp, float tween) {
    CCArray* keyframes = seqProp->getKeyframes();
    // The first keyframe's value shows from the start of the sequence, whatever its time: a first
    // keyframe at 0.5 seconds is already visible at 0. A property without keyframes takes its base
    // value.
    if (keyframes->count() > 0) {
        auto* first = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0));
        setAnimatedProperty(seqProp->getName(), node, first->getValue(), tween);
    } else {
        setAnimatedProperty(seqProp->getName(), node, getBaseValue(node, seqProp->getName()), tween);
    }
}

void CCBAnimationManager::runAction(CCNode* node, CCBSequenceProperty* seqProp, float tween) {
    CCArray* keyframes = seqProp->getKeyframes();
    const unsigned int count = keyframes->count();
    // A single keyframe has no segment to play, and setFirstFrame has already applied its value.
    if (count <= 1) return;
    CCArray* steps = CCArray::createWithCapacity(count);
    // Keyframes at 0.5, 1.0 and 2.0 with a tween of 0.2 give a wait of 0.7, then segments of 0.5
    // and 1.0 seconds. The tween is added because setFirstFrame is still moving the property
    // during that time.
    const float firstDelay = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0))->getTime() + tween;
    if (firstDelay > 0) steps->addObject(engine::CCDelayTime::create(firstDelay));
    for (unsigned int i = 0; i + 1 < count; ++i) {
        auto* k0 = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i));
        auto* k1 = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i + 1));
        if (engine::CCActionInterval* action = getAction(k0, k1, seqProp->getName(), node)) {
            // The easing of a segment is stored on the keyframe where it starts, so the last
            // keyframe's easing is not used.
            steps->addObject(getEaseAction(action, k0->getEasingType(), k0->getEasingOpt()));
        }
    }
    if (engine::CCSequence* sequence = engine::CCSequence::create(steps)) node->runAction(sequence);
}

engine::CCSequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    if (!channel) return nullptr;
    CCArray* steps = CCArray::create();
    float lastTime = 0;
    for (CCObject* object : *channel->getKeyframes()) {
        auto* keyframe = static_cast<CCBKeyframe*>(object);
        // Times are absolute but the steps run one after another, so each wait is the distance to
        // the previous keyframe. Times 0.5, 0.5 and 2.0 give waits of 0.5, none and 1.5.
        const float gap = keyframe->getTime() - lastTime;
        lastTime = keyframe->getTime();
        // The wait is added before the value is checked, so a keyframe skipped below still takes
        // up its time and the later ones stay on schedule.
        if (gap > 0) steps->addObject(engine::CCDelayTime::create(gap));
        auto* value = dynamic_cast<CCArray*>(keyframe->getValue());
        if (!value || value->count() < 2) continue;
        auto* selector = dynamic_cast<engine::CCString*>(value->objectAtIndex(0));
        auto* targetText = dynamic_cast<engine::CCString*>(value->objectAtIndex(1));
        if (!selector || !targetText) continue;
        // Text that is no number reads as 0, which selects no target; 1 is the root node and 2 the
        // owner.
        const int targetType = std::atoi(targetText->getCString());
        if (jsControlled) {
            // Type 1 with selector "onDone" looks up "1:onDone". A callback that was never
            // registered under its key is skipped.
            auto* key = engine::CCString::createWithFormat("%d:%s", targetType, selector->getCString());
            if (CCObject* callFunc = m_pKeyframeCallFuncs->objectForKey(key->getString())) {
                // Each keyframe gets its own copy, so the registered action stays unused as a
                // template and the same callback can occur several times.
                CCObject* copy = callFunc->copy();
                copy->autorelease();
                steps->addObject(copy);
            }
            continue;
        }
        CCObject* target = targetType == 1 ? static_cast<CCObject*>(m_pRootNode) : targetType == 2 ? owner : nullptr;
        auto* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        // The resolver is null both when there is no target and when the target does not implement
        // the interface.
        if (!resolver || selector->length() == 0) continue;
        if (engine::CallFuncNSelector function = resolver->onResolveCCBCCCallFuncSelector(target, selector->getCString()))
            steps->addObject(engine::CCCallFuncN::create(target, function));
    }
    return engine::CCSequence::create(steps);
}

engine::CCSequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    if (!channel) return nullptr;
    CCArray* steps = CCArray::create();
    float lastTime = 0;
    for (CCObject* object : *channel->getKeyframes()) {
        auto* keyframe = static_cast<CCBKeyframe*>(object);
        const float gap = keyframe->getTime() - lastTime;
        lastTime = keyframe->getTime();
        if (gap > 0) steps->addObject(engine::CCDelayTime::create(gap));
        auto* value = dynamic_cast<CCArray*>(keyframe->getValue());
        // The items are file, pitch, pan and gain. A shorter list plays nothing, but its wait has
        // already been added.
        if (!value || value->count() < 4) continue;
        auto text = [&](unsigned int i) -> std::string {
            auto* s = dynamic_cast<engine::CCString*>(value->objectAtIndex(i));
            // An item that is not a string becomes empty text, which strtof reads as 0.
            return s ? s->getString() : std::string();
        };
        steps->addObject(CCBSoundEffect::actionWithSoundFile(text(0), std::strtof(text(1).c_str(), nullptr),
                                                             std::strtof(text(2).c_str(), nullptr),
                                                             std::strtof(text(3).c_str(), nullptr)));
    }
    return engine::CCSequence::create(steps);
}

}  // namespace engine::extension
