/*
 * Turns a signed amount into a row of digit sprites that plays one timeline and then removes
 * itself. The layout is read first because it supplies both the digit holder and the animation
 * manager. The completion callback ends the node's life, and it is cleared on every way out so
 * that the manager cannot call a node that has left.
 */
#include "features/battle/QD_NodeDamage.h"

#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/PopupTags.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

QD_NodeDamage* QD_NodeDamage::create(int value, bool critical)
{
    auto* node = new QD_NodeDamage();
    if (!node->initWithValue(value, critical)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

QD_NodeDamage::~QD_NodeDamage()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pNumber);
    releaseMember(m_pAnimationManager);
}

bool QD_NodeDamage::initWithValue(int value, bool critical)
{
    if (!CCNode::init()) return false;
    engine::CCNode* root = readLayout("ccbfiles/efc_damage.ccbi", this, &m_pAnimationManager);
    // The holder is required, since the digits below are added to it without a further check.
    if (!root || !m_pNumber) return false;
    addChild(root);
    setContentSize(root->getContentSize());
    if (m_pAnimationManager) {
        m_pAnimationManager->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_NodeDamage::whenShowOver));
        if (critical) m_pAnimationManager->runAnimationsForSequenceNamed("crit");
    }

    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("number.plist");
    char text[16];
    // 12 becomes "+12", -35 stays "-35", and 0 has no sign and so is coloured as damage. The
    // longest int takes 11 characters, so 16 entries are enough for text and sprites alike.
    std::snprintf(text, sizeof text, value >= 1 ? "+%d" : "%d", value);

    // Digit sprites, then laid out centred on the root's width.
    engine::CCSprite* sprites[16] = {};
    int count = 0;
    float total = 0;
    bool healing = false;
    for (const char* c = text; *c; ++c) {
        char name[8];
        if (*c == '+') {
            std::snprintf(name, sizeof name, "add.png");
            healing = true;
        } else if (*c == '-') {
            std::snprintf(name, sizeof name, "sub.png");
        } else {
            std::snprintf(name, sizeof name, "%c.png", *c);
        }
        engine::CCSpriteFrame* frame = frames->spriteFrameByName(name);
        // A character without a frame is skipped and adds no width, so the rest stay centred.
        if (!frame) continue;
        engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrame(frame);
        m_pNumber->addChild(sprite);
        sprites[count++] = sprite;
        total += sprite->getContentSize().width;
    }
    // Critical is tested first, so a critical heal is yellow too.
    const engine::ccColor3B colour = critical  ? engine::ccColor3B{254, 251, 0}
                                     : healing ? engine::ccColor3B{0, 255, 0}
                                               : engine::ccColor3B{255, 0, 0};
    // The total width must be known before anything is placed. With a root 100 wide and three
    // digits of 20, x starts at 20 and the centres fall at 30, 50 and 70.
    float x = root->getContentSize().width / 2 - total / 2;
    for (int i = 0; i < count; ++i) {
        const float width = sprites[i]->getContentSize().width;
        sprites[i]->setPosition(engine::CCPoint(x + width / 2, 0));
        sprites[i]->setColor(colour);
        x += width;
    }
    return true;
}

void QD_NodeDamage::onExit()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    CCNode::onExit();
}

bool QD_NodeDamage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "number", node, m_pNumber);
}

void QD_NodeDamage::whenShowOver()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // This runs inside a call from the animation manager, which the node holds a reference to, so
    // removal goes through the helper meant for callbacks.
    if (getParent()) popup::removeFromInsideCallback(this);
}
