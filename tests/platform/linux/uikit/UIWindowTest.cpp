#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "UIWindow.h"

namespace {

// A window kept in a function-local static and shown after it was made
// (the SDK's toast host) is destroyed at exit after everything made later;
// leaving the shown windows then must touch nothing already gone.
TEST(UIWindowAtExit, AStaticWindowShownLastLeavesCleanlyAtExit)
{
    const std::string self = "/proc/self/exe";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(self.c_str(), self.c_str(), "--gtest_filter=UIWindowAtExit.DISABLED_Child",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Runs only as the child of the test above.
TEST(UIWindowAtExit, DISABLED_Child)
{
    static std::shared_ptr<uikit::UIWindow> host = std::make_shared<uikit::UIWindow>();
    host->setVisible(true);
    ASSERT_EQ(uikit::UIWindow::visibleWindows().size(), 1u);
}

}  // namespace
