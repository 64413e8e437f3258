/*
 * Opens a library with dlopen and defers lookup errors: after open(), symbol() can be called for a
 * whole table unchecked, and complete() then gives one verdict.
 */
#include "platform/linux/SharedObject.h"

#include <dlfcn.h>

namespace engine::platform {

bool SharedObject::open(const char* soname, std::string& error) {
    soname_ = soname;
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown error");
        return false;
    }
    return true;
}

void* SharedObject::symbol(const char* name) {
    void* address = handle_ ? dlsym(handle_, name) : nullptr;
    // Only the pointer is stored, as with soname_, so both texts must live until complete() has
    // used them; string literals do.
    if (!address && !missing_) missing_ = name;
    return address;
}

bool SharedObject::complete(std::string& error) {
    if (!handle_) {
        // open() has said why, unless it was never called.
        if (error.empty()) error = std::string("cannot load ") + soname_;
        return false;
    }
    if (!missing_) return true;
    error = std::string(soname_) + " has no " + missing_;
    dlclose(handle_);
    handle_ = nullptr;
    return false;
}

}  // namespace engine::platform
