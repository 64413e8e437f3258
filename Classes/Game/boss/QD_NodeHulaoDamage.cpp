/*
 * Shows a damage amount as a centred row of red digit sprites with an attack name, and removes
 * itself when the layout's animation completes. Reading the layout in init() binds the label and
 * the digit holder through onAssignCCBMemberVariable(), and only then are they filled. The
 * completion callback points back at this node, so it is cleared on exit, at the end of the show
 * and on destruction.
 */
#include "boss/QD_NodeHulaoDamage.h"

#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "frame/LayoutReading.h"
#include "frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

constexpr const char* kDigits = "number.plist";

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
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    if (m_pTimelines)
        m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&QD_NodeHulaoDamage::whenShowOver));

    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kDigits);
    // A 64-bit amount has at most 20 digits, so sign, digits and terminator need 22 of the 32
    // bytes.
    char text[32];
    std::snprintf(text, sizeof text, "-%llu", damage);
    if (m_pNumber) {
        engine::CCSprite* glyphs[sizeof text] = {};
        int count = 0;
        float width = 0;
        for (const char* c = text; *c; ++c) {
            char frame[16];
            // One frame per character: "-50" asks for sub.png, 5.png and 0.png.
            if (*c == '-') std::snprintf(frame, sizeof frame, "sub.png");
            else if (*c == '+') std::snprintf(frame, sizeof frame, "add.png");
            else std::snprintf(frame, sizeof frame, "%c.png", *c);
            engine::CCSprite* glyph = engine::CCSprite::createWithSpriteFrameName(frame);
            // A character without a sprite is left out and adds no width, so the rest stay
            // centred.
            if (!glyph) continue;
            glyph->setColor(engine::ccColor3B{255, 0, 0});
            glyphs[count++] = glyph;
            width += glyph->getContentSize().width;
        }
        // Starts half the row's width left of the holder's origin. Widths 10, 20 and 20 give a
        // start of -25 and sprite centres at -20, -5 and 15.
        float x = -width / 2;
        for (int i = 0; i < count; ++i) {
            const float half = glyphs[i]->getContentSize().width / 2;
            glyphs[i]->setPosition(engine::CCPoint(x + half, 0));
            x += 2 * half;
            m_pNumber->addChild(glyphs[i]);
        }
    }
    // A null or empty name becomes one space, so the label is never handed a null pointer.
    if (m_pAttackName) m_pAttackName->setString(name && *name ? name : " ");
    return true;
}

void QD_NodeHulaoDamage::onExit()
{
    engine::CCNode::onExit();
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

void QD_NodeHulaoDamage::whenShowOver()
{
    // Cleared before the removal, because the parent may hold the last reference and removing the
    // node can then destroy it.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    removeFromParentAndCleanup(true);
}

bool QD_NodeHulaoDamage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pAttackName", node, m_pAttackName) || bindMember(name, "m_pNumber", node, m_pNumber);
}
