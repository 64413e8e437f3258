#pragma once

#include "ui/nav/JN_NodeBannerEntry.h"

class JN_WorldKingInterface;

// The World King's banner entrance (function 207): the feature's picture
// and description; while the event is open (the loading scene's 13643) its
// particles and "starequip" timeline run. A tap opens the event through the
// registry, which calls the interface's entry click.
class JN_NodeWorldWarEntry : public JN_NodeBannerEntry {
public:
    /// Autoreleased entrance, or null when the source is not the World King
    /// interface or the layout fails.
    static JN_NodeWorldWarEntry* create(NSGameFunction::CCFunctionDataSource* dataSource);

    /// The banner's refresh, then the effects by the event's open flag.
    void onResetWnd() override;
    /// Keeps the source only when it is the World King interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;

private:
    JN_WorldKingInterface* m_pInterface = nullptr;  // held by the window base
};
