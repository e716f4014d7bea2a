// Fuzz target for the object-serialization stream reader. Built with fuzz_driver.cpp (replays a corpus and
// random mutations of it); the same entry point links with libFuzzer unchanged.
//
// Besides not crashing under the sanitizers, every input must keep these promises: an error points inside
// the input, a parsed stream ends inside it, and a root record of primitives re-written by the writer
// reads back to the very same bytes.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "engine/io/nrbf_layout.h"

namespace {

using namespace engine::nrbf;

struct Level {
    int32_t Level = 0;
};
constexpr RecordLayout kLevel{"PLAYERDATA", field("Level", &Level::Level)};

struct Storage {
    int32_t currentCar = 0;
    int32_t money = 0;
    std::optional<std::vector<bool>> carsUnlocked;
};
constexpr RecordLayout kStorage{"PlayerData_Storage", field("currentCar", &Storage::currentCar),
                                field("money", &Storage::money), field("carsUnlocked", &Storage::carsUnlocked)};

void check(bool promise) {
    if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    Result<Stream> stream = parse(input);
    if (!stream) {
        check(stream.error().offset <= size);
        return 0;
    }
    check(stream.value().size <= size);

    Result<RecordValue> record = rootRecord(stream.value());
    if (record) {
        const std::vector<uint8_t> written = writeRecord(record.value());
        Result<RecordValue> again = readRecord(written);
        check(again.ok());
        check(writeRecord(again.value()) == written);
    }
    if (Result<Level> level = kLevel.fromStream(stream.value())) check(kLevel.read(kLevel.write(level.value())).ok());
    if (Result<Storage> storage = kStorage.fromStream(stream.value()))
        check(kStorage.read(kStorage.write(storage.value())).ok());
    return 0;
}
