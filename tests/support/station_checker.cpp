/*
 * Checks a station's files against each other from their raw bytes and returns what it finds as
 * lines of text. The bytes, read from a directory or through open units, go into a Station, which
 * decodes the songs once and works out where lists, packets and plays lie. ListAudit walks the
 * lists in both link directions and then looks for songs and packets that no walk met.
 * audit_histories compares each song's chain of plays with the schedule, and the rotation words
 * too when bounds are given.
 */
#include "tests/support/station_checker.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "data/play_history.h"
#include "data/records.h"
#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

constexpr int RING = 36;
// List links share one number space: values above this are packet pointers, the rest are cart
// numbers. The lowest packet pointer is 10101.
constexpr int PACKET_BASE = 10000;

// A read past the end gives 0, so a file that is cut short leads to findings and not to a read
// outside the buffer.
struct Bytes {
    std::vector<Byte> data;
    int word(std::size_t at) const { return at + 2 <= data.size() ? get_word(data.data() + at) : 0; }
    Byte byte(std::size_t at) const { return at < data.size() ? data[at] : Byte{0}; }
};

// A packet is one element of a list that holds a chain of songs itself: first, last and count
// describe that chain, forward and backward its neighbours in the list.
struct Packet {
    int first = 0, last = 0, count = 0, forward = 0, backward = 0, last_play = 0;
};

struct Address {
    int category = 0, level = 0, slot = 0;
};

// Answers everything from the two byte buffers it owns. Records, carts, categories and levels are
// numbered from 1, as in the files.
class Station {
  public:
    Station(Bytes lp, Bytes tune) : lp_(std::move(lp)), tune_(std::move(tune)) {
        max_cart_ = lp_.word(rec(73) + 6);
        const int year = lp_.word(rec(73) + 32), month = lp_.word(rec(73) + 34), day = lp_.word(rec(73) + 36);
        base_day_ = day_number(year, month, day);
        for (int k = 0; k < 14; ++k) letters_[static_cast<std::size_t>(k)] = static_cast<char>(lp_.byte(rec(74) + 266 + k));
        // Entry 0 stays unused so that a cart number is its own index; the max keeps a negative
        // number of carts from becoming a huge size.
        songs_.resize(static_cast<std::size_t>(std::max(max_cart_, 0)) + 1);
        for (int cart = 1; cart <= max_cart_; ++cart) songs_[static_cast<std::size_t>(cart)] = decode_song(cart);
    }

    int max_cart() const { return max_cart_; }
    int base_day() const { return base_day_; }

    static std::size_t rec(int number) { return static_cast<std::size_t>(number - 1) * 512; }

    bool has_song(int cart) const { return cart >= 1 && cart <= max_cart_ && song(cart).TITLID != 0; }

    SONG song(int cart) const {
        return cart >= 1 && cart <= max_cart_ ? songs_[static_cast<std::size_t>(cart)] : SONG{};
    }
    SONG decode_song(int cart) const {
        SONG s;
        // Starts as zeros, so a record partly or wholly past the end of the file decodes as if its
        // missing bytes were zero.
        std::vector<Byte> raw(TUNE_RECORD, 0);
        const std::size_t at = static_cast<std::size_t>(cart - 1) * TUNE_RECORD;
        for (std::size_t i = 0; i < raw.size() && at + i < tune_.data.size(); ++i) raw[i] = tune_.data[at + i];
        decode(std::span<const Byte>(raw), s);
        return s;
    }
    int songs_in_file() const { return std::min<int>(max_cart_, static_cast<int>(tune_.data.size() / TUNE_RECORD)); }

    int category_of(char letter) const {
        // Answered before the search, so a blank among the fourteen letters is never taken for a
        // category.
        if (letter == ' ') return 0;
        for (int k = 0; k < 14; ++k)
            if (letters_[static_cast<std::size_t>(k)] == letter) return k + 1;
        return 0;
    }
    char letter(int category) const { return letters_[static_cast<std::size_t>(category - 1)]; }

    // Tables 0, 1 and 2 hold counts, heads and tails, each 14 categories by 3 levels of words, 84
    // bytes. The head for category 2, level 3 is at 84 + 2 * (3 + 2) = 94 in the record.
    int list_word(int table, int category, int level) const {
        return lp_.word(rec(74) + static_cast<std::size_t>(84 * table + 2 * ((category - 1) * 3 + level - 1)));
    }

    // Splits a packet pointer, or gives nothing when it names no possible packet. 20305 is level
    // 2, category 3, slot 5; 12036 is category 1, level 1, slot 36.
    static std::optional<Address> address(int pointer) {
        Address a;
        // The long form, for slots 36 to 245 of categories 1 and 2. It cannot clash with the short
        // form, where 12 or 22 in front would mean a category of 20 or more.
        if (pointer / 1000 == 12 || pointer / 1000 == 22) {
            a = {pointer / 10000, 1, pointer % 1000};
            if (a.slot < 36 || a.slot > 245) return std::nullopt;
        } else {
            a = {pointer % 10000 / 100, pointer / 10000, pointer % 100};
            if (a.slot < 1 || a.slot > 35 || a.level < 1 || a.level > 3 || a.category < 1 || a.category > 14)
                return std::nullopt;
        }
        return a;
    }
    // The reverse of address; a slot above 35 is meaningful only for level 1 of categories 1 and
    // 2.
    static int pointer_of(int category, int level, int slot) {
        return slot > 35 ? category * 10000 + 2000 + slot : level * 10000 + category * 100 + slot;
    }
    // Gives the record and the entry in it, 35 entries to a record. For category 1, slot 70 is
    // entry 35 of record 132 and slot 71 is entry 1 of record 133.
    static std::pair<int, int> packet_place(const Address& a) {
        if (a.slot <= 35) return {a.level * 14 + a.category + 75, a.slot};
        const int entry = a.slot % 35;
        return {a.category * 6 + (a.slot - 36) / 35 + 126, entry == 0 ? 35 : entry};
    }
    // A record keeps its packets by column: 35 first songs, then 35 last songs and so on, 70 bytes
    // a column. The count of entry 5 is therefore at 70 * 2 + 8 = 148.
    Packet packet(const Address& a) const {
        auto [record, entry] = packet_place(a);
        auto w = [&](int word) { return lp_.word(rec(record) + static_cast<std::size_t>(70 * (word - 1) + 2 * (entry - 1))); };
        return {w(1), w(2), w(3), w(4), w(5), w(6)};
    }

    /// The non-zero words of a ring (1 schedules, 146 histories), by play time.
    std::map<int, int> ring(int first_record) const {
        std::map<int, int> found;
        for (int day = 1; day <= RING; ++day)
            for (int half = 0; half < 2; ++half) {
                // Day 36 is the base day and day 1 the oldest. With base day 100, day 36 falls in
                // slot 28 and day 1 in slot 29, where the ring starts again.
                const int slot = (base_day_ + day - RING) % RING;
                // The first twelve hours of all days fill 36 records, the other twelve the next
                // 36. Adding RING brings a negative remainder back into range.
                const std::size_t at = rec(first_record + RING * half + (slot + RING) % RING);
                for (int position = 1; position <= 20; ++position)
                    for (int h = 0; h < 12; ++h) {
                        int value = lp_.word(at + static_cast<std::size_t>((position - 1) * 24 + 2 * h));
                        // Play times run from 1 to 36 * 480 = 17280, with 20 positions to an hour.
                        if (value) found[(day - 1) * 480 + (12 * half + h) * 20 + position] = value;
                    }
            }
        return found;
    }

    static int day_number(int year, int month, int day) {
        using namespace std::chrono;
        // Two-digit years: 73 to 99 are 1973 to 1999, 0 to 72 are 2000 to 2072.
        const int full = year + (year < 73 ? 2000 : 1900);
        const sys_days when{std::chrono::year{full} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
        // Counting from this date makes 1 January 1973 day 1.
        const sys_days start{std::chrono::year{1972} / 12 / 31};
        return static_cast<int>((when - start).count());
    }

  private:
    Bytes lp_, tune_;
    int max_cart_ = 0;
    int base_day_ = 0;
    std::array<char, 14> letters_{};
    std::vector<SONG> songs_;  // by cart, decoded once
};

std::string list_name(const Station& st, int category, int level) {
    return "list " + std::string(1, st.letter(category)) + std::to_string(level);
}

class ListAudit {
  public:
    ListAudit(const Station& st, std::vector<std::string>& out) : st_(st), out_(out) {}

    // The lists must be walked first, for the two later checks report what is not in listed_ and
    // listed_packets_. A walk that breaks off leaves its remaining songs unmarked, so one bad link
    // can bring many more findings.
    void run() {
        for (int c = 1; c <= 14; ++c)
            for (int l = 1; l <= 3; ++l) list(c, l);
        lost_songs();
        orphan_packets();
    }

  private:
    void note(const std::string& s) { out_.push_back(s); }

    void list(int c, int l) {
        const std::string name = list_name(st_, c, l);
        const int count = st_.list_word(0, c, l), head = st_.list_word(1, c, l), tail = st_.list_word(2, c, l);
        // The head must link back to 0, and in an empty list this 0 is also what the tail must be.
        int before = 0, element = head, songs = 0, steps = 0;
        std::set<int> seen;
        while (element != 0) {
            // A repeated element would keep the walk going for ever. Leaving here also skips the
            // tail and count checks, which mean nothing for a broken chain.
            if (!seen.insert(element).second || ++steps > 10000) {
                note(name + ": the chain loops back to " + std::to_string(element));
                return;
            }
            int forward = 0, backward = 0;
            if (element > PACKET_BASE) {
                auto a = Station::address(element);
                if (!a) {
                    note(name + ": " + std::to_string(element) + " is no packet");
                    return;
                }
                if (a->category != c || a->level != l)
                    note(name + ": packet " + std::to_string(element) + " belongs to another list");
                Packet p = st_.packet(*a);
                listed_packets_.insert(element);
                // The list's count is of songs, so a packet adds the songs it chains and not one
                // for itself.
                songs += packet_chain(name, element, *a, p, c, l);
                forward = p.forward, backward = p.backward;
            } else {
                if (!st_.has_song(element)) {
                    note(name + ": " + std::to_string(element) + " is no song");
                    return;
                }
                SONG s = st_.song(element);
                member(name, element, s, c, l, 0);
                ++songs;
                forward = s.FP, backward = s.BP;
            }
            if (backward != before)
                note(name + ": " + std::to_string(element) + " links back to " + std::to_string(backward) + ", not " +
                     std::to_string(before));
            before = element;
            element = forward;
        }
        if (tail != before) note(name + ": tail " + std::to_string(tail) + ", but the chain ends at " + std::to_string(before));
        if (count != songs)
            note(name + ": count " + std::to_string(count) + ", but it holds " + std::to_string(songs) + " songs");
    }

    // Walks the songs inside one packet and returns how many it met, also when the chain breaks
    // off. The first song links back to the packet's own pointer, not to 0.
    int packet_chain(const std::string& list, int pointer, const Address& a, const Packet& p, int c, int l) {
        const std::string name = list + " packet " + std::to_string(pointer);
        int before = pointer, element = p.first, songs = 0;
        std::set<int> seen;
        while (element != 0) {
            if (!seen.insert(element).second || songs > 10000) {
                note(name + ": the chain loops back to " + std::to_string(element));
                return songs;
            }
            if (!st_.has_song(element)) {
                note(name + ": " + std::to_string(element) + " is no song");
                return songs;
            }
            SONG s = st_.song(element);
            member(name, element, s, c, l, a.slot);
            if (s.BP != before)
                note(name + ": " + std::to_string(element) + " links back to " + std::to_string(s.BP) + ", not " +
                     std::to_string(before));
            ++songs;
            before = element;
            element = s.FP;
        }
        if (songs == 0) note(name + ": an empty packet stands in the list");
        // In an empty packet, before still holds the packet's pointer, so the last song is
        // compared with 0 instead.
        if (p.last != (songs ? before : 0))
            note(name + ": last song " + std::to_string(p.last) + ", but the chain ends at " + std::to_string(before));
        if (p.count != songs)
            note(name + ": count " + std::to_string(p.count) + ", but it chains " + std::to_string(songs) + " songs");
        return songs;
    }

    // listed_ is shared by all walks, so a cart in two lists is reported at the second one. Slot 0
    // means that the song stands in the list itself, outside any packet.
    void member(const std::string& name, int cart, const SONG& s, int c, int l, int slot) {
        if (!listed_.insert(cart).second) note(name + ": cart " + std::to_string(cart) + " stands in a second place");
        if (st_.category_of(s.CAT) != c || s.LV != l || s.PK != slot)
            note(name + ": cart " + std::to_string(cart) + " is of category " + std::string(1, s.CAT) + ", level " +
                 std::to_string(s.LV) + ", slot " + std::to_string(s.PK));
    }

    void lost_songs() {
        for (int cart = 1; cart <= st_.songs_in_file(); ++cart) {
            if (!st_.has_song(cart) || listed_.count(cart)) continue;
            SONG s = st_.song(cart);
            const int c = st_.category_of(s.CAT);
            // Only a song whose own category, level and slot could place it in a list is reported
            // as missing from one.
            bool listable = c != 0 && s.LV >= 1 && s.LV <= 3 &&
                            (s.PK == 0 || s.PK <= 35 || ((c == 1 || c == 2) && s.PK <= 245));
            if (listable) note("cart " + std::to_string(cart) + " stands in no list");
        }
    }

    // Tries every possible packet; one that no list reached must have no first song, no last song
    // and a count of 0.
    void orphan_packets() {
        for (int c = 1; c <= 14; ++c)
            for (int l = 1; l <= 3; ++l)
                for (int slot = 1; slot <= ((c <= 2 && l == 1) ? 245 : 35); ++slot) {
                    const int pointer = Station::pointer_of(c, l, slot);
                    if (listed_packets_.count(pointer)) continue;
                    Packet p = st_.packet({c, l, slot});
                    if (p.first || p.last || p.count)
                        note("packet " + std::to_string(pointer) + " stands in no list but holds songs");
                }
    }

    const Station& st_;
    std::vector<std::string>& out_;
    std::set<int> listed_;
    std::set<int> listed_packets_;
};

// b holds the starts of dayparts 1 to 4 and then the end of the fourth, which may pass 24. With 6,
// 10, 15, 19, 26, hour 12 is in part 2, hour 1 counts as 25 and is in part 4, and hour 2 is in
// part 5.
int daypart(const std::array<int, 5>& b, int hour) {
    if (hour >= b[4]) return 5;
    if (hour < b[0]) return hour + 24 < b[4] ? 4 : 5;
    for (int p = 1; p <= 4; ++p)
        if (b[p - 1] <= hour && hour < b[p]) return p;
    return 0;
}

// The hour's place in its daypart, from 1. With a start of 19, hour 1 is 1 - 19 + 1 + 24 = 7.
int offset(const std::array<int, 5>& b, int p, int hour) {
    const int start = b[p - 1];
    return hour - start + 1 + (hour < start ? 24 : 0);
}

// The newest plays' digits must lead the stored word; older digits may follow from before the window.
bool leads(int word, const std::vector<int>& digits) {
    // The newest play stands in the thousands: digits 3 and 1 agree with 3125, whose last two
    // digits are then left alone.
    const int scale[4] = {1000, 100, 10, 1};
    for (std::size_t i = 0; i < digits.size() && i < 4; ++i) {
        if (digits[i] > 9) return true;  // an offset that no digit can hold: not checked
        if ((word / scale[i]) % 10 != digits[i]) return false;
    }
    return true;
}

// Expects the chain newest first, as only the four latest dayparts, and the four latest offsets
// within each daypart, are compared.
void rotation_words(const Station&, int cart, const SONG& s, const std::vector<int>& chain,
                    const std::array<int, 5>& bounds, std::vector<std::string>& out) {
    std::vector<int> parts;
    std::array<std::vector<int>, 5> offsets;
    for (int t : chain) {
        // Taking 1 off first keeps an hour's last position in its hour: times 1 to 20 give hour 1,
        // and 21 gives hour 2.
        const int hour = ((t - 1) % 480) / 20 + 1;
        const int p = daypart(bounds, hour);
        if (parts.size() < 4) parts.push_back(p);
        if (p >= 1 && p <= 5 && offsets[p - 1].size() < 4) offsets[p - 1].push_back(offset(bounds, p, hour));
    }
    if (!leads(s.DPROT, parts))
        out.push_back("cart " + std::to_string(cart) + ": DPROT " + std::to_string(s.DPROT) + " does not lead with its latest dayparts");
    for (int p = 1; p <= 5; ++p)
        if (!leads(s.HRROT[p - 1], offsets[p - 1]))
            out.push_back("cart " + std::to_string(cart) + ": HRROT of daypart " + std::to_string(p) + " is " +
                          std::to_string(s.HRROT[p - 1]) + ", out of step with its plays");
}

std::string times(const std::vector<int>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) {
        if (i) s += ' ';
        s += std::to_string(v[i]);
    }
    s += v.size() > 6 ? " ...]" : "]";
    return s;
}

void audit_histories(const Station& st, const CheckOptions& options, std::vector<std::string>& out) {
    const std::map<int, int> links = st.ring(146);
    std::map<int, std::vector<int>> plays;
    const std::map<int, int> schedule = st.ring(1);
    // Read backwards, so each cart's plays stand newest first, the order in which its chain is
    // followed.
    for (auto it = schedule.rbegin(); it != schedule.rend(); ++it) plays[it->second].push_back(it->first);
    for (const auto& [cart, when] : plays)
        if (!st.has_song(cart)) out.push_back("cart " + std::to_string(cart) + " is scheduled but is no song");
    for (int cart = 1; cart <= st.songs_in_file(); ++cart) {
        if (!st.has_song(cart)) continue;
        const SONG s = st.song(cart);
        // A cart with no plays gets an empty list here, and its song must then have a last play of
        // 0.
        const std::vector<int>& expected = plays[cart];
        std::vector<int> chain;
        int t = s.LSTPLY;
        bool bad = false;
        // The chain may grow one longer than expected, which is enough to show the difference.
        while (t != 0 && chain.size() <= expected.size()) {
            // Each link must lead to an older play, so a loop also counts as broken.
            if (t < 0 || t > 17280 || (!chain.empty() && t >= chain.back())) {
                bad = true;
                break;
            }
            chain.push_back(t);
            auto link = links.find(t);
            t = link == links.end() ? 0 : link->second;
        }
        if (bad || chain != expected) {
            out.push_back("cart " + std::to_string(cart) + ": play chain " + times(chain) + (bad ? " broken" : "") +
                          ", scheduled at " + times(expected));
            // The play count and rotation checks rest on a correct chain, so they are left out for
            // this cart.
            continue;
        }
        // Without exact_plays a higher count is accepted, and only one below the plays in the
        // window is a finding.
        if (options.exact_plays ? s.PLAYS != static_cast<int>(chain.size()) : s.PLAYS < static_cast<int>(chain.size()))
            out.push_back("cart " + std::to_string(cart) + ": play count " + std::to_string(s.PLAYS) + ", scheduled " +
                          std::to_string(chain.size()) + " times");
        if (options.bounds) rotation_words(st, cart, s, chain, *options.bounds, out);
    }
}

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::vector<Byte>(std::istreambuf_iterator<char>(in), {})};
}

// Records are numbered from 1, so record r goes to (r - 1) * record_length in the buffer.
Bytes read_unit(int unit, int record_length) {
    Bytes b;
    const long n = file_records(unit);
    b.data.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(record_length));
    for (long r = 1; r <= n; ++r)
        file_read(unit, r, std::span<Byte>(b.data.data() + (r - 1) * record_length, static_cast<std::size_t>(record_length)));
    return b;
}

std::vector<std::string> check(Bytes lp, Bytes tune, const CheckOptions& options) {
    std::vector<std::string> out;
    // Below 74 * 512 = 37888 bytes the set-up and the directory would read partly as zeros, so
    // nothing else is checked. A file that cannot be opened has no bytes and ends here too.
    if (lp.data.size() < 74 * 512) return {"11LP.DAT is too short to hold the set-up and the list directory"};
    Station st(std::move(lp), std::move(tune));
    ListAudit(st, out).run();
    audit_histories(st, options, out);
    return out;
}

std::filesystem::path find_name(const std::filesystem::path& dir, const std::string& name) {
    return resolve_name(name, dir.string());
}

}  // namespace

std::vector<std::string> check_station(const std::filesystem::path& dir, const CheckOptions& options) {
    return check(read_file(find_name(dir, "11LP.DAT")), read_file(find_name(dir, "11TUNE.DAT")), options);
}

std::vector<std::string> check_open_station(const CheckOptions& options) {
    return check(read_unit(LP_UNIT, LP_RECORD), read_unit(TUNE_UNIT, TUNE_RECORD), options);
}

std::array<int, 5> station_bounds(const std::filesystem::path& dir) {
    const std::filesystem::path back = std::filesystem::current_path();
    // OPLP takes no path, so the current directory is moved to the station for the call and put
    // back afterwards.
    std::filesystem::current_path(dir);
    OPLP();
    IOSTN('R', SETUP);
    std::array<int, 5> bounds = station_window().bounds;
    // Closes the whole range of units and not just those opened here, so a caller must not have
    // files of its own open on them.
    file_close_range(1, MaxUnit);
    std::filesystem::current_path(back);
    return bounds;
}

// Prints at most the given number of findings and counts the rest: 25 findings with a limit of 20
// end in "... and 5 more".
std::string findings_text(const std::vector<std::string>& findings, std::size_t most) {
    std::ostringstream s;
    for (std::size_t i = 0; i < findings.size() && i < most; ++i) s << findings[i] << '\n';
    if (findings.size() > most) s << "... and " << findings.size() - most << " more\n";
    return s.str();
}

}  // namespace kad
