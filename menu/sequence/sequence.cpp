/*
 * Lets the operator give the elements of one category and level a new order, then relinks their
 * chain to match. SEQLST runs the steps in a loop: choose_list picks a list and has SEQPRT walk
 * and print it, number_position takes the printed number wanted at each new position, and
 * action_prompt saves, starts over or leaves. An element is a song or a packet pointer, and its
 * links lie in its own record. The steps share SequenceTables, where elements is indexed by
 * printed number and order by new position. The chain on file stays untouched until SEQSAV, which
 * needs a numbering that sequence_complete accepts.
 */
#include "menu/sequence/sequence.h"

#include <string>
#include <string_view>

#include "data/hour_entry.h"
#include "data/names.h"
#include "data/packets.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "screen/report_line.h"
#include "screen/common_messages.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"
#include "screen/printing.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr std::string_view FORM = "SEQUEN";
constexpr int LINES_PER_COLUMN = 18;
constexpr int POSITIONS_PER_PAGE = 2 * LINES_PER_COLUMN;
constexpr int LINES_PER_PAGE = 60;   // a new page starts once this many lines are on one
constexpr int HEADING_LINES = 5;
constexpr int LAST_UNIT_CLOSED = 25;

/// Where a new position stands on the screen.
struct Place {
    int column = 1;  ///< 1 or 2
    int line = 1;    ///< 1..18
};

Place place_of(int position) {
    int on_page = (position - 1) % POSITIONS_PER_PAGE;
    return {on_page / LINES_PER_COLUMN + 1, on_page % LINES_PER_COLUMN + 1};
}

// The integer division drops the place within the page: 36 gives 1, while 37 gives 37.
int first_of_page(int position) { return (position - 1) / POSITIONS_PER_PAGE * POSITIONS_PER_PAGE + 1; }

Text<6> column_field(std::string_view stem, int column) { return Text<6>(std::string(stem) + char('0' + column)); }

std::string three_digits(int value) { return txt_from_int<3>(value).str(); }

/// Reads a song when the cart can hold one; an empty record otherwise.
SONG read_song(Cart cart) {
    SONG song;
    if (cart >= 1 && cart <= SETUP.MAXCRT) IOTUNE('R', cart, song);
    return song;
}

// The pointer itself holds the category, level and slot that IOPACK needs to find the entry.
PACKET read_packet(Cart pointer) {
    int category = 0, level = 0, slot = 0;
    UNPKPK(pointer, category, level, slot);
    PACKET entry;
    IOPACK('R', category, level, slot, entry);
    return entry;
}

/// The song through which an element is shown: itself, or a packet's first song.
Cart shown_song(Cart element) { return is_packet_pointer(element) ? read_packet(element).first : element; }

/// Stores an element's forward and backward links in the song or the packet entry.
void set_links(Cart element, Word forward, Word backward) {
    if (is_packet_pointer(element)) {
        int category = 0, level = 0, slot = 0;
        UNPKPK(element, category, level, slot);
        // The entry is read before it is written so that the fields other than the two links keep
        // their values; the song below is treated the same way.
        PACKET entry;
        IOPACK('R', category, level, slot, entry);
        entry.forward = forward;
        entry.backward = backward;
        IOPACK('W', category, level, slot, entry);
    } else {
        SONG song;
        IOTUNE('R', element, song);
        song.FP = forward;
        song.BP = backward;
        IOTUNE('W', element, song);
    }
}

/// The number shown in a position's COL field and the title beside it; blanks when it has none.
void show_position(const SequenceTables& tables, int position) {
    Place at = place_of(position);
    // A page can reach past the last element, so the position is checked before order is indexed.
    // Such positions are drawn as blanks, which also wipes what the previous page showed there.
    int number = position <= tables.count ? tables.order[position] : 0;
    bool numbered = number >= 1 && number <= tables.count;
    fms_put(position <= tables.count && tables.whole ? three_digits(position) : "", column_field("POS", at.column),
            at.line);
    fms_put(numbered ? three_digits(number) : "", column_field("COL", at.column), at.line);
    fms_put(numbered ? element_title(tables.elements[number]).str() : "", column_field("TITLE", at.column),
            at.line);
}

// Only the numbering is reset; the count and the elements stay until the tables are replaced or
// SEQPRT fills them again.
void clear_order(SequenceTables& tables) {
    tables.order = {};
    SEQPAG(tables, 1);
}

/// The printed number already given to a position other than `position`; 0 when none.
int given_elsewhere(const SequenceTables& tables, int number, int position) {
    // The result is the position that holds the number, not the number itself. The position being
    // edited is passed over, so typing its own number again is accepted.
    for (int i = 1; i <= tables.count; ++i)
        if (i != position && tables.order[i] == number) return i;
    return 0;
}

int first_unnumbered(const SequenceTables& tables) {
    for (int i = 1; i <= tables.count; ++i)
        if (tables.order[i] == 0) return i;
    // With every position numbered, the search falls back to the first.
    return 1;
}

// Each step function returns the step to run next; Leave ends the loop in SEQLST.
enum class Step { Category, Numbering, Prompt, Leave };

/// The screen between its steps: the choice in hand and the new position being numbered.
struct SequenceScreen {
    SequenceTables tables;
    LISTS lists;
    int category = 0;
    // 0 means that no list is chosen, and action_prompt then offers no way into the numbering.
    int level = 0;
    int position = 1;
};

/// Moves to a new position, drawing its page when it lies on another.
void go_to_position(SequenceScreen& s, int position) {
    // The pages are compared before s.position changes. Going from 36 to 37 draws positions 37 to
    // 72, while going from 5 to 6 draws nothing.
    if (first_of_page(position) != first_of_page(s.position)) SEQPAG(s.tables, first_of_page(position));
    s.position = position;
}

Step choose_list(SequenceScreen& s) {
    Action action = Action::Enter;
    SEQCAT(s.lists, s.category, s.level, action);
    if (action == Action::Enter) {
        // SEQCAT returns category 0 when Enter was given at the category field, and that leaves
        // the screen. Enter at the level field keeps the category and leads to the action prompt.
        if (s.category == 0) return Step::Leave;
        s.level = 0;
        return Step::Prompt;
    }
    clear_order(s.tables);
    ListWalk walk = SEQPRT(s.tables, s.lists, s.category, s.level);
    // SEQPRT shows its own message for TooMany and Broken but not for TooFew, so that one is shown
    // here.
    if (walk == ListWalk::TooFew) fms_msg_wait("TO FEW");
    if (walk != ListWalk::Ready) {
        // The failed walk left tables.whole false and the order is clear, so this draws an empty
        // page.
        SEQPAG(s.tables, 1);
        return Step::Category;
    }
    s.position = 1;
    SEQPAG(s.tables, 1);
    return Step::Numbering;
}

Step number_position(SequenceScreen& s) {
    SequenceTables& t = s.tables;
    Place at = place_of(s.position);
    Text<6> field = column_field("COL", at.column);
    for (;;) {
        std::string typed;
        // The field is blanked for typing, so leaving it by Enter or Escape has to call
        // show_position to bring back the number already stored.
        fms_put("", field, at.line);
        Action action = fms_edit(typed, field, at.line);
        if (action == Action::Enter) {
            show_position(t, s.position);
            return Step::Prompt;
        }
        if (action == Action::Escape) {
            show_position(t, s.position);
            // Escape steps back one position; at position 1 it stays there.
            if (s.position > 1) go_to_position(s, s.position - 1);
            return Step::Numbering;
        }
        int number = txt_to_int(typed);
        if (number < 1 || number > t.count) {
            fms_msg("VALIDN");
            continue;
        }
        // A printed number may stand at one position only. Together with the range check this
        // keeps order free of duplicates, which would link one element twice and drop another.
        if (given_elsewhere(t, number, s.position)) {
            fms_msg("ALREAD");
            continue;
        }
        t.order[s.position] = static_cast<Word>(number);
        show_position(t, s.position);
        if (s.position == t.count) return Step::Prompt;
        go_to_position(s, s.position + 1);
        return Step::Numbering;
    }
}

Step action_prompt(SequenceScreen& s) {
    // The tables can still hold an earlier list when Enter was given at the level field. Comparing
    // category and level keeps that list from being numbered or saved under the present choice.
    bool numbering = s.level != 0 && s.tables.whole && s.tables.category == s.category && s.tables.level == s.level;
    fms_msg("ACTION");
    for (;;) {
        std::string typed;
        fms_put("", "ACTION", 1);
        Action action = fms_edit(typed, "ACTION", 1);
        if (action == Action::Escape) return numbering ? Step::Numbering : Step::Category;
        // Enter counts as a blank whatever was typed, so the prompt simply asks again.
        char letter = action == Action::Enter || typed.empty() ? ' ' : typed[0];
        switch (letter) {
        case 'S':
            // This test guards SEQSAV, which does not check the numbering itself.
            if (numbering && sequence_complete(s.tables, s.category, s.level)) {
                SEQSAV(s.tables, s.lists);
                // The saved chain no longer follows the printed numbers in the tables, so they are
                // dropped and the list must be walked again before another numbering.
                s.tables = SequenceTables{};
                clear_order(s.tables);
                fms_put("", "ACTION", 1);
                return Step::Category;
            }
            if (!numbering) {
                fms_msg_wait("FINISH");
                return Step::Category;
            }
            fms_msg("FINISH");
            // Leaving the numbering with Enter at position 3 and then choosing S leads back to
            // position 3, the first one without a number.
            go_to_position(s, first_unnumbered(s.tables));
            return Step::Numbering;
        case 'O':
            // The numbering is thrown away in memory only; the list on file keeps its order.
            s.tables = SequenceTables{};
            clear_order(s.tables);
            fms_put("", "ACTION", 1);
            return Step::Category;
        case 'R': return Step::Leave;
        default: break;
        }
    }
}

}  // namespace

// A packet is shown under the title of its first song. A song whose TITLID is 0 has no title to
// read, and the name stays as constructed.
Text<24> element_title(Cart element) {
    SONG song = read_song(shown_song(element));
    Name title;
    if (song.TITLID != 0) IOTITL('R', song.TITLID, title);
    return title;
}

// The lists are read once for the whole run. SEQSAV changes this copy and writes it back, so later
// choices see the new heads and tails.
void SEQINI(SequenceTables& tables, LISTS& lists) {
    win_open(FORM, -1, -1, 1);
    OPLP();
    STRTUP();
    tables = SequenceTables{};
    IOLIST('R', lists);
}

// Enter at either field returns at once with level 0, and the caller must look at action first. On
// any other return the category is known and the level lies in 1..LEVELS. Escape at the level
// field goes back to the category.
void SEQCAT(const LISTS& lists, int& category, int& level, Action& action) {
    category = 0;
    level = 0;
    for (;;) {
        fms_msg("ENTERC");
        fms_put("", "LEVEL", 1);
        for (;;) {
            std::string typed;
            fms_put("", "CAT", 1);
            action = fms_edit(typed, "CAT", 1);
            if (action == Action::Enter) return;
            char letter = typed.empty() ? ' ' : typed[0];
            if (letter == ' ') continue;
            category = CATNUM(lists, letter);
            if (category != 0) break;
            ERRCAT();
        }
        fms_msg("ENTERL");
        for (;;) {
            std::string typed;
            fms_put("", "LEVEL", 1);
            action = fms_edit(typed, "LEVEL", 1);
            if (action == Action::Enter) return;
            if (action == Action::Escape) break;
            level = txt_to_int(typed);
            if (level < 1 || level > LEVELS) {
                // A rejected level is reset so that a following Enter does not return it.
                level = 0;
                ERRLVL();
                continue;
            }
            // One element has no order to change. A count of 0 passes here, and the walk in SEQPRT
            // then decides.
            if (lists.counts[list_index(category, level)] == 1) {
                level = 0;
                fms_msg("TO FEW");
                continue;
            }
            return;
        }
        category = 0;
    }
}

ListWalk SEQPRT(SequenceTables& tables, const LISTS& lists, int category, int level) {
    Text<18> unit = OPPRT(CATEGORY_SEQUENCE_REPORT);
    tables.count = 0;
    tables.category = category;
    tables.level = level;
    // Stays false until the walk has proved the chain complete, so a failed walk can be neither
    // numbered nor saved.
    tables.whole = false;
    SequencePrint print;
    const int index = list_index(category, level);
    Cart element = lists.heads[index];
    Cart last = 0;
    ListWalk walk = ListWalk::Ready;
    // The walk stops at the 201st element, so that even a chain that loops comes to an end.
    while (element > 0) {
        if (tables.count == MOST_SEQUENCE_ELEMENTS) {
            walk = ListWalk::TooMany;
            break;
        }
        tables.elements[++tables.count] = element;
        last = element;
        Word forward = 0;
        if (is_packet_pointer(element)) {
            PACKET entry = read_packet(element);
            SEQLIN(tables.count, entry.first, forward, print);
            // SEQLIN has set forward from the packet's first song. The list continues from the
            // packet entry, so its link must replace the song's or the walk would leave this
            // chain.
            forward = entry.forward;
        } else {
            SEQLIN(tables.count, element, forward, print);
        }
        element = forward;
    }
    // The last element reached must be the recorded tail. A chain 5, 9 that ends there while the
    // tail says 12 is Broken. This comes before the TooFew test, so a short chain with the wrong
    // tail is reported as Broken too.
    if (walk == ListWalk::Ready && last != lists.tails[index]) walk = ListWalk::Broken;
    if (walk == ListWalk::Ready && tables.count < 2) walk = ListWalk::TooFew;
    switch (walk) {
    case ListWalk::Ready:
        tables.whole = true;
        fms_msg("START");
        break;
    case ListWalk::TooMany: fms_msg_wait("TOMANY"); break;
    case ListWalk::Broken: fms_msg_wait("BROKEN"); break;
    case ListWalk::TooFew: break;
    }
    // Ended last, the print tells where the list went (kept, printing, failed) over START.
    ENDPRT(unit);
    if (SCRSET.PRTMOD == 0) win_redraw_all();
    return walk;
}

void SEQLIN(int number, Cart cart, Word& forward, SequencePrint& print) {
    SONG song = read_song(cart);
    // The link goes back to SEQPRT, so printing a line is also what moves the walk on to the next
    // song.
    forward = song.FP;
    Name title;
    if (song.TITLID != 0) IOTITL('R', song.TITLID, title);
    // The count is 5 after a heading, so 55 elements fit on a page before it reaches 60. A count
    // of 99 gets a heading without a page eject before it.
    if (print.line >= LINES_PER_PAGE) {
        ++print.page;
        if (print.line != 99) EJECT();
        DosDate today = sys_date();
        DayNumber day = day_from_ymd(two_digit_year(today.year), today.month, today.day);
        prt_line("");
        prt_line("");
        prt_line(ReportLine(80)
                     .at(5, "-C A T E G O R Y    S E Q U E N C E    L I S T")
                     .at(55, DAYTXT(day).view())
                     .at(70, "PAGE")
                     .at(74, txt_from_int<2>(print.page).view())
                     .str());
        prt_line("");
        prt_line("");
        print.line = HEADING_LINES;
    }
    ReportLine line(80);
    line.at(15, three_digits(number)).at(22, title.view());
    if (song.PK != 0) {
        int level = song.LV, slot = song.PK;
        char c1 = ' ', c2 = ' ';
        CODCNV('P', level, slot, c1, c2);
        line.at(50, std::string("PACKET ") + c1 + ' ' + c2);
    }
    prt_line(line.str());
    ++print.line;
}

// Draws a full page of 36 whatever the count: with 40 elements and first 37, positions 37 to 40
// are filled and 41 to 72 blanked.
void SEQPAG(const SequenceTables& tables, int first) {
    for (int position = first; position < first + POSITIONS_PER_PAGE; ++position) show_position(tables, position);
}

// Needs tables that sequence_complete has accepted, because order is used as an index into
// elements without a check.
void SEQSAV(const SequenceTables& tables, LISTS& lists) {
    fms_msg("WAIT");
    station_write([&] {
        const int n = tables.count;
        // Positions 0 and n + 1 give 0, which ends the chain on both sides. With elements 11, 22,
        // 33 and order 3, 1, 2 the chain becomes 33, 11, 22: element 11 gets forward 22 and
        // backward 33, the head is 33 and the tail 22.
        auto element = [&](int i) -> Cart { return i >= 1 && i <= n ? tables.elements[tables.order[i]] : 0; };
        for (int i = 1; i <= n; ++i)
            set_links(element(i), static_cast<Word>(element(i + 1)), static_cast<Word>(element(i - 1)));
        const int index = list_index(tables.category, tables.level);
        lists.heads[index] = static_cast<Word>(element(1));
        lists.tails[index] = static_cast<Word>(element(n));
        // The ends must be written along with the links. In that example the old head 11 and tail
        // 33 would make the next walk stop at 22 and return Broken. The count stays, since the
        // elements are the same.
        IOLIST('W', lists);
    });
}

bool sequence_complete(const SequenceTables& tables, int category, int level) {
    if (!tables.whole || tables.category != category || tables.level != level) return false;
    if (tables.count < 2 || tables.count > MOST_SEQUENCE_ELEMENTS) return false;
    // As many numbers as positions, each in range and none twice, means that every element is used
    // exactly once. With three elements 3, 1, 2 passes, while 3, 1, 3 fails.
    for (int i = 1; i <= tables.count; ++i) {
        int number = tables.order[i];
        if (number < 1 || number > tables.count || given_elsewhere(tables, number, i)) return false;
    }
    return true;
}

void SEQLST() {
    SequenceScreen s;
    SEQINI(s.tables, s.lists);
    Step step = Step::Category;
    while (step != Step::Leave) {
        switch (step) {
        case Step::Category: step = choose_list(s); break;
        case Step::Numbering: step = number_position(s); break;
        case Step::Prompt: step = action_prompt(s); break;
        case Step::Leave: break;
        }
    }
    for (int unit = 1; unit <= LAST_UNIT_CLOSED; ++unit) CLSUNT(unit);
    win_close();
}

}  // namespace kad
