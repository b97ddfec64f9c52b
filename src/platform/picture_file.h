// What the core learns of a picture file without decoding it: its kind and its natural
// size, from the file's header. Decoding the pixels is the front end's work; checking the
// header at load lets a damaged or oversized picture be refused by name at start.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

namespace escape::platform {

enum class PictureFormat { Png, Jpeg };

// The largest picture a front end is asked to decode, in pixels each way: a texture of
// 4096 x 4096 already takes 64 MB.
inline constexpr int kMaxPictureSide = 4096;

struct PictureHeader {
    bool ok = false;
    PictureFormat format = PictureFormat::Png;
    int width = 0, height = 0;  // pixels
    std::string error;          // what is wrong with the file, to follow the picture's name
};

// The kind and size from the start of a PNG (its IHDR chunk) or a JPEG (its SOF0, SOF1 or
// SOF2 frame header); refuses a header that is cut short or malformed.
PictureHeader readPictureHeader(std::istream& in);

// The header of the file at `path`, which must be a readable regular file of at most
// kMaxPictureSide pixels each way.
PictureHeader inspectPictureFile(const std::filesystem::path& path);

}  // namespace escape::platform
