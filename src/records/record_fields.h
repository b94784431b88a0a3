// One description of a fixed-layout record serves its encoder and its decoder.
//
// A record's layout is written once, as a function over a field archive and the record:
//
//     constexpr auto jobLayout = [](auto fields, auto& job) {
//         fields.text(0, job.description, kJobDescriptionCapacity);
//         fields.number(21, job.preferenceLevel);
//         ...
//     };
//
// FieldWriter puts each field into the bytes, FieldReader takes it out; the width of a number
// is the width of the member's type. encodeFields and decodeFields run a layout over a whole
// record. Another archive with the same members can look at every field as it is read (the
// location file's damage inspection does).
#pragma once
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/bytes.h"
#include "timeutil/times.h"

namespace records {

// The first N bytes of bytes, a shorter input filled out with zeros: a record decodes from this
// copy, so that no field of a short buffer can be read past its end.
template <std::size_t N>
std::array<uint8_t, N> zeroPadded(std::span<const uint8_t> bytes) {
    std::array<uint8_t, N> copy{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), N), copy.begin());
    return copy;
}

// The integer types that have a width in the records: one byte, or little-endian 2 or 4 bytes.
template <class T>
concept RecordNumber = std::same_as<T, uint8_t> || std::same_as<T, char> || std::same_as<T, int16_t> ||
                       std::same_as<T, uint16_t> || std::same_as<T, int32_t>;

// The bytes of a nested record: size bytes at offset, as many of them as there are.
template <class Byte>
std::span<Byte> nestedBytes(std::span<Byte> bytes, std::size_t offset, std::size_t size) {
    if (offset > bytes.size()) return {};
    return bytes.subspan(offset, std::min(size, bytes.size() - offset));
}

// Writes into bytes that start as zeros (encodeFields makes them so).
class FieldWriter {
public:
    explicit FieldWriter(std::span<uint8_t> bytes) : bytes_(bytes) {}

    // The archive of a nested record of size bytes at offset.
    FieldWriter within(std::size_t offset, std::size_t size) const {
        return FieldWriter(nestedBytes(bytes_, offset, size));
    }

    void text(std::size_t offset, const std::string& value, std::size_t capacity) const {
        kit::putShortString(bytes_, offset, value, capacity);
    }
    void time(std::size_t offset, const timeutil::TimeText& value) const {
        text(offset, value, timeutil::kTimeTextCapacity);
    }
    void time(std::size_t offset, const timeutil::FixedTimeText& value) const {
        // An empty one is all zeros, as the bytes are already: a booking summary holds 420
        // times, most of them unused.
        if (value.view().empty()) return;
        if (offset > bytes_.size() || timeutil::kTimeTextCapacity + 1 > bytes_.size() - offset) return;
        // Its unused characters are zero, as the field's are to be: copied whole.
        bytes_[offset] = static_cast<uint8_t>(value.view().size());
        value.copyCharacters(bytes_.subspan(offset + 1).first<timeutil::kTimeTextCapacity>());
    }
    template <RecordNumber T>
    void number(std::size_t offset, const T& value) const {
        if constexpr (sizeof(T) == 1) {
            kit::putU8(bytes_, offset, static_cast<uint8_t>(value));
        } else if constexpr (std::same_as<T, int16_t>) {
            kit::putI16(bytes_, offset, value);
        } else if constexpr (std::same_as<T, uint16_t>) {
            kit::putU16(bytes_, offset, value);
        } else {
            kit::putI32(bytes_, offset, value);
        }
    }
    // A count or an index that the reader corrects when it is above highest; written as it is.
    void limited(std::size_t offset, const uint8_t& value, uint8_t /*highest*/, uint8_t /*readAs*/) const {
        number(offset, value);
    }
    // Bytes kept as found: reserved areas, tags without a length byte, copied record bytes.
    template <std::size_t N>
    void raw(std::size_t offset, const std::array<uint8_t, N>& value) const {
        // A run that does not fit the buffer is left out.
        if (offset > bytes_.size() || N > bytes_.size() - offset) return;
        std::copy(value.begin(), value.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // A correction a decoded record gets; nothing to do when writing.
    template <class Value, class Correction>
    void afterReading(const Value&, Correction&&) const {}

private:
    std::span<uint8_t> bytes_;
};

class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    FieldReader within(std::size_t offset, std::size_t size) const {
        return FieldReader(nestedBytes(bytes_, offset, size));
    }

    // A stored length above the capacity reads as the capacity.
    void text(std::size_t offset, std::string& value, std::size_t capacity) const {
        value = kit::getShortString(bytes_, offset, capacity);
    }
    void time(std::size_t offset, timeutil::TimeText& value) const { text(offset, value, timeutil::kTimeTextCapacity); }
    void time(std::size_t offset, timeutil::FixedTimeText& value) const {
        // A field wholly inside the bytes is taken in one piece: a location holds 840 of them.
        constexpr std::size_t kField = timeutil::kTimeTextCapacity + 1;
        if (offset < bytes_.size() && kField <= bytes_.size() - offset)
            value.assignField(bytes_.subspan(offset).first<kField>());
        else
            value.assign(kit::shortStringBytes(bytes_, offset, timeutil::kTimeTextCapacity));
    }
    template <RecordNumber T>
    void number(std::size_t offset, T& value) const {
        if constexpr (sizeof(T) == 1) {
            value = static_cast<T>(kit::getU8(bytes_, offset));
        } else if constexpr (std::same_as<T, int16_t>) {
            value = kit::getI16(bytes_, offset);
        } else if constexpr (std::same_as<T, uint16_t>) {
            value = kit::getU16(bytes_, offset);
        } else {
            value = kit::getI32(bytes_, offset);
        }
    }
    // A stored value above highest would index past what it counts, so it reads as readAs.
    void limited(std::size_t offset, uint8_t& value, uint8_t highest, uint8_t readAs) const {
        number(offset, value);
        if (value > highest) value = readAs;
    }
    template <std::size_t N>
    void raw(std::size_t offset, std::array<uint8_t, N>& value) const {
        if (offset > bytes_.size() || N > bytes_.size() - offset) return;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), N, value.begin());
    }
    template <class Value, class Correction>
    void afterReading(Value& value, Correction&& correct) const {
        correct(value);
    }

private:
    std::span<const uint8_t> bytes_;
};

// The N bytes of a record written where they are, unused bytes zero: a batch of records goes
// out of one buffer without a copy of each.
template <std::size_t N, class Record, class Layout>
void encodeFieldsInto(const Record& record, const Layout& layout, std::span<uint8_t, N> bytes) {
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    layout(FieldWriter(bytes), record);
}

// The same as a new array.
template <std::size_t N, class Record, class Layout>
std::array<uint8_t, N> encodeFields(const Record& record, const Layout& layout) {
    std::array<uint8_t, N> bytes;
    encodeFieldsInto(record, layout, std::span<uint8_t, N>(bytes));
    return bytes;
}

// The record held by the first N bytes, read into record where it is (every field is set); a
// shorter buffer reads as if zero-filled.
template <std::size_t N, class Record, class Layout>
void decodeFieldsInto(std::span<const uint8_t> source, Record& record, const Layout& layout) {
    // A whole record is read where it is; only a shorter one needs the zero-filled copy.
    if (source.size() >= N) {
        layout(FieldReader(source.first(N)), record);
        return;
    }
    const std::array<uint8_t, N> bytes = zeroPadded<N>(source);
    layout(FieldReader(bytes), record);
}

// The same as a new record.
template <class Record, std::size_t N, class Layout>
Record decodeFields(std::span<const uint8_t> source, const Layout& layout) {
    Record record;
    decodeFieldsInto<N>(source, record, layout);
    return record;
}

}  // namespace records
