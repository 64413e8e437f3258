/*
 * Builds one floating damage number from a CCB layout and lets it live as long as the layout's
 * animation. init reads the layout from bytes cached for the whole process, which binds the name
 * label and digit holder through onAssignCCBMemberVariable, then adds one sprite per character and
 * measures the plate. The animation manager calls whenShowOver at the end, which takes the node
 * off its parent. That callback is also cleared on exit and in the destructor, so the manager does
 * not call a node that has left the scene.
 */
#include "features/raid/QD_NodeHulaoDamage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "platform/CCFileUtils.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

constexpr const char* kDigits = "number.plist";

/// The layout's bytes, read from its file once: a raid shows many hits a
/// second. Empty when the file cannot be read.
const std::vector<unsigned char>& layoutBytes()
{
    // The initialiser runs on the first call only, and its result is kept even when empty, so a
    // failed read is not tried again.
    static const std::vector<unsigned char> bytes = [] {
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        const std::string path = files->fullPathForFilename(QD_NodeHulaoDamage::kLayout);
        unsigned long size = 0;
        unsigned char* data = files->getFileData(path.c_str(), "rb", &size);
        // For a null buffer the added length is 0 whatever size holds, which gives an empty
        // vector.
        std::vector<unsigned char> copy(data, data + (data ? size : 0));
        // getFileData hands over a new[] buffer, so it is freed here once its bytes are copied.
        delete[] data;
        return copy;
    }();
    return bytes;
}

/// The layout read with `owner`, its timelines kept in `timelines`.
engine::CCNode* readDamageLayout(engine::CCObject* owner, engine::extension::CCBAnimationManager** timelines)
{
    const std::vector<unsigned char>& bytes = layoutBytes();
    if (bytes.empty()) return nullptr;
    auto* data = new engine::extension::CCData(bytes.data(), bytes.size());
    auto* reader =
            new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    engine::CCNode* root =
            reader->readNodeGraphFromData(data, owner, engine::CCDirector::sharedDirector()->getWinSize());
    *timelines = root ? reader->getAnimationManager() : nullptr;
    // The reader is released just below, so the manager needs a reference of its own to outlive
    // it; the destructor gives that reference back.
    if (*timelines) (*timelines)->retain();
    reader->release();
    data->release();
    return root;
}

}  // namespace

QD_NodeHulaoDamage* QD_NodeHulaoDamage::create(unsigned long long damage, const char* name)
{
    auto* node = new QD_NodeHulaoDamage();
    if (!node->init(damage, name)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

QD_NodeHulaoDamage::~QD_NodeHulaoDamage()
{
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pTimelines);
    releaseMember(m_pAttackName);
    releaseMember(m_pNumber);
}

bool QD_NodeHulaoDamage::init(unsigned long long damage, const char* name)
{
    if (!engine::CCNode::init()) return false;
    engine::CCNode* root = readDamageLayout(this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    // The callback is hooked up only once the layout is read, because m_pTimelines is filled by
    // that read.
    if (m_pTimelines)
        m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&QD_NodeHulaoDamage::whenShowOver));

    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The digit frames must be in the cache before the sprites below are created by frame name.
    frames->addSpriteFramesWithFile(kDigits);
    // A 64-bit value has at most 20 digits, so with the sign and terminator 22 characters are
    // needed; glyphs has the same size and cannot run over either.
    char text[32];
    std::snprintf(text, sizeof text, "-%llu", damage);
    if (m_pNumber) {
        engine::CCSprite* glyphs[sizeof text] = {};
        int count = 0;
        float width = 0;
        for (const char* c = text; *c; ++c) {
            char frame[16];
            // Damage 50 gives the text "-50" and so the frames "sub.png", "5.png" and "0.png".
            if (*c == '-') std::snprintf(frame, sizeof frame, "sub.png");
            else if (*c == '+') std::snprintf(frame, sizeof frame, "add.png");
            else std::snprintf(frame, sizeof frame, "%c.png", *c);
            engine::CCSprite* glyph = engine::CCSprite::createWithSpriteFrameName(frame);
            // A character without a sprite adds no width, so the remaining glyphs close up and
            // stay centred.
            if (!glyph) continue;
            glyph->setColor(engine::ccColor3B{255, 0, 0});
            glyphs[count++] = glyph;
            width += glyph->getContentSize().width;
        }
        // The total width is needed before any glyph can be placed, hence the second loop. Glyphs
        // 10, 20 and 20 wide give a width of 50: x starts at -25, the centres fall at -20, -5 and
        // 15, and x ends at 25.
        float x = -width / 2;
        for (int i = 0; i < count; ++i) {
            const float half = glyphs[i]->getContentSize().width / 2;
            glyphs[i]->setPosition(engine::CCPoint(x + half, 0));
            x += 2 * half;
            m_pNumber->addChild(glyphs[i]);
        }
    }
    if (m_pAttackName) m_pAttackName->setString(name && *name ? name : " ");
    // Unites the boxes of the root's direct children. Boxes without area are skipped so that an
    // empty holder node does not stretch the plate.
    if (engine::CCArray* pieces = root->getChildren()) {
        for (unsigned i = 0; i < pieces->count(); ++i) {
            const engine::CCRect box = static_cast<engine::CCNode*>(pieces->objectAtIndex(i))->boundingBox();
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            // The first real box replaces the empty plate instead of being merged with it, which
            // would pull the origin into the result.
            if (m_plate.size.width <= 0) {
                m_plate = box;
                continue;
            }
            const float left = std::min(m_plate.getMinX(), box.getMinX());
            const float bottom = std::min(m_plate.getMinY(), box.getMinY());
            const float right = std::max(m_plate.getMaxX(), box.getMaxX());
            const float top = std::max(m_plate.getMaxY(), box.getMaxY());
            // For example, x from -50 to 50 and y from 0 to 20, joined with x from -30 to 30 and y
            // from 15 to 45, gives origin (-50, 0) and size 100 by 45.
            m_plate = engine::CCRect(left, bottom, right - left, top - bottom);
        }
    }
    return true;
}

void QD_NodeHulaoDamage::onExit()
{
    engine::CCNode::onExit();
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

void QD_NodeHulaoDamage::whenShowOver()
{
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    // This may drop the last reference to the node, so no member may be touched after it.
    removeFromParentAndCleanup(true);
}

bool QD_NodeHulaoDamage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pAttackName", node, m_pAttackName) || bindMember(name, "m_pNumber", node, m_pNumber);
}
