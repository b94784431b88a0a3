// What a terminal (or anything on the other end of it) may send: the decoder never reads
// outside its bytes, never holds more than it was given, and every key it delivers is a key
// word. The first byte splits the input into pieces fed one at a time, as reads deliver them,
// with the wait for more running out between some; the second chooses the terminal keys.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "terminal/key_decoder.h"
#include "terminal/input_events.h"
#include "terminal/keys.h"

namespace {

kit::TerminalKeys terminalKeys(uint8_t choice) {
    kit::TerminalKeys keys;
    if (choice & 1) {
        // A console-like entry: its own F-keys and the shifted F1..F10 as kf11..kf20.
        keys.sequences.push_back({"\x1b[[A", kit::KeyEvent{kit::NamedKey::F1, 0, 0}});
        keys.sequences.push_back({"\x1b[25~", kit::KeyEvent{kit::NamedKey::F1, 0, 1}});
        keys.shiftedFunctionKeysFollowF10 = true;
        keys.backspaceIsCtrlH = true;
    }
    if (choice & 2) {
        std::array<char32_t, 128> high{};
        for (int i = 0; i < 128; ++i) high[static_cast<size_t>(i)] = static_cast<char32_t>(0x400 + i);
        keys.highBytes = high;
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t piece = 1 + data[0] % 16;
    kit::KeyDecoder decoder(terminalKeys(data[1]));
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t delivered = 0;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        decoder.feed(bytes.substr(at, piece));
        if ((at / piece) % 3 == 2 && decoder.waitingForMore()) decoder.timeOut();
        while (std::optional<kit::KeyWord> key = decoder.nextKey()) {
            ++delivered;
            if (*key == kit::key::InputEvent) (void)decoder.nextEvent();
        }
    }
    decoder.timeOut();
    while (decoder.nextKey()) ++delivered;
    (void)decoder.takeRefused();
    FUZZ_EXPECT(!decoder.waitingForMore());
    FUZZ_EXPECT(delivered <= bytes.size() + 1);
    return 0;
}
