#pragma once

#include "ui/frame/CCFunctionWnd.h"

namespace campaignwnd {

/// A new `Window` given `source` as data source and initialised;
/// autoreleased, or null when either step fails.
template <typename Window>
Window* make(NSGameFunction::CCFunctionDataSource* source)
{
    auto* window = new Window();
    if (!window->setDataSource(source) || !window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

}  // namespace campaignwnd
