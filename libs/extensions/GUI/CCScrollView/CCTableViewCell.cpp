/*
 * Makes an autoreleased plain cell, or releases it and answers null when init() fails.
 */
#include "GUI/CCScrollView/CCTableViewCell.h"

namespace engine::extension {

CCTableViewCell* CCTableViewCell::create()
{
    auto* cell = new CCTableViewCell;
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    cell->release();
    return nullptr;
}

}  // namespace engine::extension
