/*
 * Builds the closing window of a replay from the fighters the battle scene still holds when the
 * fight ends. The scene calls the registered factory; init then loads the layout, which binds the
 * named nodes to members, and fills one column of tiles per side. Side 1 is shown as the player's
 * own side and alone decides between won and lost. From there the window either asks the scene to
 * play again and removes itself, or pops the scene. The scene pointer is borrowed, so the window
 * must not be used after its scene is gone.
 */
#include "features/battle/QD_LayerResultRepLay.h"

#include <cstring>
#include <string>

#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "features/battle/QD_NodeReplayGerUnite.h"
#include "features/battle/QD_NodeShow.h"
#include "features/battle/QD_SceneGame.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

QD_LayerResultRepLay* QD_LayerResultRepLay::create(QD_SceneGame* scene)
{
    auto* window = new QD_LayerResultRepLay();
    if (!window->init(scene)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

void QD_LayerResultRepLay::registerKinds()
{
    // One factory serves all three kinds. Scene touch is switched off only once a window exists,
    // so a layout that fails to load leaves the scene's touch setting as it was.
    for (uint32_t kind : {7u, 9u, 10u})
        QD_SceneGame::registerResultLayer(kind, [](QD_SceneGame* scene) -> engine::CCNode* {
            QD_LayerResultRepLay* window = create(scene);
            if (window) scene->setTouch(false);
            return window;
        });
}

QD_LayerResultRepLay::~QD_LayerResultRepLay()
{
    releaseMember(enemy_role_name);
    releaseMember(my_role_name);
    releaseMember(enemy_pos);
    releaseMember(my_pos);
    releaseMember(m_pNodeSuccess);
    releaseMember(m_pNodeFailed);
}

bool QD_LayerResultRepLay::init(QD_SceneGame* scene)
{
    if (!scene || !QD_LayerWindow::init()) return false;
    m_pScene = scene;
    engine::CCNode* root = loadResource("ccbfiles/gui_result_compareteam3.ccbi");
    if (!root) return false;
    addChild(root);
    // The result is won when at least one side 1 fighter ended above 0 HP, for example 0, 0 and
    // 120. The value returned for side 0 is ignored.
    const bool alive = fillColumn(my_pos, 1);
    fillColumn(enemy_pos, 0);
    if (m_pNodeSuccess) m_pNodeSuccess->setVisible(alive);
    if (m_pNodeFailed) m_pNodeFailed->setVisible(!alive);
    // The names must follow the same pairing as the columns: the defender belongs to side 1, the
    // attacker to side 0.
    if (my_role_name) my_role_name->setString(scene->getDefenceName());
    if (enemy_role_name) enemy_role_name->setString(scene->getAttackName());
    return true;
}

bool QD_LayerResultRepLay::fillColumn(engine::CCNode* column, int side)
{
    bool alive = false;
    int k = 0;
    for (int index = 0; index < kBattleSidePositions; ++index) {
        QD_NodeShow* actor = m_pScene->getActorByindexAndType(index, side);
        if (!actor) continue;
        const p_fighter* f = actor->getFighter();
        alive = alive || f->hp > 0;
        // Without a column no tile is made, but the loop goes on because the caller still needs to
        // know whether anyone survived.
        if (!column) continue;
        QD_NodeReplayGerUnite* tile = QD_NodeReplayGerUnite::create(f->typeId, f->rank, 0, f->hp < 1);
        if (!tile) continue;
        const engine::CCSize size = column->getContentSize();
        // k counts tiles made, not battle positions, so empty positions leave no gap. With a
        // column height of 100 the tiles sit at y 50, -50, -150.
        tile->setPosition(engine::CCPoint(size.width / 2, -(k - 0.5f) * size.height));
        column->addChild(tile);
        ++k;
    }
    return alive;
}

bool QD_LayerResultRepLay::onAssignCCBMemberVariable(engine::CCObject* target, const char* member,
                                                     engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, member, node)) return true;
    if (target != this) return false;
    return bindMember(member, "enemy_role_name", node, enemy_role_name)
           || bindMember(member, "my_role_name", node, my_role_name) || bindMember(member, "enemy_pos", node, enemy_pos)
           || bindMember(member, "my_pos", node, my_pos) || bindMember(member, "m_pNodeSuccess", node, m_pNodeSuccess)
           || bindMember(member, "m_pNodeFailed", node, m_pNodeFailed);
}

engine::ControlSelector QD_LayerResultRepLay::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onReplayClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultRepLay::onReplayClicked);
    if (std::strcmp(name, "onBackClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultRepLay::onBackClicked);
    return nullptr;
}

void QD_LayerResultRepLay::onReplayClicked(engine::CCObject*, unsigned int)
{
    // The extra reference keeps the window alive through the replay call and its own removal;
    // autorelease gives it back after the handler has returned.
    retain();
    if (m_pScene) m_pScene->rePlay();
    removeFromParentAndCleanup(true);
    autorelease();
}

void QD_LayerResultRepLay::onBackClicked(engine::CCObject*, unsigned int)
{
    // A second press would pop another scene, so only the first one acts.
    if (m_bLeft) return;
    m_bLeft = true;
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Sprite frames hold references to their textures, so they go first; otherwise those textures
    // would still count as used.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}
