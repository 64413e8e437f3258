#pragma once

// Inflating whole compressed files into one buffer: the engine's "CCZ"
// container (a 16-byte big-endian header, then one zlib stream) and gzip
// files. The PVR texture loader reads ".ccz" and ".gz" textures through them.
//
// Both cap what they produce at the largest texture the GL can hold (the
// largest side squared, 4 bytes a pixel, plus a third for mipmaps), so a
// damaged or hostile file cannot make them allocate without bound.

namespace engine {

class ZipUtils {
public:
    /// The uncompressed length, or -1 (logged). On success *out is a buffer
    /// from malloc, owned by the caller (free). The path goes through the file
    /// utilities, so it may be a resource name. Refused: a file shorter than
    /// the header, a signature other than "CCZ!", a version above 2, a
    /// compression type other than 0, a declared length above the cap, and a
    /// declared length that differs from what the stream inflates to.
    static int ccInflateCCZFile(const char* path, unsigned char** out);

    /// The uncompressed length, or -1 (logged). On success *out is a buffer
    /// from malloc, owned by the caller (free), possibly larger than the
    /// length; an empty stream gives 0 with a buffer. The path is opened as
    /// given (no resource lookup). The file is closed on every path; output
    /// above the cap and a file cut short or damaged are refused.
    static int ccInflateGZipFile(const char* path, unsigned char** out);

    /// Bytes the two readers produce at most: the largest texture the GL
    /// reports (16384 pixels a side while it reports none) with its mipmaps.
    static unsigned long maxInflatedLength();
};

}  // namespace engine
