#include "frame/JN_FunctionMainWnd.h"

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "main/QD_SceneMain.h"
#include "player/QD_LayerRoleInfoHeader.h"

void JN_FunctionMainWnd::setRoleInfoPanelVisable(bool visible)
{
    if (!engine::CCDirector::hasSharedDirector()) return;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    auto* main = scene ? dynamic_cast<QD_SceneMain*>(scene->getChildByTag(QD_SceneMain::kTag)) : nullptr;
    if (!main) return;
    if (QD_LayerRoleInfoHeader* header = main->getLayerRoleInfoHeader()) header->setVisible(visible);
}
