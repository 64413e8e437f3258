#pragma once

#include "frame/CCFunctionDataSource.h"
#include "frame/QD_LayerWindow.h"

namespace NSGameFunction {

// Base of a feature's windows (entrances, main windows, panels): a window that
// is also a data source. A window keeps the interface it belongs to (not
// owned: the interface outlives its windows).
class CCFunctionWnd : public QD_LayerWindow, public CCFunctionDataSource {
public:
    /// Keeps `source` when it is this window's own feature interface; false otherwise.
    virtual bool setDataSource(CCFunctionDataSource* source) = 0;
    void onLoadingScene() override {}
    /// Reads the reply header and hands the body to this window's onMsgDeliver.
    void onServerMsgRecv(engine::CCNode* sender, void* response) override;
};

}  // namespace NSGameFunction
