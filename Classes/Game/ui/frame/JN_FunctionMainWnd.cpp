/*
 * Passes the role header's visibility on to the running main scene, if there is one.
 */
#include "ui/frame/JN_FunctionMainWnd.h"

#include "ui/frame/MainSceneNavigator.h"

void JN_FunctionMainWnd::setRoleInfoPanelVisable(bool visible)
{
    if (MainSceneNavigator* main = MainSceneNavigator::running()) main->showRoleHeader(visible);
}
