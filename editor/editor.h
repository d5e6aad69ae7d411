#pragma once
// The routines of the schedule editor, by the file that holds them.

#include "editor/editor_state.h"
#include "screen/fms.h"
#include "screen/runner.h"

namespace kad {

// ---- editor_main.cpp: start-up, the day and hour prompt, the save ----------------------------------------

/// The whole editor from start-up to the command that ends it ("MAIN 4"): the caller starts it.
Command EDITOR(Editor& ed);
/// Fills the song table for carts 1..NSONGS from the song file.
void LDTUNE(SongTable& table, int nsongs);
/// The newest day of the 36-day window that holds a scheduled cart; the oldest day when none does.
DayNumber newest_scheduled_day(const HistoryWindow& window);
/// The day and hour prompt on the main form; `action` is the key that ended it.
void ASKDAY(Editor& ed, DayNumber& day, int& hour, Action& action);
/// The save question of the four-hour overview: 1 keep, 0 drop; Esc sets action to Escape and keeps.
int ASKSAV(int flag, Action& action);
/// Loads the current hour onto the hour screen: grids and plays when the day changed, clock, lines.
void load_hour(Editor& ed);
/// Runs the hour update for the working hour and then every other hour of the day, and writes the lists.
void save_day(Editor& ed);

// ---- day_windows.cpp: the other-day window and the plays of the window -----------------------------------

/// The other-day window (command X): leaves that day's songs in the song list, count 0 when none chosen.
void OTHDAY(Editor& ed, int line);
/// The song list of a day grid: each hour's marker followed by its carts.
void ODLIST(Editor& ed, const DayGrid& day);
/// Reads the neighbouring days and collects the plays of the 36 days around the chosen day.
void LDPLAY(Editor& ed);

// ---- hour_lines.cpp: the lines of the hour --------------------------------------------------------------

/// Builds all 20 lines of the current hour from its clock and the day grid.
void BLDHR(Editor& ed);
/// Length in seconds of break K of the clock's break list.
int BRKLEN(int clock_number, int k);
/// Fills the neighbour table's entries of the previous and the next hour.
void NBRHRS(Editor& ed);
/// Draws a song on line n: the song's own columns.
void LNCOLS(Editor& ed, int n, const SONG& song);
/// Draws an empty position on line n with the clock's request for the category letter.
void LNTEXT(Editor& ed, int n, char category);
/// Redraws line n after its cart changed to the walk's current cart; mode C, B, T or A (see the source).
void LNREDR(Editor& ed, int n, char mode);
/// Redraws line n with the cart it holds (not the walk's).
void redraw_own(Editor& ed, int n, char mode);
/// The change marks of the lines; `n`'s mark is blanked when it is unchanged.
void MRKCOL(Editor& ed, int n);
/// The next extra-column mode.
void XCOLMD(Editor& ed);
/// Deletes line n's position: the songs below move up.
void DELPOS(Editor& ed, int n);
/// Inserts an empty position at line n, unless line 20 holds a song.
void INSPOS(Editor& ed, int n);
/// Blanks the detail fields.
void CLRDET();
/// Fills the detail fields of line n's song.
void DETAIL(Editor& ed, int n, const SONG& song);
/// Writes the hour's length into TOTAL.
void HRTOTL(const Editor& ed);
/// Recomputes end and sweep times of all lines and, in display modes 2 and 3, redraws from line n on.
void line_times(Editor& ed, int from);
/// Writes the SEGUES column of line n in the current display mode.
void show_segues(Editor& ed, int n);
/// Sets HEADER from HEAD1 with the extra-column mode's letters.
void show_attribute_header(const Editor& ed);
/// Puts the text into a field of the main form, whichever window is on top.
void put_main(std::string_view text, const char* field, int index = 1);

// ---- hour_screen.cpp: the hour screen and its commands ---------------------------------------------------

/// The hour screen: edits the lines until a key asks to leave the hour.
Action HRSCRN(Editor& ed);
/// The next display mode.
void DSPMOD(Editor& ed);
/// The display-mode 2 text of line n: song length and end time.
Text<15> FMTTIM(const Editor& ed, int n);
/// The display-mode 3 text of line n: type, length, position code and sweep time.
Text<15> FMTSWP(const Editor& ed, int n, Byte type);
/// The display-mode 4 text of a song.
Text<15> FMTBRK(const Editor& ed, int n, const SONG& song);
/// A value 0..99 as two digits; blank for 100 and more.
Text<2> FMT2DG(int value);

// ---- song_picks.cpp: artist matches and the category lists -----------------------------------------------

/// Collects the songs that share an artist with the reference ids (the previous song's when count < 1).
void ARTMAT(Editor& ed, std::array<Word, 9>& ids, int& count);
/// Orders the artist matches by their closest play to the current line.
void ARTCLS(Editor& ed, const std::array<Word, 9>& ids, int count);
/// List code of a category letter and level (level 0 taken as 1).
Byte LSTCOD(const LISTS& lists, char letter, int level);
/// Orders a category and level's songs by closest play into the song list.
void CATCLS(Editor& ed, char letter, int level);
/// Offers the song list (or a category's songs) in the list window and puts the chosen song on the line.
void PICKSG(Editor& ed, char& letter, char& level, int start);

// ---- windows/: pop-up windows of the hour screen --------------------------------------------------------

/// The breaks window of the hour's clock.
void BRKWIN(Editor& ed, int clock_number);
/// Text of break K of the clock, 50 characters, with default texts filled in; END and START its times.
Text<50> BRKRD(int clock_number, int k, int& end, int& start);
/// Replaces a "$nn" break text by its default text.
void BRKDEF(Text<50>& text);
/// Default break text n, 46 characters.
Text<46> BRKREC(int n);
/// Seconds as "mm:ss", tidied by FIXTIM.
Text<5> BRKTIM(int seconds);
/// Blanks the parts of a time text that say nothing.
void FIXTIM(Text<5>& text);
/// The category and level windows; category 0 when nothing was chosen.
void CATLVL(Editor& ed, int& category, int& level);
/// The play history window of a song.
void SNGHIS(Editor& ed, Cart cart);
/// Fills the 36 x 24 play grid of a cart from its chain of plays; false when the chain is broken.
void GRDFIL(Cart cart, int last_play, const HistoryWindow& window, std::array<char, 36 * 24>& grid);

}  // namespace kad
