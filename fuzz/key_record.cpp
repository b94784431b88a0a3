// A TERVA.KEY record as it reads from any bytes: decoding stays inside the record and a decoded
// key survives its own encoding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "records/employee_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const records::KeyRecord key = records::decodeKeyRecord(std::span<const uint8_t>(data, size));
    FUZZ_EXPECT(records::decodeKeyRecord(records::encodeKeyRecord(key)) == key);
    return 0;
}
