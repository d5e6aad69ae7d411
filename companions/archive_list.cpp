// pkxarc: lists backup archives.
//
//   pkxarc/v PATTERN
//
// For each archive that the pattern names (A:*.ARC), its name, then one line per member: the member's
// name at the start of the line, its size, date, time and check sum. Every other line starts with a blank
// or a letter, so that a reader can take the members by their first character. A name's blanks and control
// bytes are shown as '?': no member's name can make a line of its own or reach the terminal as a code.

#include <cstdio>
#include <string>
#include <vector>

#include "companions/archive/arc_archive.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kad {
namespace {

int list(const std::vector<std::string>& args) {
    std::string pattern;
    for (const std::string& a : args)
        if (!(a.size() == 2 && a[0] == '/')) pattern = a;  // "/v" is a switch; "/mnt/a/*.ARC" a path
    if (pattern.empty()) {
        std::printf("usage: pkxarc/v ARCHIVES\n");
        return arc::Usage;
    }
    auto slash = pattern.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash == 0 ? 1 : slash);
    std::string leaf = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<std::string> archives = find_files(leaf, dir);
    if (archives.empty()) {
        std::printf("No archive matches %s\n", leaf.c_str());
        return arc::NoArchive;
    }
    int result = arc::Done;
    for (const std::string& name : archives) {
        std::printf("Archive:  %s\n\n", name.c_str());
        auto bytes = arc::read_file(dir + "/" + name);
        arc::Contents contents = bytes ? arc::decode(*bytes) : arc::Contents{{}, "it cannot be read"};
        std::printf("Name          Length    Date      Time   CRC\n");
        std::printf("============  ========  ========  =====  ====\n");
        long total = 0;
        for (const arc::Member& m : contents.members) {
            int year = 1980 + (m.date >> 9), month = (m.date >> 5) & 15, day = m.date & 31;
            int hour = m.time >> 11, minute = (m.time >> 5) & 63;
            std::printf("%-12s  %8zu  %02d/%02d/%02d  %02d:%02d  %04X\n", arc::shown(m.name).c_str(), m.content.size(), month, day,
                        year % 100, hour, minute, arc::crc16(m.content));
            total += static_cast<long>(m.content.size());
        }
        std::printf("        ====  ========\n");
        std::printf("Total  %5zu  %8ld\n\n", contents.members.size(), total);
        if (!contents.fault.empty()) {
            std::printf("Warning: %s: %s\n", name.c_str(), contents.fault.c_str());
            result = arc::Damaged;
        }
    }
    return result;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    kad::set_program_arguments(argc, argv);
    try {
        return kad::list(kad::program_arguments());
    } catch (const std::exception& e) {
        std::printf("pkxarc: %s\n", e.what());
        return kad::arc::Damaged;
    }
}
