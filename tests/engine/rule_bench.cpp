/*
 * Builds an engine ready to judge one candidate song and runs the rule stages on it. The engine
 * belongs to the bench, but FMTTAB and SETUP are globals, so constructor and destructor both reset
 * them to keep one test's settings from reaching the next. Tests adjust the defaults through put,
 * priority and policy, then call judge.
 */
#include "tests/engine/rule_bench.h"

#include "data/records.h"

namespace kad {

RuleBench::RuleBench() {
    FMTTAB = FORMAT_TABLES{};
    SETUP = SETUP_RECORD{};
    SETUP.MAXCRT = 99;
    Pass& pass = e.pass;
    pass.lists.letters = Text<CATEGORIES>("ABCDEFGHIJKLMN");
    pass.letter = 'A';
    pass.category = 1;
    pass.PTBASE = 10 * 480 + 1;
    pass.day_number = 20000;
    pass.CMPDAY = 19999;
    pass.day_type = 1;
    pass.options.RUNOPT = 'Y';
    pass.window.bounds = {6, 10, 15, 19, 24};
    for (int c = 1; c <= GRID_COLUMNS; ++c) {
        e.grid.count[c] = 20;
        for (int p = 1; p <= 20; ++p) {
            GridPosition& g = e.grid.at(c, p);
            // Minutes run on from column to column: column 16, position 2 starts at 15 * 60 + 3 =
            // 903.
            g.start = static_cast<Word>((c - 1) * 60 + (p - 1) * 3);
            g.end = static_cast<Word>(g.start + 3);
            g.length = 180;
        }
    }
    // Gives carts 0 to 99 an entry before the writes below index into the tables.
    for (auto* table : {&e.carts.title, &e.carts.album, &e.carts.artist1, &e.carts.artist2}) table->assign(100, 0);
    e.carts.artist1[SONG] = ARTIST;
    e.carts.title[SONG] = TITLE;
    e.hour.hour = HOUR;
    e.hour.positions = 20;
    e.hour.daypart = 2;
    CurrentSong& s = e.song;
    s.cart = SONG;
    s.category = 1;
    s.letter = 'A';
    s.level = 1;
    s.artist1 = ARTIST;
    s.title = TITLE;
    s.length = 180;
    e.memo.flags.MOODOK = Text<5>("YYYYY");
    e.memo.flags.TEMPOK = Text<19>("YYYYYYYYYYYYYYYYYYY");
    e.memo.TIMTGT = {0, 3600, 0, 0};
    e.log.A = e.log.B = 'N';
}

RuleBench::~RuleBench() {
    FMTTAB = FORMAT_TABLES{};
    SETUP = SETUP_RECORD{};
}

// The index entries belong to the cart, not the position, so omitted arguments overwrite K's
// earlier artist, title and album with 0.
GridPosition& RuleBench::put(int hour, int position, Cart k, int artist, int title, int album) {
    GridPosition& g = at(hour, position);
    g.cart = static_cast<Word>(k);
    e.carts.artist1[static_cast<std::size_t>(k)] = static_cast<Word>(artist);
    e.carts.title[static_cast<std::size_t>(k)] = static_cast<Word>(title);
    e.carts.album[static_cast<std::size_t>(k)] = static_cast<Word>(album);
    return g;
}

void RuleBench::priority(int rule, int p) { FMTTAB.RULPRI[rule][1] = static_cast<Byte>(p); }

void RuleBench::policy(int k, int value) { FMTTAB.POLVAL[1][k] = static_cast<Byte>(value); }

// Dropped or Rejected ends the judging after the first stage, Rejected after the second; otherwise
// the third stage's result stands.
StageResult RuleBench::judge(int pos, Word clock_artist) {
    StageResult r = STAGE1(e, pos, clock_artist);
    if (r.status == Status::Dropped || r.status == Status::Rejected) return r;
    r = STAGE2(e, pos);
    if (r.status == Status::Rejected) return r;
    return STAGE3(e, pos);
}

} // namespace kad
