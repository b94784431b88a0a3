// JSON for scripts: a writer that places the commas and escapes the strings, so that every
// document the command line writes is one value a JSON parser reads back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace planning {

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
std::string jsonString(std::string_view utf8);

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of an object.
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view utf8);
    JsonWriter& value(const char* utf8) { return value(std::string_view(utf8)); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(bool flag);
    JsonWriter& null();
    // Hours as a number with two decimals (seconds / 3600).
    JsonWriter& hours(int64_t seconds);
    // A finite number with three decimals.
    JsonWriter& decimal(double number);
    // The document, ending in a newline.
    std::string text() const { return text_ + "\n"; }

private:
    void beforeValue();
    std::string text_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace planning
