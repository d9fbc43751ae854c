#pragma once
// How large a picture the game reads back and encodes. A shot holds a few RGBA copies of itself at once (the
// target, the read-back, the encoder's rows): at 8192 a side that is about 1 GB at its peak, which still fits
// a 4 GB machine; 16384 a side would need four times that.
namespace rf::screenshot {

constexpr int kMaxSide = 8192;

}  // namespace rf::screenshot
