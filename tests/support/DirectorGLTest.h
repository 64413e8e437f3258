#pragma once

// Fixture for tests of drawing nodes that need the director: the shared
// headless surface (640x960) behind the process's GL view, a director on that
// view with a fixed frame clock, and on teardown the director purged (with
// every shared cache it purges) and the view's surface closed.

#include "support/HeadlessGL.h"

namespace engine {
class CCDirector;
}

namespace testsupport {

class DirectorGLTest : public HeadlessGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::CCDirector* director();
    /// Draws one frame of the running scene (advancing the clock by 1/60 s).
    void frame();

private:
    double now_ = 1000.0;
};

}  // namespace testsupport
