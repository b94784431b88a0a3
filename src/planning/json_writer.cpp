/*
 * Builds a JSON document by appending to one string, with each call returning the writer so that
 * calls chain. Keys, values and opening brackets go through beforeValue, which settles the comma
 * from a stack holding one flag per open container. The caller must pair each begin with its end
 * and put a key before each member's value.
 */
#include "planning/json_writer.h"

#include <cmath>
#include <cstdio>

namespace planning {

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char ch : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test for
        // control characters below.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

void JsonWriter::beforeValue() {
    // The key has already placed the comma, so its value only clears the flag: in {"a":1,"b":2}
    // the comma comes from key b.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // The outermost value has no container around it and takes no comma.
    if (!first_.empty()) {
        if (!first_.back()) text_ += ",";
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    text_ += "{";
    // Pushed after beforeValue, so that the enclosing container decides the comma and not this
    // new, empty one.
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    text_ += "}";
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    text_ += "[";
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    text_ += "]";
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    text_ += jsonString(name) + ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view utf8) {
    beforeValue();
    text_ += jsonString(utf8);
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    beforeValue();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    beforeValue();
    text_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    text_ += "null";
    return *this;
}

JsonWriter& JsonWriter::hours(int64_t seconds) {
    beforeValue();
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(seconds) / 3600.0);
    text_ += number;
    return *this;
}

JsonWriter& JsonWriter::decimal(double number) {
    beforeValue();
    char text[64];
    // JSON has no NaN or infinity, so either is written as 0.000.
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(number) ? number : 0.0);
    text_ += text;
    return *this;
}

}  // namespace planning
