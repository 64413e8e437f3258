#pragma once

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "features/player/JN_LayerItemDetail.h"
#include "features/player/QD_LayerGerDetail.h"

namespace shopdetail {

/// Where the shop's detail windows stand on the running scene.
constexpr int kDetailZOrder = 4;

/// Opens the detail of a shop reward on the running scene: the item detail
/// of `id` when `isItem`, else the general detail. Nothing when the window
/// cannot be built or no scene runs.
inline void openRewardDetail(bool isItem, unsigned short id)
{
    QD_LayerWindow* detail = nullptr;
    if (isItem)
        detail = QD_LayerItemDetail::createByType(id);
    else
        detail = QD_LayerGerDetail::create(id, 1);
    if (!detail || !engine::CCDirector::hasSharedDirector()) return;
    if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(detail, kDetailZOrder);
}

}  // namespace shopdetail
