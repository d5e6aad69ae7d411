#include "data/station_files.h"

namespace kad {

FORMAT_TABLES FMTTAB;

namespace {

/// A format number outside 1..9 would address the records of other tables; it is read as format 1.
long format_of(const FORMAT_TABLES& t) { return t.number >= 1 && t.number <= FORMATS ? t.number : 1; }

long table_a(const FORMAT_TABLES& t) { return 217 + format_of(t); }
long table_b(const FORMAT_TABLES& t) { return 226 + format_of(t); }
long table_c(const FORMAT_TABLES& t) { return 235 + format_of(t); }
long table_d(const FORMAT_TABLES& t) { return 244 + format_of(t); }

constexpr int PRIORITY_BYTES_PER_RULE = CATEGORIES / 2;

/// Byte j of a rule's row: tens digit for category j, units digit for category j + 7. A stored byte above 99
/// keeps its tens part whole, so that it reads back and writes back as it was.
template <class Io>
void rule_priorities(Io& io, FORMAT_TABLES& t) {
    for (int q = 1; q <= RULES_STORED; ++q) {
        auto& row = t.RULPRI[q];
        for (int j = 1; j <= PRIORITY_BYTES_PER_RULE; ++j) {
            std::size_t offset = std::size_t((q - 1) * PRIORITY_BYTES_PER_RULE + (j - 1));
            if constexpr (Io::writing) {
                int joined = std::min(row[j] * 10 + std::min<int>(row[j + 7], 9), 255);
                io.byte(offset, static_cast<Byte>(joined));
            } else {
                Byte stored = 0;
                io.byte(offset, stored);
                row[j] = static_cast<Byte>(stored / 10);
                row[j + 7] = static_cast<Byte>(stored % 10);
            }
        }
    }
}

}  // namespace

void IOCTAB(char mode, FORMAT_TABLES& tables) {
    if (mode == 'W') {
        write_fields(LP_UNIT, table_a(tables), [&](auto& io) { layout_a(io, tables); });
        write_fields(LP_UNIT, table_b(tables), [&](auto& io) { layout_b(io, tables); });
    } else {
        FORMAT_TABLES read = tables;
        read_fields(LP_UNIT, table_a(tables), FORMAT_A_BYTES, "format table A", [&](auto& io) { layout_a(io, read); });
        read_fields(LP_UNIT, table_b(tables), FORMAT_B_BYTES, "format table B", [&](auto& io) { layout_b(io, read); });
        tables = read;
    }
}

void IOSECT(char mode, LISTS& lists, FORMAT_TABLES& tables) {
    if (mode == 'R') {
        FORMAT_TABLES read = tables;
        LISTS depths = lists;
        read_fields(LP_UNIT, table_c(tables), FORMAT_C_BYTES, "format table C", [&](auto& io) { layout_c(io, read); });
        read_fields(LP_UNIT, table_d(tables), FORMAT_D_BYTES, "format table D", [&](auto& io) {
            rule_priorities(io, read);
            layout_d(io, read, depths);
        });
        tables = read;
        lists.depth = depths.depth;
    } else {
        write_fields(LP_UNIT, table_c(tables), [&](auto& io) { layout_c(io, tables); });
        write_fields(LP_UNIT, table_d(tables), [&](auto& io) {
            rule_priorities(io, tables);
            layout_d(io, tables, lists);
        });
    }
}

}  // namespace kad
