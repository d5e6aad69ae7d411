/*
 * Finds and moves the records of the clock file and takes single breaks out of a break list.
 * SETUP.CKBANK picks the bank at every call, so a change of it redirects later reads and writes at
 * once. The table of the week holds one clock key an hour, as bytes in the first bank and words in
 * the second; IOFLO consults it only to name the hour that asks for a clock the file lacks.
 */
#include "data/clocks.h"

#include <string>

#include "data/station_files.h"

namespace kad {
namespace {

bool second_bank() { return SETUP.CKBANK == 1; }

constexpr std::size_t ENTRY_HEAD = 10;  // LL and four two-digit numbers
constexpr std::size_t TEXT_USED = 50;

/// A two-character decimal number; blanks count as nothing.
int two_digits(const ClockRecord& r, std::size_t at) {
    int value = 0;
    bool negative = false;
    for (std::size_t i = at; i < at + 2; ++i) {
        char c = static_cast<char>(r[i]);
        if (c == '-') negative = true;
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

/// Where the table of the week gives an hour clock `key`: "6:00 on Mondays", or nothing.
std::string hour_of_clock(int key);

}  // namespace

long clock_header_record() { return second_bank() ? 281 : 121; }
long clock_record(int key) { return key + (second_bank() ? 282 : 122); }
// Keys 1..99 fill records 2..100, right below the first bank's default texts at 101..120.
long break_list_record(int key) { return key + 1; }
long break_text_record(int n) { return n + (second_bank() ? 260 : 100); }

void IOFLO(char mode, int key, ClockRecord& clock, char& status) {
    status = '0';
    if (mode != 'R' && mode != 'W') {
        console_line("WRONG IO IN IOFLO");
        return;
    }
    if (key < 1 || key > CLOCK_KEYS) {
        // An hour without a clock reads as an empty one; a write there would land in another table.
        if (mode == 'R')
            clock.fill(' ');
        else
            console_line("BAD CLOCK KEY IN IOFLO " + std::to_string(key));
        return;
    }
    if (mode == 'W') {
        file_write(CLOCKS_UNIT, clock_record(key), clock);
        return;
    }
    // A clock past the end of a file that holds the table of the week is a fault of the table that names
    // it, not a cut clock.
    const long held = file_records(CLOCKS_UNIT);
    // In the first bank clock 40 is record 162; a file of 150 records holds the table at 121 but
    // not that clock, so the hour is named. Without the table the plain read below deals with it.
    if (clock_record(key) > held && clock_header_record() <= held) {
        std::string hour = hour_of_clock(key);
        station_damaged(CLOCKS_UNIT, "its table of the week gives " + (hour.empty() ? std::string("an hour") : hour) +
                                         " clock " + std::to_string(key) + ", but the file holds no clock " +
                                         std::to_string(key));
    }
    read_record(CLOCKS_UNIT, clock_record(key), clock, clock.size(), "clock " + std::to_string(key));
}

namespace {

std::string hour_of_clock(int key) {
    static constexpr const char* DAYS[] = {"Mondays", "Tuesdays", "Wednesdays", "Thursdays", "Fridays",
                                           "Saturdays", "Sundays"};
    ClockTable table;
    IOCHDR('R', table);
    // Entry 7 gives "6:00 on Mondays", since entry 1 is midnight. The first hour that uses the
    // clock is the one named.
    for (int i = 1; i <= WEEK_HOURS; ++i)
        if (table[i] == key) return std::to_string((i - 1) % 24) + ":00 on " + DAYS[(i - 1) / 24];
    return {};
}

}  // namespace

void IOCHDR(char mode, ClockTable& table) {
    long rec = clock_header_record();
    bool words = second_bank();
    if (mode == 'R') {
        ClockRecord bytes{};
        read_record(CLOCKS_UNIT, rec, bytes, words ? 2 * WEEK_HOURS : WEEK_HOURS, "the clock of each hour");
        for (int i = 1; i <= WEEK_HOURS; ++i) {
            std::size_t at = static_cast<std::size_t>(i - 1);
            table[i] = words ? get_word(&bytes[2 * at]) : static_cast<Word>(bytes[at]);
        }
    } else {
        rewrite_record(CLOCKS_UNIT, rec, [&](std::span<Byte> bytes) {
            for (int i = 1; i <= WEEK_HOURS; ++i) {
                std::size_t at = static_cast<std::size_t>(i - 1);
                if (words)
                    put_word(&bytes[2 * at], table[i]);
                else
                    bytes[at] = static_cast<Byte>(table[i] & 0xFF);
            }
        });
    }
}

// Every call reads the whole table from the file; a loop over hours does better with one IOCHDR.
int CKWORD(int i) {
    if (i < 1 || i > WEEK_HOURS) return 0;
    ClockTable table;
    IOCHDR('R', table);
    return table[i];
}

// Entries vary in length, so entry k is found only by stepping over those before it. Each step
// moves at least ten bytes, which ends the loop even on blanks.
std::optional<BREAK_ENTRY> break_entry(const ClockRecord& list, int k) {
    if (k < 1) return std::nullopt;
    std::size_t at = 0;
    for (int entry = 1;; ++entry) {
        if (at + ENTRY_HEAD > list.size()) return std::nullopt;
        int ll = two_digits(list, at);
        // LL counts the eight digits after it plus the text. "2005300100" has 12 characters of
        // text, starts at 5 x 60 + 30 = 330, lasts 60, and the next entry begins 22 bytes on.
        std::size_t text_length = static_cast<std::size_t>(ll <= 0 ? 0 : std::max(ll - 8, 0));
        if (entry == k) {
            BREAK_ENTRY e;
            e.start = two_digits(list, at + 2) * 60 + two_digits(list, at + 4);
            e.length = two_digits(list, at + 6) * 60 + two_digits(list, at + 8);
            // The copy is cut to 50 characters and to the end of the record, while the step to the
            // next entry uses the full length.
            std::size_t used = std::min({text_length, TEXT_USED, list.size() - (at + ENTRY_HEAD)});
            for (std::size_t i = 0; i < used; ++i) e.text[i] = static_cast<char>(list[at + ENTRY_HEAD + i]);
            return e;
        }
        at += ENTRY_HEAD + text_length;
    }
}

}  // namespace kad
