// Compiled into every test program: the environment that picks the headless
// and null backends, and the sanitizers' options. Set here rather than through
// CTest so a test program run by hand behaves as it does under CTest; values
// already present in the environment win.

#include <cstdlib>

extern "C" {

// Read by the sanitizer runtimes before main.
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=1"; }
// Thread-local storage is not a root of the leak check: scanning the dynamic
// TLS blocks of the GL driver's modules crashed the checker's tracer now and
// then (a block glibc had not allocated yet was scanned from address 0).
// Without TLS roots the check is stricter, never laxer; the dynamic loader's
// own bookkeeping, kept only through TLS, is named below by its two
// allocating functions, and the test framework's per-thread trace stacks
// (a worker thread's assertion makes one, kept only through TLS) by its
// thread-local holder. Windowed tests open SDL's session-bus connection,
// which libdbus never frees completely.
const char* __lsan_default_options() { return "use_tls=0"; }
const char* __lsan_default_suppressions() {
    return "leak:add_to_global_resize\nleak:_dl_map_object_deps\nleak:testing::internal::ThreadLocal\n"
           "leak:libdbus-1.so\n";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

}  // extern "C"

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("CLIENT_GL_BACKEND", "headless", 0);
        setenv("ALSOFT_CONF", CLIENT_TEST_ALSOFT_CONF, 0);
        // The software GL driver rasterises on the calling thread: with its
        // worker threads still winding down at exit, the leak checker's
        // thread tracer crashed on two-core machines.
        setenv("LP_NUM_THREADS", "0", 0);
        // No shader disk cache: its writer thread was the one the leak
        // checker's tracer crashed on under load, and tests have no business
        // writing into the user's cache folder.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        // Every test process compiles the software driver's shaders anew,
        // and LLVM's optimisation passes over them cost a quarter of the
        // suite's CPU. Unoptimised, the driver draws the same pixels; its
        // slower fill does not show in frames this small and this few.
        setenv("GALLIVM_PERF", "nopt", 0);
    }
};

const TestEnvironment g_testEnvironment;

}  // namespace
