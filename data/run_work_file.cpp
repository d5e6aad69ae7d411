/*
 * Packs and splits three-digit flag bytes and reaches two tables of the run work file, the day
 * list and the weekday hour masks. The table routines keep no copy in memory: they go to the file
 * through read_qtest() and write_qtest(). A weekday index out of range reads as an empty item but
 * makes a write throw.
 */
#include "data/run_work_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kad {

// 250 becomes {1, 1, 0}, so PACK3 of the result gives 110, not 250.
Flags3 UNPK3(Byte value) {
    auto flag = [](int digit) { return static_cast<Word>(digit != 0 ? 1 : 0); };
    return {flag(value / 100), flag(value / 10 % 10), flag(value % 10)};
}

Byte PACK3(const Flags3& digits) {
    int value = digits.hundreds * 100 + digits.tens * 10 + digits.units;
    if (value < 0 || value > 255)
        throw std::out_of_range("flag digits " + std::to_string(value) + " do not fit a byte");
    return static_cast<Byte>(value);
}

int last_day_in_use(const QRUN& run) {
    const int entries = std::min<int>(run.NDAYS, MAX_DAY_ENTRIES);
    for (int k = 1; k <= entries; ++k) {
        QDAYS day;
        // An entry past the end of the file reads as zeros, so its DAYON ends the list too.
        read_qtest(qtest_record::QDAYS(k), day);
        if (day.DAYON == 0) return k - 1;
    }
    return std::max(entries, 0);
}

namespace {

constexpr std::size_t HALF_ITEM = 24;

/// Both items of one QHALF record.
struct HALF_RECORD {
    static constexpr int BYTES = 2 * HALF_ITEM;
    HOUR_MASKS first;
    HOUR_MASKS second;
};

template <class Io>
void layout(Io& io, HALF_RECORD& r) {
    io.raw(0, r.first.items);
    io.raw(HALF_ITEM, r.second.items);
}

} // namespace

HOUR_MASKS IOHALF(int n) {
    if (n < 0 || n > 6) return {};
    HALF_RECORD record;
    read_qtest(qtest_record::QHALF + n / 2, record);
    return n % 2 == 0 ? record.first : record.second;
}

void write_half(int n, const HOUR_MASKS& item) {
    if (n < 0 || n > 6) throw std::out_of_range("weekday index " + std::to_string(n) + " outside 0..6");
    HALF_RECORD record;
    // Item 5 is the second half of record 790; without this read, item 4 in the first half would
    // be lost.
    read_qtest(qtest_record::QHALF + n / 2, record);
    (n % 2 == 0 ? record.first : record.second) = item;
    write_qtest(qtest_record::QHALF + n / 2, record);
}

} // namespace kad
