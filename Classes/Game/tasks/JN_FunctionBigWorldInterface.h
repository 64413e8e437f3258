#pragma once

#include "main/JN_PlaceholderFunction.h"

// The feature interface of function type 402, the world: its entrance is the
// home screen's world entrance and its window the world list, which replaces
// the main scene's layer. Its own messages are not built yet.
class JN_FunctionBigWorldInterface : public JN_PlaceholderFunction<402, JN_FunctionBigWorldInterface> {
public:
    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    void onEntryClicked(engine::CCObject* sender) override;
    bool allowShow() override { return true; }
};
