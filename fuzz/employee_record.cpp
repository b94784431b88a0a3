// A TERVA.EMP record as it reads from any bytes, and its key: decoding stays inside the record
// and a decoded record survives its own encoding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "records/employee_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const records::EmployeeRecord employee = records::decodeEmployeeRecord(std::span<const uint8_t>(data, size));
    const records::EmployeeBytes bytes = records::encodeEmployeeRecord(employee);
    FUZZ_EXPECT(records::decodeEmployeeRecord(bytes) == employee);
    const records::KeyRecord key = records::keyForEmployee(employee, static_cast<int32_t>(size));
    FUZZ_EXPECT(records::decodeKeyRecord(records::encodeKeyRecord(key)) == key);
    (void)records::hasCurrentEmployeeVersion(std::span<const uint8_t>(data, size));
    return 0;
}
