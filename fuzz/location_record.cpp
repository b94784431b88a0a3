// NAME.LOC (and NAME.BAK) as it reads from any bytes: decoding and the damage inspection stay
// inside the record; a decoded record survives its own encoding, and what the program writes
// is never taken for damage.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "records/location_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    (void)records::inspectLocationBytes(input);
    const records::LocationRecord record = records::decodeLocationRecord(input);
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    const records::LocationRecord again = records::decodeLocationRecord(bytes);
    FUZZ_EXPECT(again == record);
    FUZZ_EXPECT(records::inspectLocationBytes(bytes).overlongTexts == 0);
    FUZZ_EXPECT(records::inspectLocationBytes(bytes).badJobNumbers == 0);
    for (int n = 1; n <= records::kScheduleLineCount; ++n) (void)record.jobOf(record.line(n));
    return 0;
}
