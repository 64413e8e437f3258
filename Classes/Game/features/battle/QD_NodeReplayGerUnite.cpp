/*
 * Fills one fighter tile from a type id, a rank and a dead flag. The layout has to be loaded
 * first, since that binds the sprites and labels; each one is then checked or passed to a helper.
 * The template supplies picture, frame and name colour, while the badge depends on rank alone.
 */
#include "features/battle/QD_NodeReplayGerUnite.h"

#include <cstdio>

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

QD_NodeReplayGerUnite* QD_NodeReplayGerUnite::create(uint16_t typeId, uint16_t rank, uint16_t level, bool dead)
{
    auto* tile = new QD_NodeReplayGerUnite();
    if (!tile->init(typeId, rank, level, dead)) {
        tile->release();
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

QD_NodeReplayGerUnite::~QD_NodeReplayGerUnite()
{
    releaseMember(sprite_face);
    releaseMember(sprite_quality);
    releaseMember(sprite_elite);
    releaseMember(name);
    releaseMember(level);
    releaseMember(m_pNodeIsDead);
}

// The thresholds are tested from the highest down, so a rank stops at the first one it reaches: 12
// gives 1, 7 gives 2, 4 gives 3. A smaller badge number therefore means a higher rank.
int QD_NodeReplayGerUnite::eliteBadge(int rank)
{
    if (rank >= 10) return 1;
    if (rank >= 5) return 2;
    if (rank >= 2) return 3;
    return 0;
}

bool QD_NodeReplayGerUnite::init(uint16_t typeId, uint16_t rank, uint16_t levelValue, bool dead)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource("ccbfiles/obj_general_unit3.ccbi");
    if (!root) return false;
    addChild(root);
    setContentSize(root->getContentSize());
    if (m_pNodeIsDead) m_pNodeIsDead->setVisible(dead);
    QD_GerManager* gers = QD_GerManager::getInstance();
    const GerTemplete* templete = gers->getGerTempleteByID(typeId);
    // This tests the bound label, not the number, which is why the parameter is called levelValue.
    // The text is set, blank for 0, but the label stays hidden.
    if (level) {
        char text[16];
        if (levelValue != 0)
            std::snprintf(text, sizeof text, "%d", levelValue);
        else
            std::snprintf(text, sizeof text, " ");
        level->setString(text);
        level->setVisible(false);
    }
    // Without a template the face and frame stay as laid out.
    if (templete) {
        // Rank selects the shape and the shape selects the face, so one type id can show different
        // faces.
        const int shape = NSGameHelper::getShapeTypeByRank(rank);
        NSGameHelper::setSpriteFrame(sprite_face, templete->getGerFace(static_cast<unsigned short>(shape)));
        NSGameHelper::setHeadFrame(sprite_quality, templete->getGerStar(), 0, rank);
    }
    if (sprite_elite) {
        const int badge = eliteBadge(rank);
        sprite_elite->setVisible(badge != 0);
        if (badge != 0) {
            engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
            // The sheet is added before the lookup because the frame can only be found once its
            // sheet is in the cache. If it is still not found, the laid-out badge picture remains.
            frames->addSpriteFramesWithFile("pic_1.plist");
            char frameName[32];
            std::snprintf(frameName, sizeof frameName, "pic_icon_elite_%d.png", badge);
            if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(frameName)) sprite_elite->setDisplayFrame(frame);
        }
    }
    if (name) {
        // The name is asked of the manager by id and rank, so it is set even without a template;
        // only its colour needs one.
        name->setString(gers->getGerRealName(typeId, rank).c_str());
        if (templete) NSGameHelper::setQualityColor(name, templete->getGerStar());
    }
    return true;
}

bool QD_NodeReplayGerUnite::onAssignCCBMemberVariable(engine::CCObject* target, const char* member,
                                                      engine::CCNode* node)
{
    // The base window gets the first chance to claim a member; what it leaves is bound here only
    // when this tile is the target.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, member, node)) return true;
    if (target != this) return false;
    return bindMember(member, "sprite_face", node, sprite_face)
           || bindMember(member, "sprite_quality", node, sprite_quality)
           || bindMember(member, "sprite_elite", node, sprite_elite) || bindMember(member, "name", node, name)
           || bindMember(member, "level", node, level) || bindMember(member, "m_pNodeIsDead", node, m_pNodeIsDead);
}
