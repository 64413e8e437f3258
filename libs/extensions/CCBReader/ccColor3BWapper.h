#pragma once

#include "ccTypes.h"
#include "cocoa/CCObject.h"

namespace engine::extension {

/// A colour boxed as an object: Color3 keyframe and base values.
class ccColor3BWapper : public engine::CCObject {
public:
    /// Autoreleased.
    static ccColor3BWapper* create(const engine::ccColor3B& color) {
        auto* wrapper = new ccColor3BWapper();
        wrapper->color = color;
        wrapper->autorelease();
        return wrapper;
    }
    const engine::ccColor3B& getColor() const { return color; }

private:
    ccColor3BWapper() = default;
    engine::ccColor3B color{0, 0, 0};
};

}  // namespace engine::extension
