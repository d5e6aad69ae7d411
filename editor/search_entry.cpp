// The search entry of a line (C or Right): a cart number or album label, else a category, else words of
// a title, else words of an artist's name, each typed into the line's own columns.

#include <string>

#include "data/album_index.h"
#include "data/hour_entry.h"
#include "data/rotation_lists.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "editor/editor.h"
#include "screen/common_messages.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

Text<6> F(const char* name) { return Text<6>(name); }

enum class Step { Cart, Category, Title, Artist, Done };

/// Where the search stands; `refused` keeps the step's prompt from covering why it asks again.
struct Entry {
    SearchResult result;
    bool refused = false;
};

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

/// One entry of the search into a field of line n, which starts empty: the step's prompt first, unless
/// the step is asked again after a refusal that the operator has still to read. The key that left it.
Action ask(Entry& e, const char* prompt, const char* field, int n, std::string& typed) {
    if (!e.refused) fms_msg(Text<6>(prompt));
    e.refused = false;
    put_main("", field, n);
    typed.clear();
    return fms_edit_in(typed, Text<6>(field), n, "VERANT");
}

// The cart that a number or an album label names; 0 for none, -1 for "no cart typed".
Cart typed_cart(const std::string& typed, int n, Action& a) {
    if (SETUP.ALBMOD == 3) {
        put_main("", "ST", n);
        std::string sub;
        a = fms_edit_in(sub, F("ST"), n, "VERANT");
        if (a == Action::Enter) return 0;
        Cart cart = 0;
        ALBIDX('F', cart, Text<4>(typed), Text<2>(sub), 0);
        return cart;
    }
    int number = txt_to_int(typed);
    return number < 1 ? -1 : number;
}

bool titled_song(Cart cart) {
    if (cart < 1 || cart > SETUP.MAXCRT) return false;
    SONG song;
    IOTUNE('R', cart, song);
    return is_song(cart, song);
}

void start_search(Editor& ed) {
    ed.break_flag = 0;
    sys_catch_break(ed.break_flag);
    fms_msg(F("SEARCH"));
}

// A cart number or an album label; a blank entry, or a number below 1, goes on to the category.
Step cart_step(Editor& ed, int n, Entry& e) {
    std::string typed;
    Action a = ask(e, "ENTCRT", "ALBUM", n, typed);
    if (a == Action::Enter || a == Action::Escape) return Step::Done;
    if (blank(typed)) return Step::Category;
    Cart cart = typed_cart(typed, n, a);
    if (a == Action::Enter && SETUP.ALBMOD == 3) return Step::Done;
    if (cart < 0) return Step::Category;
    if (!titled_song(cart)) {
        fms_msg(F("NOSNG"));
        put_main("", "ALBUM", n);
        put_main("", "ST", n);
        e.refused = true;
        return Step::Cart;
    }
    ed.walk.at.cart = cart;
    return Step::Done;
}

// A category letter with an optional list code: the walk starts at the head of that list.
Step category_step(Editor& ed, int n, Entry& e) {
    std::string typed;
    Action a = ask(e, "ENTCAT", "CLP", n, typed);
    if (a == Action::Enter) return Step::Done;
    if (a == Action::Escape) return Step::Cart;
    typed.resize(3, ' ');
    if (typed[0] == ' ') return Step::Title;
    if (CATNUM(ed.lists, typed[0]) == 0) {
        ERRACT();
        e.refused = true;
        return Step::Category;
    }
    char c1 = typed[1] == ' ' ? '1' : typed[1], c2 = typed[2] == ' ' ? '0' : typed[2];
    int level = 1, slot = 0;
    CODCNV('U', level, slot, c1, c2);
    level = level >= 1 && level <= LEVELS ? level : 1;
    FSTCAT(ed.store, ed.lists, ed.walk.at, typed[0], level);
    e.result.code = SearchResult::Category;
    e.result.letter = typed[0];
    e.result.level = level;
    return Step::Done;
}

// Words of a title: the matching songs become the song list.
Step title_step(Editor& ed, int n, Entry& e) {
    std::string typed;
    Action a = ask(e, "ENTTIT", "TITLE", n, typed);
    if (a == Action::Enter) return Step::Done;
    if (a == Action::Escape) return Step::Category;
    if (blank(typed)) return Step::Artist;
    start_search(ed);
    Text<24> text(typed);
    int count = 0;
    TITMAT(ed, text, count);
    if (count == 0) {
        fms_msg(F("NOMATC"));
        return Step::Done;
    }
    SRTLP(ed, count);
    if (ed.list_full) fms_msg(F("LIMIT"));
    ed.offered = ed.steps = count;
    ed.list[0] = 1;
    ed.walk.at.cart = ed.list[1];
    e.result.code = SearchResult::TitleMatches;
    return Step::Done;
}

// Words of an artist's name: the songs of at most nine matching artists become the song list.
Step artist_step(Editor& ed, int n, Entry& e) {
    std::string typed;
    Action a = ask(e, "ENTART", "ARTIST", n, typed);
    // Esc steps back to the title, however little was typed.
    if (a == Action::Escape) return Step::Title;
    if (a == Action::Enter || blank(typed)) return Step::Done;
    start_search(ed);
    Text<24> text(typed);
    int count = 0, nids = 0;
    std::array<Word, 9> ids{};
    ARTSRC(ed, text, count, ids, nids);
    if (nids == 0) {
        fms_msg(F("NOMATC"));
        return Step::Done;
    }
    int used = std::min(nids, 9);
    ARTMAT(ed, ids, used);
    if (nids > 9) {
        e.result.code = SearchResult::TooManyArtists;
        ed.walk.at.cart = ed.line[n].cart;
        return Step::Done;
    }
    e.result.code = SearchResult::ArtistMatches;
    return Step::Done;
}

}  // namespace

SearchResult SRCHEN(Editor& ed, int n) {
    Entry e;
    ed.walk.at.cart = ed.line[n].cart;  // a search left without a song redraws the line as it was
    for (const char* f : {"CLP", "TITLE", "ALBUM", "ARTIST", "ST", "SEGUES"}) put_main("", f, n);
    Step step = Step::Cart;
    while (step != Step::Done) {
        switch (step) {
            case Step::Cart: step = cart_step(ed, n, e); break;
            case Step::Category: step = category_step(ed, n, e); break;
            case Step::Title: step = title_step(ed, n, e); break;
            case Step::Artist: step = artist_step(ed, n, e); break;
            case Step::Done: break;
        }
    }
    return e.result;
}

}  // namespace kad
