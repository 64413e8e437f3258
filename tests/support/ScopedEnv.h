#pragma once

// Sets (or, with a null value, removes) an environment variable for one scope
// and puts the old value back when the scope ends. A change of TZ is read
// again at once (localtime_r reads the zone only once per process unless
// told), so the zone of a scope holds for every conversion in it, and the
// one before it again after it, whichever tests ran before in the process.

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

class ScopedEnv {
public:
    /// value null: the variable is removed for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
        rereadZone();
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
        rereadZone();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void rereadZone() const {
        if (name_ == "TZ") tzset();
    }

    std::string name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace testsupport
