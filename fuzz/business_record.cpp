// TERVA.BUS as it reads from any bytes: decoding never reads outside the record, and what it
// decodes encodes to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "records/business_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const records::BusinessRecord record = records::decodeBusinessRecord(std::span<const uint8_t>(data, size));
    const records::BusinessBytes bytes = records::encodeBusinessRecord(record);
    FUZZ_EXPECT(records::decodeBusinessRecord(bytes) == record);
    (void)records::hasCurrentVersion(record);
    return 0;
}
