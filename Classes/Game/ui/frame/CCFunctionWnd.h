#pragma once

#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/QD_LayerWindow.h"

namespace NSGameFunction {

// Base of a feature's windows (entrances, main windows, panels): a window that
// is also a data source. A window holds the interface it belongs to: a
// reconnect's loading barrier drops the feature registry with its interfaces
// while the old main scene, with every window in it, still stands.
class CCFunctionWnd : public QD_LayerWindow, public CCFunctionDataSource {
public:
    ~CCFunctionWnd() override;
    /// Keeps `source` when it is this window's own feature interface; false otherwise.
    virtual bool setDataSource(CCFunctionDataSource* source) = 0;
    void onLoadingScene() override {}
    /// Reads the reply header and hands the body to this window's onMsgDeliver.
    void onServerMsgRecv(engine::CCNode* sender, void* response) override;

protected:
    /// Holds `source` (one reference on its object) in place of the one held;
    /// every setDataSource that keeps its source calls it.
    void holdDataSource(CCFunctionDataSource* source);

private:
    engine::CCObject* m_pHeldSource = nullptr;  // retained
};

}  // namespace NSGameFunction
