/*
 * Works out a picture's format and pixel size from its first bytes, without decoding any pixels.
 * inspectPictureFile vets the path and opens it, and readPictureHeader picks the format from the
 * opening bytes. It then hands the same stream to the PNG or JPEG reader, which carries on from
 * where the signature ended, so the order of reads matters. Every outcome is built by refused or
 * sized, and the side limit is applied last, to real files only; a bare stream is not held to it.
 */
#include "platform/picture_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>

namespace escape::platform {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Segments a JPEG may carry before its frame header (metadata, tables). Real files have a
// handful; the cap keeps a damaged file from making the check walk it all.
constexpr int kMaxJpegSegmentsBeforeFrame = 1000;

PictureHeader refused(std::string why) {
    PictureHeader h;
    h.error = std::move(why);
    return h;
}

// Both formats end here, so the zero check covers them alike. The clamp runs before the cast
// because a larger unsigned value may not fit an int: a width of 2000000000 is stored as
// 1073741824.
PictureHeader sized(PictureFormat format, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return refused("has a header giving a size of 0 pixels");
    PictureHeader h;
    h.ok = true;
    h.format = format;
    // Kept within int; anything this large is refused by the size limit anyway.
    h.width = static_cast<int>(std::min<std::uint32_t>(width, 1u << 30));
    h.height = static_cast<int>(std::min<std::uint32_t>(height, 1u << 30));
    return h;
}

// Reads exactly `n` bytes; false when the stream ends first.
bool readBytes(std::istream& in, std::uint8_t* out, std::size_t n) {
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

// Each byte is widened before its shift; a plain byte would promote to signed int, and shifting a
// high one by 24 would reach the sign bit. The bytes 00 00 01 2C give 256 + 44 = 300.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 8) | p[1];
}

// The CRC-32 that PNG uses, taken bitwise from the low end. The table is built once, on the first
// call, and each input byte then costs one lookup.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The signature is read already; the first chunk must be a whole IHDR.
PictureHeader readPngHeader(std::istream& in) {
    // length, "IHDR", width, height, bit depth, colour type, compression, filter, interlace, CRC
    std::array<std::uint8_t, 4 + 4 + 13 + 4> chunk{};
    if (!readBytes(in, chunk.data(), chunk.size()))
        return refused("is cut short inside its PNG header");
    // Offsets in the 25-byte chunk: length at 0, type at 4, data at 8, and the checksum at 8 + 13
    // = 21.
    const std::uint8_t* type = chunk.data() + 4;
    const std::uint8_t* data = chunk.data() + 8;
    if (bigEndian32(chunk.data()) != 13 ||
        std::string_view(reinterpret_cast<const char*>(type), 4) != "IHDR") {
        return refused("is a PNG whose first chunk is not a proper IHDR header");
    }
    // The checksum covers the type and the data but not the length, hence 17 bytes starting at the
    // type.
    if (crc32(type, 4 + 13) != bigEndian32(data + 13))
        return refused("is a PNG whose header is damaged (checksum)");
    std::uint32_t width = bigEndian32(data), height = bigEndian32(data + 4);
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return refused("is a PNG whose header gives an impossible size");
    int depth = data[8], colour = data[9];
    bool depthFits = false;
    // PNG ties the bit depth to the colour type: palette images (3) stop at 8 bits, and types 2, 4
    // and 6 take only 8 or 16. An unknown type leaves depthFits false.
    switch (colour) {
        case 0:
            depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
            break;
        case 3:
            depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
            break;
        case 2:
        case 4:
        case 6:
            depthFits = depth == 8 || depth == 16;
            break;
        default:
            break;
    }
    if (!depthFits || data[10] != 0 || data[11] != 0 || data[12] > 1) {
        return refused("is a PNG whose header names no valid pixel format");
    }
    return sized(PictureFormat::Png, width, height);
}

bool isJpegFrameMarker(std::uint8_t m) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The start-of-image marker is read already; walks the segments to the frame header.
PictureHeader readJpegHeader(std::istream& in) {
    // Each pass consumes one marker with its segment, so the stream stands at the next marker when
    // the loop repeats. Markers without a segment count towards the cap too.
    for (int segments = 0; segments < kMaxJpegSegmentsBeforeFrame; ++segments) {
        std::uint8_t marker[2];
        if (!readBytes(in, marker, 2)) return refused("is cut short before its JPEG frame header");
        if (marker[0] != 0xFF)
            return refused("is a JPEG whose segments are damaged (no marker where one belongs)");
        while (marker[1] == 0xFF) {  // fill bytes before a marker
            if (!readBytes(in, marker + 1, 1))
                return refused("is cut short before its JPEG frame header");
        }
        std::uint8_t m = marker[1];
        // No length follows these, so reading one would swallow the next marker.
        if ((m >= 0xD0 && m <= 0xD7) || m == 0x01) continue;  // markers without a segment
        if (m == 0x00 || m == 0xD8 || m == 0xD9 || m == 0xDA) {
            return refused("is a JPEG with no frame header before its image data");
        }
        std::uint8_t lengthBytes[2];
        if (!readBytes(in, lengthBytes, 2))
            return refused("is cut short before its JPEG frame header");
        std::uint32_t length = bigEndian16(lengthBytes);
        // The length counts its own two bytes. Below 2, the unsigned length - 2 further down would
        // wrap to a huge skip.
        if (length < 2) return refused("is a JPEG whose segments are damaged (a length below 2)");
        if (isJpegFrameMarker(m)) {
            if (m > 0xC2)
                return refused(
                    "is a kind of JPEG the game does not draw (only baseline and progressive)");
            std::uint8_t frame[6];  // precision, height, width, components
            // 8 is the two length bytes plus the six read here. Height comes before width in the
            // frame, so the arguments below are swapped: 08 01 E0 02 80 03 gives 640 x 480.
            if (length < 8 || !readBytes(in, frame, sizeof frame))
                return refused("is cut short inside its JPEG frame header");
            return sized(PictureFormat::Jpeg, bigEndian16(frame + 3), bigEndian16(frame + 1));
        }
        in.ignore(length - 2);
        // The count shows whether the file really held the whole segment. A length of 2 skips
        // nothing and passes.
        if (static_cast<std::uint32_t>(in.gcount()) != length - 2)
            return refused("is cut short before its JPEG frame header");
    }
    return refused("is a JPEG with too many segments before its frame header");
}

}  // namespace

PictureHeader readPictureHeader(std::istream& in) {
    std::array<std::uint8_t, 8> start{};
    // Only two bytes at first, so that a JPEG's stream is left right after its start marker, where
    // readJpegHeader expects it.
    in.read(reinterpret_cast<char*>(start.data()), 2);
    auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) return refused("is empty");
    if (got == 2 && start[0] == 0xFF && start[1] == 0xD8) return readJpegHeader(in);
    if (got == 2) {
        in.read(reinterpret_cast<char*>(start.data() + 2),
                static_cast<std::streamsize>(start.size() - 2));
        got += static_cast<std::size_t>(in.gcount());
    }
    // Compares only the bytes that arrived, so a file ending within a matching signature is
    // reported as cut short, and one that differs anywhere as neither format.
    bool pngSoFar = std::equal(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(got),
                               kPngSignature.begin());
    if (!pngSoFar) return refused("is neither a PNG nor a JPEG file");
    if (got < start.size()) return refused("is cut short inside its PNG signature");
    return readPngHeader(in);
}

PictureHeader inspectPictureFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Tested before ec, which may be set for a missing file as well; the other order would lose
    // the plainer message.
    if (status.type() == fs::file_type::not_found) return refused("cannot be found");
    if (ec) return refused("cannot be looked at: " + ec.message());
    if (status.type() == fs::file_type::directory)
        return refused("is a folder, not a picture file");
    // Keeps pipes and devices from being opened, where a read could block. Links are followed, so
    // a link to a regular file passes.
    if (status.type() != fs::file_type::regular) return refused("is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refused("cannot be opened for reading");
    PictureHeader header = readPictureHeader(in);
    // A side of exactly 4096 passes and 4097 is refused. The refusal is a new header, so the
    // caller gets the size only in the message.
    if (header.ok && (header.width > kMaxPictureSide || header.height > kMaxPictureSide)) {
        return refused("is " + std::to_string(header.width) + " x " +
                       std::to_string(header.height) + " pixels; a picture may be at most " +
                       std::to_string(kMaxPictureSide) + " pixels each way");
    }
    return header;
}

}  // namespace escape::platform
