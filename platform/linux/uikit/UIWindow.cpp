#include "UIWindow.h"

#include <algorithm>

namespace uikit {
namespace {

// Never destroyed: a window kept in a static (the toast's host window) may be
// destroyed at exit after this registry would have been, and still leaves it.
std::vector<UIWindow*>& shown()
{
    static auto* windows = new std::vector<UIWindow*>();
    return *windows;
}

UIWindow*& key()
{
    static UIWindow* window = nullptr;
    return window;
}

}  // namespace

UIWindow::~UIWindow()
{
    setVisible(false);
    resignKeyWindow();
}

void UIWindow::makeKeyWindow() { key() = this; }

void UIWindow::resignKeyWindow()
{
    if (key() == this) key() = nullptr;
}

UIWindow* UIWindow::keyWindow() { return key(); }

void UIWindow::setVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    auto& windows = shown();
    if (visible) {
        windows.push_back(this);
    } else {
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    }
    changed();
}

std::vector<UIWindow*> UIWindow::visibleWindows()
{
    std::vector<UIWindow*> windows = shown();
    std::stable_sort(windows.begin(), windows.end(),
                     [](const UIWindow* a, const UIWindow* b) { return a->windowLevel() < b->windowLevel(); });
    return windows;
}

}  // namespace uikit
