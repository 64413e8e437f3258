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
