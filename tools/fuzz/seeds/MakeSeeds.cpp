// Writes the seed corpus of every fuzz program, one folder per program named
// after it, at build time:
//   fuzz_seed_maker <corpus-root>
// Each folder holds a few small, valid inputs of every kind its reader takes,
// so that fuzzing starts inside the reader instead of at its first check.
// Files are made by the same writers the tests use; nothing is checked in.

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/QD_Aescypt.h"
#include "Common/md5.h"
#include "Common/aescrypt/aescrypt.h"
#include "support/TestImages.h"
#include "support/TextureFiles.h"

using testsupport::Bytes;
using testsupport::TestTiffLayout;

namespace {

// main() sets this from its one argument before it calls the seed functions, and seed() joins it
// with the program's folder name, so nothing here may write a seed earlier, for example from a
// static initialiser. A trailing slash in the argument is harmless, because POSIX treats repeated
// slashes as one.
std::string g_root;
// This flag goes from false to true and is not reset. seed() sets it and carries on, so one run
// reports each seed that could not be made on stderr, and main() turns the flag into the exit
// status at the end.
bool g_failed = false;

// Copies byte for byte, so UTF-8 and deliberately broken sequences reach the file unchanged. A
// literal passed here first becomes a std::string, which ends at the first zero byte; seeds that
// need zero bytes append them with push_back, as the record sentence in worldKingFieldSeeds does.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

/// Writes one seed; an empty one means its writer failed, which fails the run.
void seed(const char* fuzzer, const std::string& name, const Bytes& bytes) {
    const std::string folder = g_root + "/" + fuzzer;
    // The results of both mkdir calls are ignored because from the second seed on the folders
    // normally exist already. A folder that really could not be made shows up as a failing fopen
    // below. mkdir makes one level at a time, so the parent of the corpus root must exist
    // beforehand.
    mkdir(g_root.c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name;
    // For empty input the file pointer stays null, so no empty file is created and the failure
    // branch runs. Mode wb truncates: two seeds with the same name in one folder leave just the
    // later one, without a message, so names must differ within a fuzz program.
    FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    // The null test has to come first, since fwrite must not get a null stream. A count below the
    // full size, as on a full disk, is treated like a file that did not open.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "fuzz_seed_maker: cannot make %s\n", path.c_str());
        g_failed = true;
    }
    // Runs after a short write too, so the stream is closed on both paths. The incomplete file
    // then stays in the folder, but the run as a whole ends with a failing status.
    if (file) std::fclose(file);
}

/// A small picture with some alpha variety: RGBA, rows top first.
Bytes picture(unsigned width, unsigned height) {
    // Colour and alpha follow from the position. In a 5 by 4 picture the pixel at x 4, y 3 is 160,
    // 150, 140 with alpha 255 - 90 = 165, and the whole left column is fully transparent. Larger
    // pictures wrap in the cast to a byte: at x 8 the red value 320 is stored as 64.
    Bytes rgba;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50),
                                     static_cast<std::uint8_t>((x + y) * 20),
                                     static_cast<std::uint8_t>(x == 0 ? 0 : 255 - y * 30)});
        }
    }
    return rgba;
}

// Drops each fourth byte, so the 80 bytes of a 5 by 4 picture become 60. The input length must be
// a multiple of four, because the loop reads rgba[i + 2] without checking it against the size.
Bytes withoutAlpha(const Bytes& rgba) {
    Bytes rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// Samples are passed as 16-bit values whatever depth the layout declares, so the same call serves
// 8-bit and 16-bit pictures. The layout is taken by value, which lets callers change one or two
// fields of their own copy and encode again.
Bytes tiff(unsigned width, unsigned height, const std::vector<std::uint16_t>& samples, TestTiffLayout layout) {
    return testsupport::encodeTestTiffSamples(width, height, samples, layout);
}

// Covers the containers the image reader takes (PNG, JPEG, TIFF, WebP), and within them the
// variants that take different paths: palette, 16-bit, interlaced, strips against tiles, and both
// kinds of alpha. Raw data sizes must agree with width, height and channels, as worked out at the
// cases below.
void imageSeeds() {
    const char* f = "image_fuzzer";
    const Bytes rgba = picture(5, 4);
    seed(f, "rgba.png", testsupport::encodeTestPngRgba(5, 4, rgba));
    // PNG colour type 0 at 16 bits: four grey samples of two bytes each, high byte first, so 2 x 2
    // x 2 = 8 bytes. The values are 0x1234, 0xffff, 0 and 0x8000.
    seed(f, "grey16.png", testsupport::encodeTestPng(2, 2, 0, 16, {0x12, 0x34, 0xff, 0xff, 0, 0, 0x80, 0}));
    // PNG colour type 3 at 2 bits packs four palette indexes into one byte: 0x1b is 00 01 10 11,
    // so the pixels use entries 0, 1, 2 and 3 in turn. The transparency list has two values,
    // making entry 0 invisible and entry 1 half transparent; PNG treats the entries beyond the
    // list as opaque.
    seed(f, "palette-trns.png",
         testsupport::encodeTestPng(4, 1, 3, 2, {0x1b}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {0, 128}));
    // Colour type 4 stores grey and alpha as two bytes a pixel, hence 3 x 3 x 2 = 18 bytes.
    seed(f, "grey-alpha-interlaced.png",
         testsupport::encodeTestPng(3, 3, 4, 8, Bytes(18, 0x77), {}, {}, true));
    seed(f, "rgb.jpg", testsupport::encodeTestJpeg(9, 7, withoutAlpha(picture(9, 7)), 80));
    seed(f, "grey.jpg", testsupport::encodeTestJpeg(8, 8, Bytes(64, 100), 90, true));
    seed(f, "rgb-strips.tif", testsupport::encodeTestTiff(5, 4, withoutAlpha(rgba), false));
    seed(f, "rgba-unassociated.tif", testsupport::encodeTestTiff(5, 4, rgba, true));

    std::vector<std::uint16_t> rgb16;
    // 17 x 5 x 3 = 255 samples. The modulo keeps each within 8 bits although the vector holds
    // 16-bit values: the last one is 254 * 3 = 762, stored as 250.
    for (unsigned i = 0; i < 17 * 5 * 3; ++i) rgb16.push_back(static_cast<std::uint16_t>(i * 3 % 256));
    TestTiffLayout tiled;
    tiled.photometric = 2;
    tiled.samplesPerPixel = 3;
    // A width of 17 with 16-pixel tiles needs two tiles side by side, the second holding a single
    // picture column, and a height of 5 leaves most of each tile as padding. A reader that copies
    // whole tiles without clipping them to the picture would go wrong here.
    tiled.tileSide = 16;
    seed(f, "rgb-tiles.tif", tiff(17, 5, rgb16, tiled));
    // The same layout and samples again with TIFF compression 8, which is Deflate, so the two tile
    // seeds differ in compression alone.
    tiled.compression = 8;
    seed(f, "rgb-tiles-deflate.tif", tiff(17, 5, rgb16, tiled));

    TestTiffLayout greyAlpha;
    greyAlpha.declareExtraSample = true;
    greyAlpha.extraSampleKind = 1;
    // Three pixels as grey and alpha pairs: 30 at 255, 100 at 128 and 0 at 0. TIFF extra-sample
    // kind 1 means the grey is already multiplied by alpha, so no grey may exceed its alpha.
    seed(f, "grey-alpha8-associated.tif", tiff(3, 1, {30, 255, 100, 128, 0, 0}, greyAlpha));
    greyAlpha.bitsPerSample = 16;
    greyAlpha.extraSampleKind = 2;
    greyAlpha.tileSide = 16;
    // The same three pixels as the 8-bit seed above, now 16 bits deep and with kind 2, grey not
    // multiplied. The values are 8-bit ones times 257: 51400 is 200 and 32896 is 128, and 200 *
    // 128 / 255 gives the 100 of the other seed. The last pixel keeps grey 90 under alpha 0, which
    // multiplying must turn to 0.
    seed(f, "grey-alpha16-unassociated-tiles.tif", tiff(3, 1, {7710, 65535, 51400, 32896, 23130, 0}, greyAlpha));
    seed(f, "lossless.webp", testsupport::encodeTestWebpRgba(5, 4, rgba));
}

// Writes textures with both PVR header versions. The payload length is chosen per format from the
// pixel count and the bytes per pixel, for example 2 x 2 x 2 = 8 for the 16-bit formats and 2 x 2
// x 4 = 16 for the 32-bit ones, so a change of size or format needs a matching change of payload.
void pvrSeeds() {
    const char* f = "pvr_fuzzer";
    seed(f, "v2-bgra8888.pvr", testsupport::encodePVRv2(2, 2, 0x1A, Bytes(16, 7)));
    // The payload holds the whole mipmap chain at four bytes a pixel: 16 + 4 + 1 = 21 pixels for 4
    // x 4, 2 x 2 and 1 x 1, which is 84 bytes.
    seed(f, "v2-rgba8888-mipmaps.pvr", testsupport::encodePVRv2(4, 4, 0x12, Bytes(84, 7)));
    seed(f, "v2-rgba4444.pvr", testsupport::encodePVRv2(2, 2, 0x10, Bytes(8, 1)));
    seed(f, "v2-rgb565.pvr", testsupport::encodePVRv2(2, 2, 0x13, Bytes(8, 1), 0));
    seed(f, "v2-a8.pvr", testsupport::encodePVRv2(2, 2, 0x1B, Bytes(4, 1), 0));
    seed(f, "v2-pvrtc4.pvr", testsupport::encodePVRv2(8, 8, 0x19, Bytes(64, 1)));
    seed(f, "v2-pvrtc2.pvr", testsupport::encodePVRv2(16, 8, 0x18, Bytes(64, 1)));
    seed(f, "v3-rgba8888-premultiplied.pvr",
         testsupport::encodePVRv3(4, 2, "rgba", {8, 8, 8, 8}, 2, 2, Bytes(48, 9), 5));
    seed(f, "v3-bgra8888.pvr", testsupport::encodePVRv3(2, 2, "bgra", {8, 8, 8, 8}, 0, 1, Bytes(16, 0)));
    seed(f, "v3-la88.pvr", testsupport::encodePVRv3(2, 2, "la", {8, 8, 0, 0}, 0, 1, Bytes(8, 0)));
    seed(f, "v3-rgb565.pvr", testsupport::encodePVRv3(2, 2, "rgb", {5, 6, 5, 0}, 0, 1, Bytes(8, 0)));
    // In a version 3 header, zero bit depths mean that the channel field holds a compressed format
    // number instead of letters. The explicit length 1 makes a string of exactly that one byte. At
    // 4 bits a pixel, 8 x 8 pixels take 32 bytes.
    seed(f, "v3-compressed.pvr",
         testsupport::encodePVRv3(8, 8, std::string("\x02", 1), {0, 0, 0, 0}, 0, 1, Bytes(32, 0)));
}

void compressedSeeds() {
    const char* f = "compressed_file_fuzzer";
    // Repeated words make the text compressible, so the packed forms contain back-references as
    // well as literals.
    const Bytes payload = text("frames frames frames {0,0},{16,16} texture.png texture.png");
    // One file for each of the container versions 0, 1 and 2, all with the same payload, so the
    // seeds differ just in what the version changes.
    for (std::uint16_t version = 0; version <= 2; ++version) {
        seed(f, "v" + std::to_string(version) + ".ccz", testsupport::encodeCCZ(payload, version));
    }
    // The payload is empty but the container around it is not, so seed() accepts the file. The
    // same holds for the gzip of empty content below.
    seed(f, "empty-payload.ccz", testsupport::encodeCCZ({}));
    const Bytes gz = testsupport::gzipCompress(payload);
    seed(f, "small.gz", gz);
    seed(f, "empty-content.gz", testsupport::gzipCompress({}));
    // A gzip member ends with a four-byte checksum and a four-byte length. Dropping the last byte
    // leaves the compressed data whole and damages just the length, whereas the half cut below
    // loses the complete trailer and part of the data too.
    seed(f, "cut-one-byte.gz", Bytes(gz.begin(), gz.end() - 1));
    seed(f, "cut-half.gz", Bytes(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2)));
    Bytes twoMembers = gz;
    // The gzip format allows members to follow one another, and a full decoder joins their
    // contents: here 58 bytes twice, 116 in all. A reader that stops at the first member returns
    // half of that.
    twoMembers.insert(twoMembers.end(), gz.begin(), gz.end());
    seed(f, "two-members.gz", twoMembers);
}

const char kPlistHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The body must be one complete root element, since it is placed directly between the opening and
// closing plist tags. Nothing is escaped here; callers write entities themselves.
Bytes plist(const std::string& body) { return text(kPlistHead + body + "\n</plist>\n"); }

// Each seed aims at a different part of the reader: value types including a hexadecimal and a
// negative integer, nesting of arrays and dictionaries with empty ones among them, text handling,
// and a root that is an array instead of a dictionary.
void plistSeeds() {
    const char* f = "plist_fuzzer";
    seed(f, "scalars.plist",
         plist("<dict><key>a</key><integer>5</integer><key>b</key><true/><key>c</key><real>0.5</real>"
               "<key>d</key><date>2013-01-01T00:00:00Z</date><key>e</key><false/>"
               "<key>h</key><integer>0x1F</integer><key>n</key><integer>-42</integer></dict>"));
    seed(f, "nested.plist",
         plist("<dict><key>list</key><array><dict><key>x</key><string>{1,2}</string></dict><dict/>"
               "<array><string>deep</string></array></array><key>data</key><data>AAEC</data></dict>"));
    // Collects cases where text is easily lost: entities split a string into several parser
    // events, a key and a value consist of spaces alone, a CDATA section holds markup characters,
    // and an empty string element has no text event at all.
    seed(f, "text.plist",
         plist("<dict><key>amp &amp; lt</key><string>fish &amp; chips &lt;ok&gt; &#13;</string>"
               "<key> </key><string>   </string><key>cdata</key><string><![CDATA[<a>]]></string>"
               "<key>empty</key><string/><!-- comment --></dict>"));
    seed(f, "root-array.plist", plist("<array><string>1</string><integer>2</integer><array/></array>"));
}

// Format 0 spells each number as its own key. Width and height are fixed at 16, so the caller's x
// and y must place frames side by side: the sheet uses x 0 and x 16. The original size 18 by 17
// exceeds the frame, as it does when transparent borders were trimmed.
std::string frame0(const char* name, int x, int y) {
    const std::string n = name;
    return "<key>" + n + "</key><dict><key>x</key><integer>" + std::to_string(x) + "</integer><key>y</key><integer>" +
           std::to_string(y) +
           "</integer><key>width</key><integer>16</integer><key>height</key><integer>16</integer>"
           "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
           "<key>originalWidth</key><integer>18</integer><key>originalHeight</key><integer>17</integer></dict>";
}

// Serves formats 1 and 2, which both give rectangles as brace strings. The rotated key is written
// for either format; the format 1 seed passes false for both frames, and the format 2 seed has one
// frame of each kind.
std::string frame12(const char* name, bool rotated) {
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{2,4},{16,12}}</string>"
           "<key>offset</key><string>{1,-1}</string><key>rotated</key><" + (rotated ? "true" : "false") +
           "/><key>sourceColorRect</key><string>{{1,1},{16,12}}</string>"
           "<key>sourceSize</key><string>{18,14}</string></dict>";
}

// Format 3 uses other key names for the same measures and adds a list of aliases. The alias is
// built from the frame name, a.png-alias for a.png, so that two frames in one sheet do not claim
// the same alias.
std::string frame3(const char* name) {
    return std::string("<key>") + name + "</key><dict><key>aliases</key><array><string>" + name +
           "-alias</string></array><key>spriteOffset</key><string>{0,1}</string>"
           "<key>spriteSize</key><string>{16,12}</string><key>spriteSourceSize</key><string>{18,14}</string>"
           "<key>textureRect</key><string>{{2,4},{16,12}}</string><key>textureRotated</key><true/></dict>";
}

// The number written here tells the reader which frame layout to expect, so callers must pair it
// with the matching frame function: 0 with frame0, 1 and 2 with frame12, 3 with frame3.
std::string metadata(int format) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>sheet.png</string>"
           "<key>size</key><string>{64,64}</string></dict>";
}

/// Animations in both formats, naming frames the sheet seeds define.
const char kAnimations[] =
    "<key>animations</key><dict>"
    "<key>walk</key><dict><key>frames</key><array><string>a.png</string><string>b.png</string></array>"
    "<key>delay</key><real>0.1</real></dict>"
    "<key>run</key><dict><key>frames</key><array><dict><key>spriteframe</key><string>a.png</string>"
    "<key>delayUnits</key><real>1</real><key>notification</key><dict><key>n</key><string>1</string></dict></dict>"
    "</array><key>loops</key><integer>2</integer><key>delayPerUnit</key><real>0.2</real>"
    "<key>restoreOriginalFrame</key><true/></dict></dict>";

void spriteSheetSeeds() {
    const char* f = "sprite_sheet_fuzzer";
    seed(f, "format0.plist",
         plist("<dict><key>frames</key><dict>" + frame0("a.png", 0, 0) + frame0("b.png", 16, 0) + "</dict>" +
               metadata(0) + "</dict>"));
    seed(f, "format1.plist",
         plist("<dict><key>frames</key><dict>" + frame12("a.png", false) + frame12("b.png", false) + "</dict>" +
               metadata(1) + "</dict>"));
    // Frames and animations share one file: the walk animation lists a.png and b.png by name, and
    // run refers to a.png through a dictionary, so their names resolve within this sheet. The
    // properties dictionary carries the animation format, which is separate from the sheet format
    // in the metadata.
    seed(f, "format2.plist",
         plist("<dict><key>frames</key><dict>" + frame12("a.png", true) + frame12("b.png", false) + "</dict>" +
               metadata(2) + kAnimations + "<key>properties</key><dict><key>format</key><integer>2</integer>"
               "</dict></dict>"));
    seed(f, "format3.plist",
         plist("<dict><key>frames</key><dict>" + frame3("a.png") + frame3("b.png") + "</dict>" + metadata(3) +
               kAnimations + "</dict>"));
    // Has animations but no frames of its own, so its frame names find nothing unless frames are
    // already known to the reader. It also declares animation format 1 although the run entry has
    // the richer dictionary shape.
    seed(f, "animations-format1.plist",
         plist(std::string("<dict>") + kAnimations + "<key>properties</key><dict><key>format</key>"
               "<integer>1</integer></dict></dict>"));
}

// Holds the seeds of three small text parsers, each with its own folder: brace geometry, UTF-8
// handling and bitmap font descriptions.
void textSeeds() {
    const char* g = "geometry_fuzzer";
    seed(g, "point", text("{1,2}"));
    // Mixes a negative fraction with an exponent, so that 2e2 has to be read as 200 and not cut at
    // the letter.
    seed(g, "rect", text("{{-1.5,2e2},{3.25,4}}"));
    seed(g, "spaces", text("{ 10 , 20 }"));
    // Five braces open and four close, so the outermost group never ends; a parser that counts
    // depth runs to the end of the text without getting back to zero.
    seed(g, "nested-braces", text("{{{1,2}},{3,{4}}"));

    const char* u = "utf8_fuzzer";
    seed(u, "ascii", text("plain text  "));
    // Has sequences of two, three and four bytes in one string and ends with the ideographic space
    // U+3000, which trimming code may or may not count as white space.
    seed(u, "multibyte", text("\xc3\xa9t\xc3\xa9 \xe8\xae\xad\xe7\xbb\x83 \xf0\x9f\x90\x89 \xe3\x80\x80"));
    // Four ways to be malformed: a two-byte lead followed by a plain bracket, a three-byte
    // sequence cut after two bytes, a four-byte lead whose second byte is no continuation, and
    // 0xff, which cannot occur in UTF-8.
    seed(u, "invalid", text("a\xc3\x28 \xe2\x82 \xf0\x28\x8c\xbc \xff"));

    const char* b = "bmfont_fuzzer";
    // The counts agree with the lines that follow, three characters and two kernings. The kerning
    // pair 65 and 86 appears in both orders with different amounts, so order matters in the
    // lookup; id 20013 lies far outside Latin letters, and one x value has a fraction.
    seed(b, "font.fnt",
         text("info face=\"Test\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
              "padding=1,2,3,4 spacing=1,1\n"
              "common lineHeight=37 base=29 scaleW=256 scaleH=128 pages=1 packed=0\n"
              "page id=0 file=\"glyphs.png\"\n"
              "chars count=3\n"
              "char id=65   x=10    y=20    width=15    height=22    xoffset=-1    yoffset=4    xadvance=14   page=0  chnl=15\n"
              "char id=86   x=30.5  y=0     width=16    height=23    xoffset=0     yoffset=3    xadvance=15   page=0  chnl=15\n"
              "char id=20013 x=50   y=60    width=30    height=31    xoffset=1     yoffset=2    xadvance=32   page=0  chnl=15\n"
              "kernings count=2\n"
              "kerning first=65  second=86  amount=-2\n"
              "kerning first=86  second=65  amount=-3\n"));
}

void xmlSeeds() {
    const char* f = "xb_xml_fuzzer";
    const std::string plain =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
        "  <row id=\"1\" name=\"Leaf &amp; Co\" hp=\"45\"/>\n"
        "  <row id=\"2\" name=\"\xe5\xa6\x99\xe8\x9b\x99\"><row id=\"3\"/></row>\n"
        "  <!-- comment --><other x=\"y\">text</other>\n</root>\n";
    seed(f, "plain.xml", text(plain));
    Bytes twin;
    // The cast to unsigned char matters because the name attribute contains UTF-8 bytes above
    // 0x7f, which are negative where char is signed and would reach the encoder as other values.
    for (const char c : plain) twin.push_back(QD_Aescypt::encodeByte(static_cast<unsigned char>(c)));
    // One encoded 0xFF closes the scrambled file. Since that byte cannot occur in UTF-8 text, it
    // cannot be mistaken for a part of the document. bossEventSeeds ends its cache the same way.
    twin.push_back(QD_Aescypt::encodeByte(0xFF));
    seed(f, "scrambled.xb", twin);
}

void aescryptSeeds() {
    const char* f = "aescrypt_fuzzer";
    // The passphrase the fuzz program deciphers with.
    unsigned char passphrase[512] = {'k', 0, 'e', 0, 'y', 0};
    const std::string account = "<?xml version=\"1.0\"?><root><row account=\"a\" password=\"b\"/></root>";
    // The lengths surround the 16-byte AES block: nothing at all, 15 bytes as one short block, and
    // the whole text of 65 bytes, which is four blocks and one byte. The size also goes into the
    // file name, so the three seeds stay apart.
    for (const std::size_t size : {std::size_t{0}, std::size_t{15}, account.size()}) {
        // The encryption writes to a stream, so its output goes through an anonymous temporary
        // file. If that cannot be opened or the encryption fails, the byte vector stays empty and
        // seed() reports it.
        FILE* out = std::tmpfile();
        Bytes file;
        if (out && encrypt_buffer(reinterpret_cast<const unsigned char*>(account.data()), size, out, passphrase,
                                  sizeof passphrase) == 0) {
            // Besides going back to the start, this is the positioning call the C library requires
            // between writing and reading on the same stream.
            std::rewind(out);
            // An int and not a char: EOF must stay distinct from the byte 0xFF, which encrypted
            // data can contain anywhere.
            int c;
            while ((c = std::fgetc(out)) != EOF) file.push_back(static_cast<std::uint8_t>(c));
        }
        if (out) std::fclose(out);
        seed(f, "v2-" + std::to_string(size) + ".aes", file);
    }
}

void putBE16(Bytes& out, unsigned v) {
    // High byte first, each cast keeping the low eight bits: 0x1234 becomes 12 34. Values above
    // 0xFFFF lose their upper bits, so wider numbers are split by the caller, as the notice seeds
    // do with their ids.
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void socketSeeds() {
    const char* f = "socket_frame_fuzzer";
    // The same four frames are written three times behind a different first byte, which also names
    // the file. The ids start again at 100 for each file.
    for (const std::uint8_t chunk : {std::uint8_t{0}, std::uint8_t{6}, std::uint8_t{63}}) {
        Bytes stream = {chunk};
        // Frames: length (whole frame), flag, id, body; the bodies hold
        // length-prefixed strings and small parameter lists.
        const std::vector<Bytes> bodies = {
            {},
            {0x00, 0x02, 'h', 'i', 0x00, 0x00},
            {0x00, 0x02, 0x01, 0x05, 0x02, 0x00, 0x07, 0x03, 0x00, 0x00, 0x00, 0x09},
            Bytes(40, 0x41),
        };
        unsigned id = 100;
        for (const Bytes& body : bodies) {
            // The length counts the whole frame, including its own two bytes, the flag and the
            // two-byte id, hence the added 5. The four bodies of 0, 6, 12 and 40 bytes give frames
            // of 5, 11, 17 and 45, so each file has 79 bytes with its first byte.
            putBE16(stream, static_cast<unsigned>(body.size() + 5));
            stream.push_back(0);
            putBE16(stream, id++);
            stream.insert(stream.end(), body.begin(), body.end());
        }
        seed(f, "frames-" + std::to_string(chunk), stream);
    }
    // After the first byte comes a frame length of 3, less than the five bytes that length, flag
    // and id take by themselves. Subtracting the header size from it without a check would go
    // below zero.
    seed(f, "bad-length", {7, 0x00, 0x03, 0x00, 0x00, 0x01});
}

/// A two-fighter, three-row fight body (the worked campaign fight).
Bytes workedFightBody() {
    // Two fighters of 24 bytes, then three rows and a final result byte, 84 bytes in all. The
    // fighter at position 0xFF has 300 HP (0x12C), and the first two rows apply 0xFFFFFF4C and
    // 0xFFFFFF88, that is -180 and -120, which bring it to exactly 0. The third row is one byte
    // longer because its inner list has one entry.
    return {
        0x00, 0x02,
        0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x03, 0xFF, 0x01, 0, 0, 0x01, 0xF4, 0, 0, 0x01, 0xF4, 0, 0, 0, 0x32, 0x0C,
        0, 0, 0, 0, 0, 0, 0x02, 0x02, 0x07, 0xD1, 0xFF, 0, 0, 0x01, 0x2C, 0, 0, 0x01, 0x2C, 0, 0, 0, 0x64, 0xFD,
        0x00, 0x03,
        0xFF, 0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x4C, 0x10,
        0xFF, 0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x88, 0x40,
        0x01, 0x02, 0, 0x01, 0xFF, 0x19, 0, 0, 0, 0, 0,
        0x01};
}

void fightSeeds() {
    // The body of a campaign reply: result 1, skipped u16, a two-fighter,
    // three-row fight, a reward with an entry, an item and a general, score 3.
    const Bytes fight = workedFightBody();
    // Big-endian fields with one element in each list, for example item 20007 as 0x4E 0x27 with an
    // amount of 5. huarongReplySeeds spells out the same bytes, so a change of the reward layout
    // has to be made in both places.
    const Bytes reward = {0, 1, 0, 0, 0, 0x96, 0, 0, 0, 0x28, 0, 1, 0, 0, 0, 0, 0x3C, 1, 0, 0, 0, 0,
                          0, 1, 0x4E, 0x27, 0, 0, 0, 5, 0, 1, 0, 0x0D, 0, 0x1E, 0x03, 0xFF};
    // Builds one input as selector, parts, tail. The parts are pointers so that the long bodies
    // are not copied into the initialiser list; they have to stay alive during the call, which the
    // named constants here do.
    auto with = [](std::uint8_t selector, std::initializer_list<const Bytes*> parts, Bytes tail) {
        Bytes out{selector};
        for (const Bytes* part : parts) out.insert(out.end(), part->begin(), part->end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const Bytes head = {1, 0, 0};
    const char* f = "fight_record_fuzzer";
    seed(f, "fight-body", with(0, {&fight}, {}));
    seed(f, "reward-body", with(1, {&reward}, {}));
    // The two reply kinds share head, fight and reward and differ at the end: 10207 has one byte
    // after the reward, 10508 has two.
    seed(f, "reply-10207", with(2, {&head, &fight, &reward}, {3}));
    seed(f, "reply-10508", with(3, {&head, &fight, &reward}, {3, 1}));
    // Selector 2 again, but with result 3 and no fight after the head, so the reader must stop
    // there and not treat the end of data as a fight.
    seed(f, "refusal-10207", Bytes{2, 3, 0, 0});

    // A tower boss fight (kind 4 in the selector's upper bits): one fighter
    // against six of the largest HP, a row that kills one and a row that heals
    // another past its HP.
    Bytes boss = {static_cast<std::uint8_t>(4 << 2), 0x00, 0x07};
    // Appends one 24-byte fighter whose id and position both come from the argument. The lambda
    // changes boss through its reference, so the order of the calls is the order in the body.
    auto fighter = [&boss](std::uint8_t position) {
        const Bytes bytes = {0, 0, 0, 0, 0, 0, 0, position, 0x00, 0x01, position, 0x7F, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x01};
        boss.insert(boss.end(), bytes.begin(), bytes.end());
    };
    fighter(0x01);
    // Counts down from 0xFF to 0xFA, six fighters, which with the one before makes the seven
    // announced in the header. Read as signed bytes these positions are -1 to -6.
    for (std::uint8_t p = 0xFF; p >= 0xFA; --p) fighter(p);
    const Bytes rows = {0x00, 0x02,
                        0xFE, 0x03, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0x00,
                        0xFF, 0x03, 0, 0, 0, 0x80, 0x00, 0x00, 0x00, 0x10,
                        0x01};
    // The first row adds 0x7FFFFFFF to the fighter at 0xFE, who already has that many, so the sum
    // does not fit 32 signed bits. The second applies 0x80000000, -2147483648, to the one at 0xFF:
    // 2147483647 less that is -1, just below zero.
    boss.insert(boss.end(), rows.begin(), rows.end());
    seed(f, "boss-largest-hp", boss);
}

void serverListSeeds() {
    const char* s = "server_list_fuzzer";
    seed(s, "two-servers", text("2,North,1,127.0.0.1,8000\n1,South,2,game.example.net,8001"));
    seed(s, "trailing-newline", text("3,Only,7,10.0.0.2,65535\n"));
    // The first line has four of the five fields and a complete line follows, so the seed shows
    // whether a bad line is dropped by itself or spoils the rest of the list.
    seed(s, "short-line", text("2,Short,1,host\n2,Ok,2,h,9000"));
    // Port 0, port 99999 above the 16-bit range and an empty host come before one valid line. That
    // last line has a multi-byte name and ends in CR LF, so the carriage return sits right behind
    // its port number.
    seed(s, "bad-ports", text("2,A,1,h,0\n2,B,2,h,99999\n2,C,3,,8000\n2,\xe6\x96\xb0\xe6\x9c\x8d,4,h,8004\r\n"));

    const char* j = "json_reply_fuzzer";
    // The doubled backslash puts the JSON escape for a newline into the reply, not a raw line
    // break, so the server list turns into two lines once the JSON string is decoded.
    seed(j, "login",
         text("{\"result\":0,\"accid\":\"123456\",\"valid_time\":86400,\"login_ticket\":\"T-42\","
              "\"server_list\":\"2,North,1,127.0.0.1,8000\\n1,South,2,h.example.net,8001\"}"));
    seed(j, "version", text("{\"type\":\"2\",\"version\":\"1.2.3\",\"url\":\"https://example.net/app\"}"));
    seed(j, "guest", text("{\"result\":0,\"account\":\"guest_1\",\"password\":\"p\\u00e9ss\"}"));
    seed(j, "notice", text("{\"notice\":\"line1\\nline2 \\\"quoted\\\"\"}"));
    // Known members with unexpected types: an array for the result, an object for the list and a
    // huge fraction for the ticket. The next seed goes further and has no object at the top at
    // all.
    seed(j, "odd-types", text("{\"result\":[1,2],\"server_list\":{\"a\":null},\"login_ticket\":1.5e300}"));
    seed(j, "not-object", text("[\"server_list\", -0, true, false, null]"));

    const char* p = "pelk_reply_fuzzer";
    seed(p, "guest", text("{\"codes\":[0],\"username\":\"g1234567\",\"password\":\"p1234567\"}"));
    seed(p, "two-codes", text("{\"codes\":[1,0],\"paies\":[{\"type\":3,\"desc\":\"x\"}]}"));
    seed(p, "bad-codes", text("{\"codes\":\"x\"}"));
    // Plain text with colons and a line end among JSON replies, for the reader of the same program
    // that takes a project file.
    seed(p, "project-file", text("p:q:s\r\n"));
    // The list entries go from usual to broken: numeric types 0, 4 and 5, a type written as a
    // string, and an empty object.
    seed(p, "channel-list", text("{\"codes\":[0],\"tel\":\"400\",\"payServerDesc\":\"<b>h</b>\",\"paies\":["
                                 "{\"type\":0,\"desc\":\"a\"},{\"type\":4},{\"type\":5},{\"type\":\"1\"},{}]}"));
}

/// Big-endian message body writer (the socket protocol's byte order).
struct Body {
    // Public on purpose of use: callers append raw bytes or other bodies to it directly. The
    // struct has no constructors, which lets Body{someBytes} wrap ready-made data by aggregate
    // initialisation; adding a constructor would break those calls.
    Bytes bytes;
    // Keeps the low eight bits, and the wider writers depend on that cut. Each writer returns the
    // object itself, so calls chain; a chain that begins with a temporary has to be copied into a
    // Body or passed on within the same expression.
    Body& u8(unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Body& u16(unsigned v) { return u8(v >> 8).u8(v); }
    // Splits into two halves, high one first. Packed rewards use this form: 20007 << 16 | 5 is
    // written as 4E 27 00 05, the id in the upper half and the amount in the lower.
    Body& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFFu); }
    Body& u64(std::uint64_t v) { return u32(static_cast<std::uint32_t>(v >> 32)).u32(static_cast<std::uint32_t>(v)); }
    Body& str(const std::string& text) {
        // The prefix counts bytes, not characters: two Chinese characters give a length of 6. An
        // empty string is two zero bytes. The length has 16 bits, so texts must stay below 65536
        // bytes for prefix and content to agree.
        u16(static_cast<unsigned>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    /// A 38-byte general: uid, kind, rank, level, attack, HP max, power, exp.
    Body& general(std::uint64_t uid, unsigned kind, unsigned rank, unsigned level, std::uint32_t hpMax) {
        // Attack is derived from the maximum HP by integer division: 2400 gives 300, while 1 and 0
        // both give 0. The widths add up to 8 + 2 + 2 + 2 + 4 + 4 + 8 + 8 = 38.
        return u64(uid).u16(kind).u16(rank).u16(level).u32(hpMax / 8).u32(hpMax).u64(1200).u64(450);
    }
    /// A 20-byte bag item: uid, item id, level, rank, count, rank expiry, exp.
    Body& item(std::uint64_t uid, unsigned id, unsigned count) {
        return u64(uid).u16(id).u8(3).u8(1).u16(count).u32(0).u16(12);
    }
    /// A 29-byte worn item: uid, item id, level, rank, wearer, slot, rank expiry, exp.
    Body& wornItem(std::uint64_t uid, unsigned id, std::uint64_t wearer, unsigned slot) {
        // The fields add up to 8 + 2 + 1 + 1 + 8 + 1 + 4 + 2 = 27 bytes, the same layout
        // teamCompareDetailSeeds writes by hand. The wearer is the uid of a general, so seeds use
        // ids that a general list can contain.
        return u64(uid).u16(id).u8(5).u8(2).u64(wearer).u8(slot).u32(86400).u16(0);
    }
};

void playerStoreSeeds() {
    // The first byte picks the handler (modulo 29): 0-8 the generals replies
    // in the fuzz program's order (10402, 10415, 10405, 10421, 10406, 10423,
    // 10425, 10430, 10474), 9-26 the item replies in the item store's order
    // (10602, 10605, 10613, 10614, 10612, 10610, 10608, 10618, 11002, 11006,
    // 10619, 10621, 10623, 10624, 10626, 10632, 10634, 10638), 27 a reward
    // list, 28 a skipped repeated block. The rest is the body.
    struct Case {
        unsigned pick;
        const char* name;
        Body body;
    };
    // Each handler from 0 to 28 has a row, and handler 6 has two because its reply continues with
    // ids for result 1 and ends at once for result 13. Names become file names and must be unique.
    // In the reward list, kinds 6 and 7 pack an id and an amount into one number.
    const Case cases[] = {
        {0, "ger-info", Body().u16(3).general(1, 10, 12, 30, 2400).general(2, 11, 0, 1, 0).general(3, 3, 0, 1, 1)},
        {1, "ger-sell", Body().u8(1)},
        {2, "ger-update", Body().u64(1).u16(13).u16(31).u32(400).u32(0).u64(1300).u64(500)},
        {3, "ger-update-exp", Body().u64(2).u64(99999)},
        {4, "ger-new", Body().general(4, 20, 25, 60, 9000)},
        {5, "ger-eat-failed", Body().u8(3).u64(1)},
        {6, "ger-up-rank", Body().u8(1).u64(1).u64(2)},
        {6, "ger-up-rank-rebirth", Body().u8(13)},
        {7, "ger-delete", Body().u16(2).u64(3).u64(77)},
        {8, "ger-new-list", Body().u16(2).general(5, 12, 5, 10, 2600).general(6, 10, 0, 1, 0)},
        {9, "item-bag", Body().u16(3).item(101, 20007, 5).item(102, 1001, 1).item(103, 30001, 20)},
        {10, "item-equip", Body().u16(2).wornItem(201, 1001, 1, 1).wornItem(202, 1002, 5, 3)},
        {11, "item-new", Body().u16(1).item(104, 20008, 2)},
        {12, "item-update", Body().u16(2).u64(101).u16(9).u64(999).u16(1)},
        {13, "item-up-equip", Body().u8(1).u64(1).u8(2).u64(102)},
        {14, "item-down-equip", Body().u8(1).u64(1).u8(2)},
        {15, "item-sell-refused", Body().u8(2)},
        {16, "item-use", Body().u8(1).u64(101).u8(2)},
        {17, "daily-list", Body().u16(2).u8(1).u8(3).u8(0).u8(2).u8(7).u8(1)},
        {18, "daily-draw", Body().u8(1).u8(1).u8(3).u8(1)},
        {19, "item-delete", Body().u16(2).u64(103).u64(555)},
        {20, "item-reinforce", Body().u8(1).u64(102).u16(9)},
        {21, "item-max-reinforce", Body().u8(1).u64(102).u16(3).u16(10).u16(12).u16(15)},
        {22, "item-update-rank", Body().u64(102).u8(4).u32(3600)},
        {23, "item-up-rank", Body().u8(1).u64(102).u64(104).u8(6).u8(3)},
        {24, "item-compose", Body().u8(1).u16(30001)},
        {25, "item-eat", Body().u8(1).u64(201).u8(3).u16(40)},
        {26, "item-use-info", Body().u16(2).u16(20007).u8(3).u16(20008).u8(0)},
        {27, "reward-list", Body().u16(4).u8(1).u32(150).u8(5).u32(2).u8(6).u32((20007u << 16) | 5).u8(7).u32((10u << 16) | 1)},
        {28, "repeated-block", Body().u16(2).u8(1).u32(1).u8(7).u32(2).u8(0xAB)},
    };
    for (const Case& c : cases) {
        // The pick is a whole byte at the front and the body follows unchanged, the same shape
        // picked() makes.
        Bytes input{static_cast<std::uint8_t>(c.pick)};
        input.insert(input.end(), c.body.bytes.begin(), c.body.bytes.end());
        seed("player_store_fuzzer", c.name, input);
    }
}

void rewardBlockSeeds() {
    // Five uint32 amounts, uint16 n item views {uint16 id, uint8 level, uint8
    // rank, uint16 number}, uint16 m general views {uint16 rank, level, type};
    // whatever follows is a second block.
    const Body empty = Body().u32(0).u32(0).u32(0).u32(0).u32(0).u16(0).u16(0);
    // Two item views and one general view, matching the counts written before them. The block has
    // 20 + 2 + 12 + 2 + 6 = 42 bytes.
    const Body full = Body().u32(500).u32(20).u32(30).u32(10).u32(5).u16(2).u16(1001).u8(3).u8(12).u16(1)
                          .u16(2010).u8(0).u8(0).u16(30).u16(1).u16(13).u16(40).u16(10);
    Body twice = full;
    // The full block followed directly by an empty one, 42 + 24 = 66 bytes. The second block
    // starts right where the first ends, so a reader that takes one byte too many or too few in
    // the first misreads the second.
    twice.bytes.insert(twice.bytes.end(), empty.bytes.begin(), empty.bytes.end());
    seed("reward_block_fuzzer", "empty", empty.bytes);
    seed("reward_block_fuzzer", "full", full.bytes);
    seed("reward_block_fuzzer", "twice", twice.bytes);
    // Announces 65535 items while just the two-byte id of the first one follows. A reader has to
    // stop when the data ends instead of trusting the count for its loop or its memory.
    seed("reward_block_fuzzer", "short-count", Body().u32(1).u32(0).u32(0).u32(0).u32(0).u16(65535).u16(1001).bytes);
}

void richTextSeeds() {
    // Two bytes of wrapping width (little-endian, 1 + value % 2000 points), then the markup.
    const char* f = "rich_text_fuzzer";
    auto markup = [](unsigned width, const std::string& body) {
        // The reader adds 1 to the value, so the width is stored less one: 200 is written as 199,
        // bytes C7 00, and 300 as 299, bytes 2B 01. Widths must lie between 1 and 2000 to come
        // back unchanged.
        Bytes out{static_cast<std::uint8_t>(width - 1), static_cast<std::uint8_t>((width - 1) >> 8)};
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    seed(f, "plain", markup(200, "plain text without markup"));
    // Three runs with different tags, where the last tag leaves its font name empty, so two dashes
    // stand side by side. The first run ends in the two characters slash and n, which this markup
    // uses besides real newlines.
    seed(f, "styled-runs",
         markup(300, "<prop FFFFD700-20-Helvetica-1-0>\xe6\x97\xa0\xe5\xb0\xbd\xe6\xb7\xb1\xe6\xb8\x8a/n"
                     "<prop FFFFFFFF-16-Helvetica-0-1>\xe6\xaf\x8f\xe5\xa4\xa9 07:58<prop FF00FF00-12--2-2>right"));
    // Puts each kind of line break into one text: a newline, CR LF and the written /n. The lone
    // slash at the very end makes a reader look for a next character that is not there.
    seed(f, "breaks", markup(120, "one\ntwo\r\nthree/nfour/"));
    seed(f, "wrapping", markup(40, "<prop FF102030-24>a long line that wraps at forty points"));
    // The narrowest width, 1, stored as 00 00, together with unknown tags, a tag without fields,
    // fields out of range and a tag that never closes.
    seed(f, "odd-tags", markup(1, "<b>bold</b><prop>x<prop FFFFFFFF-999-Font-7-9>y<prop - - -<unclosed prop"));
}

void verFileSeeds() {
    // The updater's version lists: the signature's version, then the files.
    const char* f = "ver_file_fuzzer";
    // The two files have different kinds of check value: one looks like a version number, the
    // other like a 32-digit hash. A reader that tells the two apart gets both branches from this
    // seed.
    seed(f, "full",
         text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ver>\n  <Signature Version=\"1.0.6\"/>\n"
              "  <File Name=\"Res/xml/functions.xml\" Size=\"1204\" Version=\"3\" CheckSum=\"1.0.5\"/>\n"
              "  <File Name=\"Res/images/a.png\" Size=\"88\" Version=\"1\" CheckSum=\"9e107d9d372bb6826bd81d3542a419d6\"/>\n"
              "</Ver>\n"));
    seed(f, "signature-only", text("<?xml version=\"1.0\"?><List><Signature Version=\"2\"/></List>"));
    // Numbers at and beyond the limits: size -1, size 2147483648 (one more than a signed 32-bit
    // number holds) and a version of eleven digits. The names include one that climbs out of its
    // folder and an absolute one, and one entry has no attributes at all.
    seed(f, "odd-values",
         text("<Ver><Signature Version=\"1.10.0.1\">text</Signature>"
              "<File Name=\"../escape\" Size=\"-1\" Version=\"99999999999\" CheckSum=\"1.9\"/>"
              "<File Name=\"/abs\" Size=\"x\" CheckSum=\"\"/><File/>"
              "<File Name=\"\xe6\x96\xb0 &amp; &#x41;\" Size=\"2147483648\" Version=\"2\" CheckSum=\"1..2\"/></Ver>"));
}

// The valid replies give each member as a string, even the numeric kind. The others each break one
// expectation: types other than strings, a missing link, and an array with text after it.
void gateReplySeeds() {
    // The version gate's JSON reply: update kind, newest version, store link.
    const char* f = "gate_reply_fuzzer";
    seed(f, "optional-update", text("{\"type\":\"2\",\"version\":\"1.0.6\",\"url\":\"https://example.net/app\"}"));
    seed(f, "forced-update", text("{\"type\":\"1\",\"version\":\"2.0.0\",\"url\":\"http://example.net/x?a=1&b=\\u00e9\"}"));
    seed(f, "no-update", text("{\"type\":\"0\",\"version\":\"1.0.5\",\"url\":\"\"}"));
    seed(f, "wrong-types", text("{\"type\":2,\"version\":[1,0],\"url\":null}"));
    seed(f, "missing-member", text("{\"type\":\"2\",\"version\":\"9.9.9\"}"));
    seed(f, "not-object", text("[\"type\",\"2\"] trailing"));
}

void accountReplySeeds() {
    // The account server's replies: logins, guest accounts, registration and
    // binding results, the notice; then the kinds the readers must refuse.
    const char* f = "account_reply_fuzzer";
    // Here the account id is a number and the valid time a string, the other way round from the
    // login seed of json_reply_fuzzer, so between them both spellings are present.
    seed(f, "login", text("{\"result\":0,\"accid\":4242,\"valid_time\":\"3600\",\"login_ticket\":\"tk-1\","
                          "\"server_list\":\"2,North,7,127.0.0.1,9000\\n1,South,8,h.example.net,9001\"}"));
    seed(f, "login-refused", text("{\"result\":2}"));
    seed(f, "guest", text("{\"result\":1,\"account\":\"guest_17\",\"password\":\"p\\u00e9ss\"}"));
    seed(f, "guest-refused", text("{\"result\":0,\"account\":\"\",\"password\":null}"));
    seed(f, "registration", text("{\"result\":3}"));
    seed(f, "notice", text("{\"notice\":\"\\u7ef4\\u62a4 22:00\\n\"}"));
    seed(f, "wrong-types", text("{\"result\":0,\"accid\":\"4242\",\"valid_time\":3600,\"login_ticket\":[]}"));
    // 4294967296 is 2 to the power of 32. Cut to 32 bits it becomes 0, the value the successful
    // login seed uses for its result, so a careless conversion shows up as a login.
    seed(f, "big-numbers", text("{\"result\":4294967296,\"accid\":1e300,\"valid_time\":\"-1\"}"));
    seed(f, "negative-accid", text("{\"result\":0,\"accid\":-1}"));
    // 300 arrays inside one another, properly closed. A parser that recurses for each level needs
    // a depth limit or enough stack for this.
    seed(f, "deep", text("{\"result\":" + std::string(300, '[') + std::string(300, ']') + "}"));
    seed(f, "not-object", text("[0, {\"result\":0}]"));
    seed(f, "trailing", text("{\"result\":0} {\"result\":1}"));
}

void noticeReplySeeds() {
    // The login notices' reply body: u16 id count and the ids (top first),
    // then u16 notice count and each notice (u32 id, two u16-prefixed strings).
    const char* f = "notice_reply_fuzzer";
    // Writes the 32-bit id as two halves, high one first, then an empty string, which is the two
    // zero bytes, then the text behind its length.
    auto notice = [](Bytes& out, unsigned id, const std::string& text) {
        putBE16(out, id >> 16);
        putBE16(out, id & 0xFFFF);
        putBE16(out, 0);
        putBE16(out, static_cast<unsigned>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    };
    Bytes two;
    putBE16(two, 2);
    for (unsigned id : {1u, 2u}) {
        putBE16(two, id >> 16);
        putBE16(two, id & 0xFFFF);
    }
    putBE16(two, 2);
    notice(two, 1, "<prop ffffff00-24>Title");
    notice(two, 2, "Line one/nLine two");
    seed(f, "two-notices", two);
    Bytes none;
    putBE16(none, 0);
    putBE16(none, 0);
    seed(f, "none", none);
    Bytes cut = two;
    // Takes three bytes off the last text while its length prefix still says 18, so 15 bytes
    // remain where 18 are announced. All the fields before it are intact.
    cut.resize(cut.size() - 3);
    seed(f, "cut", cut);
}

}  // namespace

// The template seeds matter most here. A template push is a number, a count and typed parameters,
// where the tags 241 to 246 announce u8, u16, u32, u64, u8 and a string. The seed with every tag
// counts 8: those six, then records introduced by 10616 and 10418 in place of a tag. Another seed
// uses 0x1234 there, a record number of no kind used elsewhere in the table.
void broadcastSeeds() {
    // The first byte picks the push: 0 10212, 1 10301, 2 10307, 3 10308,
    // 4 30001, 5 30002, 6 30003; the rest is the body.
    struct Case {
        int pick;
        const char* name;
        Body body;
    } cases[] = {
        {0, "lucky-drop", Body().str("name").u32(1003).u8(2).u16(5).u16(1)},
        {1, "free-text", Body().str("server maintenance soon")},
        {2, "template", Body().u16(4)},
        {3, "template-every-tag", Body().u16(2).u16(8).u8(241).u8(1).u8(242).u16(2).u8(243).u32(3).u8(244).u64(4)
                                      .u8(245).u8(1).u8(246).str("x").u16(10616).u16(1003).u8(1).u8(12).u16(1)
                                      .u16(10418).u16(2).u16(30).u16(10)},
        {3, "template-unknown-record", Body().u16(1).u16(2).u16(0x1234).u8(241).u8(9)},
        {4, "treasure-draw", Body().str("name").u8(4).u32(500)},
        {5, "evolved", Body().str("name").u16(3).u16(0).u16(10)},
        {6, "refined", Body().str("name").u16(1003).u8(0).u8(12)},
    };
    for (const Case& c : cases) {
        Bytes input{static_cast<std::uint8_t>(c.pick)};
        input.insert(input.end(), c.body.bytes.begin(), c.body.bytes.end());
        seed("broadcast_push_fuzzer", c.name, input);
    }
}

// Builds the body from four row counts, so that one lambda yields a usual team, a crowded one and
// an empty one. The counts written and the loops use the same parameters and cannot drift apart.
// The results have 287 bytes for the first and 36 - 2 + 0 = 34 for the empty one.
void teamCompareDetailSeeds() {
    // Two bytes of the pressed general type, then the detail reply body:
    // u32 role id, u16-prefixed name, u16 level, u64 power; u16 n and n
    // 38-byte generals; u16 m and m 27-byte items; u16 k and k 9-byte
    // placements; two u16 bonuses; u16 c and c u16 lieutenant types.
    const char* f = "team_compare_detail_fuzzer";
    auto be = [](Bytes& b, uint64_t v, int width) {
        // Writes the lowest width * 8 bits, highest byte first; 77 in four bytes is 00 00 00 4D.
        // The shift has to be a signed int, because the loop ends when it drops from 0 to -8.
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    };
    auto body = [&](int gers, int items, int placements, int lieutenants) {
        Bytes b;
        // The pressed general type. Generals below get the types 10, 11, 12 and so on, so with two
        // or more of them type 11 is found as the second, and in the empty team it is not found.
        be(b, 11, 2);
        be(b, 77, 4);
        // The length of the name written in the next line; both have to change together.
        be(b, 4, 2);
        for (char c : std::string("Riva")) b.push_back(static_cast<uint8_t>(c));
        be(b, 30, 2);
        be(b, 9000, 8);
        be(b, static_cast<uint64_t>(gers), 2);
        for (int i = 0; i < gers; ++i) {
            be(b, static_cast<uint64_t>(i + 1), 8);
            be(b, static_cast<uint64_t>(10 + i), 2);
            be(b, 12, 2);
            be(b, 40, 2);
            be(b, 500, 4);
            be(b, 3000, 4);
            be(b, 800, 8);
            be(b, 1, 8);
        }
        be(b, static_cast<uint64_t>(items), 2);
        for (int i = 0; i < items; ++i) {
            be(b, static_cast<uint64_t>(50 + i), 8);
            be(b, 1001, 2);
            b.push_back(5);
            b.push_back(2);
            // Spreads the items over the generals with the uids 1, 2 and 3, in turn. With 13 items
            // the last one has the same wearer and the same slot as the first (12 % 3 + 1 = 1 and
            // 12 % 12 = 0), so two items claim one place.
            be(b, static_cast<uint64_t>(i % 3 + 1), 8);
            b.push_back(static_cast<uint8_t>(i % 12));
            be(b, 0, 4);
            be(b, 0, 2);
        }
        be(b, static_cast<uint64_t>(placements), 2);
        for (int i = 0; i < placements; ++i) {
            be(b, static_cast<uint64_t>(i + 1), 8);
            // Places run 6, 5, 4 and so on down to 0; the eighth is -1, stored as 0xFF. In the
            // seed with seven generals that eighth placement also names uid 8, which no general in
            // the list has.
            b.push_back(static_cast<uint8_t>(6 - i % 8));
        }
        be(b, 1250, 2);
        be(b, 300, 2);
        be(b, static_cast<uint64_t>(lieutenants), 2);
        for (int i = 0; i < lieutenants; ++i) be(b, static_cast<uint64_t>(20 + i), 2);
        return b;
    };
    seed(f, "three", body(3, 4, 3, 2));
    seed(f, "seven", body(7, 13, 8, 6));
    seed(f, "empty", body(0, 0, 0, 0));
}

/// The bytes of a sample resource file; empty (a failed seed) when unreadable.
Bytes sampleFile(const std::string& name) {
    Bytes bytes;
    FILE* file = std::fopen((std::string(CLIENT_SOURCE_RESOURCES) + "/" + name).c_str(), "rb");
    // An unreadable file gives an empty result, which seed() turns into a failed run when it is
    // passed on without additions.
    if (!file) return bytes;
    std::uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

/// The pick byte, then the body.
Bytes picked(unsigned pick, const Body& body) {
    // The cast keeps the low byte, so a pick must be below 256. Callers may set extra bits in it
    // for the fuzz program, as the handler bits of the task replies show.
    Bytes bytes{static_cast<std::uint8_t>(pick)};
    bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
    return bytes;
}

void roleLineUpSeeds() {
    // The first byte picks the reader (modulo 49): 0-29 the role record's
    // replies in its order (10107, 10108, 10109, ... 10102 at 13, 10186 at 17),
    // 30-47 the line-up record's (10408, 10410, 10412, 10420 at 33, ...), 48
    // two team compare records back to back.
    const char* f = "role_lineup_fuzzer";
    // One long record written in groups of fields. Nothing marks the borders between fields, so a
    // single width that is off shifts everything after it; edit these lines together with the
    // reader's field order.
    Body role;
    role.u32(11).str("Rowan").u8(1).str("").u32(0).u16(12).u64(3400).u32(5000).u32(70);
    role.u32(300).u32(20).u32(15).u8(2).u32(600).u16(88).u16(0).u32(0).u8(9).u32(0);
    role.u8(14).u8(13).u8(0).u8(0).u8(4).u8(0).u8(0).u8(0).u16(0).u16(0).u16(0).u16(0).u8(0);
    role.u32(0).u32(0).u16(0).u16(0).u32(0).u32(20001001).u32(0).u8(0).u8(0).u32(0);
    seed(f, "role-info-10102", picked(13, role));
    seed(f, "level-10107", picked(0, Body().u16(13)));
    seed(f, "exp-10108", picked(1, Body().u64(5000)));
    seed(f, "coin-10109", picked(2, Body().u32(7000)));
    seed(f, "energy-10114", picked(7, Body().u16(60)));
    seed(f, "caps-10186", picked(17, Body().u8(100).u8(20)));
    seed(f, "stand-up-10408", picked(30, Body().u8(1).u8(2).u64(501)));
    seed(f, "move-10410", picked(31, Body().u8(1).u8(1).u8(3)));
    Body other;
    other.u32(12).str("Wren").u16(9).u64(900).u16(2).u16(1).u16(5).u16(1001).u16(2).u16(7).u16(1002);
    seed(f, "other-line-up-10420", picked(33, other));
    // Gives each of the 49 readers a file, including those without a seed of their own above. The
    // 29-byte body is a mix of small numbers of different widths, so whichever field a reader
    // takes as a list count stays small or soon runs into the end of the data.
    for (unsigned pick = 0; pick < 49; ++pick) {
        Body counts;
        counts.u8(1).u16(1).u64(501).u16(2).u32(1001).u16(3).u8(6).u64(0).u8(2);
        seed(f, "counts-" + std::to_string(pick), picked(pick, counts));
    }
}

void devServerRequestSeeds() {
    // The first byte picks the side: even a game stream (0x80: logged in
    // first), odd an HTTP request (0x02 set: the activation port's).
    const char* f = "devserver_request_fuzzer";
    // Chains frames in the socket layout: length including the five header bytes, flag 0, id,
    // body. An empty body gives length 5; the version string 1.2 has five bytes with its prefix,
    // so its frame says 10.
    auto frames = [](std::initializer_list<std::pair<unsigned, Body>> list) {
        Body stream;
        for (const auto& frame : list) {
            stream.u16(static_cast<unsigned>(frame.second.bytes.size() + 5)).u8(0).u16(frame.first);
            stream.bytes.insert(stream.bytes.end(), frame.second.bytes.begin(), frame.second.bytes.end());
        }
        return stream;
    };
    seed(f, "heartbeat-version", picked(0, frames({{10013, Body()}, {12301, Body().str("1.2")}})));
    seed(f, "bad-login", picked(0, frames({{10001, Body().u32(11).u32(0).str("x").str("t")}})));
    seed(f, "barrier", picked(0x80, frames({{10101, Body()}, {10401, Body()}, {10601, Body()}, {10153, Body()},
                                            {11601, Body().u8(1)}, {10302, Body()}})));
    seed(f, "line-up", picked(0x80, frames({{10407, Body().u8(1).u64(1)}, {10409, Body().u8(1).u8(2)},
                                            {10611, Body().u64(1).u8(1).u64(2).u64(0)}, {10157, Body().u32(0)}})));
    seed(f, "explore", picked(0x80, frames({{10501, Body()}, {10512, Body()}, {10504, Body().u16(1)},
                                            {10507, Body().u16(1).u16(1)}, {10701, Body()}})));
    seed(f, "campaign", picked(0x80, frames({{10201, Body()}, {10203, Body().u8(1).u16(1)},
                                             {10206, Body().u8(1).u16(1)}, {10214, Body().u16(1).u8(1)}})));
    seed(f, "create-role", picked(0x80, frames({{10016, Body().str("Nox")}, {10003, Body().str("Nox").u8(1)},
                                                {10182, Body().u16(1001)}})));
    // After an odd side byte, a run of HTTP requests: a route byte (the
    // fuzz program's table, 0 a whole request, 1 one for the activation
    // port), a u16 length and the bytes.
    struct Request {
        unsigned route;
        std::string bytes;
    };
    // Each request is a route byte and a 16-bit length with the bytes, so one file can carry
    // several in a row, and a later request meets whatever state the earlier ones left. The first
    // byte is odd to choose the HTTP side.
    auto requests = [](std::initializer_list<Request> list) {
        Body run;
        run.u8(1);
        for (const Request& r : list) run.u8(r.route).str(r.bytes);
        return run.bytes;
    };
    // The account is written with a percent escape, %62 for the letter b, so the query has to be
    // decoded before the name is compared.
    seed(f, "login-get", requests({{0, "GET /baseinfo/?account=a%62&loginkey=0123&curtime=1&version=1.2 HTTP/1.1\r\n"
                                       "Host: a\r\n\r\n"}}));
    seed(f, "create-post", requests({{0, "POST /create/ HTTP/1.1\r\nContent-Length: 52\r\n\r\n"
                                         "account=q&password=0123456789abcdef0123456789abcdef"}}));
    // Lines end with a bare newline instead of CR LF, and so does the empty line that closes the
    // headers.
    seed(f, "bare-lf", requests({{0, "GET /server_list?srctype=0&version=1.2 HTTP/1.1\nHost: x\n\n"}}));
    seed(f, "version-list", requests({{0, "GET /jn/chn/NewVer.xml HTTP/1.1\r\nExpect: 100-continue\r\n\r\n"}}));
    seed(f, "active", requests({{1, "GET /active?mac=0&idfa=AB%43 HTTP/1.1\r\n\r\n"}}));
    // Table routes (route byte = 2 + the table's index).
    seed(f, "text-message", requests({{2, "{\"recipients\":[\"+8613800000000\",\"10086\"],\"body\":\"\\u4f60\\u597d\"}"}}));
    seed(f, "sina-post", requests({{3, "{\"client_id\":\"2184750933\",\"client_secret\":\"sample-sina-secret-0\"}"},
                                   {4, "{\"access_token\":\"@token@\",\"status\":\"hi\"}"},
                                   {5, "{\"access_token\":\"@token@\",\"status\":\"hi\",\"pic\":\"AAAA\"}"},
                                   {6, "{\"access_token\":\"@token@\",\"screen_name\":\"Game\"}"}}));
    seed(f, "tencent-post", requests({{7, "{\"client_id\":\"801379920\",\"client_secret\":\"sample-tc-secret-0\"}"},
                                      {8, "{\"access_token\":\"@token@\",\"content\":\"hi\"}"},
                                      {9, "{\"access_token\":\"@token@\",\"content\":\"hi\",\"pic\":\"AAAA\"}"},
                                      {10, "{\"access_token\":\"expired\",\"name\":\"Game\"}"}}));
    // Follows one purchase through: route 11 lists products, 12 buys, 13 asks for the
    // transactions, 14 names one by id, and 13 asks again, so the list is read before and after.
    // The last request buys a product that does not exist.
    seed(f, "store", requests({{11, "{\"products\":[\"gem.60\",\"nothing\",7]}"}, {12, "{\"product\":\"gem.60\"}"},
                               {13, "{}"}, {14, "{\"id\":\"t1\"}"}, {13, "{}"}, {12, "{\"product\":\"none\"}"}}));
    seed(f, "messaging", requests({{15, "{\"appId\":\"wx1\",\"scene\":1,\"textOnly\":true,\"text\":\"go\"}"},
                                   {15, "{\"appId\":\"wx1\",\"scene\":0,\"textOnly\":false,\"image\":\"AAAA\"}"}}));
    seed(f, "sdk-login", requests({{16, "loginName=u1&password=p&projectId=1&productId=2&deviceId=d&serverId=1&market=m"},
                                   {17, "loginName=u2&password=p&projectId=1&productId=2&serverId=1&deviceId=d&imsi=4"
                                        "&market=m"},
                                   {18, "projectId=1&productId=2&serverId=1&deviceId=d&imsi=4&market=m"},
                                   {19, "loginName=u1&password=p&newPassword=q"},
                                   {20, "projectId=1&loginName=u1&systemVersion=7&deviceType=p&imei=1&imsi=4&latitude=0"
                                        "&longtitude=0&netType=w&sdkVersion=1"},
                                   {21, "serverId=1"}}));
    // One request for each route from 22 to 32, with 31 sent twice for its two kinds of path. Each
    // payment has its own request id, so none counts as a repeat of another.
    seed(f, "sdk-pay", requests({{22, "projectId=1&serverId=1&loginName=u1&gameRole=r&amount=10&requestId=q1"},
                                 {23, "projectId=1&serverId=1&loginName=u1&gameRole=r&amount=10&requestId=q2"},
                                 {24, "projectId=1&serverId=1&loginName=u1&gameRole=r&amount=10&requestId=q3"},
                                 {25, "projectId=1&serverId=1&loginName=u1&gameRole=r&amount=10&requestId=q4"
                                      "&type=1&cardNo=1&cardPwd=2"},
                                 {26, "projectId=1&serverId=1&loginName=u1&gameRole=r&requestId=q5&imsi=4"},
                                 {27, "projectId=1&serverId=1&loginName=u1&memo=m&actionType=1"},
                                 {28, "tarnOrderNum=T1&payMsg=m&submitAmount=10"},
                                 {29, "o=T1"}, {30, "o=T1"}, {31, "ali/T1\n"}, {31, "stay/T1\n"},
                                 {32, "tn=T1&mode=00"}}));
    // Goes through the account routes from 33 on with made-up accounts and keys, mostly to be
    // refused. Routes 37 and 40 are left to the seed of accepted requests below.
    seed(f, "accounts", requests({{33, ""}, {34, ""}, {35, "srctype=0&version=1.2"},
                                  {36, "account=ab&loginkey=0123&curtime=1&version=1.2"}, {38, ""},
                                  {39, "account=ab&ticket=t"},
                                  {41, "account=ab&loginkey=0123&curtime=1&newaccount=cd&newpassword=0123456789abcdef"},
                                  {42, "mac=0&idfa=1"}, {43, "dev=1"}, {44, "NewVer.xml\n"}}));
    // Requests the sample world accepts, so each route's answer is made and
    // not only its refusal. The login keys are made with the fuzz program's
    // salts (password "0123456789abcde", login "fedcba987654").
    auto md5 = [](const std::string& bytes) {
        // An MD5 sum in hexadecimal takes 32 digits, and the 33rd place is for the closing zero
        // that the conversion to std::string needs.
        char hex[33];
        GetMD5Code(bytes.data(), static_cast<int>(bytes.size()), hex);
        return std::string(hex);
    };
    const std::string trainerKey = md5("sparksoar0123456789abcde");
    // The key is a digest of the account name, the digest of the password, the time and a salt,
    // joined in this order. The time in it is the text 1, so each request using the key must say
    // curtime=1 and the same account, or the key no longer matches.
    const std::string loginKey = md5("trainer" + trainerKey + "1" + "fedcba987654");
    const std::string digest = md5("fresh-password");
    // Order counts within the run: rookie is registered twice, so the second request meets a name
    // already taken by the first, and a name with an escaped space follows. The request giving
    // trainer a new name and password comes after those that log in under the old one.
    seed(f, "accounts-accepted",
         requests({{37, "account=trainer&loginkey=" + loginKey + "&curtime=1&version=1.2"},
                   {36, "account=trainer&loginkey=" + loginKey + "&curtime=1&version=1.2"},
                   {39, "sessionID=trainer&loginkey=" + loginKey + "&curtime=1"},
                   {40, "account=rookie&password=" + digest},
                   {40, "account=rookie&password=" + digest},
                   {40, "account=bad%20name&password=" + digest},
                   {41, "account=trainer&loginkey=" + loginKey + "&curtime=1&newaccount=trainer2&newpassword=" + digest},
                   {44, "Res/xml/devserver_probe.xml\n"}, {44, "MiniVer.xml\n"}, {44, "missing.xml\n"},
                   {0, "GET /no/such/route HTTP/1.1\r\n\r\n"}, {0, "PUT /guest HTTP/1.1\r\n\r\n"},
                   {1, "GET /elsewhere HTTP/1.1\r\n\r\n"}}));
    // The login with the first password comes before the request that replaces it. Card payments
    // cover types 3 and 4, each with a short number and code (10 and 4 digits) and a long pair: 15
    // and 19 digits for type 3, 17 and 18 for type 4.
    seed(f, "sdk-accepted",
         requests({{16, "loginName=veteran&password=seasoned40&projectId=1&productId=2&deviceId=d&serverId=1&market=m"},
                   {39, "sessionID=veteran&loginkey=0123&curtime=1"},
                   {17, "loginName=rider&password=pw1&projectId=1&productId=2&serverId=1&deviceId=d&imsi=4&market=m"},
                   {19, "loginName=veteran&password=seasoned40&newPassword=seasoned41"},
                   {45, ""},
                   {22, "projectId=1&serverId=1&loginName=veteran&gameRole=1001&amount=10&requestId=q1"},
                   {24, "projectId=1&serverId=1&loginName=veteran&gameRole=1001&amount=10&requestId=q3"},
                   {25, "projectId=1&serverId=1&loginName=veteran&gameRole=1001&amount=10&requestId=q4"
                        "&type=3&cardNo=1234567890&cardPwd=2468"},
                   {25, "projectId=1&serverId=1&loginName=veteran&gameRole=1001&amount=10&requestId=q6"
                        "&type=3&cardNo=111122223333444&cardPwd=5555666677778888999"},
                   {25, "projectId=1&serverId=1&loginName=veteran&gameRole=1001&amount=10&requestId=q7"
                        "&type=4&cardNo=11112222333344445&cardPwd=555566667777888899"},
                   {25, "projectId=1&serverId=1&loginName=veteran&gameRole=1001&amount=10&requestId=q5"
                        "&type=4&cardNo=1234567890&cardPwd=2468"},
                   {31, "ali/T1\n"}, {31, "ten/T2\n"}, {31, "nowhere/T9\n"},
                   {32, "tn=T3&mode=00"}, {32, "tn=T3&mode=01"}, {32, "tn=2011000003&mode=00"},
                   {0, "GET /iossrv/lgn.lg HTTP/1.1\r\n\r\n"}, {0, "POST /iossrv/none.do HTTP/1.1\r\n\r\n"}}));
    // The same course as the store seed above, but with product numbers, a payment whose body is
    // an array, and two whole requests for paths or methods the store routes do not list.
    seed(f, "store-accepted", requests({{11, "{\"products\":[\"1001\",\"1006\",\"9\"]}"}, {12, "{\"product\":\"1001\"}"},
                                        {13, "{}"}, {14, "{\"id\":\"t1\"}"}, {13, "{}"}, {12, "[]"},
                                        {0, "POST /store/other HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}"},
                                        {0, "GET /messaging/send HTTP/1.1\r\n\r\n"}}));
    // Every game request a service of the dev server answers, logged in:
    // per service, each five-digit id its source names (10000 to 22999, some
    // of them replies or table values, which the server just ignores), once
    // with an empty body and once with a short one of small values.
    const std::string sources = CLIENT_DEVSERVER_SOURCES;
    // Files come in no fixed order, which does not matter because each one writes a seed under its
    // own name. The folder must exist, since the iterator throws when it cannot open it.
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        const std::string file = entry.path().filename().string();
        const size_t suffix = file.rfind("Service.cpp");
        // Accepts names that end in Service.cpp, which has 11 characters. For ShopService.cpp the
        // search gives 4, and 4 + 11 equals the length 15, so the seed is called game-Shop; a name
        // with more text behind the ending is skipped.
        if (suffix == std::string::npos || suffix + 11 != file.size()) continue;
        FILE* in = std::fopen(entry.path().c_str(), "rb");
        if (!in) continue;
        std::string code;
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) code.append(chunk, got);
        std::fclose(in);
        // A set drops ids that occur several times in a source and keeps the rest in rising order,
        // so the same source yields the same seed.
        std::set<unsigned> ids;
        for (size_t at = 0; at + 5 <= code.size(); ++at) {
            // A number counts only when no letter or digit touches it on either side. In x10013
            // the first digit has a letter before it, and in 10013u the letter behind it rules the
            // number out.
            const bool edge = at == 0 || !std::isalnum(static_cast<unsigned char>(code[at - 1]));
            size_t end = at;
            while (end < code.size() && std::isdigit(static_cast<unsigned char>(code[end]))) ++end;
            const bool after = end == code.size() || !std::isalnum(static_cast<unsigned char>(code[end]));
            // Exactly five digits between two borders. Longer numbers such as timestamps do not
            // match, and no five digits are taken out of their middle.
            if (edge && after && end - at == 5) {
                const unsigned id = static_cast<unsigned>(std::stoul(code.substr(at, 5)));
                if (id >= 10000 && id < 23000) ids.insert(id);
            }
            // Jumps to the last digit of the run, and the loop's own step then leaves it. For the
            // text (10013) the position goes from 1 to 5 and on to 6. Where no digit was found,
            // end equals at and the position stays, so the loop still moves on by one.
            at = std::max(at, end == at ? at : end - 1);
        }
        // Without ids the seed would hold just the login byte and no frame, so the source is
        // passed over and does not count as a failure.
        if (ids.empty()) continue;
        Body stream;
        stream.u8(0x80);
        Body small;
        // 1 + 2 + 4 + 1 + 2 + 4 = 14 bytes of ones in mixed widths, so a frame length of 19.
        // Together with the empty frame of 5 bytes, each id adds 24 bytes to the stream.
        small.u8(1).u16(1).u32(1).u8(1).u16(1).u32(1);
        for (unsigned id : ids) {
            stream.u16(5).u8(0).u16(id);
            stream.u16(static_cast<unsigned>(small.bytes.size() + 5)).u8(0).u16(id);
            stream.bytes.insert(stream.bytes.end(), small.bytes.begin(), small.bytes.end());
        }
        seed(f, "game-" + file.substr(0, suffix), stream.bytes);
    }
}

// Two forms of input exist. With a pick below 10 the rest is the JSON text alone; with 10 added,
// the rest is a complete HTTP answer. The exchange is the pick modulo 10 in both, so 16 and 6
// reach the same one.
void peerAnswerSeeds() {
    // The first byte picks the exchange (modulo 10): the store's products,
    // payment, transactions and finish, a share, a text message, a Sina and
    // a Tencent authorisation, a Sina and a Tencent post; the rest is the
    // peer's answer.
    const char* f = "peer_answer_fuzzer";
    auto answer = [](unsigned pick, const std::string& json) { return picked(pick, Body{text(json)}); };
    seed(f, "products", answer(0, "{\"products\":[\"gem.60\",\"unknown\",3,null]}"));
    seed(f, "payment", answer(1, "{\"transaction\":{\"id\":\"t1\",\"state\":1,\"product\":\"gem.60\",\"receipt\":\"r\"}}"));
    seed(f, "payment-failed", answer(1, "{\"transaction\":{\"id\":\"t2\",\"state\":2,\"error\":2}}"));
    // One list with a finished purchase, a restored one that names its original product, an entry
    // without an id, one with an empty id and a bare number, so each kind of bad entry stands next
    // to good ones.
    seed(f, "transactions",
         answer(2, "{\"transactions\":[{\"id\":\"t1\",\"state\":1,\"product\":\"gem.60\",\"receipt\":\"r\"},"
                   "{\"id\":\"t3\",\"state\":3,\"originalProduct\":\"gem.300\"},{\"state\":9},{\"id\":\"\"},7]}"));
    seed(f, "finish", answer(3, "{}"));
    seed(f, "share", answer(4, "{\"url\":\"wxfuzz://platformId=wechat&command=sendmessage&errCode=-2\"}"));
    seed(f, "share-other", answer(4, "{\"url\":\"wxfuzz://command=other\"}"));
    seed(f, "text-sent", answer(5, "{\"sent\":true}"));
    seed(f, "sina-token",
         answer(6, "{\"access_token\":\"a\",\"expires_in\":2592000,\"uid\":\"58\",\"refresh_token\":\"r\"}"));
    seed(f, "tencent-token", answer(7, "{\"access_token\":\"a\",\"expires_in\":3.5,\"openid\":\"tc\"}"));
    seed(f, "token-expired", answer(6, "{\"error\":\"expired\"}"));
    seed(f, "sina-posted", answer(8, "{\"id\":1,\"text\":\"hello\",\"user\":{\"screen_name\":\"x\"}}"));
    seed(f, "tencent-refused", answer(9, "{\"error\":\"expired\",\"errcode\":3}"));
    // Opens 1100 arrays and closes none, deeper than the nesting seed of the account replies and
    // also cut off, so both the depth and the missing end have to be handled.
    seed(f, "deep", answer(8, "{\"a\":" + std::string(1100, '[') + "}"));
    seed(f, "not-object", answer(0, "[\"products\"]"));
    // Whole answers as a peer sends them (tens digit 1): the transfer reads
    // their status line, headers and framing first.
    auto raw = [](unsigned pick, const std::string& bytes) { return picked(10 + pick, Body{text(bytes)}); };
    const std::string products = "{\"products\":[\"gem.60\"]}";
    // Chunk sizes in HTTP are hexadecimal. Digits come out lowest first and are put at the front;
    // the do loop makes sure that 0 gives one digit and not an empty string.
    auto hex = [](size_t n) {
        static const char* digits = "0123456789abcdef";
        std::string out;
        do {
            out.insert(out.begin(), digits[n % 16]);
            n /= 16;
        } while (n != 0);
        return out;
    };
    seed(f, "raw-length", raw(0, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(products.size()) +
                                     "\r\n\r\n" + products));
    // The 23 bytes of JSON are split after the tenth, so the chunk sizes are a and d, followed by
    // the closing chunk of size 0. The border falls inside the member name, and the parts have to
    // be joined before parsing.
    seed(f, "raw-chunked", raw(0, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + hex(10) + "\r\n" +
                                      products.substr(0, 10) + "\r\n" + hex(products.size() - 10) + "\r\n" +
                                      products.substr(10) + "\r\n0\r\n\r\n"));
    // Neither a length nor chunks: the body ends where the connection does, as HTTP/1.0 permits.
    seed(f, "raw-until-close", raw(5, "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"sent\":true}"));
    // Promises 400 bytes and delivers 16, so the transfer ends early, and the JSON in it is
    // incomplete as well.
    seed(f, "raw-cut-short", raw(1, "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"transaction\":{"));
    seed(f, "raw-server-error", raw(6, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 2\r\n\r\n{}"));
    seed(f, "raw-redirect", raw(8, "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\nContent-Length: 0\r\n\r\n"));
    // An interim 100 answer stands before the real one. The reader has to skip its headers and
    // take the status and the nine-byte body from the second answer.
    seed(f, "raw-continue", raw(9, "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"ret\":0}"));
    // The header says gzip, yet the four bytes are plain text, so unpacking has to fail without
    // harm to the exchange.
    seed(f, "raw-gzip", raw(2, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 4\r\n\r\n{}{}"));
    seed(f, "raw-bare-lf", raw(4, "HTTP/1.1 200 OK\nContent-Length: 2\n\n{}"));
    seed(f, "raw-not-http", raw(7, "SSH-2.0-OpenSSH_9.2\r\n"));
}

void campaignTableSeeds() {
    // The first byte picks the table (modulo 8), the rest is its file.
    const char* f = "campaign_table_fuzzer";
    // The position in this array is the table number the fuzz program expects, so entries must not
    // be reordered, and a new table belongs at the end with the loop limit raised to match.
    const char* const files[] = {"xml/chapter/chapter_1.xml", "xml/chapter/chapterlist.xml",
                                 "xml/chapter/chapterlist2.xml", "xml/chapter/adventurelist.xml",
                                 "xml/pic/monster.xml", "xml/pic/equip.xml", "xml/pic/treasure.xml",
                                 "xml/tutorial/tutorial.xml"};
    for (unsigned pick = 0; pick < 8; ++pick) {
        Bytes bytes = sampleFile(files[pick]);
        // The table number is put in front only when the file was read. Adding it to an empty
        // result would make a one-byte seed, and the unreadable file would no longer be reported.
        if (!bytes.empty()) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(pick));
        std::string name = files[pick];
        // The file is named after the last part of the path, for example chapter_1.xml. This works
        // while no two tables share a file name, since all go into one folder.
        seed(f, name.substr(name.rfind('/') + 1), bytes);
    }
}

void campaignReplySeeds() {
    // The first byte picks the reader (modulo 19): 0-10 the exploration
    // replies (10513, 10505, 10713, 10711, 10721, 10702, 10705, 10730, 10519,
    // 10521, 10509), 11 the progress (newer layout), 12 the older one, 13 the
    // battle info, 14 a dungeon's, 15 and 16 the handbook lists, 17 the guide
    // state, 18 the perfect-clear reward.
    const char* f = "campaign_reply_fuzzer";
    seed(f, "progress", picked(11, Body().u8(1).u16(3).u16(1).u16(3)));
    seed(f, "progress-older", picked(12, Body().u16(3).u16(1).u16(0).u16(0).u16(1).u16(1)));
    seed(f, "battle-info", picked(13, Body().u8(1).u16(1).u16(2).u16(1).u8(5).u16(900).u16(2).u8(3).u16(0).u8(0).u16(3)));
    seed(f, "dungeon", picked(14, Body().u16(2).u8(5).u16(900)));
    seed(f, "handbook-list", picked(15, Body().u8(1).u16(2).u32(10001001).u32(10001002)));
    seed(f, "handbook-new", picked(16, Body().u8(1).u32(10001003)));
    seed(f, "guide-state", picked(17, Body().u16(3)));
    seed(f, "perfect-reward", picked(18, Body().u8(1)));
    // One body for all eleven exploration replies. Its large number, 4000000000, lies above the
    // signed 32-bit limit of 2147483647, so reading it as signed gives a negative time or amount.
    for (unsigned pick = 0; pick < 11; ++pick) {
        Body body;
        body.u8(1).u16(1).u16(101).u8(1).u32(4000000000u).u32(0).u16(2).u16(1).u16(2).u8(1);
        seed(f, "explore-" + std::to_string(pick), picked(pick, body));
    }
}

void arenaReplySeeds() {
    // The first byte picks the reader (modulo 4): 0 the ladder list (10802),
    // 1 the challenge reply (10805), 2 the top-eight rows (10807), 3 the
    // replay reply (10810).
    const char* f = "arena_reply_fuzzer";
    const Bytes fight = workedFightBody();
    Body list;
    list.u16(16).u16(2);
    list.u32(1011).u8(1).u8(40).u8(1).str("Rival").u64(5000).u16(11).u32(0);
    list.u32(1012).u8(0).u8(41).u8(2).str("Quill").u64(6000).u16(12).u32(20000010);
    seed(f, "list", picked(0, list));
    Body challenge;
    // The fight is copied into the middle of the reply, between the leading fields and a final
    // number. That number is read correctly only if the fight reader takes exactly its 84 bytes.
    challenge.u8(1).u16(1);
    challenge.bytes.insert(challenge.bytes.end(), fight.begin(), fight.end());
    challenge.u16(15);
    seed(f, "challenge", picked(1, challenge));
    seed(f, "refused", picked(1, Body().u8(2)));
    Body top;
    top.u16(2).str("Ana").str("Bo").u16(1).u16(2).u64(77).u32(1500000000u).str("Cy").str("Di").u16(3).u16(4).u64(78).u32(1500000000u);
    seed(f, "top-eight", picked(2, top));
    Body replay;
    replay.u8(1);
    replay.bytes.insert(replay.bytes.end(), fight.begin(), fight.end());
    seed(f, "replay", picked(3, replay));
}

void taskReplySeeds() {
    // task_reply_fuzzer: the first byte's low two bits pick 20104, 20106,
    // 20107 or 20108, the next two the handler (interface, task window,
    // achievement window).
    const char* f = "task_reply_fuzzer";
    // The handler goes into bits 2 and 3 and the reply into bits 0 and 1: handler 2 with reply 3
    // is the byte 11. Three handlers times four replies give twelve files, told apart by the
    // suffix.
    for (unsigned handler = 0; handler < 3; ++handler) {
        const std::string h = "-" + std::to_string(handler);
        seed(f, "lists" + h, picked(handler << 2 | 0, Body().u16(1).u32(13).u8(1).u32(0).u16(0).u16(1).u32(33).u8(3).u32(7)));
        seed(f, "operate" + h, picked(handler << 2 | 1, Body().u8(2).u32(22).u8(4).u16(2).u8(1).u32(300).u8(7).u32(0x000C0001)));
        seed(f, "refused" + h, picked(handler << 2 | 2, Body().u8(4)));
        seed(f, "push" + h, picked(handler << 2 | 3, Body().u8(3).u16(2).u32(31).u8(4).u32(1).u32(33).u8(3).u32(5).u16(1).u32(32)));
    }
}

void activityReplySeeds() {
    // activity_reply_fuzzer: the first byte picks (modulo 10) 11902, 11921,
    // 11911, 11940, 11941, 11944, 10127, 11946, 11948 or 11950.
    const char* f = "activity_reply_fuzzer";
    seed(f, "list", picked(0, Body().u16(2).u16(8).str("b").str("B").u16(9).str("c").str("C")));
    seed(f, "draw", picked(1, Body().u8(1).u16(7).u16(1).u16(2).u16(0)));
    // Built over several statements because of its length; they form one unbroken record with
    // lists inside it, so fields cannot be moved from one statement to another without changing
    // what the reader sees.
    Body detail;
    detail.u16(7).u8(5).str("d").u16(1).u16(1).str("t").u16(0xFFFF).u16(0).u16(1);
    detail.u32(100).u32(0).u32(0).u32(5).u32(0).u16(1).u16(20003).u8(0).u8(2).u16(0).u16(0);
    detail.u16(3).u8(2).u32(50).u8(7).u16(12).u16(1).u8(9);
    detail.u32(1).u32(2).u32(3).u8(1).u8(0);
    seed(f, "detail", picked(2, detail));
    seed(f, "draw-times", picked(3, Body().u16(7).u16(1).u16(4)));
    seed(f, "type-value", picked(4, Body().u16(7).u32(128)));
    seed(f, "energy", picked(5, Body().u16(2).u32(100).u32(200).u8(30).u8(1).u32(300).u32(400).u8(40).u8(2)));
    seed(f, "claimed", picked(6, Body().u8(1)));
    seed(f, "sign-info", picked(7, Body().u8(1).u8(3).u8(0).u8(0).str("Nerra")));
    seed(f, "sign-box", picked(8, Body().u8(2)));
    seed(f, "sign-up", picked(9, Body().u8(1)));
}

void bossEventSeeds() {
    // The first byte picks (modulo 42): 0-39 the boss-event store's reply ids
    // in registration order (0 11202, 1 11203, 4 11213, 6 11218, 32 11305,
    // 33 11312, 38 12501), 40 a scrambled report cache, 41 its XML text.
    const std::string cache = "<?xml version=\"1.0\"?>\n<EventData serverid=\"0\" cursavedinfoid=\"3\">"
                              "<report bosslevel=\"34\" intervalsec=\"1385\" bossmaxhp=\"76000000\">"
                              "<rank username=\"Nerra\" harm=\"9100000\"/><lucky username=\"Tobin\"/>"
                              "</report></EventData>\n";
    // The selector 40 stays unscrambled because the fuzz program reads it first; everything after
    // it is encoded, with the closing 0xFF. Selector 41 carries the same document as plain text,
    // so the two seeds lead to the same records by different routes.
    Bytes scrambled{40};
    for (char c : cache) scrambled.push_back(QD_Aescypt::encodeByte(static_cast<unsigned char>(c)));
    scrambled.push_back(QD_Aescypt::encodeByte(0xFF));
    Bytes xml{41};
    xml.insert(xml.end(), cache.begin(), cache.end());
    struct Case {
        unsigned pick;
        const char* name;
        Body body;
    };
    const Case cases[] = {
        {0, "raid-state", Body().u8(1).u64(80000000).u16(35).u8(0).u16(10).u8(1).u32(1700000000)},
        {1, "raid-progress", Body().u64(79000000).u64(260000).u32(3).u32(1700000030)},
        {4, "last-report", Body().u16(34).u32(1385).u64(76000000).u16(1).str("Nerra").u64(9100000).u16(1).str("Tobin")},
        {6, "ranking", Body().u16(2).str("Nerra").u64(38500).str("Tobin").u64(35000)},
        {32, "dungeon-run", Body().u16(3).u16(15).u16(25).u32(70000).u16(30001).u16(30002).u16(30003).u16(1).u8(1).u8(2)},
        {33, "dungeon-ranks", Body().u8(2).u16(1).str("Reed").u16(90).u32(1001)},
        {38, "online", Body().u8(1).u8(1)},
    };
    // These rows cover seven of the forty replies. The two cache seeds are written separately
    // below because their content is text and not a message body.
    for (const Case& c : cases) {
        Bytes bytes{static_cast<std::uint8_t>(c.pick)};
        bytes.insert(bytes.end(), c.body.bytes.begin(), c.body.bytes.end());
        seed("boss_event_fuzzer", c.name, bytes);
    }
    seed("boss_event_fuzzer", "cache-xb", scrambled);
    seed("boss_event_fuzzer", "cache-xml", xml);
}

void mailReplySeeds() {
    // The first byte picks the reply: 0 11402, 1 11407, 2 11409, 3 11411,
    // 4 11421, 5 11431, 6 11441, 7 11502, 8 11511, 9 11531, 10 11748.
    auto letter = [](Body b, std::uint64_t uid, unsigned type, unsigned templ) {
        // Takes the body by value and returns the extended copy, so calls can be nested: the inner
        // call adds the first letter after the header and the outer one the second. The count in
        // the header has to equal the number of nested calls.
        b.u64(uid).u8(type).u32(7).str("Ann").str("hi").u32(1400000000).u16(templ);
        // The parameters use the same tags as the broadcast templates: 243 before a 32-bit number
        // and 246 before a string.
        b.u16(2).u8(243).u32(30).u8(246).str("x");  // two parameters
        return b.u16(1).u16(2).u16(1001).u32(5).u16(20007).u32(9).u16(1).u16(10).u32(1);
    };
    auto report = [](Body b, std::uint64_t uid, unsigned flags) {
        return b.u64(uid).u8(flags).str("Rook").u32(77).u32(1400000000).u16(12);
    };
    struct Case {
        unsigned pick;
        const char* name;
        Body body;
    };
    // The list ends with a count and one byte per entry after the letters, so a letter read
    // wrongly shifts that tail. The last row has an empty body; its seed is the selector byte
    // alone and still counts as non-empty.
    const Case cases[] = {
        {0, "list", letter(letter(Body().u8(1).u8(2).u8(1).u16(2), 9, 5, 0), 4, 2, 1).u16(3).u8(1).u8(2).u8(0)},
        {0, "list-refused", Body().u8(2)},
        {1, "take", Body().u8(1)},
        {2, "delete", Body().u8(2)},
        {3, "send", Body().u8(1)},
        {4, "unread", Body().u16(5).u8(1).u8(2).u8(3).u8(4).u8(5)},
        {5, "more", letter(Body().u8(1).u8(1).u16(1), 3, 1, 0).u16(1).u8(0)},
        {6, "agree", Body().u8(1)},
        {7, "reports", report(report(Body().u8(4).u8(1).u16(2), 20, 0xD0), 19, 0x20).u16(1)},
        {8, "report-page", report(Body().u8(5).u16(1), 18, 0x00).u16(0)},
        {9, "unread-push", Body().u8(2).u16(4)},
        {10, "refused-push", Body()},
    };
    for (const Case& c : cases) {
        Bytes input{static_cast<std::uint8_t>(c.pick)};
        input.insert(input.end(), c.body.bytes.begin(), c.body.bytes.end());
        seed("mail_reply_fuzzer", c.name, input);
    }
}

void homeLandReplySeeds() {
    // The first byte picks the reader (modulo 14): 0-8 the interface's
    // replies (20206, 20210, 20217, 20219, 20221, 20222, 20224, 20225,
    // 20227), 9 a machine, 10 an information, 11 a stead, 12 a friend
    // stead, 13 a log.
    const char* f = "homeland_reply_fuzzer";
    Body information;
    information.str("Owner").u8(5).u8(3).u32(0).u8(2).u16(10).u64(77).u16(6).u16(40).u32(0);
    Body machine;
    machine.u8(1).u16(30001).u32(2000000000u).u32(0).u32(5).u32(0).u8(1);
    Body log;
    log.str("Ann").u8(1).u8(1).str("").u8(5).u32(1700000000u);
    // Records are nested by copying their bytes: a stead is an information, a count of 2, the
    // machine above and a second, empty machine written out with the same 20-byte layout. The
    // friend stead then puts a role number before a whole stead.
    Body stead = information;
    stead.u16(2);
    stead.bytes.insert(stead.bytes.end(), machine.bytes.begin(), machine.bytes.end());
    stead.u8(2).u16(0).u32(0).u32(0).u32(0).u32(0).u8(0);
    Body friendStead;
    friendStead.u32(7001);
    friendStead.bytes.insert(friendStead.bytes.end(), stead.bytes.begin(), stead.bytes.end());
    Body logs;
    logs.u16(2);
    logs.bytes.insert(logs.bytes.end(), log.bytes.begin(), log.bytes.end());
    logs.str("Bo").u8(2).u8(0).str("Pip").u8(3).u32(1700000100u);
    Body chargePush;
    chargePush.u8(1);
    chargePush.bytes.insert(chargePush.bytes.end(), log.bytes.begin(), log.bytes.end());
    chargePush.u32(2000000000u).u32(5);
    seed(f, "stead", picked(0, stead));
    seed(f, "unlock", picked(1, machine));
    seed(f, "machine-push", picked(2, machine));
    seed(f, "pet", picked(3, Body().u64(77)));
    seed(f, "mating", picked(4, Body().u8(2).u16(1).u8(1).u32(100).u32(7001).u32(5000).u8(3)));
    // Body(log) makes a copy first. The writers change the object they are called on, and log
    // itself is needed unchanged for the log seed at the end.
    seed(f, "mating-push", picked(5, Body(log).u32(5000).u8(3)));
    seed(f, "charge", picked(6, Body().u32(0).u8(1).u8(4).u32(10).u32(2000).u16(0)));
    seed(f, "charge-push", picked(7, chargePush));
    seed(f, "logs", picked(8, logs));
    seed(f, "machine", picked(9, machine));
    seed(f, "information", picked(10, information));
    seed(f, "stead-record", picked(11, stead));
    seed(f, "friend-stead", picked(12, friendStead));
    seed(f, "log", picked(13, log));
}

void shopReplySeeds() {
    // The first byte picks the reply (modulo 13): 0-8 the shop model's
    // (10702, 10705, 10711, 10721, 10730, 12002, 12004, 12008, 12012), 9-12
    // the card draw's (11102, 11106, 11108, 11121).
    const char* f = "shop_reply_fuzzer";
    seed(f, "bought-counts", picked(0, Body().u16(2).u16(3).u16(101).u16(1).u16(6666).u16(301).u16(0)));
    seed(f, "buy", picked(1, Body().u8(1)));
    seed(f, "shop-list", picked(2, Body().u16(2).u16(8888).u32(100).u16(1).u16(911).u16(6666).u32(200).u16(2).u16(301).u16(302)));
    seed(f, "refresh", picked(3, Body().u8(1).u16(1).u16(6666).u32(300).u16(1).u16(305)));
    seed(f, "auto-refresh", picked(4, Body().u16(6666).u32(400).u16(2).u16(306).u16(307)));
    // Rewards of kind 6 pack the item number and the amount into one value: (20001 << 16) | 2
    // stands for two of item 20001. The draw below does the same for kind 7, while kind 2 has a
    // plain amount.
    seed(f, "box-item", picked(5, Body().u8(1).u16(2).u8(1).u32(500).u8(6).u32((20001u << 16) | 2).u16(24001)));
    seed(f, "draw", picked(6, Body().u8(1).u16(2).u8(7).u32((10u << 16) | 1).u8(2).u32(50)));
    seed(f, "boxes", picked(7, Body().u16(2).u16(1).u32(280).u32(2520).u8(1).u32(85).u32(1000).u16(2).u32(200).u32(1800).u8(0).u32(100).u32(0)));
    seed(f, "box-counters", picked(8, Body().u32(3).u32(5).u32(21109).u32(1).u32(21144).u32(1)));
    seed(f, "card-list", picked(9, Body().u16(1).u8(2).u8(1).u32(10).u16(5).u8(2).u32(20001).u8(3).u32(100).u8(4).u32(3000).u8(5).u32(200).u8(2).u32(21108)));
    seed(f, "card-draw", picked(10, Body().u8(1).u8(4).u16(1).u8(2).u32(20001)));
    seed(f, "card-refresh", picked(11, Body().u8(1).u16(6).u8(1).u32(10).u8(1).u32(11).u8(1).u32(12).u8(2).u32(20001).u8(3).u32(5).u8(4).u32(6)));
    seed(f, "card-onekey", picked(12, Body().u8(1).u16(2).u8(0).u8(1).u32(10).u8(5).u8(3).u32(9)));
}

void huarongReplySeeds() {
    // The first byte picks the handler (low three bits): 0 the lobby's 11306,
    // 1 the lobby's 11341, 2 and 3 the node's 11332 (bit 3: the stage without
    // a table row), 4 the node's 11341, 5 its 11352, 6 and 7 the draw 11371
    // (bits 3-4: the tapped card).
    const char* f = "huarong_reply_fuzzer";
    seed(f, "start-refused", picked(0, Body().u8(2)));
    seed(f, "event-over", picked(1, Body().u16(12).u16(3)));
    // Selector 2, result 1 and a skipped 16-bit field, then the shared fight body and the reward.
    // Unlike the campaign reply in fightSeeds, no score follows the reward.
    Bytes fight{2, 1, 0, 0};
    const Bytes body = workedFightBody();
    fight.insert(fight.end(), body.begin(), body.end());
    const Bytes reward = {0, 1, 0, 0, 0, 0x96, 0, 0, 0, 0x28, 0, 1, 0, 0, 0, 0, 0x3C, 1, 0, 0, 0, 0,
                          0, 1, 0x4E, 0x27, 0, 0, 0, 5, 0, 1, 0, 0x0D, 0, 0x1E, 0x03, 0xFF};
    fight.insert(fight.end(), reward.begin(), reward.end());
    seed(f, "fight-won", fight);
    seed(f, "fight-refused", picked(3, Body().u8(6)));
    seed(f, "rank-after-stop", picked(4, Body().u16(9).u16(2)));
    seed(f, "rank", picked(5, Body().u16(14).u16(1)));
    // The selector combines handler 6 in the low three bits with tapped card 1 in bits 3 and 4,
    // which gives 14. The reply has three cards, as its count says.
    seed(f, "draw", picked(6 | (1 << 3), Body().u8(0).u16(3).u16(2).u32(20006).u16(2).u8(0).u16(4).u32(0).u16(200).u8(1)
                                               .u16(3).u32(0).u16(50).u8(0)));
    seed(f, "draw-refused", picked(7, Body().u8(1)));
}
void growthReplySeeds() {
    // The first byte picks the reader: even the restore reply (10476), odd
    // the sale reply (10415).
    const char* f = "growth_reply_fuzzer";
    // Both seeds of this reader use pick 0, but any even byte would do, since the fuzz program
    // looks at the parity. The refused form ends after its result code.
    seed(f, "restore", picked(0, Body().u8(0).u16(2).u16(0).u16(1).u16(10).u16(0).u16(1).u16(11)));
    seed(f, "restore-refused", picked(0, Body().u8(4)));
    seed(f, "sale", picked(1, Body().u8(1).u16(2).u8(1).u16(20007).u32(600).u8(2).u16(12).u32(1)));
    seed(f, "sale-refused", picked(1, Body().u8(3)));
}

void robReplySeeds() {
    // The first byte picks the reader: even the compose states (10902 after
    // its protection value, 10908 after its result), odd the compose target
    // list (10921 after its result).
    const char* f = "rob_reply_fuzzer";
    seed(f, "states", picked(0, Body().u16(2).u8(1).u8(1).u32(600).u8(77).u8(2).u32(5)));
    Body targets;
    targets.u16(2);
    targets.u32(31).u8(1).u16(33).str("Cedar").u8(1).u64(45678).u32(7).u16(4206);
    // The power 5000000000 does not fit into 32 bits, so it checks that the 64-bit field is kept
    // whole; the first target has a small power for comparison.
    targets.u32(32).u8(0).u16(35).str("Dune").u8(2).u64(5000000000ull).u32(7).u16(4207);
    seed(f, "targets", picked(1, targets));
}

void worldKingReplySeeds() {
    // The first byte picks the reader (modulo 17): 0-8 the interface's
    // replies (13602, 13605, 13614, 13624, 13626, 13629, 13634, 13636,
    // 13643), 9 an info, 10 a sign-up info, 11 a guess info, 12 and 13 the
    // kill rankings, 14 and 15 the record lists, 16 two team records.
    const char* f = "worldking_reply_fuzzer";
    Body fighter;
    fighter.u32(30001).u64(96000).u8(1).u8(3).u32(10).u16(62).str("Rival").u32(1).u16(3).u8(100).u32(0);
    // The larger bodies contain the smaller ones: a ladder is a count of 1 with the fighter, and
    // an info wraps the ladder between its own fields. A change to the fighter layout here
    // therefore reaches each seed built from it.
    Body ladder;
    ladder.u16(1);
    ladder.bytes.insert(ladder.bytes.end(), fighter.bytes.begin(), fighter.bytes.end());
    Body info;
    info.u8(1).u32(2000000000u).u8(2).u8(1).u8(5);
    info.bytes.insert(info.bytes.end(), ladder.bytes.begin(), ladder.bytes.end());
    info.u32(0).u16(20).u8(10).u8(10);
    // The six values at the end are the stakes, preceded by their count. The fuzz program checks
    // that a reader does not write beyond six, whatever count it is given.
    Body guess = Body().u32(100).u8(1).u32(4).u32(6).u16(6).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6);
    Body kills = Body().u16(1).u32(30001).u64(96000).u8(1).u8(3).u32(10).u16(62).str("Rival").u32(1).u16(3).u16(9);
    Body streaks =
            Body().u16(1).u32(30001).u64(96000).u8(1).u8(3).u32(10).u16(62).str("Rival").u32(1).u16(3).u16(4).u8(1);
    Body own = Body().u16(1).u8(1).u8(1).str("Rival").u16(2).u64(77).u32(1700000000u);
    Body global = Body().u16(1).u8(1).str("A").str("B").u16(3).u16(5).u64(78).u32(1700000000u);
    Body teams = Body().u32(1004).str("Me").u16(40).u64(5000).u16(1).u16(3).u16(30).u16(10);
    teams.u32(30001).str("Rival").u16(62).u64(96000).u16(1).u16(8).u16(60).u16(10);
    // Several bodies are used twice, once through the interface and once for the record read
    // alone: info for picks 0 and 9, guess for 2 and 11, own for 3 and 14, global for 4 and 15.
    // The streak ranking differs from the kill ranking by one more byte in each row.
    seed(f, "info", picked(0, info));
    seed(f, "top-five", picked(1, ladder));
    seed(f, "guess", picked(2, guess));
    seed(f, "own-records", picked(3, own));
    seed(f, "records", picked(4, global));
    seed(f, "times", picked(5, Body().u8(3).u32(1700000000u)));
    seed(f, "ladder", picked(6, ladder));
    seed(f, "new-record", picked(7, Body()));
    seed(f, "active", picked(8, Body().u8(1)));
    seed(f, "info-record", picked(9, info));
    seed(f, "sign-info", picked(10, Body().u8(6).u16(30).u8(0).u32(1700003600u)));
    seed(f, "guess-record", picked(11, guess));
    seed(f, "kills", picked(12, kills));
    seed(f, "streaks", picked(13, streaks));
    seed(f, "own-record-list", picked(14, own));
    seed(f, "record-list", picked(15, global));
    seed(f, "teams", picked(16, teams));
}

void composeReplySeeds() {
    // The first byte picks the reader (modulo 4): 0 the result code (13202),
    // 1 the generals made (13203), 2 the equipment made (13204), 3 the
    // lucky-star event (13208).
    const char* f = "compose_reply_fuzzer";
    seed(f, "result", picked(0, Body().u8(5)));
    seed(f, "generals", picked(1, Body().u16(2).u16(12).u8(1).u8(3).u16(10).u8(2).u8(0)));
    seed(f, "equipment", picked(2, Body().u16(1).u16(1003).u16(0).u8(1).u8(2)));
    seed(f, "event", picked(3, Body().u32(1700003600u).str("Lucky week").u16(2).u8(2).u8(4).u16(1).u8(3)));
    // Nine stars where the seed above has two, and an empty title, so the star list is longer than
    // usual while its count is still honest.
    seed(f, "event-nine-stars", picked(3, Body().u32(1700003600u).str("").u16(9).u8(1).u8(2).u8(3).u8(4).u8(5).u8(6)
                                             .u8(7).u8(8).u8(9).u16(1).u8(3)));
}

void homeLandWindowSeeds() {
    // The first byte picks the id (modulo 16): 0-13 the main window's
    // (20216, 20210, 20214, 20212, 20217, 20221, 20222, 20224, 20225, 20204,
    // 20229, 10110, 10111, 10109), 14-15 the information pop-up's (20212, 20224).
    const char* f = "homeland_window_fuzzer";
    Body machine;
    machine.u8(2).u16(30001).u32(2000000000u).u32(0).u32(5).u32(0).u8(1);
    seed(f, "seeded", picked(0, machine));
    // Copies the machine before adding the reward, since the next seed needs the same machine
    // without it. That one uses reward kind 7 where this has kind 1.
    seed(f, "harvest-coin", picked(2, Body(machine).u8(1).u32(120)));
    seed(f, "harvest-unknown-kind", picked(2, Body(machine).u8(7).u32(5)));
    seed(f, "uprooted", picked(3, Body().u8(3)));
    seed(f, "error", picked(9, Body().u8(8)));
    seed(f, "error-255", picked(9, Body().u8(255)));
    seed(f, "friend-log", picked(10, Body().u32(7001).u16(1).str("Ann").u8(1).u8(1).str("").u8(5).u32(1700000000u)));
    seed(f, "coin", picked(13, Body().u32(123456)));
    seed(f, "popup-uprooted", picked(14, Body().u8(1)));
    seed(f, "popup-charged", picked(15, Body().u32(0).u8(1).u8(4).u32(10).u32(2000).u16(0)));
    // The window's other replies (picks in the order of its reply list):
    // the locked sixth machine unlocked, a machine pushed ripe, a mating with
    // one and with two rewards, the mating and charge pushes, a friend's
    // charge with its reward, and the coin and reputation pushes.
    seed(f, "unlocked", picked(1, Body().u8(6).u16(0).u32(0).u32(0).u32(0).u32(0).u8(1)));
    seed(f, "machine-push", picked(4, Body().u8(3).u16(30001).u32(900).u32(0).u32(0).u32(0).u8(1)));
    seed(f, "mated-one", picked(5, Body().u8(1).u16(1).u8(2).u32(50)));
    // Two rewards with different value forms: kind 1 has a plain amount and kind 7 an id and an
    // amount in one number. The shift binds tighter than the bar, so 30001 lands in the upper half
    // and 2 in the lower.
    seed(f, "mated-two", picked(5, Body().u8(0).u16(2).u8(1).u32(100).u8(7).u32(30001u << 16 | 2)));
    seed(f, "mating-push", picked(6, Body()));
    seed(f, "energy-added", picked(7, Body().u32(7001).u8(4).u8(2).u32(10).u32(2000).u16(1).u8(1).u32(30)));
    seed(f, "charge-push", picked(8, Body().u8(4)));
    seed(f, "coin-push", picked(11, Body().u32(5000)));
    seed(f, "reputation-push", picked(12, Body().u32(80)));
}

void teamMatchReplySeeds() {
    // The first byte picks the target (modulo 15): 0-12 the replies 13532,
    // 13502, 13504, 13521, 13506, 13508, 13511, 13514, 13517, 13520, 13522,
    // 13524 and 13526, 13 the picture settings, 14 a 1V3 report.
    const char* f = "team_match_reply_fuzzer";
    // Writes a counted member list into the given body and returns it. With fought set, each
    // member gets one more byte, 0 for the first and 1 for the others; the replies about finished
    // fights need it and the plain lists must not have it.
    auto members = [](Body& b, unsigned count, bool fought) -> Body& {
        b.u16(count);
        for (unsigned i = 0; i < count; ++i) {
            b.u32(100 + i).u64(3000000000ull).u8(1).u8(0).u32(0).u16(40).str("Member" + std::to_string(i + 1));
            if (fought) b.u8(i == 0 ? 0 : 1);
        }
        return b;
    };
    auto fights = [](Body& b, std::initializer_list<std::uint8_t> results) -> Body& {
        b.u16(static_cast<unsigned>(results.size()));
        for (std::uint8_t result : results) {
            Bytes fight = workedFightBody();
            // The last byte of the fight body is its result, so replacing it turns the one worked
            // fight into won and lost ones without touching the rows.
            fight.back() = result;
            b.bytes.insert(b.bytes.end(), fight.begin(), fight.end());
        }
        return b;
    };
    Body open;
    open.u64(9000).u32(12).u32(340).u8(2).u8(1);
    members(open, 3, false);
    members(open, 3, false);
    open.u32(1700003600u);
    Body closed;
    closed.u64(9000).u32(340).u32(12).u32(1700003600u);
    members(closed, 3, false);
    Body refresh;
    refresh.u8(1).u8(0);
    members(refresh, 3, false);
    // The order is fixed: head fields, two member lists with the fought byte, three fights, then
    // two member lists without it. The flag given to members() has to match the position in the
    // reply.
    Body result;
    result.u8(1).u32(300).u32(12).u32(5).u32(12).u32(9).u8(1).u8(0);
    members(result, 3, true);
    members(result, 3, true);
    fights(result, {1, 0, 0});
    members(result, 3, false);
    members(result, 3, false);
    Body rank;
    rank.u32(4).u16(2);
    for (unsigned r = 1; r <= 2; ++r)
        rank.u32(900 + r).u64(5000).u8(0).u8(1).u32(2).u16(50).str("Rower").u32(100 * r).u32(r);
    Body god;
    god.u16(1).u8(1).u32(1700000000u).str("<Win>").str("God").u16(1).u64(77);
    Body own;
    own.u16(1).u32(1700000000u).u8(1).u32(12).u32(300).u32(5).u16(1).str("a,b").u16(1).u64(78);
    Body replay;
    // Five fights come first and the member lists after them, the reverse of the fight result. The
    // same body serves picks 11 and 12, the two replay replies.
    replay.u8(1);
    fights(replay, {1, 1, 1, 1, 1});
    members(replay, 3, true);
    members(replay, 3, true);
    seed(f, "status", picked(0, Body().u8(1)));
    seed(f, "open", picked(1, open));
    seed(f, "closed", picked(2, closed));
    seed(f, "status-value", picked(3, Body().u16(2)));
    seed(f, "refresh", picked(4, refresh));
    seed(f, "fight-result", picked(5, result));
    seed(f, "ladder", picked(6, rank));
    seed(f, "god-reports", picked(7, god));
    seed(f, "own-reports", picked(8, own));
    seed(f, "moved", picked(9, Body().u8(0)));
    seed(f, "fight-error", picked(10, Body().u8(3)));
    seed(f, "replay", picked(11, replay));
    seed(f, "own-replay", picked(12, replay));
    seed(f, "settings", picked(13, Body{text("<Config><Match3v3 Pileumrecourse=\"images/team3v3/medals.plist\" "
                                             "Backgroundrecourse=\"b.plist\" Ordersrecourse=\"o.plist\"><Pileums>"
                                             "<Pileum Number=\"1\" File=\"m1.png\"/><Pileum File=\"m11.png\"/>"
                                             "</Pileums><Orders><Order Number=\"2\"/></Orders></Match3v3></Config>")}));
    // Written byte by byte because it needs text that is not valid UTF-8: the first name looks
    // like a markup tag, and the second has 0xC3 followed by an ordinary bracket. The closing two
    // zeros are an empty list or string.
    seed(f, "story", Bytes{14, 1, 0, 0, 0, 1, 0, 3, '<', 'a', '>', 0, 3, 'G', 0xC3, 0x28, 0, 0});
}

void bagReplySeeds() {
    // The first byte picks the reader (modulo 3): 0 the sale reply (10608),
    // 1 the union reply (10632), 2 suit table text.
    const char* f = "bag_reply_fuzzer";
    seed(f, "sale", picked(0, Body().u8(1).u16(2).u8(1).u16(0).u32(1500).u8(5).u16(20007).u32(3).u32(9000)));
    seed(f, "sale-refused", picked(0, Body().u8(2)));
    seed(f, "union", picked(1, Body().u8(1).u16(1001)));
    seed(f, "union-refused", picked(1, Body().u8(0)));
    seed(f, "suits", picked(2, Body{sampleFile("xml/item/suit.xml")}));
    // A set with eight members, an activation that needs 0 pieces, an attribute type of 99 with a
    // negative value, an activation without attributes, and a set with nothing in it.
    seed(f, "suit-odd", picked(2, Body{text("<suits><set id=\"9\" name=\"x\" group=\"1,2,3,4,5,6,7,8\">"
                                           "<activate needAmount=\"0\"><attr type=\"99\" value=\"-1\"/></activate>"
                                           "<activate needAmount=\"7\"/></set><set/></suits>")}));
}

void chatReplySeeds() {
    // The first byte picks the reply (modulo 19): 0-3 the chat replies 12602,
    // 12603, 12607, 12609; 4-17 the friend replies 11702, 11707, 11721,
    // 11709, 11731, 11732, 11740, 11742, 11745, 11746, 11743, 20230, 20231,
    // 20232; 18 the worship sign-in's info (11946).
    const char* f = "chat_reply_fuzzer";
    // The three lambdas append to the body passed in and return it, so one reply can take several
    // records in a row. Their field orders differ although they look alike, so they cannot stand
    // in for one another.
    auto line = [](Body& b, unsigned channel, const std::string& name, const std::string& said) -> Body& {
        return b.u8(channel).str(name).str(said).u8(2).u64(1700000000).u32(4242).str("Harbour");
    };
    auto friendRecord = [](Body& b, std::uint32_t role, const std::string& name) -> Body& {
        b.u32(role).u8(1).u8(30).u8(2).str(name).u64(98000).u32(0).str("Hill").u32(0).u32(0).u32(7).u16(3).u8(1).u8(1);
        return b.u32(1700000000).u32(1699999999).u32(1700003600).u32(0).u32(0);
    };
    auto people = [](Body& b, std::uint32_t role, const std::string& name) -> Body& {
        return b.u32(role).u8(2).u8(12).u8(0).str(name).u64(5000).u32(1699990000).str("Vale").u32(0).u8(1);
    };
    seed(f, "talk-ok", picked(0, Body().u8(0).u8(1)));
    Body push;
    // The text contains a numbered placeholder, square-bracket markup and an angle-bracket tag, so
    // it goes through whatever formatting the chat line gets without being taken for a command.
    line(push, 1, "Aster", "hello {0} [b]there[/b] <c>");
    seed(f, "line-push", picked(1, push));
    Body world;
    line(world, 3, "Brio", "\xe4\xbd\xa0\xe5\xa5\xbd");
    seed(f, "world-push", picked(1, world));
    seed(f, "mutes", picked(2, Body().u16(2).str("Aster").str("Brio")));
    Body recent;
    recent.u8(1).u16(2);
    for (const char* name : {"Aster", "Cato"})
        recent.u8(0).str(name).str("hi").u8(1).u64(1699999000).u32(77).u8(0).str("Port");
    seed(f, "recent", picked(3, recent));
    Body friends;
    // The count comes before the records and has to match the number of friendRecord calls. Two
    // single bytes follow the list, as they do in the seed with an empty list.
    friends.u8(1).u16(2);
    friendRecord(friends, 501, "Dara");
    friendRecord(friends, 502, "Eli");
    friends.u8(3).u8(5);
    seed(f, "friends", picked(4, friends));
    seed(f, "enemies", picked(4, Body().u8(2).u16(0).u8(3).u8(5)));
    Body toAdd;
    toAdd.u16(2);
    people(toAdd, 601, "Fen");
    people(toAdd, 602, "Gus");
    seed(f, "to-add", picked(5, toAdd));
    Body found;
    found.u16(1);
    people(found, 603, "Hale");
    seed(f, "search", picked(6, found));
    seed(f, "invited", picked(7, Body().u8(1)));
    seed(f, "removed", picked(8, Body().u8(1).u8(1).u32(501)));
    seed(f, "removed-push", picked(9, Body().u8(1).u32(502)));
    Body accepted;
    accepted.u8(1);
    friendRecord(accepted, 503, "Ivo");
    seed(f, "accepted", picked(10, accepted));
    seed(f, "energy-sent", picked(11, Body().u8(0).u32(501)));
    seed(f, "energy-taken", picked(12, Body().u8(0).u16(2).u32(501).u32(502).u8(1)));
    seed(f, "gift-push", picked(13, Body().u32(501).u8(1)));
    seed(f, "sent-push", picked(14, Body().u32(502)));
    seed(f, "rest-push", picked(15, Body().u32(501).u32(1700007200)));
    seed(f, "monster-push", picked(16, Body().u32(501).u32(9).u16(4)));
    seed(f, "gold-push", picked(17, Body().u32(502).u32(1699999999).u32(1700003600).u32(0).u32(0)));
    seed(f, "sign-in", picked(18, Body().u8(1).u8(3).u8(0).u8(1).str("Aster")));
}

void emperorReplySeeds() {
    // The first byte picks the reader (modulo 8): 0-3 the manager's state
    // (12804), bet (12814), offer (12816) and guess-list (12811) replies;
    // 4-7 the live fight, the replay list, the guess list and the bet offer.
    const char* f = "emperor_reply_fuzzer";
    Body state;
    // The two role numbers 9001 and 9002 in the head are those of the first two rivals in the
    // list, whose numbers run from 9001 to 9008, so looking them up succeeds. The 8 at the end is
    // the count for the loop that follows.
    state.u8(1).u8(3).u8(2).u8(1).u16(1).u32(500).u32(9001).u32(9002).u16(8);
    for (unsigned i = 0; i < 8; ++i)
        state.u32(9001 + i).str("Rival" + std::to_string(i)).u8(i % 3).u8(i < 4 ? 2 : 1).u8(i % 2 + 1);
    state.u64(1700003600);
    seed(f, "state", picked(0, state));
    seed(f, "state-closed", picked(0, Body().u8(2)));
    seed(f, "bet", picked(1, Body().u8(1)));
    seed(f, "offer", picked(2, Body().u8(1)));
    seed(f, "guess-list", picked(3, Body().u8(1).u16(1).str("A").str("B").str("A").u32(100).u8(1)));
    seed(f, "live-fight", picked(4, Body().str("Rival0").str("Rival1").u8(1).u8(3).u8(2).u64(77001)));
    seed(f, "replays", picked(5, Body().u16(2).str("A").str("B").u8(1).u64(1).str("C").str("D").u8(0).u64(2)));
    seed(f, "guesses", picked(6, Body().u16(2).str("A").str("B").str("A").u32(100).u8(1).str("C").str("D").str("D")
                                       .u32(200).u8(0)));
    seed(f, "bet-offer",
         picked(7, Body().u8(1).u32(1000).u8(2).u32(5000).u8(3).u32(10000).u32(9001).u32(3).u32(9002).u32(5)));
}

void eventReplySeeds() {
    // The first byte picks the reader (modulo 10): 0 the level race's units
    // (11960), 1 its ranking (11963), 2 the gift-money store (11952), 3 the
    // collect reply's reward blocks, 4 worship reward entries, 5-7 the
    // worship window fed 11946, 11948, 11950, 8 the gift-money page fed
    // 11952, 9 a collecting row fed 11956.
    const char* f = "event_reply_fuzzer";
    const Bytes unit{0, 0, 0, 5, 0, 0, 0, 6, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 1, 0, 1, 'u',
                     0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes event{1, 0, 1, 'e', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1,
                      3, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 10, 0, 0, 0, 100};
    seed(f, "race-units", picked(0, Body{unit}));
    Body ranking;
    ranking.u16(2);
    // Rows descend in points, 9000 and 4500, as a ranking does. Each ends with a reward in the
    // layout of rewardBlockSeeds: five amounts, one item and one general.
    for (unsigned i = 1; i <= 2; ++i) {
        ranking.u64(9000 / i).u8(i).str(i == 1 ? "Aster" : "Me");
        for (unsigned k = 0; k < 5; ++k) ranking.u32(100 * i);  // the five prize amounts
        ranking.u16(1).u16(20007).u8(1).u8(0).u16(2).u16(1).u16(3).u16(4).u16(10);
    }
    seed(f, "race-ranking", picked(1, ranking));
    // This body is used again for the page at pick 8, so the store and the window that shows it
    // start from the same event.
    seed(f, "gift-money", picked(2, Body{event}));
    seed(f, "collect-blocks", picked(3, Body().u32(100).u32(5).u32(2).u32(7).u32(0).u32(1)));
    seed(f, "worship-entries", picked(4, Body().u16(2).u8(1).u32(0).u32(500).u8(2).u32(0).u32(20)));
    seed(f, "worship-info", picked(5, Body().u8(0).u8(2).u8(0).u8(1).str("Orla")));
    seed(f, "worship-box", picked(6, Body().u8(1).u16(2).u8(1).u32(0).u32(500).u8(4).u32(0).u32(3)));
    seed(f, "worship-sign", picked(7, Body().u8(1).u16(1).u8(2).u32(0).u32(50)));
    seed(f, "gift-money-page", picked(8, Body{event}));
    seed(f, "collected", picked(9, Body().u8(1).u16(1).u32(100).u32(5).u32(2)));
}

void kingReplySeeds() {
    // The first byte picks the reply (modulo 5): the state (12102), the
    // encouragement result (12121), the live-fight push (12130), the report
    // list (12151) and the rank list (12161).
    const char* f = "king_reply_fuzzer";
    // Start time, state, round, score, last period, champion, last rank,
    // encouragement level, joined (1) or not (2), current rank.
    seed(f, "state",
         picked(0, Body().u32(1700003600).u8(2).u8(3).u16(40).u32(6).str("Aster").u16(4).u8(2).u8(1).u16(9)));
    seed(f, "state-idle",
         picked(0, Body().u32(1700003600).u8(0).u8(0).u16(0).u32(0).str("").u16(0).u8(0).u8(2).u16(0)));
    // A result of 1 is followed by two more bytes, a refusal by none, so the reader must look at
    // the result before it reads on.
    seed(f, "buff", picked(1, Body().u8(1).u8(0).u8(3)));
    seed(f, "buff-refused", picked(1, Body().u8(2)));
    seed(f, "new-fight", picked(2, Body().str("Aster").str("Brio").u8(1).u64(88001)));
    seed(f, "new-final", picked(2, Body().str("Aster").str("Brio").u8(6).u64(88002)));
    seed(f, "reports", picked(3, Body().u16(3).str("A").str("B").u8(1).u64(1).str("C").str("D").u8(2).u64(2)
                                      .str("E").str("F").u8(6).u64(3)));
    seed(f, "ranks", picked(4, Body().u8(0).u16(2).u32(90).u16(3).u16(30).u16(40).u16(20).str("Aster")
                                    .u32(80).u16(2).u16(50).u16(30).str("Brio")));
}

void onesReplySeeds() {
    // The first byte picks the reply (modulo 10): 0 the state (12921) to the
    // store and both windows, 1 sign-up (12911), 2 replay (12906), 3 the
    // live fight (12901), 4 the entrants (12907), 5 the entrant list
    // (12925), 6 the reports (12904), 7 the candidates (12933), 8 the
    // support result (12931), 9 a fight record read alone.
    const char* f = "ones_reply_fuzzer";
    // One fight record of fixed width apart from the two names, with two replay numbers behind
    // their count. State, live fight, reports and the record read alone all use it, so a change of
    // the layout is made here once.
    auto record = [](Body& b, const std::string& a, const std::string& c) -> Body& {
        b.str(a).str(c).u16(2).u64(71).u64(72).u32(11).u32(12).u64(9000).u64(8000).u8(2).u8(1).u8(0).u8(3).u8(1);
        return b.u16(3).u16(4).u16(2).u8(1).u8(0);
    };
    auto candidate = [](Body& b, std::uint32_t role, const std::string& name) -> Body& {
        return b.u32(role).str(name).u8(1).u16(60).u64(12000).u64(50).u8(2).u16(7);
    };
    Body state;
    state.u8(2).u32(1700003600).u16(5).u8(1).u16(2);
    record(state, "Aster", "Brio");
    record(state, "Cato", "Dara");
    state.str("Aster").u32(300).u32(7).u8(0).u8(1).u8(1).u16(2).str("Aster").str("Brio").u16(1).str("Cato");
    seed(f, "state", picked(0, state));
    // The same fields as the state above with each list empty and no champion name, which shows
    // that the tail after the lists is read even when nothing precedes it.
    seed(f, "state-closed", picked(0, Body().u8(0).u32(0).u16(1).u8(0).u16(0).str("").u32(0).u32(0).u8(0).u8(0).u8(0)
                                             .u16(0).u16(0)));
    seed(f, "sign", picked(1, Body().u8(1)));
    seed(f, "replay", picked(2, Body{workedFightBody()}));
    Body live;
    record(live, "Aster", "Brio");
    seed(f, "live-fight", picked(3, live));
    seed(f, "entrants", picked(4, Body().u16(2).str("Aster").str("Brio").u16(1).str("Cato")));
    seed(f, "entrant-list", picked(5, Body().u8(0).u16(2).str("Aster").u16(3).str("Brio").u16(4)));
    Body reports;
    reports.u8(1).u16(2);
    record(reports, "Aster", "Brio");
    record(reports, "Cato", "Dara");
    seed(f, "reports", picked(6, reports));
    Body candidates;
    candidates.u16(2);
    candidate(candidates, 10, "Aster");
    candidate(candidates, 11, "Brio");
    candidates.u32(10);
    seed(f, "candidates", picked(7, candidates));
    seed(f, "support", picked(8, Body().u8(1).u32(11)));
    Body alone;
    record(alone, "Eli", "");
    seed(f, "record", picked(9, alone));
}

/// A perfect-race match record: names, replay ids, role ids, powers, round
/// and group, sexes, titles, heads and one won flag per fight.
Body& raceMatch(Body& b, const std::string& atk, const std::string& def, unsigned round, unsigned group,
                unsigned fights) {
    // The number of fights is written twice, here before the replay ids and later before the won
    // flags, and both come from the same parameter. For round 4 with three fights the ids are
    // 9041, 9042 and 9043, and the flags are 0, 1 and 0.
    b.str(atk).str(def).u16(fights);
    for (unsigned i = 1; i <= fights; ++i) b.u64(9000 + round * 10 + i);
    b.u32(40001).u32(40002).u64(60000).u64(55000).u8(round).u8(group).u8(1).u8(0).u8(2).u8(1).u32(3).u32(4);
    b.u16(fights);
    for (unsigned i = 0; i < fights; ++i) b.u8(i % 2);
    return b;
}

void raceReplySeeds() {
    // The first byte picks the reader (modulo 7): the interface's info
    // (13413), group list (13409), decided match (13418), bracket push
    // (13419), step push (13420) and own record (13428); 6 a match record
    // read alone.
    const char* f = "race_reply_fuzzer";
    Body info;
    info.u8(3).u32(1700003600).u16(2).u8(1).u16(3);
    for (unsigned pos = 1; pos <= 3; ++pos)
        info.u32(40000 + pos).str("Racer" + std::to_string(pos)).u8(1).u8(2).u32(0).u8(pos);
    info.str("Aster").u8(2).u8(1);
    seed(f, "info", picked(0, info));
    Body group;
    group.u8(2).u16(2);
    for (unsigned i = 1; i <= 2; ++i)
        group.u32(40200 + i).str("Racer" + std::to_string(i)).u64(41000).u16(40).u8(1).u8(0).u32(i);
    seed(f, "group-list", picked(1, group));
    Body decided;
    raceMatch(decided, "Racer1", "Racer2", 4, 0, 3);
    // Round 4 with group 0 and three fights stands for a match of the final part, while the own
    // records below have group 2 and a single fight each.
    seed(f, "decided", picked(2, decided));
    seed(f, "bracket-push", picked(3, Body().u32(40001).str("Racer1").u8(1).u8(2).u32(0).u8(13)));
    seed(f, "step-push", picked(4, Body().u8(4).u32(1700007200)));
    Body own;
    own.u16(2);
    raceMatch(own, "Me", "Racer1", 9, 2, 1);
    raceMatch(own, "Me", "Racer2", 8, 2, 1);
    seed(f, "own-record", picked(5, own));
    Body alone;
    raceMatch(alone, "Racer3", "", 5, 0, 2);
    seed(f, "record", picked(6, alone));
}

void raceRecordSeeds() {
    // The first byte picks the reader (modulo 3): a pushed match (13401) to
    // the group's live feed, to the final's live feed, or a history page
    // (13405) to the group history of group 2.
    const char* f = "race_record_fuzzer";
    Body group;
    raceMatch(group, "Racer1", "Racer4", 8, 2, 1);
    seed(f, "group-live", picked(0, group));
    Body final;
    raceMatch(final, "Racer1", "Racer2", 4, 0, 3);
    seed(f, "final-live", picked(1, final));
    Body page;
    // The page starts with round 9 and group 2, and both matches on it are built with the same
    // round and group, so they belong to the page that announces them.
    page.u8(9).u8(2).u16(2);
    raceMatch(page, "Racer1", "Racer4", 9, 2, 1);
    raceMatch(page, "Racer2", "Racer5", 9, 2, 1);
    seed(f, "history", picked(2, page));
}

void socialReplySeeds() {
    // The first byte picks the reply (modulo 3): the gift-code answer
    // (12202), the invitation code answer (11821), the invited list (11831).
    const char* f = "social_reply_fuzzer";
    seed(f, "gift", picked(0, Body().u8(0).u16(0).u32(5000).u32(0).u32(0).u32(50).u32(0).u16(2).u16(20007).u8(0).u8(0)
                                  .u16(3).u16(1001).u8(1).u8(0).u16(1).u16(1).u16(10).u16(0).u16(0)));
    seed(f, "gift-refused", picked(0, Body().u8(2)));
    seed(f, "code-accepted", picked(1, Body().u8(0).str("Aster")));
    seed(f, "code-refused", picked(1, Body().u8(3)));
    Body invited;
    invited.u16(2);
    invited.u32(501).u8(1).u8(20).u8(1).str("Brio").u8(1);
    invited.u32(502).u8(2).u8(35).u8(0).str("Cato").u8(0);
    seed(f, "invited", picked(2, invited));
}

void webViewHtmlSeeds() {
    // The whole input is the page: its runs, the label's runs and, split in
    // lines, payment addresses then prefixes with their messages.
    const char* f = "web_view_html_fuzzer";
    seed(f, "page", text("<html><body><font color=\"#FF6600\" size=\"5\">\xe8\xae\xa2\xe5\x8d\x95 T1</font><br/>"
                         "<b>bold</b> &amp; &lt;x&gt; &#x41;&#66; &nbsp;<p>para</p>"
                         "<a href=\"x\">link</a></body></html>"));
    seed(f, "label", text("[color=ff0000]red[/color] <font size=\"30\" color=\"#00ff00\">big</font>\nline two"));
    // Four lines: two payment addresses and then the two prefixes they begin with, in the same
    // order, so each address has a prefix that matches it.
    seed(f, "payment-urls", text("http://pay.example/ali/T1?o=1\nhttp://pay.example/ten/T2\n"
                                 "http://pay.example/ali/\nhttp://pay.example/ten/\n"));
    // References that must not become characters as they stand: an unknown name, a number beyond
    // Unicode, zero, and 55296, which is the surrogate 0xD800. One ampersand entity lacks its
    // semicolon, and valid ones follow.
    seed(f, "entities", text("&unknown; &#xFFFFFFFF; &#0; &#55296; &amp &lt;&gt;&quot;&apos;"));
}

void worldKingFieldSeeds() {
    // The first byte picks the target (modulo 4): the tactical reset
    // (13618), the fight (13620), the attempt purchase (13641) answers, or
    // a record sentence: template, name and name apart by zero bytes.
    const char* f = "worldking_field_fuzzer";
    // Adds a counted ladder of three rows with falling power: 89000, 88000 and 87000. It returns
    // the body it was given, so the head fields must be written before the call.
    auto ladder = [](Body& b) -> Body& {
        b.u16(3);
        for (unsigned rank = 1; rank <= 3; ++rank) {
            b.u32(7000 + rank).u64(90000 - rank * 1000).u8(rank % 2).u8(1).u32(0).u16(40);
            b.str("King" + std::to_string(rank));
            b.u32(rank).u16(1).u8(100).u32(0);
        }
        return b;
    };
    Body reset;
    reset.u8(0).u32(1700000600);
    seed(f, "reset", picked(0, ladder(reset)));
    seed(f, "reset-refused", picked(0, Body().u8(2)));
    Body fought;
    fought.u8(1).u16(1);
    const Bytes fight = workedFightBody();
    fought.bytes.insert(fought.bytes.end(), fight.begin(), fight.end());
    fought.u16(2).u32(20);
    seed(f, "fight", picked(1, ladder(fought)));
    seed(f, "fight-refused", picked(1, Body().u8(3)));
    seed(f, "purchase", picked(2, Body().u8(0).u8(5)));
    // The three parts are separated by zero bytes, which are pushed one by one because a literal
    // would end at them. The template asks for two names and a number while two names are
    // supplied, and one name is in angle brackets like a tag.
    Bytes sentence = text("%s defeated %s and took rank %d");
    sentence.push_back(0);
    const Bytes names = text("<Aster>");
    sentence.insert(sentence.end(), names.begin(), names.end());
    sentence.push_back(0);
    sentence.push_back('B');
    seed(f, "sentence", picked(3, Body{sentence}));
}

void treasureReplySeeds() {
    // The first byte picks the id (modulo 18): 0-9 the treasure house's
    // 13003, 13005, 13007, 13010, 13012, 13014, 13017, 13019, 13021, 13024;
    // 10-14 the firecracker's 13102, 13104, 13107, 13109, 13112; 15 reward
    // blocks read alone; 16 and 17 the firecracker panel's 13107 and 13112.
    const char* f = "treasure_reply_fuzzer";
    // A card has 8 bytes: position, kind, type, a fixed 1 and a 32-bit value.
    auto card = [](Body& b, unsigned position, unsigned kind, unsigned type, std::uint32_t value) -> Body& {
        return b.u8(position).u8(kind).u8(type).u8(1).u32(value);
    };
    // One reward block of 36 bytes: five amounts, a list with one item and a list with one
    // general. It appends to its argument, so each call adds another block to the same body.
    auto reward = [](Body& b) -> Body& {
        b.u32(100).u32(10).u32(20).u32(5).u32(3).u16(1).u16(20007).u8(1).u8(0).u16(2);
        return b.u16(1).u16(1).u16(10).u16(3);
    };
    Body board;
    board.u8(1).u8(3).u8(1).u16(1).u8(1).u8(0).u32(1000).u16(16);
    // Writes the 16 cards announced just before. The kind p % 3 + 1 runs 2, 3, 1 and repeats, so
    // all three kinds are on the board.
    for (unsigned p = 1; p <= 16; ++p) card(board, p, p % 3 + 1, 4, 10 * p);
    board.u16(10).u16(20).u32(500);
    seed(f, "board", picked(0, board));
    seed(f, "open", picked(1, Body().u8(1)));
    // Each turn is two lists of one card at the same position, 5 for the first turn, then 6 and 7.
    // The seed for the tenfold exploration has three turns, so the reader has to go by the count
    // in the reply and not by ten.
    auto turns = [&](Body& b, unsigned count) -> Body& {
        b.u16(count);
        for (unsigned t = 0; t < count; ++t) {
            b.u16(1);
            card(b, 5 + t, 1, 4, 300);
            b.u16(1);
            card(b, 5 + t, 2, 3, 40);
        }
        return b;
    };
    Body one;
    one.u8(1).u8(2);
    seed(f, "explore", picked(2, turns(one, 1)));
    Body ten;
    ten.u8(1).u8(0).u8(3);
    seed(f, "explore-ten", picked(3, turns(ten, 3)));
    Body refreshed;
    refreshed.u8(1).u16(16);
    for (unsigned p = 1; p <= 16; ++p) card(refreshed, p, 1, 5, p);
    seed(f, "refresh", picked(4, refreshed));
    seed(f, "box", picked(5, Body().u8(1).u16(2).u8(1).u8(0).u8(2).u8(0)));
    Body ranks;
    ranks.u8(1).u8(0).u8(0).u16(2).u32(400).str("Me");
    reward(ranks);
    ranks.u16(2);
    for (unsigned i = 1; i <= 2; ++i) {
        ranks.u8(0).u16(i).u32(900 / i).str("Ranker" + std::to_string(i));
        reward(ranks);
    }
    seed(f, "ranks", picked(6, ranks));
    Body rankReward;
    rankReward.u8(1).u8(2);
    seed(f, "rank-reward", picked(7, reward(rankReward)));
    Body boxes;
    boxes.u16(5);
    // The inner chain is evaluated first, so the box number and its price are in the body before
    // reward() appends the block.
    for (unsigned k = 1; k <= 5; ++k) reward(boxes.u8(k).u32(10 * k));
    seed(f, "boxes", picked(8, boxes));
    seed(f, "closed", picked(9, Body().u8(1)));
    Body fire;
    fire.u8(1).str("Festival").u16(0).u16(0).u32(1).u32(2).u32(3).u32(4).u8(20).u8(18).u32(5).u8(1).u8(1).u16(9).u16(3);
    for (unsigned k = 1; k <= 3; ++k) fire.u32(100 * k).u8(10 - k);
    seed(f, "fire-state", picked(10, fire));
    seed(f, "fire-count", picked(11, Body().u32(120).u8(9)));
    Body setOff;
    setOff.u8(1).u32(12).u16(5).u8(1).u16(2);
    reward(setOff);
    reward(setOff);
    seed(f, "set-off", picked(12, setOff));
    Body fireRanks;
    fireRanks.u16(2);
    for (unsigned i = 1; i <= 2; ++i) {
        fireRanks.u8(i).str("Ranker" + std::to_string(i)).u32(90 / i).u16(1);
        reward(fireRanks);
    }
    seed(f, "fire-ranks", picked(13, fireRanks));
    Body fireReward;
    fireReward.u8(1).u16(1);
    // reward() changes fireReward itself, not a copy. The panel seed at the end uses the same
    // variable and therefore already contains the reward; calling reward() there again would add a
    // second block.
    seed(f, "fire-reward", picked(14, reward(fireReward)));
    Body blocks;
    reward(reward(blocks));
    seed(f, "blocks", picked(15, blocks));
    seed(f, "panel-set-off", picked(16, setOff));
    seed(f, "panel-reward", picked(17, fireReward));
}

void equipGrowthReplySeeds() {
    // The first byte picks the reply (modulo 4): a reinforce (10621) or an
    // automatic reinforce (10623) of sword 0x501, a rank-up (10626) of it
    // eating 0x502, a refinement (10634) of treasure 0x801.
    const char* f = "equip_growth_reply_fuzzer";
    seed(f, "reinforce", picked(0, Body().u8(1).u64(0x501).u16(6)));
    // A uid that is neither the sword's nor the other two named for this program, so the reader
    // gets a reply about an item it should not find.
    seed(f, "reinforce-other", picked(0, Body().u8(1).u64(0x999).u16(3)));
    seed(f, "reinforce-refused", picked(0, Body().u8(3)));
    seed(f, "auto", picked(1, Body().u8(1).u64(0x501).u16(3).u16(6).u16(8).u16(9)));
    // A count of 2 with the levels 3 and then 1. The seed before rises through 6, 8 and 9; here
    // the last step is lower than the one before, so code that takes differences between steps
    // gets a negative one.
    seed(f, "auto-falling", picked(1, Body().u8(1).u64(0x501).u16(2).u16(3).u16(1)));
    seed(f, "auto-refused", picked(1, Body().u8(2)));
    seed(f, "rank-up", picked(2, Body().u8(1).u64(0x501).u64(0x502).u8(5).u8(2)));
    seed(f, "rank-up-refused", picked(2, Body().u8(3)));
    seed(f, "refine", picked(3, Body().u8(1).u64(0x801).u8(5).u16(70)));
    // The largest values both fields can hold, 255 in one byte and 65535 in two, to go past the
    // end of any level table.
    seed(f, "refine-top", picked(3, Body().u8(1).u64(0x801).u8(255).u16(65535)));
    seed(f, "refine-refused", picked(3, Body().u8(4)));
}

void storeShareReplySeeds() {
    // The first byte picks the reader (modulo 4): 0 the store's unfinished
    // transactions (JSON) then their confirmations, 1 a purchase
    // confirmation (10191), 2 the binding reward (11811), 3 the share reward
    // (11813).
    const char* f = "store_share_reply_fuzzer";
    // The transactions t1 and t2 carry the same receipt, so confirming one may also match the
    // other. The list goes on with a failed one, one in state 3 without a receipt, and one that
    // has neither product nor receipt.
    seed(f, "transactions",
         picked(0, Body{text("{\"transactions\":[{\"id\":\"t1\",\"state\":1,\"product\":\"1\",\"receipt\":\"r-1\"},"
                             "{\"id\":\"t2\",\"state\":1,\"product\":\"1\",\"receipt\":\"r-1\"},"
                             "{\"id\":\"t3\",\"state\":2,\"error\":2},{\"id\":\"t4\",\"state\":3,\"product\":\"1\"},"
                             "{\"id\":\"t5\",\"state\":1}]}")}));
    seed(f, "confirmed", picked(1, Body().u8(1).str("receipt-1").u32(60).u8(1).u32(6).u32(1)));
    seed(f, "duplicate", picked(1, Body().u8(3).str("receipt-1")));
    // Names a receipt that does not occur in the other seeds, so the answer cannot be matched to a
    // waiting purchase.
    seed(f, "illegal-other", picked(1, Body().u8(2).str("receipt-9")));
    seed(f, "failed", picked(1, Body().u8(9)));
    seed(f, "bind-reward", picked(2, Body().u8(1)));
    seed(f, "share-reward", picked(3, Body().u8(1)));
    seed(f, "share-repeated", picked(3, Body().u8(2)));
}

// Each function writes to folders of its own, so the order of the calls does not matter. A new
// seed function has to be added to this list, or its program gets no folder.
int main(int argc, char** argv) {
    // The wrong number of arguments ends the run with status 2, apart from status 1 for seeds that
    // could not be made, and before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_maker <corpus-root>\n");
        return 2;
    }
    g_root = argv[1];
    imageSeeds();
    pvrSeeds();
    compressedSeeds();
    plistSeeds();
    spriteSheetSeeds();
    textSeeds();
    xmlSeeds();
    aescryptSeeds();
    socketSeeds();
    serverListSeeds();
    fightSeeds();
    playerStoreSeeds();
    rewardBlockSeeds();
    richTextSeeds();
    verFileSeeds();
    gateReplySeeds();
    accountReplySeeds();
    noticeReplySeeds();
    broadcastSeeds();
    teamCompareDetailSeeds();
    roleLineUpSeeds();
    devServerRequestSeeds();
    peerAnswerSeeds();
    campaignTableSeeds();
    campaignReplySeeds();
    arenaReplySeeds();
    taskReplySeeds();
    bossEventSeeds();
    mailReplySeeds();
    homeLandReplySeeds();
    shopReplySeeds();
    activityReplySeeds();
    huarongReplySeeds();
    growthReplySeeds();
    worldKingReplySeeds();
    composeReplySeeds();
    robReplySeeds();
    homeLandWindowSeeds();
    teamMatchReplySeeds();
    bagReplySeeds();
    chatReplySeeds();
    emperorReplySeeds();
    eventReplySeeds();
    kingReplySeeds();
    onesReplySeeds();
    raceReplySeeds();
    raceRecordSeeds();
    socialReplySeeds();
    webViewHtmlSeeds();
    worldKingFieldSeeds();
    treasureReplySeeds();
    equipGrowthReplySeeds();
    storeShareReplySeeds();
    // A failed seed shows here at the end and not at once, so a build that checks the status
    // stops, with the complete list of failures already printed.
    return g_failed ? 1 : 0;
}
