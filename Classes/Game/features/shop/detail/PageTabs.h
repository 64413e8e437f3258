#pragma once

// What the shop window and the summon shop share about their page tabs
// ("shopBtn%d", handlers "onPage%dClicked") and the page in their container.

#include <cstdio>
#include <cstring>

#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/QD_LayerWindow.h"
#include "menu_nodes/CCMenuItemImage.h"

namespace shopdetail {

/// Binds "shopBtn%d" (%d below N) into `tabs`, tagging the tab with its page.
template <std::size_t N>
bool bindTab(const char* name, engine::CCNode* node, engine::CCMenuItemImage* (&tabs)[N])
{
    char expected[24];
    for (std::size_t i = 0; i < N; ++i) {
        std::snprintf(expected, sizeof expected, "shopBtn%zu", i);
        if (bindMember(name, expected, node, tabs[i])) {
            tabs[i]->setTag(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

/// Whether `name` is "onPage%dClicked" with %d a page below `pages` (at most 10).
inline bool isPageHandler(const char* name, int pages)
{
    return std::strncmp(name, "onPage", 6) == 0 && name[6] >= '0' && name[6] < '0' + pages &&
           std::strcmp(name + 7, "Clicked") == 0;
}

/// The current page's tab disabled and selected, every other enabled and not.
template <std::size_t N>
void markTabs(engine::CCMenuItemImage* (&tabs)[N], int current)
{
    for (std::size_t i = 0; i < N; ++i) {
        engine::CCMenuItemImage* tab = tabs[i];
        if (!tab) continue;
        const bool shown = static_cast<int>(i) == current;
        tab->setEnabled(!shown);
        if (shown)
            tab->selected();
        else
            tab->unselected();
    }
}

/// `page` (new) initialised, autoreleased and reset; null, and released,
/// when it is null or its init fails.
inline QD_LayerWindow* readyPage(QD_LayerWindow* page)
{
    if (!page) return nullptr;
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    page->onResetWnd();
    return page;
}

/// The page in `container` (its first child), or null.
inline engine::CCNode* shownPage(engine::CCNode* container)
{
    if (!container || !container->getChildren() || container->getChildren()->count() == 0) return nullptr;
    return static_cast<engine::CCNode*>(container->getChildren()->objectAtIndex(0));
}

}  // namespace shopdetail
