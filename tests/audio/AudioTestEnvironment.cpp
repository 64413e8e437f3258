// Points OpenAL Soft at the checked-in null-output settings before any test
// opens a device, also when the program is started by hand. A value already
// in the environment (a test that listens through wave output) wins.

#include <cstdlib>

namespace {

const bool kConfigured = [] {
    setenv("ALSOFT_CONF", CLIENT_ALSOFT_CONF, 0);
    return true;
}();

}  // namespace

// ThreadSanitizer (tsan preset) reports races inside OpenAL Soft itself: its
// mixer thread reads device memory that alc* calls on our threads write
// without a lock the sanitizer can see. Only races with OpenAL Soft's own
// code in a stack are silenced; races on this module's data still show.
extern "C" const char* __tsan_default_suppressions() { return "race:libopenal.so.1\n"; }
