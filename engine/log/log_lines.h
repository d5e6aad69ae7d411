#pragma once
// The scheduling log: the message table, the 80-column line, the output to the print unit and the
// console, and the line writers of the pass.
//
// Every fixed word of the log is a text of LOGMSG with the column of its value; a station of another
// language replaces them from SCHD.TRN beside the programs.

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/pass_state.h"

namespace kad {

constexpr int LOG_TEXTS = 180;
constexpr int LOG_COLUMNS = 80;
/// The reach of a failed-rule line. Its layouts put values past column 80 (with album mode 3 the line's
/// prefix takes three columns more), and no layout of 26-character texts reaches past this.
constexpr int LOG_REACH = 144;

/// One text of the message table and the column (1..26) of its value; 0 = it takes no value.
struct LogText {
    Text<26> MSGTXT;
    Word MSGLEN = 0;
};

/// LOGMSG, the message table: built-in English texts, replaceable from SCHD.TRN.
extern Table1<LogText, LOG_TEXTS> LOGMSG;

/// A number right-aligned and blank-filled in WIDTH characters; one too wide for them shows as all
/// nines (after its '-' when negative), never as its first digits.
std::string number_text(long value, int width);

/// A line of N columns built from blanks; nothing is written outside it.
template <std::size_t N>
struct ColumnLine {
    Text<N> text;
    /// Puts TEXT at column COL (1-based); what would fall outside columns 1..N is dropped.
    void at(int col, std::string_view s) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const int c = col + static_cast<int>(i);
            if (c >= 1 && c <= static_cast<int>(N)) text[static_cast<std::size_t>(c - 1)] = s[i];
        }
    }
    /// Puts a number right-aligned and blank-filled in WIDTH columns at COL (see number_text).
    void number(int col, long value, int width) {
        if (width >= 1) at(col, number_text(value, width));
    }
    /// Puts one character at column COL.
    void put(int col, char c) { at(col, std::string_view(&c, 1)); }
    /// Columns 1..LAST as they stand, trailing blanks included.
    std::string_view first(int last) const {
        return text.view().substr(0, static_cast<std::size_t>(std::clamp(last, 0, static_cast<int>(N))));
    }
};

/// The 80-column log line.
using LogLine = ColumnLine<LOG_COLUMNS>;
/// The failed-rule line: 80 columns, and the values its layout puts beyond them.
using WideLogLine = ColumnLine<LOG_REACH>;

/// Puts the built-in texts back into LOGMSG.
void reset_log_texts();

/// The first COUNT characters (0..26) of text N; nothing for an N outside the table.
std::string_view log_text(int n, int count = 26);
/// MSGLEN(N), the value column of text N within its 26 characters; 0 outside the table.
int log_column(int n);
/// Puts the first COUNT characters of text N at COL; returns its value column, COL + MSGLEN(N) - 1.
template <std::size_t N>
int put_text(ColumnLine<N>& line, int col, int n, int count = 26);
/// The texts that hold built-in wording; the rest of the table is spare.
int built_in_log_texts();
/// Line N of a SCHD.TRN that holds text N as the table has it now.
std::string trn_line(int n);

/// The gate of the ordinary lines: switch A or switch B is 'Y' ('B' counts as off).
bool ordinary_gate(const LogSwitches& log);

/// The file NAME in the program's own directory, whatever the case of its letters there.
std::string PRGPTH(std::string_view name);

/// Opens SCHD.TRN beside the program on the unit that LDTRN reads; a missing file ends the program.
void OPTRN();

/// Loads SCHD.TRN from the program's directory into LOGMSG; a missing file ends the program.
void LDTRN();

/// Writes LINE, without its trailing blanks, to the print unit unless switch B is 'N' and to the
/// console when switch A is 'Y'.
template <std::size_t N>
void OUTLIN(const LogSwitches& log, const ColumnLine<N>& line);

/// Writes a blank line to the outputs whose switches are 'Y'.
void LNBLNK(const LogSwitches& log);

/// Copies the first MSGLEN(N) - 1 characters of text N at the running column P and advances P.
template <std::size_t N>
void LNMSG(int n, int& p, ColumnLine<N>& line);

/// Starts a song line afresh with the current song's album code; returns the next free column. Its
/// callers apply their own gates first.
template <std::size_t N>
int LNPFX(const Engine& e, ColumnLine<N>& line);

/// The key part of a harmony rejection line.
void LNKEYS(const Engine& e, char mode, int& p, WideLogLine& line, int key, int n);

/// A 24-character artist label: slot N of the hour's artists, or artist |V| of 11TA.DAT.
Text<24> LBL24(const Engine& e, int n, int v);

/// True when the position-level gate lets a line about the candidate through: the line would reach an
/// output, the candidate is the traced cart (if any), the rule's priority reaches the policy's minimum
/// and its category and level are logged.
bool position_gate(const Engine& e);

/// Start of the pass, with the start time.
void LNSTRT(Engine& e, const Text<8>& time);
/// Heading of a category.
void LNCATH(const Engine& e);
/// Heading of an hour.
void HRHEAD(const Engine& e, int phase, int month, int kind, const Text<2>& clock);
/// An hour whose quota was not filled.
void LNQUOT(const Engine& e);
/// A song placed at POS.
void LNPLCD(const Engine& e, int pos);
/// A song placed after priorities were dropped.
void LNPDRP(const Engine& e, int pos);
/// The rules not tested at a placement of a song at its maximum separation.
void LNPNTS(const Engine& e, int pos);
/// The search raises the test level.
void LNTSTP(const Engine& e, int pos);
/// All candidates of the category's levels tried.
void LNMAXC(const Engine& e);
/// The candidate is already in this hour.
void LNSAMH(const Engine& e);
/// No song could be placed with all priorities dropped.
void LNNOMU(Engine& e, int pos);
/// A position given up before its tests; M1 and M2 are the two texts of the reason.
void LNPOSN(const Engine& e, int pos, int m1, int m2);
/// A special-artist rejection.
void LNSPAR(const Engine& e, int pos, int artist);
/// A level is recycled.
void LNRCYC(const Engine& e, int level);
/// The pass was interrupted by Ctrl-Break; always reaches both outputs.
void LNINTR(Engine& e);

} // namespace kad
