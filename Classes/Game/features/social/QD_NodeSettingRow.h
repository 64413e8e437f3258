#pragma once

#include "ui/frame/detail/NamedMemberWindow.h"

class QD_LayerSettingMain;

// What every row of the settings window shares: its own layout read with
// itself as owner, its named members and control selectors, and the settings
// window it stands in. A row is drawn around its own origin; the window
// places it by its centre.
class QD_NodeSettingRow : public socialui::NamedMemberWindow {
public:
    /// The settings window this row stands in, or null.
    QD_LayerSettingMain* settingWindow() const;

protected:
    /// Initialises the row as a layer, reads `layout` and adds it.
    bool initWithLayout(const char* layout, ControlSelectors selectors);
};
