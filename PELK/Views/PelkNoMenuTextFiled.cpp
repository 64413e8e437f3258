#include "Views/PelkNoMenuTextFiled.h"

bool PelkNoMenuTextFiled::canPerformAction(const std::string&) const
{
    // The view layer shows no shared edit menu, so there is nothing to hide.
    return false;
}
