// Little-endian integers and short strings inside fixed-layout records.
//
// Every file record of the program is a byte buffer with fields at documented offsets. These
// helpers read and write those fields and never touch a byte outside the buffer: a read that
// would run past the end gives 0 (or the bytes that are there, for strings), a write that would
// run past the end is left out. A codec checks its buffer size once; these keep a wrong offset
// from becoming a memory fault.
//
// A short string is one length byte followed by `capacity` character bytes. A stored length
// above the capacity is read as the capacity; unused bytes are written as zeros.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The largest capacity a short string can have: its length is one byte.
constexpr std::size_t kMaxShortStringCapacity = 255;

uint8_t getU8(std::span<const uint8_t> bytes, std::size_t offset);
uint16_t getU16(std::span<const uint8_t> bytes, std::size_t offset);
uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset);
int16_t getI16(std::span<const uint8_t> bytes, std::size_t offset);
int32_t getI32(std::span<const uint8_t> bytes, std::size_t offset);

void putU8(std::span<uint8_t> bytes, std::size_t offset, uint8_t value);
void putU16(std::span<uint8_t> bytes, std::size_t offset, uint16_t value);
void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value);
void putI16(std::span<uint8_t> bytes, std::size_t offset, int16_t value);
void putI32(std::span<uint8_t> bytes, std::size_t offset, int32_t value);

// A short string whose length byte is bytes[0]. The length is clamped to the capacity and to
// the bytes actually present.
std::string decodeShortString(std::span<const uint8_t> bytes, std::size_t capacity);
// capacity + 1 bytes: the length byte, the text cut to the capacity, zeros after it.
std::vector<uint8_t> encodeShortString(std::string_view text, std::size_t capacity);

// The same at an offset inside a record.
std::string getShortString(std::span<const uint8_t> record, std::size_t offset, std::size_t capacity);
// The bytes of getShortString's text where they lie in the record, for a caller that copies
// them into a place of its own.
std::span<const uint8_t> shortStringBytes(std::span<const uint8_t> record, std::size_t offset, std::size_t capacity);
void putShortString(std::span<uint8_t> record, std::size_t offset, std::string_view text, std::size_t capacity);

}  // namespace kit
