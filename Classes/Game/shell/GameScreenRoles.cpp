#include "shell/GameScreenRoles.h"

#include <typeinfo>

#include "ui/frame/ModalDimming.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/main/JN_LayerCommand.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "features/social/QD_LayerChatMain.h"

client::ScreenRoles gameScreenRoles() {
    client::ScreenRoles roles;
    roles.isWindow = [](engine::CCNode* node) {
        return dynamic_cast<QD_LayerWindow*>(node) != nullptr && typeid(*node) != typeid(QD_LayerWindow);
    };
    roles.dimmingOf = [](engine::CCNode* window) { return ModalDimming::findDimming(window); };
    roles.isStrip = [](engine::CCNode* node) {
        return dynamic_cast<QD_LayerRoleInfoHeader*>(node) != nullptr ||
               dynamic_cast<JN_LayerCommand*>(node) != nullptr;
    };
    // The chat button rests over every window of the main scene, where the
    // player may drag it aside.
    roles.isFloating = [](engine::CCNode* node) { return dynamic_cast<QD_LayerChatMain*>(node) != nullptr; };
    return roles;
}
