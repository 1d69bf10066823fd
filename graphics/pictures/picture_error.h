#pragma once
#include <stdexcept>
#include <string>

// A picture that cannot be read: damaged data, an unreadable file or a missing resource.
class EGraphicError : public std::runtime_error {
public:
    explicit EGraphicError(const std::string& Message) : std::runtime_error(Message) {}
};

// Pictures larger than this many pixels, or wider or higher than MaxPictureSide, are refused.
inline constexpr int64_t MaxPicturePixels = int64_t(1) << 24;
inline constexpr int64_t MaxPictureSide = 16384;

inline bool PictureSizeAllowed(int64_t Width, int64_t Height) {
    return Width <= MaxPictureSide && Height <= MaxPictureSide && Width * Height <= MaxPicturePixels;
}
