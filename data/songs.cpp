#include "data/songs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

/// Records read or written at once.
constexpr int BLOCK = 512;

std::string columns(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%*d", width, value);
    return buf;
}

/// What the file holds for the records from FIRST on, as many as BYTES takes, zeros past its end: a song
/// is written over it, so that a record longer than the layout keeps what it holds.
void read_held(Cart first, std::span<Byte> bytes) {
    std::fill(bytes.begin(), bytes.end(), Byte{0});
    file_read(TUNE_UNIT, first, bytes);
}

/// Sizes the image for every cart 1..MAXCRT.
void size_image(SongFileImage& image) {
    const auto size = static_cast<std::size_t>(std::max<int>(SETUP.MAXCRT, 0)) + 1;
    if (image.held.size() < size) {
        image.held.resize(size, false);
        image.songs.resize(size);
        image.exact.resize(size, false);
        image.bytes.resize(size * TUNE_RECORD);
    }
}

/// The bytes of cart's record in the image.
std::span<Byte> image_record(SongFileImage& image, Cart cart) {
    return std::span<Byte>(image.bytes).subspan(static_cast<std::size_t>(cart - 1) * TUNE_RECORD, TUNE_RECORD);
}

/// True when the image holds the bytes of every cart of the run.
bool knows_bytes(const SongFileImage& image, std::span<const std::pair<Cart, SONG>> run) {
    return std::all_of(run.begin(), run.end(), [&](const auto& c) {
        return static_cast<std::size_t>(c.first) < image.exact.size() && image.exact[static_cast<std::size_t>(c.first)];
    });
}

/// Writes a run of songs of neighbouring carts in one write, and the image takes what was written, as
/// reading it back would give it.
void write_run(SongFileImage& image, std::span<const std::pair<Cart, SONG>> run) {
    const Cart from = run.front().first;
    std::vector<Byte> bytes(run.size() * TUNE_RECORD);
    if (knows_bytes(image, run)) std::copy_n(image_record(image, from).begin(), bytes.size(), bytes.begin());
    else read_held(from, bytes);
    for (std::size_t i = 0; i < run.size(); ++i)
        encode(run[i].second, std::span<Byte>(bytes).subspan(i * TUNE_RECORD, TUNE_RECORD));
    file_write(TUNE_UNIT, from, bytes);
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Cart cart = run[i].first;
        const auto at = static_cast<std::size_t>(cart);
        if (at >= image.held.size()) continue;
        const auto record = std::span<const Byte>(bytes).subspan(i * TUNE_RECORD, TUNE_RECORD);
        std::copy(record.begin(), record.end(), image_record(image, cart).begin());
        image.exact[at] = true;
        decode(record, image.songs[at]);
        image.held[at] = true;
    }
}

/// Reads the song file's records 1..MAXCRT in large blocks into the image.
void load_song_file(SongFileImage& image) {
    size_image(image);
    image.loaded = true;
    if (!file_is_open(TUNE_UNIT) || file_record_length(TUNE_UNIT) != TUNE_RECORD) return;
    std::vector<Byte> block(static_cast<std::size_t>(BLOCK) * TUNE_RECORD);
    for (int first = 1; first <= SETUP.MAXCRT; first += BLOCK) {
        const int wanted = std::min(BLOCK, SETUP.MAXCRT - first + 1);
        const std::span<Byte> bytes(block.data(), static_cast<std::size_t>(wanted) * TUNE_RECORD);
        const auto whole = static_cast<int>(file_read(TUNE_UNIT, first, bytes) / TUNE_RECORD);
        std::copy_n(block.begin(), static_cast<std::size_t>(whole) * TUNE_RECORD,
                    image.bytes.begin() + static_cast<std::ptrdiff_t>(first - 1) * TUNE_RECORD);
        for (int i = 0; i < whole; ++i) {
            const auto at = static_cast<std::size_t>(first + i);
            image.exact[at] = true;
            if (image.held[at]) continue;
            decode(std::span<const Byte>(bytes).subspan(static_cast<std::size_t>(i) * TUNE_RECORD, TUNE_RECORD),
                   image.songs[at]);
            image.held[at] = true;
        }
        if (whole < wanted) return;
    }
}

}  // namespace

void IOTUNE(char mode, Cart cart, SONG& song) {
    if (cart > SETUP.MAXCRT) {
        console_line("CART KEY TOO LARGE" + columns(cart, 6));
        return;
    }
    if (cart <= 0) {
        console_line("IO,KEY,CAT,LV,PK,FP,BP=" + std::string(1, mode) + columns(cart, 5) + std::string(1, song.CAT) +
                     columns(song.LV, 3) + columns(song.PK, 3) + columns(song.FP, 5) + columns(song.BP, 5));
        return;
    }
    std::array<Byte, TUNE_RECORD> bytes{};
    if (mode == 'W') {
        read_held(cart, bytes);
        encode(song, std::span<Byte>(bytes));
        file_write(TUNE_UNIT, cart, bytes);
    } else {
        // The song file holds every cart up to MAXCRT; a song missing from it would read as an empty
        // record and be written back with links into lists it never stood in.
        read_record(TUNE_UNIT, cart, bytes, bytes.size(), "the song of cart " + std::to_string(cart));
        decode(std::span<const Byte>(bytes), song);
    }
}

SongStore song_file_store() {
    return SongStore{
        [](Cart cart, SONG& song) { IOTUNE('R', cart, song); },
        [](Cart cart, const SONG& song) {
            SONG copy = song;
            IOTUNE('W', cart, copy);
        },
    };
}

bool is_song(Cart cart, const SONG& song) { return cart >= 1 && cart <= SETUP.MAXCRT && song.TITLID != 0; }

void read_file_song(SongFileImage& image, Cart cart, SONG& song) {
    if (cart < 1 || cart > SETUP.MAXCRT) {
        IOTUNE('R', cart, song);  // which says what is wrong with the cart
        return;
    }
    const auto at = static_cast<std::size_t>(cart);
    if (!image.loaded) load_song_file(image);
    if (at >= image.held.size()) size_image(image);
    if (!image.held[at]) {
        IOTUNE('R', cart, image.songs[at]);
        image.held[at] = true;
    }
    song = image.songs[at];
}

void write_file_song(SongFileImage& image, Cart cart, const SONG& song) {
    SONG copy = song;
    IOTUNE('W', cart, copy);
    if (cart >= 1 && static_cast<std::size_t>(cart) < image.held.size()) {
        image.held[static_cast<std::size_t>(cart)] = false;
        image.exact[static_cast<std::size_t>(cart)] = false;
    }
}

void rewrite_file_songs(SongFileImage& image, std::span<const Cart> carts,
                        const std::function<void(Cart, SONG&)>& change) {
    // A record at a time would cost a read and a write each. A cart that no block can take (one the file
    // has no record for, or a file of other records) is written alone, in its turn.
    std::vector<std::pair<Cart, SONG>> changed;
    for (const Cart cart : carts) {
        SONG song;
        read_file_song(image, cart, song);
        change(cart, song);
        const bool alone = cart < 1 || cart > SETUP.MAXCRT || file_record_length(TUNE_UNIT) != TUNE_RECORD;
        if (alone) write_file_song(image, cart, song);
        else changed.emplace_back(cart, song);
    }
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t first = 0; first < changed.size();) {
        std::size_t end = first + 1;
        while (end < changed.size() && end - first < static_cast<std::size_t>(BLOCK) &&
               changed[end].first == changed[end - 1].first + 1)
            ++end;
        write_run(image, std::span<const std::pair<Cart, SONG>>(changed).subspan(first, end - first));
        first = end;
    }
}

}  // namespace kad
