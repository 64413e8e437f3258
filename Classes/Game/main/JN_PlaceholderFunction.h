#pragma once

#include "frame/CCFunctionInterface.h"
#include "main/JN_FunctionPlaceholderWnd.h"
#include "main/JN_TypedFunctionEntrance.h"

// A feature interface whose screens are not built yet: it answers its
// function type, shows the shared entrance window (accepting only `Self`) and
// opens a main window that names the feature. Each feature's own interface
// class derives from it until the feature is built.
template <int Type, typename Self>
class JN_PlaceholderFunction : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = Type;

    int getFunctionType() override { return Type; }
    QD_LayerWindow* createEntryDialog() override
    {
        return JN_TypedFunctionEntrance<Self>::create(static_cast<Self*>(this));
    }
    QD_LayerWindow* createFunctionDialog() override { return JN_FunctionPlaceholderWnd::create(this); }
};
