#pragma once
// The routines of the schedule editor, by the file that holds them.

#include "data/names.h"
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
/// The length a song counts for on line n: in edition 4 a timed position holding a song of its kind counts a fixed time.
int counted_length(const Editor& ed, int n, const SONG& song);
/// The letter of a song's group, A to Z; blank for a song in no group.
char group_letter(const SONG& song);
/// A song's artist as its line shows it: the first artist, and the second joined to it, dots for blanks.
Name artist_text(const SONG& song);
/// Draws a song on line n: the song's own columns.
void LNCOLS(Editor& ed, int n, const SONG& song);
/// Draws an empty position on line n with the clock's request for the category letter.
void LNTEXT(Editor& ed, int n, char category);
/// Redraws line n after its cart changed to the walk's current cart; mode C, B, T or A (see the source).
void LNREDR(Editor& ed, int n, char mode);
/// Redraws line n with the cart it holds (not the walk's).
void redraw_own(Editor& ed, int n, char mode);
/// The change marks of the lines: a line that holds another song than it was loaded with shows one.
void MRKCOL(Editor& ed, int n);
/// Line i's change mark as MRKCOL sets it when line n is left (n 0: no line is left).
void mark_line(const Editor& ed, int i, int n);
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

// ---- song_picks.cpp: the song lists and their orders -----------------------------------------------------

/// Collects the songs that share an artist with the reference ids (the previous song's when count < 1).
void ARTMAT(Editor& ed, std::array<Word, 9>& ids, int& count);
/// Orders the artist matches by their closest play to the current line.
void ARTCLS(Editor& ed, const std::array<Word, 9>& ids, int count);
/// List code of a category letter and level (level 0 taken as 1); 0 for a letter that names no category.
Byte LSTCOD(const LISTS& lists, char letter, int level);
/// LSTCOD, with a level of 0 first set to 1 in the caller's variable.
Byte CLCODE(const LISTS& lists, char letter, int& level);
/// Orders a category and level's songs by closest play into the song list; pick letter '4' or 'E' when it cannot.
void CATCLS(Editor& ed, char letter, int& level);
/// Orders the offered songs of the list by closest play (the theme's songs).
void CLOSPL(Editor& ed);
/// Sorts the first `count` songs of the list by their last play, newest first.
void SRTLP(Editor& ed, int count);

// ---- search_entry.cpp and word_match.cpp: the search entry and title and artist words ------------------

/// How a search entry ended.
struct SearchResult {
    enum Code { Line = 0, Category = 1, TitleMatches = 2, ArtistMatches = 65, TooManyArtists = 75 };
    Code code = Line;  ///< Line and TitleMatches: the walk's cart goes on the line
    char letter = ' '; ///< the category and level chosen (Category)
    int level = 1;
};
/// The search entry of line n: a cart, a category, or the songs of matching titles or artists.
SearchResult SRCHEN(Editor& ed, int n);

/// The words of a name, 24 characters at most each.
using WordTable = std::array<Text<24>, 12>;
/// Fills the song list with the carts of the titles that the typed words name; COUNT the carts found.
void TITMAT(Editor& ed, Text<24>& text, int& count);
/// Fills the song list with the carts of the artists that the typed words name, their ids in IDS
/// (at most 9; NIDS 10 means more matched).
void ARTSRC(Editor& ed, Text<24>& text, int& count, std::array<Word, 9>& ids, int& nids);
/// True when every typed word abbreviates a word of the name, in the same order.
bool WRDMAT(const Text<24>& text, const Text<24>& name);
/// Splits a text into its words; a second blank in a row ends it. The result is the word count.
int SPLWRD(const Text<24>& text, WordTable& words);
/// True when the typed word keeps the name word's first letter and the order of its letters.
bool WRDCMP(const Text<24>& name_word, const Text<24>& typed_word);
/// True when the typed key letters appear among the entry's key letters in order.
bool KEYMAT(const std::array<char, 3>& typed, const std::array<char, 3>& entry);

// ---- nearest_plays.cpp: the nearest plays of the line's artist or title --------------------------------

/// Fills BEFORE, AFTER, BLINKB and BLINKA for a song standing on the line.
void NRPLAY(const Editor& ed, const SONG& song, int line, int category, int group);
/// The offset in positions to the nearest play of identity ID in a direction (+1 after, -1 before).
int NRSCAN(const Editor& ed, int id, int line, int direction);
/// Whether the cart's song has the identity (its title in edition 3, else either artist).
bool SAMART(const Editor& ed, Cart cart, int id);
/// The offset to the nearest neighbour-table entry of the group between FROM and TO.
int NRHOUR(const Editor& ed, int from, int to, int group);
/// The nearest of the first N offsets in a direction.
int NRMIN(const std::array<int, 3>& offsets, int direction, int n);
/// The offset to show: the nearest play inside its window, else the nearest of all; marks the play.
int NRDIST(const Editor& ed, std::array<int, 3>& offsets, const std::array<int, 3>& windows, int category,
           std::array<char, 3>& marks, int n);
/// Writes the day, hour and position of an offset from the line into a field.
void NRTEXT(const Editor& ed, int line, int offset, const char* field);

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
/// Offers the song list (or a category's songs) in the list window; true when a song went on the line,
/// whose category letter and level then come back.
bool PICKSG(Editor& ed, char& letter, int& level, int start);
/// The theme pick (pick letter T or t): leaves the theme's songs in the song list, none when left.
void THEMPK(Editor& ed, int line);
/// The songs that carry a theme, in closest-play order.
void THMSNG(Editor& ed, int theme);
/// Fills the 36 x 24 play grid of a cart from its chain of plays; false when the chain is broken.
void GRDFIL(Cart cart, int last_play, const HistoryWindow& window, std::array<char, 36 * 24>& grid);

// ---- windows/: the overview, the flow charts, the log notes and the query ------------------------------

/// The four-hour overview from line LINE; the chosen day's grid holds its changes afterwards, or the stored
/// day when the operator dropped them. Its window is left open for the hour screen to close.
void OVRVW(Editor& ed, int line, Action& action);
/// The mood, tempo and type charts of the hour's 20 songs.
void FLOWSC(const Editor& ed, int line);
/// The log notes of a cart (command L).
void LOGNTS(int line, Cart cart);
/// The query of command Q: narrows the song list by one musical criterion; unchanged when left with Esc.
void QRYWIN(Editor& ed);

}  // namespace kad
