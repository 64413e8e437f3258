/*
 * Shows an opponent's generals and the player's own as two columns of rows, in a scene pushed over
 * the running one. The installed hook calls scene, which goes through create and init. init stores
 * the record before the layout is read, because the member callbacks print the opponent's level
 * and power from it; the columns are bound in the same pass, so rows can be added only afterwards.
 * The opponent's rows come from the record, the player's from QD_TeamData.
 */
#include "features/team/QD_SceneTeamCompare.h"

#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/player/GerData.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RoleScreensPort.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_DataTeamCompare.h"
#include "features/team/QD_NodeTeamCompare.h"
#include "model/player/QD_TeamData.h"
#include "textures/CCTextureCache.h"
#include "ui/widgets/NodeText.h"

void QD_SceneTeamCompare::installOpener()
{
    // The lambda captures nothing, so it can outlive any screen. Without a running scene nothing
    // is built, as there would be none to go back to.
    rolescreens::hooks().openTeamCompare = [](QD_DataTeamCompare* record, bool teamView) {
        if (!record || !engine::CCDirector::hasSharedDirector()) return;
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        if (!director->getRunningScene()) return;
        if (engine::CCScene* screen = scene(record, teamView)) director->pushScene(screen);
    };
}

engine::CCScene* QD_SceneTeamCompare::scene(QD_DataTeamCompare* record, bool teamView)
{
    QD_SceneTeamCompare* layer = create(record, teamView);
    if (!layer) return nullptr;
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(layer);
    return scene;
}

QD_SceneTeamCompare* QD_SceneTeamCompare::create(QD_DataTeamCompare* record, bool teamView)
{
    auto* layer = new QD_SceneTeamCompare();
    // init may have stored the record before failing; release then runs the destructor, which
    // gives the record back.
    if (!layer->init(record, teamView)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QD_SceneTeamCompare::~QD_SceneTeamCompare()
{
    if (m_pData) m_pData->release();
    releaseMember(m_pMyPos);
    releaseMember(m_pEnemyPos);
    releaseMember(m_pEnemyRoleName);
}

void QD_SceneTeamCompare::setData(QD_DataTeamCompare* record)
{
    // Retaining before releasing keeps a record alive when it is set again while this screen holds
    // the last reference.
    if (record) record->retain();
    if (m_pData) m_pData->release();
    m_pData = record;
}

bool QD_SceneTeamCompare::init(QD_DataTeamCompare* record, bool teamView)
{
    if (!QD_LayerWindow::init() || !record) return false;
    // Must come before loadResource, or the opponent's level and power labels would find no record
    // and stay unprinted.
    setData(record);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);

    addRows(m_pEnemyPos, record->getGerArray(), static_cast<int>(record->getRoleID()), teamView);
    // The player's own rows are built with false even when the opponent's use the team view, so a
    // tap on them sends the ordinary detail request.
    addOwnRows(false);
    if (m_pEnemyRoleName) m_pEnemyRoleName->setString(record->m_strRoleName.c_str());
    return true;
}

// Both columns get their rows here, so an override changes the two alike. It may return null; the
// callers then skip that row.
QD_NodeTeamCompare* QD_SceneTeamCompare::makeRow(GerData* general, engine::CCPoint point, bool flag)
{
    return QD_NodeTeamCompare::create(general, point, flag);
}

// The array must hold GerData objects, because the cast of its entries is unchecked.
void QD_SceneTeamCompare::addRows(engine::CCNode* column, engine::CCArray* generals, int roleID, bool flag)
{
    if (!column || !generals) return;
    const engine::CCSize size = column->getContentSize();
    int i = 0;
    for (engine::CCObject* object : *generals) {
        // The column's height is the distance between rows, and the first row sits at its centre:
        // a height of 200 gives y = 100, -100, -300. The index advances before the row is made, so
        // a row that fails leaves its place blank.
        const engine::CCPoint at(size.width / 2, size.height / 2 - size.height * static_cast<float>(i++));
        QD_NodeTeamCompare* row = makeRow(static_cast<GerData*>(object), at, flag);
        if (!row) continue;
        row->setRoleID(roleID);
        column->addChild(row);
    }
}

void QD_SceneTeamCompare::addOwnRows(bool flag)
{
    if (!m_pMyPos) return;
    const engine::CCSize size = m_pMyPos->getContentSize();
    QD_TeamData* team = QD_TeamData::getInstance();
    int k = 0;
    for (int p = 0; p < QD_TeamData::kPositions; ++p) {
        TeamDataStruct* position = team->getTeamData(p);
        // Skipped before k advances, so empty positions take no space: with positions 0 and 2
        // filled and 1 empty, the rows use places 0 and 1.
        if (!position || !position->ger) continue;
        const engine::CCPoint at(size.width / 2, size.height / 2 - size.height * static_cast<float>(k++));
        QD_NodeTeamCompare* row = makeRow(position->ger, at, flag);
        if (!row) continue;
        row->setRoleID(QD_RoleData::getInstance()->getUID());
        m_pMyPos->addChild(row);
    }
}

bool QD_SceneTeamCompare::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name || !node) return false;
    // The first matching name ends the chain. These three are kept as members because init needs
    // them after the layout has been read.
    if (bindMember(name, "enemy_role_name", node, m_pEnemyRoleName) || bindMember(name, "my_pos", node, m_pMyPos) ||
        bindMember(name, "enemy_pos", node, m_pEnemyPos))
        return true;
    QD_RoleData* role = QD_RoleData::getInstance();
    if (std::strcmp(name, "enemy_level") == 0) {
        if (m_pData) nodetext::setPrinted(dynamic_cast<engine::CCLabelTTF*>(node), "Lv.%d", m_pData->getRoleLevel());
        return true;
    }
    if (std::strcmp(name, "enemy_role_power") == 0) {
        // The cast makes the argument fit %llu whatever integer type the getter returns.
        if (m_pData) nodetext::setPrinted(dynamic_cast<engine::CCLabelTTF*>(node), "%llu", static_cast<unsigned long long>(m_pData->getRoleFightPower()));
        return true;
    }
    if (std::strcmp(name, "my_role_name") == 0) {
        // The name goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        nodetext::setPrinted(dynamic_cast<engine::CCLabelTTF*>(node), "%s", role->getName());
        return true;
    }
    if (std::strcmp(name, "my_role_level") == 0) {
        nodetext::setPrinted(dynamic_cast<engine::CCLabelTTF*>(node), "Lv.%d", role->getLevel());
        return true;
    }
    if (std::strcmp(name, "my_role_power") == 0) {
        nodetext::setPrinted(dynamic_cast<engine::CCLabelTTF*>(node), "%llu", static_cast<unsigned long long>(QD_TeamData::getInstance()->getFightPower()));
        return true;
    }
    // Names not handled here are left to the base window.
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_SceneTeamCompare::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name || std::strcmp(name, "onCloseClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_SceneTeamCompare::onCloseClick);
}

engine::ControlSelector QD_SceneTeamCompare::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name || std::strcmp(name, "onTeamClicked") != 0) return nullptr;
    return static_cast<engine::ControlSelector>(&QD_SceneTeamCompare::onTeamClicked);
}

// Accepts the control's event without acting on it; being virtual, it can be overridden by a
// derived screen.
void QD_SceneTeamCompare::onTeamClicked(engine::CCObject*, unsigned int) {}

// The layout's button is bound to this method, which forwards to the virtual onBackClicked, so an
// override also governs the button.
void QD_SceneTeamCompare::onCloseClick(engine::CCObject* sender) { onBackClicked(sender); }

void QD_SceneTeamCompare::onBackClicked(engine::CCObject*)
{
    // The layer can still receive a tap after the pop, and a second pop would take away the scene
    // beneath as well.
    if (m_bWentBack) return;
    m_bWentBack = true;
    engine::CCDirector::sharedDirector()->popScene();
    // Frames go first: a cached sprite frame holds a reference to its texture, so a texture counts
    // as unused only once its frames are gone.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}
