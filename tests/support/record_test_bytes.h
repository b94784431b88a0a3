// Hand-building and reading record bytes for the layout tests, written independently of the
// codecs under test so that a test compares the codecs with the file layouts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace record_test {

// A short string at offset: the length byte (by default the text's length), then the text.
inline void putText(std::span<uint8_t> bytes, std::size_t offset, std::string_view text, int lengthByte = -1) {
    bytes[offset] = static_cast<uint8_t>(lengthByte < 0 ? text.size() : static_cast<std::size_t>(lengthByte));
    for (std::size_t i = 0; i < text.size(); ++i) bytes[offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

// The text a length byte at offset announces, taken as stored (no clamping).
inline std::string textAt(std::span<const uint8_t> bytes, std::size_t offset) {
    std::size_t length = bytes[offset];
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
}

inline void putLittleEndian(std::span<uint8_t> bytes, std::size_t offset, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t littleEndianAt(std::span<const uint8_t> bytes, std::size_t offset, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

// Bytes of a fixed pseudo-random pattern, so that a test that needs "any content" is repeatable.
inline void fillPattern(std::span<uint8_t> bytes, unsigned seed) {
    std::mt19937 generator(seed);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
}

// Makes the short string at offset full (length = capacity), so that none of its bytes is an
// unused byte that a writer would zero.
inline void makeFull(std::span<uint8_t> bytes, std::size_t offset, std::size_t capacity) {
    bytes[offset] = static_cast<uint8_t>(capacity);
}

}  // namespace record_test
