#pragma once
// Hours and dates on the screen forms, in the station's styles, and their conversions.
//
// Hours are 1..24, hour h being the clock hour h - 1; 0 is no hour. They are shown as 0..23, or with
// HRSTYL 1 as 12M, 1A..11A, 12N, 1P..11P. A date is entered in two fields, MM<suffix> and DD<suffix>; with
// DATORD 1 the first holds the month, otherwise the day. An hour is entered in HR<suffix> (the number)
// and AM<suffix> (the style letter).

#include <array>

#include "data/records.h"
#include "screen/day_numbers.h"
#include "screen/fms.h"

namespace kad {

using FieldName = Text<6>;

/// The hour and date field names of a suffix: HR1 and AM1, MM1 and DD1.
struct FieldPair {
    FieldName first;
    FieldName second;
};
/// HR<suffix> and AM<suffix>.
FieldPair HRFNAM(char suffix);
/// MM<suffix> and DD<suffix>.
FieldPair DTFNAM(char suffix);

/// Writes an hour into its number and letter fields in the station's style; blanks for no hour.
void HRPUT(const FieldName& hr, const FieldName& am, int hour, int idx);
/// Shows an hour in HR<suffix> and AM<suffix> without entry.
void SHOWHR(int hour, char suffix, int idx);
/// Shows the hours that may be typed, in the station's style, on the message line.
void HRHELP();
/// True when HR<suffix> and AM<suffix> show an hour of the day in the station's style, or no hour: an
/// entry that ends on Enter leaves what was typed there without taking it.
bool shown_hour_exists(char suffix, int idx);
/// Shows the hour, then lets the operator enter one in the station's style. Enter, Esc, Up, F2..F9 and a
/// missing field end the entry with the hour unchanged; `action` is the action that ended it.
void ENTHR(int& hour, char suffix, Action& action, int idx);
/// The 24-hour entry loop of ENTHR.
void HR24IN(int& hour, const FieldName& hr, Action& action, int idx);
/// The 12-hour entry loop of ENTHR; coming in with Escape and an hour set, it starts at the letter.
void HR12IN(int& hour, const FieldName& hr, const FieldName& am, Action& action, int idx);

/// The hour as three characters in the station's style ("13 " or " 1P"); blanks for no hour.
Text<3> HRTEXT(int hour);
/// Hour 1..24 in place to 1..12, with the letter M (midnight), A, N (noon) or P.
void HR12(int& hour, char& letter);
/// A clock hour 0..23 (above 24 wrapping into the next morning) as a 12-hour number and letter.
void HR12B(int clock_hour, int& number, char& letter);
/// A 12-hour number and letter back to hour 1..24.
int HR24(int number, char letter);

/// Shows the date of a day number in the two date fields, then lets the operator enter a month and day.
/// A negative idx (its absolute value is the field index) takes any date of the year without the window
/// check. Enter, Up, Down, F-keys and a missing field end the entry without a new date.
void ENTDAT(DayNumber& day, char suffix, Action& action, int idx);
/// Edits the month field until it holds 0..12 or ends with a leaving action; a valid month gives action 3.
void CHKMON(const FieldName& field, int& month, Action& action, int idx);
/// The same for the day field, 0..31; Up and Down do not leave it.
void CHKDAY(const FieldName& field, int& day, Action& action, int idx);
/// Writes a day number as month and day into the two fields in the station's order; blanks for none.
void DATPUT(const FieldName& first, const FieldName& second, DayNumber day, int idx);
/// Shows a day number in MM<suffix> and DD<suffix> without entry.
void SHODAT(DayNumber day, char suffix, int idx);
/// Completes a month and day with the latest year that puts it on or before the history base date; 0 for
/// month 0, a wrong system date, or (unless `nocheck`) a date more than 35 days before the base date.
void DATYR(int month, int day, int& year, DayNumber& daynum, bool nocheck);
/// The day number of the latest date with this month and day on or before the history base date; 0, with
/// the allowed range on the message line, when it lies more than 35 days before that.
DayNumber DAY35(int month, int day);

/// The five daypart boundaries as hour numbers 1..25, plus 24 for one past midnight. The stored boundaries
/// are left as they are, so that they are converted once for every use and never written back converted.
std::array<Word, 5> HRMARK(const std::array<Word, 5>& bounds, const Text<5>& marks);
/// HRMARK of the station's set-up.
std::array<Word, 5> daypart_bounds();

/// Checks a date (a negative or too large month or day is bad) and gives its weekday, 1 = Monday.
void WEEKDY(int month, int day, int year, int& weekday, int& bad);
/// The calendar day after a date; all zero for a date that does not exist.
YMD NXTDAY(int year, int month, int day);

/// Level and packet slot to two code characters ('U' unpacks them again); see the table in the source.
void CODCNV(char mode, int& level, int& slot, char& c1, char& c2);

/// A song's tempo as opening and closing letters (S, M, F) and its timbre as two digits; blank when unset.
struct TempoTimbre {
    char tempo_open = ' ', tempo_close = ' ';
    char timbre_open = ' ', timbre_close = ' ';
};
TempoTimbre TMPTMB(Byte tempo, Byte timbre);

}  // namespace kad
