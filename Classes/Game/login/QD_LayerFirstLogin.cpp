/*
 * Creates the window autoreleased, or releases it when init fails.
 */
#include "login/QD_LayerFirstLogin.h"

QD_LayerFirstLogin* QD_LayerFirstLogin::create() {
    auto* window = new QD_LayerFirstLogin();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}
