/*
 * Loads the lines of a text file into memory, orders them by a fixed span of columns and writes
 * them out. The key specification is parsed before any file is opened, so a bad one leaves both
 * files as they were. Input and output share one unit number, one after the other: the input is
 * read to its end and closed before the output is opened for replacement, which is what lets both
 * names mean the same file.
 */
#include "driver/sort_kit.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

namespace kad {

namespace {

constexpr int SORT_UNIT = 32;

std::string_view up_to_slash(std::string_view text) {
    auto slash = text.find('/');
    text = text.substr(0, slash);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

struct SortKey {
    std::size_t first = 0;
    std::size_t length = 0;
    bool descending = false;
};

bool read_key(std::string_view key_text, SortKey& key) {
    key_text = up_to_slash(key_text);
    int first = 0, length = 0;
    char kind = ' ', order = ' ';
    std::string text(key_text);
    if (std::sscanf(text.c_str(), "S(%d,%d,%c,%c)", &first, &length, &kind, &order) != 4) return false;
    if (first < 1 || length < 1 || kind != 'C' || (order != 'A' && order != 'D')) return false;
    // Columns are given from 1 and kept from 0: "S(11,8,C,D)/" becomes first 10, length 8,
    // descending. A refused specification leaves `key` untouched.
    key = {static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length), order == 'D'};
    return true;
}

}  // namespace

void sort_kit(std::string_view input, std::string_view output, std::string_view key_text, Word& status, Word& lines) {
    lines = 0;
    SortKey key;
    if (!read_key(key_text, key)) {
        status = 2;
        return;
    }
    std::vector<std::string> text;
    if (!file_open_text(SORT_UNIT, up_to_slash(input), TextMode::Read, OpenHow::Existing)) {
        status = 1;
        return;
    }
    for (std::string line; file_read_line(SORT_UNIT, line);) text.push_back(line);
    file_close(SORT_UNIT);

    auto key_of = [&](const std::string& line) {
        std::string k = line.size() > key.first ? line.substr(key.first, key.length) : std::string();
        // Padding to the full key length makes a line that ends before or inside the span compare
        // as if blanks followed it.
        k.resize(key.length, ' ');
        return k;
    };
    std::stable_sort(text.begin(), text.end(), [&](const std::string& a, const std::string& b) {
        // Descending swaps the operands instead of reversing the result, so lines with equal keys
        // stay in input order both ways.
        return key.descending ? key_of(b) < key_of(a) : key_of(a) < key_of(b);
    });

    if (!file_open_text(SORT_UNIT, up_to_slash(output), TextMode::Write, OpenHow::Replace)) {
        status = 1;
        return;
    }
    for (const std::string& line : text) file_write_line(SORT_UNIT, line);
    file_close(SORT_UNIT);
    status = 0;
    // The count stops at 32767 even when more lines were written.
    lines = static_cast<Word>(std::min<std::size_t>(text.size(), 32767));
}

}  // namespace kad
