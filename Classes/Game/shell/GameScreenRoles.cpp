#include "shell/GameScreenRoles.h"

#include <typeinfo>

#include "features/raid/QD_NodeHulaoDamage.h"
#include "ui/frame/ModalDimming.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/main/JN_LayerCommand.h"
#include "features/main/JN_LayerHome.h"
#include "features/main/QD_LayerWarningHeader.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "features/social/QD_LayerChatMain.h"
#include "features/tasks/JN_AchievementComplate.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "shell/main/QD_SceneMain.h"

client::ScreenRoles gameScreenRoles() {
    client::ScreenRoles roles;
    // An achievement's notice is a toast as the plain ones are, no screen
    // part: it passes over whatever screen shows, takes no touch and goes by
    // itself once its slide has played.
    roles.isWindow = [](engine::CCNode* node) {
        return dynamic_cast<QD_LayerWindow*>(node) != nullptr && typeid(*node) != typeid(QD_LayerWindow) &&
               dynamic_cast<JN_AchievementComplate*>(node) == nullptr;
    };
    roles.dimmingOf = [](engine::CCNode* window) { return ModalDimming::findDimming(window); };
    roles.isStrip = [](engine::CCNode* node) {
        return dynamic_cast<QD_LayerRoleInfoHeader*>(node) != nullptr ||
               dynamic_cast<JN_LayerCommand*>(node) != nullptr;
    };
    // The chat button rests over every window of the main scene, where the
    // player may drag it aside.
    roles.isFloating = [](engine::CCNode* node) { return dynamic_cast<QD_LayerChatMain*>(node) != nullptr; };
    // The broadcast strip shows while a broadcast the server pushed runs.
    roles.comesAndGoes = [](engine::CCNode* node) { return dynamic_cast<QD_LayerWarningHeader*>(node) != nullptr; };
    // A raid hit's damage is drawn in digit sprites beside its attacker's name.
    roles.isFigure = [](engine::CCNode* node) {
        for (engine::CCNode* n = node->getParent(); n; n = n->getParent())
            if (auto* hit = dynamic_cast<QD_NodeHulaoDamage*>(n)) return hit->getNumber() == node;
        return false;
    };
    // The tutorial's pointer (with its skip button) points at its anchor.
    roles.guideAnchor = [](engine::CCNode* node) -> engine::CCNode* {
        auto* guide = dynamic_cast<QD_LayerTutorial*>(node);
        return guide ? guide->getAnchor() : nullptr;
    };
    // The tutorial's steps into the command bar are made for the home.
    roles.isHome = [](engine::CCNode* node) {
        return dynamic_cast<QD_SceneMain*>(node) != nullptr || dynamic_cast<JN_LayerHome*>(node) != nullptr;
    };
    return roles;
}
