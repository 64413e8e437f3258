#pragma once

// libtiff, opened when the first TIFF image is read instead of at program
// start: the sample art has no TIFF file, and libtiff brings five libraries
// of its own (among them a C++ one) that every start loaded and relocated.
// The libtiff headers give the types; the entry points come from the library
// through the table below.

#include <tiffio.h>

#include <memory>
#include <string>

/// The libtiff entry points the TIFF reader calls.
#define ENGINE_TIFF_ENTRY_POINTS(X)          \
    X(TIFFClientOpenExt)                     \
    X(TIFFClose)                             \
    X(TIFFGetFieldDefaulted)                 \
    X(TIFFOpenOptionsAlloc)                  \
    X(TIFFOpenOptionsFree)                   \
    X(TIFFOpenOptionsSetErrorHandlerExtR)    \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)   \
    X(TIFFOpenOptionsSetWarningHandlerExtR)  \
    X(TIFFRGBAImageBegin)                    \
    X(TIFFRGBAImageEnd)                      \
    X(TIFFRGBAImageGet)                      \
    X(TIFFRGBAImageOK)

namespace engine::platform {

class TiffLibrary {
public:
    /// The shared object's name the process opens.
    static const char* const kSoname;

    /// The process's libtiff, opened on the first call (from any thread) and
    /// kept until exit. Null when it cannot be opened or lacks an entry
    /// point; the reason then goes to `error` when given.
    static const TiffLibrary* shared(std::string* error = nullptr);

    /// Opens the shared object `soname` and resolves every entry point. Null,
    /// with the reason in `error`, when the object cannot be opened or one
    /// entry point is missing. The object is never closed.
    static std::unique_ptr<TiffLibrary> open(const char* soname, std::string& error);

#define ENGINE_TIFF_DECLARE_ENTRY_POINT(name) decltype(&::name) name = nullptr;
    ENGINE_TIFF_ENTRY_POINTS(ENGINE_TIFF_DECLARE_ENTRY_POINT)
#undef ENGINE_TIFF_DECLARE_ENTRY_POINT
};

}  // namespace engine::platform
