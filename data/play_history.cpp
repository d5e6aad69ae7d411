/*
 * Maintains a song's chain of plays in the history ring, together with the rotation words that
 * summarise its latest plays. A play time is split into day, hour and position, which select a
 * record and a word in it, and that word leads to the previous play. ADDLOG and DELLOG relink the
 * chain and refresh the rotation words in one walk from the newest play, while MOVLOG changes a
 * single link. The walks count on strictly falling play times and report a chain that breaks this.
 */
#include "data/play_history.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/hour_entry.h"
#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

constexpr int HALF = 12;
constexpr std::size_t HISTORY_BYTES = 480;  // 20 positions of 12 hours of history links

int digits_word(const std::array<int, 4>& d) { return d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]; }

std::array<int, 4> word_digits(int w) { return {w / 1000, (w / 100) % 10, (w / 10) % 10, w % 10}; }

// Removes the first digit equal to VALUE; the later ones move up and a 0 comes in at the units.
int drop_digit(int word, int value) {
    // Dropping 1 from 3120 gives 3200; a value that is not found leaves the word as it is.
    std::array<int, 4> d = word_digits(word);
    for (int i = 0; i < 4; ++i) {
        if (d[i] != value) continue;
        for (int j = i; j < 3; ++j) d[j] = d[j + 1];
        d[3] = 0;
        return digits_word(d);
    }
    return word;
}

bool valid_daypart(int p) { return p >= 1 && p <= 5; }

// The history record of a play time, read once and reused while a walk stays inside it.
class HistoryRecords {
  public:
    explicit HistoryRecords(const HistoryWindow& window) : window_(window) {}

    Word link(int t) {
        load(t);
        return get_word(bytes_.data() + offset(t));
    }
    void set(int t, int value) {
        load(t);
        put_word(bytes_.data() + offset(t), value);
        // Written through at once, so load can replace the buffer without losing a change. Two
        // instances alive together would not see each other's changes, which is why a walk keeps
        // to one.
        file_write(LP_UNIT, record_, bytes_);
    }

  private:
    long record_of(int t) const {
        PlacedTime at = SPLTIM(t);
        return ring_record(FIRST_HISTORY_RECORD, window_day_number(window_, at.day), at.hour);
    }
    static std::size_t offset(int t) {
        PlacedTime at = SPLTIM(t);
        return ring_offset(at.position, at.hour);
    }
    void load(int t) {
        long wanted = record_of(t);
        if (wanted == record_) return;
        read_record(LP_UNIT, wanted, bytes_, HISTORY_BYTES, "a play history");
        record_ = wanted;
    }

    const HistoryWindow& window_;
    long record_ = 0;
    std::array<Byte, LP_RECORD> bytes_{};
};

int hour_of(int t) { return SPLTIM(t).hour; }

// A walk that finds a link not below the element it leaves has met a broken (or looped) chain.
bool broken(int element, int next) { return next != 0 && next >= element; }

}  // namespace

// Copies the values out of SETUP, so a window built before the set-up changes keeps the old base
// date and dayparts.
HistoryWindow station_window() {
    HistoryWindow window;
    window.base_day = day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]);
    const std::array<Word, 5> bounds = daypart_bounds();
    std::copy(bounds.begin(), bounds.end(), window.bounds.begin());
    return window;
}

PlacedTime SPLTIM(int t) {
    const int r = t % PLAYS_PER_DAY;
    PlacedTime at;
    at.day = t / PLAYS_PER_DAY + 1;
    at.hour = r / 20 + 1;
    at.position = r - (r / 20) * 20;
    // The last position of an hour divides evenly and lands in the next one: play time 20 first
    // gives hour 2, position 0, and is put back to hour 1, position 20.
    if (at.position == 0) {
        at.position = 20;
        at.hour -= 1;
    }
    // At the end of a day the hour has just dropped to 0: 480 comes out as day 1, hour 24,
    // position 20.
    if (at.hour == 0) at.hour = 24;
    if (r == 0) at.day -= 1;
    return at;
}

PlayDate TIMDAT(const HistoryWindow& window, int t) {
    PlayDate out;
    if (t == 0) return out;
    PlacedTime at = SPLTIM(t);
    YMD date = day_to_ymd(window_day_number(window, at.day));
    out.year = date.year;
    out.month = date.month;
    out.day = date.day;
    out.hour12 = at.hour;
    HR12(out.hour12, out.letter);
    return out;
}

int DAYPT(const DaypartBounds& b, int hour) {
    if (hour >= b[4]) return 5;
    // Hours before the first boundary belong to the night carried over from the day before. With a
    // last boundary of 26, hour 1 counts as 25 and is still daypart 4, while hour 2 is daypart 5.
    if (hour < b[0]) return hour + 24 < b[4] ? 4 : 5;
    for (int p = 1; p <= 4; ++p)
        if (b[p - 1] <= hour && hour < b[p]) return p;
    return 0;
}

int hour_offset(const DaypartBounds& b, int daypart, int hour) {
    if (!valid_daypart(daypart)) return 0;
    const int start = b[daypart - 1];
    // In a daypart that starts at 19, hour 19 has offset 1 and hour 2, past midnight, has 2 - 19 +
    // 1 + 24 = 8.
    return hour - start + 1 + (hour < start ? 24 : 0);
}

void PACK4(RotationRebuild& r, const DaypartBounds& bounds, int hour, SONG& song) {
    const int p = DAYPT(bounds, hour);
    // Digits fill from the thousands, newest play first: dayparts 3 and then 1 store 3100. Four
    // offsets take at least four plays, so DPROT is complete as well once done is set.
    if (r.dayparts_seen < 4) {
        r.dayparts[r.dayparts_seen++] = p;
        song.DPROT = static_cast<Word>(digits_word(r.dayparts));
    }
    if (p == r.target && valid_daypart(p) && r.offsets_seen < 4) {
        r.offsets[r.offsets_seen++] = hour_offset(bounds, p, hour);
        song.HRROT[p - 1] = static_cast<Word>(digits_word(r.offsets));
        if (r.offsets_seen == 4) r.done = true;
    }
}

void DROP4(int daypart, const DaypartBounds& bounds, int hour, SONG& song) {
    song.DPROT = static_cast<Word>(drop_digit(song.DPROT, daypart));
    if (valid_daypart(daypart))
        song.HRROT[daypart - 1] =
            static_cast<Word>(drop_digit(song.HRROT[daypart - 1], hour_offset(bounds, daypart, hour)));
}

void IOHDAY(char mode, int year, int month, int day, DayGrid& grid) {
    const DayNumber number = day_from_ymd(year, month, day);
    for (int hour : {1, HALF + 1}) IOHIST(mode, grid, number, hour);
}

void IOHIST(char mode, DayGrid& grid, DayNumber day, int hour) {
    if (mode == 'W')
        write_ring_half(FIRST_HISTORY_RECORD, day, hour, grid);
    else
        read_ring_half(FIRST_HISTORY_RECORD, day, hour, grid);
}

Word history_link(const HistoryWindow& window, int t) {
    if (!in_window(t)) return 0;
    HistoryRecords records(window);
    return records.link(t);
}

void set_history_link(const HistoryWindow& window, int t, int link) {
    if (!in_window(t)) return;
    HistoryRecords records(window);
    records.set(t, link);
}

void report_broken_chain(Cart cart) {
    char text[64];
    std::snprintf(text, sizeof text, "CART%5d HAS A PROBLEM RUN HISTORY AUDIT", cart);
    console_line("");
    console_line("");
    console_line(text);
    console_line("");
    console_line("");
}

void ADDLOG(const HistoryWindow& window, Cart cart, Word& last_play, int t, SONG& song) {
    if (cart <= 0) {
        console_line("BAD CART IN ADDLOG");
        return;
    }
    if (!in_window(t)) return;
    const int hour = hour_of(t);
    const int p = DAYPT(window.bounds, hour);
    HistoryRecords ring(window);

    if (last_play < t) {
        // The newest play: it heads the chain and shifts into the rotation words.
        ring.set(t, last_play);
        last_play = static_cast<Word>(t);
        // Daypart 2 turns 3120 into 2312; the oldest digit falls off.
        song.DPROT = static_cast<Word>(p * 1000 + song.DPROT / 10);
        if (valid_daypart(p))
            song.HRROT[p - 1] =
                static_cast<Word>(hour_offset(window.bounds, p, hour) * 1000 + song.HRROT[p - 1] / 10);
        return;
    }

    // An older play goes into the chain at its place; the rotation words are rebuilt on the way.
    const SONG before = song;
    song.DPROT = 0;
    if (valid_daypart(p)) song.HRROT[p - 1] = 0;
    RotationRebuild rebuild;
    rebuild.target = p;
    bool inserted = false;
    int element = last_play;
    for (int steps = 0; element != 0; ++steps) {
        if (!inserted && element == t) {
            // The play is already in the chain: nothing to add.
            song.DPROT = before.DPROT;
            song.HRROT = before.HRROT;
            return;
        }
        // A chain cannot hold more plays than the window has play times, so the step count ends a
        // walk that would otherwise run on.
        if (!in_window(element) || steps > LAST_PLAY_TIME) {
            report_broken_chain(cart);
            return;
        }
        PACK4(rebuild, window.bounds, hour_of(element), song);
        // Full rotation words do not end the walk until the play has been linked in.
        if (inserted && rebuild.done) break;
        int next = ring.link(element);
        if (broken(element, next)) {
            report_broken_chain(cart);
            break;
        }
        // Also true at the end of the chain, where next is 0. Inserting 700 between 900 and 500
        // makes 900 point to 700 and 700 to 500; its hour is packed after that of 900, which keeps
        // the newest-first order.
        if (!inserted && next < t) {
            ring.set(element, t);
            ring.set(t, next);
            inserted = true;
            PACK4(rebuild, window.bounds, hour, song);
            if (rebuild.done) break;
        }
        element = next;
    }
    if (last_play < t) last_play = static_cast<Word>(t);
}

void DELLOG(const HistoryWindow& window, Cart cart, Word& last_play, int t, SONG& song) {
    if (cart == 0 || !in_window(last_play) || !in_window(t)) return;
    const int hour = hour_of(t);
    const int p = DAYPT(window.bounds, hour);
    HistoryRecords ring(window);

    // A chain of one play leaves nothing to rebuild from, so its words are not cleared and DROP4
    // takes out just the deleted play.
    const bool longer = ring.link(last_play) != 0;
    RotationRebuild rebuild;
    rebuild.target = p;
    if (longer) {
        song.DPROT = 0;
        if (valid_daypart(p)) song.HRROT[p - 1] = 0;
    }

    bool removed = false;
    int element = last_play;
    if (element == t) {
        const int next = ring.link(t);
        last_play = static_cast<Word>(next);
        ring.set(t, 0);
        removed = true;
        if (next == 0) {
            DROP4(p, window.bounds, hour, song);
            return;
        }
        element = next;
    }
    for (int steps = 0; element != 0; ++steps) {
        if (!in_window(element) || steps > LAST_PLAY_TIME) {
            report_broken_chain(cart);
            return;
        }
        if (longer) {
            PACK4(rebuild, window.bounds, hour_of(element), song);
            if (removed && rebuild.done) return;
        }
        int next = ring.link(element);
        if (broken(element, next)) {
            report_broken_chain(cart);
            return;
        }
        if (!removed && next == t) {
            const int after = ring.link(t);
            ring.set(element, after);
            ring.set(t, 0);
            removed = true;
            // The walk goes on past the removed play, so its hour is not fed to PACK4.
            next = after;
        }
        element = next;
    }
}

// Changes just the word that leads to old_t. In a chain 900, 500, moving 500 to 600 stores 600 at
// 900; the history word at 600 itself is not written here.
void MOVLOG(const HistoryWindow& window, Cart cart, int last_play, int old_t, int new_t) {
    if (cart <= 0) {
        console_line("BAD CART IN MOVLOG");
        return;
    }
    if (old_t == last_play) return;
    HistoryRecords ring(window);
    int element = last_play;
    for (int steps = 0; in_window(element) && steps <= LAST_PLAY_TIME; ++steps) {
        const int next = ring.link(element);
        if (next == old_t) {
            ring.set(element, new_t);
            return;
        }
        if (next == 0) return;
        if (broken(element, next)) {
            report_broken_chain(cart);
            return;
        }
        element = next;
    }
}

}  // namespace kad
