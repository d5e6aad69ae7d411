/*
 * Writes the text files of a made-up station: settings, categories, themes, songs, clocks, week
 * and formats. write_invented_station checks the number of songs, makes the directory and calls
 * one writer after another. Chance enters through a single Dice that write_songs draws from, so
 * the same number of songs and the same seed give the same text. The files refer to one another:
 * CATEGORIES_PLAN feeds the category, song and format texts, and the codes, themes and group
 * letters used in one file have to match those set out in another.
 */
#include "tools/station/invented_station.h"

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fatal.h"

namespace kad::station {
namespace {

namespace fs = std::filesystem;

/// A small generator of our own, so that the text is the same with every compiler and library.
struct Dice {
    // Must not be 0: the shifts and exclusive-ors in next would then return 0 for ever, which is
    // why the constructor replaces it with 1.
    std::uint32_t state;
    explicit Dice(unsigned seed) : state(seed * 2654435761u + 0x9e3779b9u) {
        if (state == 0) state = 1;
    }
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Gives 0 to n - 1, and n must be above 0. Each helper below takes exactly one number from
    // next, so adding, dropping or moving a call changes what all later draws yield.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Both ends are included: between(1, 3) gives 1, 2 or 3.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& from) { return from[static_cast<std::size_t>(below(static_cast<int>(N)))]; }
};

// The shares of the table below add up to 1000. The order of its rows matters too: write_songs
// hands out cart numbers in that order and lets the last row take the songs left over.
struct CategoryPlan {
    char letter;
    const char* name;
    int share;       // per mille of the songs
    int levels;      // levels in use, from 1
    int per_hour;    // positions of the hour clock
};

// 20 positions an hour: the currents turn over fast, the gold slowly.
constexpr std::array<CategoryPlan, 8> CATEGORIES_PLAN{{
    {'A', "POWER CURR", 50, 2, 3},
    {'B', "SECONDARY", 90, 2, 2},
    {'C', "RECURRENT", 120, 2, 2},
    {'D', "POWER GOLD", 110, 2, 2},
    {'E', "GOLD", 290, 3, 5},
    {'F', "DEEP GOLD", 260, 3, 4},
    {'G', "SEASONAL", 30, 2, 1},
    {'H', "NEW MUSIC", 50, 1, 1},
}};

// The length is repeated as a plain 48 in artist_name and title_for, so the list and those numbers
// have to change together.
constexpr std::array<const char*, 48> WORDS{
    "BLUE",   "ROAD",    "NIGHT",  "HEART",  "RIVER",  "SUMMER", "GOLDEN", "LONELY", "CITY",   "RAIN",
    "FIRE",   "DANCE",   "WILD",   "SILVER", "DREAM",  "LIGHT",  "STONE",  "WINTER", "MORNING", "TRAIN",
    "OCEAN",  "SHADOW",  "HOME",   "STAR",   "ANGEL",  "HIGHWAY", "MOON",  "LOVE",   "BROKEN", "SWEET",
    "ELECTRIC", "MIDNIGHT", "PARADISE", "THUNDER", "CRYSTAL", "VELVET", "RADIO", "SIGNAL", "ECHO", "HARBOR",
    "CANYON", "MEADOW",  "NEON",   "LANTERN", "COMET", "DESERT", "ISLAND", "GARDEN"};
// Three of the eight endings are empty, so about three titles in eight get none.
constexpr std::array<const char*, 8> TITLE_ENDS{"", "", "", " AGAIN", " TONIGHT", " BLUES", " OF MINE", " FOREVER"};
constexpr std::array<const char*, 24> FIRST_NAMES{
    "HESTER", "DARIO",  "TAMSIN", "MILO",   "ROSALIND", "JASPER", "INES",  "OTTO", "BEATRIX", "LEVI",  "CORA",  "ANSEL",
    "MAREN",  "FELIX",  "ODETTE", "SILAS",  "JUNE",     "RUFUS",  "LIANA", "EZRA", "WILLA",   "HUGO",  "NADIA", "CASPER"};
constexpr std::array<const char*, 24> LAST_NAMES{
    "EVERHART", "INGRAM",  "GALLOWAY", "QUILL",   "MARCHETTI", "BRANDT", "OKAFOR",  "LINDQVIST",
    "VOSS",     "HALLORAN", "PEMBERTON", "DUARTE", "SATO",     "WREN",   "ASHBY",   "KOWALSKI",
    "FAIRLIE",  "MONROE",  "TREMBLAY", "HARGROVE", "NAKAMURA", "CALLOW", "STRAND",  "BELLAMY"};
constexpr std::array<const char*, 9> TEMPOS{"SS", "SM", "SF", "MS", "MM", "MF", "FS", "FM", "FF"};
constexpr std::array<const char*, 12> KEYS{"C", "G", "D", "A", "E", "F", "Bb", "Eb", "Am", "Em", "Dm", "F#m"};
constexpr std::array<const char*, 7> SOUNDS{"A", "D", "E", "F", "H", "K", "S"};
constexpr std::array<const char*, 5> ROLES{"HT", "LV", "CV", "DU", "IN"};

/// The name of artist `n`: a person for two in three, a band for the others; the number keeps them apart.
std::string artist_name(int n) {
    std::string name;
    // The remainder picks the first part and the quotient the second, so a pair does not come back
    // before 24 * 24 = 576. Artist 2 is a band: words 2 and 0 give THE NIGHT BLUES.
    if (n % 3 != 2) {
        name.append(FIRST_NAMES[static_cast<std::size_t>(n % 24)]).append(" ");
        name.append(LAST_NAMES[static_cast<std::size_t>(n / 24 % 24)]);
    } else {
        name.append("THE ").append(WORDS[static_cast<std::size_t>(n % 48)]).append(" ");
        name.append(WORDS[static_cast<std::size_t>(n / 48 % 48)]).append("S");
    }
    // From 576 on a counter is added, 2 for artists 576 to 1151. The longest band name has 22
    // characters, so with a one-digit counter it just fits the 24 and the cut below does not
    // remove the counter; 7500 songs have 1875 artists and reach 4.
    if (n >= 576) name.append(" ").append(std::to_string(n / 576 + 1));
    return name.substr(0, 24);
}

/// Mood intensity: most songs are steady, one in ten mellow or driving.
int mood(Dice& dice) {
    // Rolls 0 and 1 give the two extremes; the other 18 spread evenly over 2, 3 and 4, six rolls
    // each.
    int roll = dice.below(20);
    return roll == 0 ? 1 : roll == 1 ? 5 : 2 + roll % 3;
}

std::string title_for(Dice& dice) {
    std::string title = WORDS[static_cast<std::size_t>(dice.below(48))];
    // Counts the words after the first, so a title has two to four before its ending. The cut to
    // 24 characters may fall inside a word, and titles may repeat.
    int words = dice.between(1, 3);
    for (int i = 0; i < words; ++i) title += std::string(" ") + WORDS[static_cast<std::size_t>(dice.below(48))];
    title += TITLE_ENDS[static_cast<std::size_t>(dice.below(8))];
    return title.substr(0, 24);
}

/// Four characters of an album code: a letter and the album number in base 36.
std::string album_code(int album) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code = "K";
    // The divisors 1296, 36 and 1 give three digits: album 37 becomes K011. Numbers above 46655
    // would start again from 000, far beyond the one album per song that 7500 songs can reach.
    for (int div = 36 * 36; div >= 1; div /= 36) code += digits[album / div % 36];
    return code;
}

std::ofstream open_text(const fs::path& dir, const char* name) {
    std::ofstream out(dir / name);
    if (!out) fatal("cannot write " + (dir / name).string());
    return out;
}

// The highest cart equals the number of songs because write_songs numbers its carts from 1 without
// gaps. The codes written here have to cover those in ROLES and SOUNDS and the role lines of
// write_formats, as the formats reader rejects a role that categories.txt does not name.
void write_settings(const fs::path& dir, int songs) {
    auto out = open_text(dir, "station.txt");
    out << "# An invented station of " << songs << " songs, for measuring the programs.\n"
        << "call letters = KBNC\nband = F\nprint mode = 2\nhour style = 12\ndata version = 11.36\n"
        << "dayparts = 6am 10am 3pm 7pm midnight\nbase date = today\nbackup date = today\n"
        << "highest cart = " << songs << "\n";
    auto names = open_text(dir, "categories.txt");
    names << "[categories]\n";
    for (const auto& c : CATEGORIES_PLAN) names << c.letter << "  1  " << c.name << "\n";
    names << "[roles]\nHT HIT\nLV LIVE\nCV COVER\nDU DUET\nIN INSTRUMENTAL\n"
          << "[moods]\n1 MELLOW\n2 EASY\n3 STEADY\n4 LIVELY\n5 DRIVING\n"
          << "[types]\n1 UPTEMPO\n2 MIDTEMPO\n3 CROSSOVER\n4 BALLAD\n"
          << "[sounds]\nA ACOUSTIC\nD DRUM LOOP\nE ELECTRIC\nF FEMALE LEAD\nH HORNS\nK KEYBOARDS\nS STRINGS\n";
    auto themes = open_text(dir, "themes.txt");
    themes << "1 SUMMER\n2 RAIN\n3 LOVE\n4 ROADTRIP\n5 WINTER\n6 DANCE\n7 NIGHT\n8 CITY\n";
}

void write_songs(const fs::path& dir, int songs, Dice& dice) {
    auto out = open_text(dir, "songs.tsv");
    out << "cart\ttitle\tartist\tartist2\talbum\tlabel\tcat\tlevel\tpacket\tlength\ttempo\ttimbre\tmood\t"
           "key_in\tkey_out\tsounds\trole\ttype\topener\thold\tappeal\tgroup\tthemes\n";
    // A quarter as many artists as songs, but at least 8, so that artists 0 and 2, named as
    // specials in write_formats, can always be drawn.
    const int artists = std::max(8, songs / 4);
    // Holds the current album of each artist, 0 while there is none.
    std::vector<int> albums_of_artist(static_cast<std::size_t>(artists), 0);
    // Entry 0 is a filler, so that album numbers, which start at 1, index the vector directly.
    std::vector<int> tracks_of_album(1, 0);
    int albums = 0;
    int packets = 0;
    int cart = 1;
    for (std::size_t c = 0; c < CATEGORIES_PLAN.size(); ++c) {
        const auto& plan = CATEGORIES_PLAN[c];
        // Rounding down loses songs, and the last category takes them up: 100 songs give 5, 9, 12,
        // 11, 29, 26 and 3, which leaves 5. With very few songs the minimum of 1 could overshoot,
        // so the loop also stops at the last cart.
        int count = c + 1 == CATEGORIES_PLAN.size() ? songs - cart + 1 : std::max(1, songs * plan.share / 1000);
        for (int i = 0; i < count && cart <= songs; ++i, ++cart) {
            int artist = dice.below(artists);
            auto& own = albums_of_artist[static_cast<std::size_t>(artist)];
            // An artist's first song always opens an album, and then no chance is drawn. The other
            // songs open one in 20 of 100 cases, or when the current album has 99 tracks.
            if (own == 0 || dice.chance(20) || tracks_of_album[static_cast<std::size_t>(own)] == 99) {
                own = ++albums;
                tracks_of_album.push_back(0);
            }
            int track = ++tracks_of_album[static_cast<std::size_t>(own)];
            // Splits the category into nearly equal runs: 29 songs on 3 levels give 10, 10 and 9.
            // As i stays below count, the result does not go past plan.levels.
            int level = 1 + i * plan.levels / count;
            int seconds = dice.between(140, 220);
            std::string packet;
            // A few pairs of current songs share one place in the rotation.
            if (c < 2 && level == 1 && packets < 200 && dice.chance(4)) packet = std::to_string(++packets);
            // The fields follow the order of the header line, and an empty one still writes its
            // tab. Operands of << are evaluated from left to right since C++17, which keeps the
            // draws in the same order with every compiler. The two digits of the seconds are
            // written apart to keep a leading zero: 185 becomes 3:05.
            out << cart << '\t' << title_for(dice) << '\t' << artist_name(artist) << '\t'
                << (dice.chance(2) ? artist_name(dice.below(artists)) : "") << '\t' << title_for(dice) << '\t'
                << album_code(own) << '-' << track << '\t' << plan.letter << '\t'
                << level << '\t' << packet << '\t' << seconds / 60 << ':' << seconds % 60 / 10 << seconds % 10
                << '\t' << dice.pick(TEMPOS) << '\t' << dice.between(1, 5) << dice.between(1, 5) << '\t'
                << mood(dice) << '\t' << dice.pick(KEYS) << '\t' << dice.pick(KEYS) << '\t'
                << dice.pick(SOUNDS) << (dice.chance(30) ? dice.pick(SOUNDS) : "") << '\t'
                << (dice.chance(15) ? dice.pick(ROLES) : "") << '\t' << (dice.chance(15) ? 4 : dice.between(1, 3)) << '\t'
                << (dice.chance(30) ? "X" : "") << '\t' << (dice.chance(5) ? "wk:0-5" : "") << '\t';
            for (int g = 0; g < 6; ++g) out << (g ? " " : "") << dice.between(1, 9) << dice.between(1, 9);
            out << '\t';
            // Derived from the artist number and not drawn, so all songs of an artist carry the
            // same group; artist 8 gets C. Without the cast the sum would be printed as a number.
            if (artist % 4 == 0) out << static_cast<char>('A' + artist / 4 % 3);
            out << '\t';
            if (dice.chance(25)) out << dice.between(1, 8);
            out << '\n';
        }
    }
}

/// Two clocks of four segments of five positions; the day clock asks for an opener, moods and sounds.
void write_clocks(const fs::path& dir) {
    auto out = open_text(dir, "clocks.txt");
    out << "default 1 LEGAL ID\ndefault 2 COMMERCIAL STOP SET\ndefault 3 TOP OF THE HOUR SWEEPER\n";
    // Category letters of the 20 positions, in the order they are played.
    const char* day = "AEFBE" "CDAFE" "HEFAB" "DCEFG";
    // Like the day string this needs 20 letters, one for each step of the loop below. That is also
    // the most positions read_clocks accepts.
    const char* night = "EFDCE" "AFBEF" "DEAFC" "BEGHF";
    const char* breaks[] = {" 0:00 0:10 $01", "14:00 1:00 $02", "29:00 1:00 $02", "44:00 1:00 $02"};
    auto clock = [&](int key, const char* name, const char* letters, bool requests) {
        out << "[clock " << key << " " << name << "]\n";
        for (int p = 0; p < 20; ++p) {
            // Positions 0, 5, 10 and 15 each follow a break, and with the closing one at 59:50
            // that makes five breaks around four segments.
            if (p % 5 == 0) out << "break " << breaks[p / 5] << "\n";
            out << letters[p] << " " << (p == 0 ? "1" : "*");
            if (requests) {
                if (p == 0) out << "  opener=X";
                if (p == 6) out << "  mood=3P";
                if (p == 11) out << "  segue=+";
                if (p == 13) out << "  sound=NA";
                if (p == 17) out << "  mood=24";
                if (p == 19) out << "  timing=T";
            } else if (p == 8) {
                out << "  mood=3N";
            }
            out << "\n";
        }
        out << "break 59:50 0:10 $03\n";
    };
    clock(1, "DAY", day, true);
    clock(2, "NIGHT", night, false);
    auto week = open_text(dir, "week.txt");
    // Each row adds up to 24 hours, 6 + 13 + 5 and 8 + 12 + 4, and uses only the numbers 1 and 2,
    // which both the clocks and the formats define.
    week << "format mon-fri 2*6 1*13 2*5\nclock mon-fri 2*6 1*13 2*5\n"
         << "format sat-sun 2*8 1*12 2*4\nclock sat-sun 2*8 1*12 2*4\n";
}

void write_formats(const fs::path& dir) {
    auto out = open_text(dir, "formats.txt");
    // One priority for every rule and category: all but perfect harmony on.
    constexpr std::array<int, 35> priorities{2, 6, 2, 4, 6, 4, 5, 0, 2, 3, 2, 9, 3, 5, 6, 8, 5, 9,
                                             4, 5, 4, 3, 7, 9, 3, 6, 8, 3, 2, 5, 7, 4, 6, 2, 4};
    // The letters are written out here while the rows below get one value per entry of
    // CATEGORIES_PLAN, so a category added there needs its letter in this header too, or the
    // reader rejects the rows.
    out << "[format 1]\npriorities A B C D E F G H\n";
    for (std::size_t r = 0; r < priorities.size(); ++r) {
        out << r + 1;
        for (std::size_t c = 0; c < CATEGORIES_PLAN.size(); ++c) out << ' ' << priorities[r];
        out << '\n';
    }
    for (const auto& c : CATEGORIES_PLAN) {
        // The three shares add up to 100 in each case, and levels not in use get 0.
        out << "shares " << c.letter << (c.levels == 1 ? " 100 0 0" : c.levels == 2 ? " 60 40 0" : " 45 30 25")
            << "\n";
        for (int level = 1; level <= c.levels; ++level) out << "depth " << c.letter << level << " 500\n";
        // Categories A, B, C and H. Their songs may return after 4 hours on level 1 and 6 hours on
        // level 2, the others after a day.
        bool current = c.letter <= 'C' || c.letter == 'H';
        for (int level = 1; level <= c.levels; ++level)
            if (current) out << "minsep " << c.letter << level << ' ' << 2 + 2 * level << "h\n";
            else out << "minsep " << c.letter << level << " 1d\n";
        out << "policy " << c.letter
            << (current ? " dprot=2 hrrot=3 title=180 artist=60 relaxed=30 album=60 ycart=10 ytitle=10 yartist=5 "
                          "lastplay=10\n"
                        : " dprot=3 hrrot=4 title=240 artist=75 relaxed=45 album=120 ycart=40 ytitle=40 yartist=10 "
                          "lastplay=20\n");
    }
    // The title, artist, relaxed and album values above are multiples of 5, as the reader demands.
    // Format 2 has to stay at the end: it copies what format 1 has by then, and a line after its
    // header would change format 2 alone.
    out << "maxsep E3 5d\nmaxsep F3 6d\nmaxpri E 4\nmaxpri F 4\n"
        << "group A 8 4\ngroup B 8 4\ngroup C 8 4\n"
        << "sound F run 2\nsound D run 2\nsound H 30\nrelaxed-sound F run 3\nrelaxed-sound D run 3\n"
        << "relaxed-sound H 15\nrole LV 1\nrole CV 1\nrole DU 1\nrole IN 1\n"
        << "tempo SS ......NNN\ntempo SF NNN......\ntempo MS ......NNN\ntempo MF NNN......\n"
        << "tempo FS ......NNN\ntempo FF BNN......\ntimbre 1 ....N\ntimbre 5 N....\nmood 13 5 3 3\n"
        << "type 1 3 0 0 0\ntype 2 0 3 0 0\ntype 3 0 0 2 0\ntype 4 0 0 0 1\ntiming 30 30\n"
        << "audience 1 3 3\naudience 2 3 3\naudience-default 3\n"
        << "conditional 16 ..NN....\nconditional 17 ..NN....\n"
        << "special * 1 " << artist_name(0) << "\nspecial * 1 " << artist_name(2) << "\n"
        << "[format 2 like 1]\nmood 12 4 2 2\n";
}

}  // namespace

void write_invented_station(const fs::path& text_dir, int songs, unsigned seed) {
    if (songs < 1 || songs > 7500) fatal("an invented station holds 1 to 7500 songs, not " + std::to_string(songs));
    // With an error code the call does not throw, and a directory that already exists is no error.
    // Files of the same names in it are overwritten.
    std::error_code error;
    fs::create_directories(text_dir, error);
    if (error) fatal("cannot make " + text_dir.string() + ": " + error.message());
    Dice dice(seed);
    write_settings(text_dir, songs);
    write_songs(text_dir, songs, dice);
    write_clocks(text_dir);
    write_formats(text_dir);
}

}  // namespace kad::station
