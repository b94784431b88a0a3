/*
 * Maps keys to stored key sequences and plays a sequence back one key at a time. Slots count from
 * 1 for callers and from 0 in the array, which leaves 0 to mean no macro. startPlaybackFor copies
 * a slot's keys, then nextPlaybackKey hands them out until the copy is used up. Recording fills a
 * separate buffer, and define takes its keys from the caller.
 */
#include "terminal/macros.h"

#include <algorithm>

#include "terminal/run_state.h"

namespace kit {

int MacroEngine::find(KeyWord key) const {
    // Free slots hold this same value, so the search would otherwise report a free slot as a
    // macro.
    if (key == 0xFFFF) return 0;
    for (int i = 0; i < kMacroSlots; ++i)
        if (slots_[i].key == key) return i + 1;
    return 0;
}

int MacroEngine::define(KeyWord key, const std::vector<KeyWord>& keys, std::string_view name) {
    if (keys.empty()) return 3;
    if (key == 0xFFFF) return 1;  // the free-slot marker has no slot to go to
    int n = find(key);
    // A key that already has a macro reuses its slot, so redefining works even when the table is
    // full.
    if (n == 0) {
        for (int i = 0; i < kMacroSlots && n == 0; ++i)
            if (!slots_[i].used()) n = i + 1;
        if (n == 0) return 1;
    }
    Macro& m = slots_[n - 1];
    m.key = key;
    m.keys.assign(keys.begin(), keys.begin() + std::min<size_t>(keys.size(), kMaxMacroKeys));
    m.name = std::string(name.substr(0, kMaxMacroName));
    return 0;
}

bool MacroEngine::remove(KeyWord key) {
    int n = find(key);
    if (n == 0) return false;
    // A default Macro has the free marker as its key, which releases the slot.
    slots_[n - 1] = Macro{};
    return true;
}

void MacroEngine::removeAll() {
    for (Macro& m : slots_) m = Macro{};
}

bool MacroEngine::setName(KeyWord key, std::string_view name) {
    int n = find(key);
    if (n == 0) return false;
    slots_[n - 1].name = std::string(name.substr(0, kMaxMacroName));
    return true;
}

const Macro& MacroEngine::slot(int number) const {
    static const Macro none{};
    if (number < 1 || number > kMacroSlots) return none;
    return slots_[number - 1];
}

int MacroEngine::usedSlots() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Macro& m) { return m.used(); }));
}

void MacroEngine::startRecording() {
    recorded_.clear();
    recording_ = true;
}

void MacroEngine::stopRecording() { recording_ = false; }

void MacroEngine::dropLastRecorded() {
    if (!recorded_.empty()) recorded_.pop_back();
}

void MacroEngine::record(KeyWord key) {
    if (recording_ && recorded_.size() < kMaxMacroKeys) recorded_.push_back(key);
}

bool MacroEngine::startPlaybackFor(KeyWord key) {
    if (!playbackEnabled_ || playing()) return false;
    int n = find(key);
    if (n == 0 || slots_[n - 1].keys.empty()) return false;
    playingSlot_ = n;
    playing_ = slots_[n - 1].keys;
    playPos_ = 0;
    return true;
}

std::optional<KeyWord> MacroEngine::nextPlaybackKey() {
    if (!playing()) return std::nullopt;
    if (playPos_ >= playing_.size()) {
        stopPlayback();
        return std::nullopt;
    }
    KeyWord k = playing_[playPos_++];
    // Playback ends as the last key is handed out, not one call later, so playing() is already
    // false and that key can start a macro itself.
    if (playPos_ >= playing_.size()) stopPlayback();
    return k;
}

void MacroEngine::reset() {
    removeAll();
    recorded_.clear();
    recording_ = false;
    playbackEnabled_ = true;
    stopPlayback();
}

MacroEngine& macros() { return terminalState().macros; }

}  // namespace kit
