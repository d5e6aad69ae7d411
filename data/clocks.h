#pragma once
// The clock file 11CLOCKS.DAT: the clock of every hour of the week, the hour clocks, their break lists and
// the default break texts, in one of two banks (CKBANK of SETUP).
//
// Clock keys run from 1 to 99: the break list of clock k is record k + 1 in both banks, so a larger key
// would reach the default break texts.

#include <array>
#include <optional>

#include "data/records.h"

namespace kad {

constexpr int CLOCK_KEYS = 99;
constexpr int WEEK_HOURS = 7 * 24;
constexpr int BREAK_TEXTS = 20;

using ClockRecord = std::array<Byte, CLOCKS_RECORD>;
/// The clock key of each hour of the week: entry (w - 1) x 24 + h for hour h of weekday w (1 = Monday).
using ClockTable = Table1<Word, WEEK_HOURS>;

/// Record of the clock header in the current bank.
long clock_header_record();
/// Record of clock `key` in the current bank.
long clock_record(int key);
/// Record of the break list of clock `key` (the same in both banks).
long break_list_record(int key);
/// Record of default break text n (1..20) in the current bank.
long break_text_record(int n);

/// Reads ('R') or writes ('W') clock `key`; `status` always becomes '0'. Any other letter gives "WRONG IO
/// IN IOFLO" on the console and leaves the clock alone. A key outside 1..99 reads as an empty clock (all
/// blanks) and is not written ("BAD CLOCK KEY IN IOFLO").
void IOFLO(char mode, int key, ClockRecord& clock, char& status);
/// 'R' reads the clock header of the current bank (the first bank's bytes widened to words); any other
/// letter writes it (the first bank keeping the low byte of each word).
void IOCHDR(char mode, ClockTable& table);
/// Value i (1..168) of the clock header; 0 outside.
int CKWORD(int i);

/// One break of a clock's break list.
struct BREAK_ENTRY {
    int start = 0;   ///< the break's time, seconds
    int length = 0;  ///< its length, seconds
    Text<50> text;   ///< its text; "$nn" stands for default break text nn
};

/// Entry k (1-based) of a break list record; none when the list ends before it or the entry runs past the
/// record.
std::optional<BREAK_ENTRY> break_entry(const ClockRecord& list, int k);

}  // namespace kad
