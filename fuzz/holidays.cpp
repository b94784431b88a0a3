// TERVA.HOL as it reads from any bytes (an odd length included): every whole key is read, and
// the list written again reads as the same list.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "records/holiday_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<records::HolidayKey> keys = records::decodeHolidayFile(std::span<const uint8_t>(data, size));
    FUZZ_EXPECT(keys.size() == size / records::kHolidayRecordSize);
    const std::vector<uint8_t> bytes = records::encodeHolidayFile(keys);
    FUZZ_EXPECT(records::decodeHolidayFile(bytes) == keys);
    for (records::HolidayKey key : keys) (void)records::holidayKeyOfDate(key);
    return 0;
}
