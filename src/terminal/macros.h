// The keyboard-macro engine: 30 slots of up to 1000 keys each, recording of every key the
// program reads, and playback through the key reader.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/keys.h"

namespace kit {

struct Macro {
    KeyWord key = 0xFFFF;              // 0xFFFF: the slot is free
    std::vector<KeyWord> keys;         // at most kMaxMacroKeys
    std::string name;                  // at most kMaxMacroName characters
    bool used() const { return key != 0xFFFF; }
};

constexpr int kMacroSlots = 30;
constexpr int kMaxMacroKeys = 1000;
constexpr int kMaxMacroName = 25;

class MacroEngine {
public:
    // Table.
    int find(KeyWord key) const;  // slot 1..30, 0 when the key has no macro
    // 0 stored, 1 no free slot, 2 memory short (key keeps its old macro), 3 no keys.
    int define(KeyWord key, const std::vector<KeyWord>& keys, std::string_view name);
    bool remove(KeyWord key);
    void removeAll();
    bool setName(KeyWord key, std::string_view name);
    const Macro& slot(int number) const;  // 1..30
    int usedSlots() const;

    // Recording: every key read is appended while fewer than 1000 are held.
    void startRecording();
    void stopRecording();
    bool recording() const { return recording_; }
    const std::vector<KeyWord>& recorded() const { return recorded_; }
    void dropLastRecorded();
    void record(KeyWord key);

    // Playback.
    void enablePlayback() { playbackEnabled_ = true; }
    void disablePlayback() { playbackEnabled_ = false; }
    bool playbackEnabled() const { return playbackEnabled_; }
    bool playing() const { return playingSlot_ != 0; }
    // Starts the key's macro when playback is enabled and none is playing; true when started.
    bool startPlaybackFor(KeyWord key);
    std::optional<KeyWord> nextPlaybackKey();
    void stopPlayback() { playingSlot_ = 0; playPos_ = 0; }

    // Macro files (signature 87h 10h 00h 04h, then one entry per used slot).
    // read: 0, 30 short read, 254 a definition failed, 255 wrong signature, or the open's I/O result.
    int readFile(const std::string& path, bool merge);
    // write: 0, 29 short write, or the I/O result.
    int writeFile(const std::string& path) const;

    void reset();  // empty table, not recording, playback enabled

private:
    std::array<Macro, kMacroSlots> slots_{};
    std::vector<KeyWord> recorded_;
    bool recording_ = false;
    bool playbackEnabled_ = true;
    int playingSlot_ = 0;
    size_t playPos_ = 0;
    std::vector<KeyWord> playing_;  // copy, so editing the table cannot pull keys from under playback
};

MacroEngine& macros();

// The printable name of a key: "<Enter>", "<Esc>", "<Tab>", "<BkSp>", "<^BkSp>", "<#255>",
// "<^A>" for control characters, the character for printable ones, "<F1>", "<AltX>" ... for
// extended keys.
std::string keyName(KeyWord key);

}  // namespace kit
