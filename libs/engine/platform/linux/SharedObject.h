#pragma once

// A system library the program opens by name when a feature first needs it,
// instead of linking it: a run that never needs the feature never loads the
// library nor the libraries under it. The library classes (SDL2, libtiff,
// libcurl, the sound libraries) fill their tables of entry points through it.

#include <memory>
#include <string>

namespace engine::platform {

class SharedObject {
public:
    /// Opens `soname` with its symbols kept local (nothing else resolves
    /// against it or what it loads). False, with the reason in `error`, when
    /// it cannot be opened.
    bool open(const char* soname, std::string& error);

    /// The address of the entry point `name`, null when the object lacks it;
    /// the first name not found is kept for `complete`.
    void* symbol(const char* name);

    /// True when the object is open and every entry point asked for was
    /// found. Otherwise the reason goes to `error` (an object that did not
    /// open keeps the reason open() gave) and the object's own reference is dropped (a library
    /// the program already holds stays loaded). A complete object is never
    /// closed: its entry points stay valid until exit.
    bool complete(std::string& error);

    /// The process's one `Library`, made by `Maker::open(soname, error)` on
    /// the first call (from any thread; later callers wait for it) and kept
    /// until exit. Null when it could not be made; the reason then goes to
    /// `error` when given, on every later call too, without a second try.
    template <class Library, class Maker = Library>
    static const Library* once(const char* soname, std::string* error);

private:
    void* handle_ = nullptr;
    const char* soname_ = "";
    const char* missing_ = nullptr;
};

template <class Library, class Maker>
const Library* SharedObject::once(const char* soname, std::string* error) {
    struct Opened {
        std::unique_ptr<Library> library;
        std::string error;
    };
    static const Opened opened = [soname] {
        Opened result;
        result.library = Maker::open(soname, result.error);
        return result;
    }();
    if (!opened.library && error) *error = opened.error;
    return opened.library.get();
}

}  // namespace engine::platform
