/*
 * Each object holds one entry of the engine's scissor stack from construction to destruction.
 */
#include "ui/frame/ScissorClip.h"

#include "platform/CCScissorStack.h"

ScissorClip::ScissorClip(const engine::CCRect& worldRect) { engine::CCScissorStack::push(worldRect); }

ScissorClip::~ScissorClip() { engine::CCScissorStack::pop(); }

int ScissorClip::depth() { return engine::CCScissorStack::depth(); }
