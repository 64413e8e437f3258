/*
 * Gives the settings rows their shared set-up and a search up the parents for their window,
 * repeated on each call.
 */
#include "features/social/QD_NodeSettingRow.h"

#include "features/social/QD_LayerSettingMain.h"

bool QD_NodeSettingRow::initWithLayout(const char* layout, ControlSelectors selectors)
{
    // A failed layer init skips the layout.
    return QD_LayerWindow::init() && NamedMemberWindow::initWithLayout(layout, std::move(selectors)) != nullptr;
}

QD_LayerSettingMain* QD_NodeSettingRow::settingWindow() const
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* window = dynamic_cast<QD_LayerSettingMain*>(node)) return window;
    return nullptr;
}
