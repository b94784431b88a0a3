// Byte runs inside the fixed-layout records of the data files: the common steps of their
// codecs besides the integers and short strings of kit/bytes.h.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace records {

// The first N bytes of bytes, a shorter input filled out with zeros: a codec decodes from this
// copy, so that no field of a short buffer can be read past its end.
template <std::size_t N>
std::array<uint8_t, N> zeroPadded(std::span<const uint8_t> bytes) {
    std::array<uint8_t, N> copy{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), N), copy.begin());
    return copy;
}

// N raw bytes at offset (an area kept as found, a tag without a length byte, a nested record).
// A run that does not fit the buffer is left out.
template <std::size_t N>
void getBytes(std::span<const uint8_t> bytes, std::size_t offset, std::array<uint8_t, N>& out) {
    if (offset > bytes.size() || N > bytes.size() - offset) return;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, out.begin());
}

template <std::size_t N>
void putBytes(std::span<uint8_t> bytes, std::size_t offset, const std::array<uint8_t, N>& in) {
    if (offset > bytes.size() || N > bytes.size() - offset) return;
    std::copy(in.begin(), in.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace records
