/*
 * Reads and writes the integer and text fields of fixed-layout byte records. The integer getters
 * and setters differ only in width and sign: they funnel into one little-endian reader and one
 * writer, which share a single bounds test. Strings come in two forms, a stand-alone buffer and a
 * field at an offset, with the same clamping. Nothing here reports failure, so a caller can't tell
 * a field beyond the end from a stored zero or an empty text.
 */
#include "base/bytes.h"

#include <algorithm>

namespace kit {

namespace {

// The subtraction comes after the offset test so it can't wrap, whereas offset + width could for a
// huge offset. With size 10 and offset 8, a width of 2 fits and a width of 4 does not.
bool fits(std::size_t size, std::size_t offset, std::size_t width) {
    return offset <= size && width <= size - offset;
}

uint32_t getLittleEndian(std::span<const uint8_t> bytes, std::size_t offset, std::size_t width) {
    if (!fits(bytes.size(), offset, width)) return 0;
    uint32_t value = 0;
    // Runs from the last byte down, so the most significant byte goes in first: 34 12 gives 0x12,
    // then 0x1234.
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | bytes[offset + i];
    return value;
}

void putLittleEndian(std::span<uint8_t> bytes, std::size_t offset, std::size_t width, uint32_t value) {
    // A field that fits only in part is left wholly untouched, never half written.
    if (!fits(bytes.size(), offset, width)) return;
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

}  // namespace

uint8_t getU8(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<uint8_t>(getLittleEndian(bytes, offset, 1));
}
uint16_t getU16(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<uint16_t>(getLittleEndian(bytes, offset, 2));
}
uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset) {
    return getLittleEndian(bytes, offset, 4);
}
int16_t getI16(std::span<const uint8_t> bytes, std::size_t offset) {
    // The unsigned bits are reinterpreted as two's complement: 0xFFFE reads as -2.
    return static_cast<int16_t>(getU16(bytes, offset));
}
int32_t getI32(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<int32_t>(getU32(bytes, offset));
}

void putU8(std::span<uint8_t> bytes, std::size_t offset, uint8_t value) { putLittleEndian(bytes, offset, 1, value); }
void putU16(std::span<uint8_t> bytes, std::size_t offset, uint16_t value) { putLittleEndian(bytes, offset, 2, value); }
void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) { putLittleEndian(bytes, offset, 4, value); }
void putI16(std::span<uint8_t> bytes, std::size_t offset, int16_t value) {
    putU16(bytes, offset, static_cast<uint16_t>(value));
}
void putI32(std::span<uint8_t> bytes, std::size_t offset, int32_t value) {
    putU32(bytes, offset, static_cast<uint32_t>(value));
}

std::string decodeShortString(std::span<const uint8_t> bytes, std::size_t capacity) {
    if (bytes.empty()) return {};
    capacity = std::min(capacity, kMaxShortStringCapacity);
    // The smallest of three limits wins: a length byte of 200 with capacity 20 in an 11-byte
    // buffer gives 10 characters. The empty test above keeps size() - 1 from wrapping.
    std::size_t length = std::min<std::size_t>({bytes[0], capacity, bytes.size() - 1});
    return std::string(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

std::vector<uint8_t> encodeShortString(std::string_view text, std::size_t capacity) {
    capacity = std::min(capacity, kMaxShortStringCapacity);
    std::vector<uint8_t> bytes(capacity + 1, 0);
    std::size_t length = std::min(text.size(), capacity);
    bytes[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, bytes.begin() + 1);
    return bytes;
}

std::string getShortString(std::span<const uint8_t> record, std::size_t offset, std::size_t capacity) {
    const std::span<const uint8_t> text = shortStringBytes(record, offset, capacity);
    return std::string(text.begin(), text.end());
}

std::span<const uint8_t> shortStringBytes(std::span<const uint8_t> record, std::size_t offset, std::size_t capacity) {
    // Must come before the length is computed: it guarantees the length byte exists and that size
    // - offset - 1 can't go below zero.
    if (offset >= record.size()) return {};
    capacity = std::min(capacity, kMaxShortStringCapacity);
    const std::size_t length = std::min<std::size_t>({record[offset], capacity, record.size() - offset - 1});
    return record.subspan(offset + 1, length);
}

void putShortString(std::span<uint8_t> record, std::size_t offset, std::string_view text, std::size_t capacity) {
    // Written in place, as encodeShortString would make it: records hold hundreds of these.
    capacity = std::min(capacity, kMaxShortStringCapacity);
    // The whole field must fit, even for a short text, because the padding is written too.
    if (!fits(record.size(), offset, capacity + 1)) return;
    const std::size_t length = std::min(text.size(), capacity);
    std::span<uint8_t> field = record.subspan(offset, capacity + 1);
    field[0] = static_cast<uint8_t>(length);
    std::copy_n(text.begin(), length, field.begin() + 1);
    // Clears what a longer earlier text left behind, so equal texts give equal bytes.
    std::fill(field.begin() + 1 + static_cast<std::ptrdiff_t>(length), field.end(), uint8_t{0});
}

}  // namespace kit
