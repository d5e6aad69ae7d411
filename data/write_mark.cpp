#include "data/write_mark.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "data/station_names.h"
#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/held_mark.h"
#include "platform/process.h"

namespace kad {
namespace {

// A restore's scratch file is the station file's name with this after it.
constexpr std::string_view SCRATCH_END = ".$$$";

// Writes inside writes share the outermost one's mark.
int depth = 0;

// The line of a mark that names the error a write ended in.
constexpr std::string_view ERROR_LINE = "error: ";

// The lines of a mark's text that hold anything.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// What every start says of a left mark: who was cut off, what to do, and the scratch files it names.
std::string interruption_text(const std::string& mark) {
    std::vector<std::string> lines = lines_of(mark);
    // The mark's text is shown on the terminal: a planted one must not reach it with control bytes.
    std::string program = lines.empty() ? std::string("a program") : printable_text(lines.front());
    std::optional<std::string> error;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].starts_with(ERROR_LINE)) error = printable_text(lines[i].substr(ERROR_LINE.size()));
    // What to do comes first and short, as a message line shows no more than its width, and a refusal
    // there still has " - Press Escape (Esc)" to follow it; the error comes after, as it may be long.
    std::string text = program + (error ? " could not finish writing" : " was interrupted writing") +
                       "; restore it from the backup";
    if (error) text += " (" + *error + ")";
    std::vector<std::string> scratch = marked_scratch_files(mark);
    if (!scratch.empty()) {
        text += " (left behind:";
        for (const std::string& name : scratch) text += " " + name;
        text += ")";
    }
    return text;
}

} // namespace

std::optional<std::string> station_interruption() {
    if (depth > 0) return std::nullopt; // this program's own mark
    if (auto left = mark_left(WRITE_MARK)) return interruption_text(*left);
    return std::nullopt;
}

void refuse_interrupted() {
    if (auto why = station_interruption()) throw StationRefused(*why);
}

namespace {

// The error that a write ended in, on one line for its mark; nothing for an end that leaves the station
// whole: Ctrl-C, SIGTERM and SIGHUP end a program only at a wait for a key or a program start.
std::optional<std::string> error_of(const Fatal& failure) {
    switch (failure.code) {
    case ExitCode::Hangup:
    case ExitCode::Interrupted:
    case ExitCode::Terminated: return std::nullopt;
    default: break;
    }
    if (const auto* write = dynamic_cast<const WriteFailed*>(&failure)) return file_error_text(write->error);
    return failure.what();
}

// Leaves the mark behind naming this program and the error it ended its writes in; the mark's new text.
std::string leave_mark_naming(const std::string& error) {
    std::string line = error;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::string text = program_name() + "\n";
    if (!line.empty()) text += std::string(ERROR_LINE) + line + "\n";
    // A mark that cannot be rewritten still names the program, which refuses the station as well.
    [[maybe_unused]] int failed = mark_rewrite(text);
    mark_leave();
    return text;
}

// Ends the mark of a write: cleared when the write is complete or changed nothing, else left behind naming
// the error, so that every start refuses the half-written station until a restore. The text of a mark
// left behind.
std::optional<std::string> end_write(const std::optional<std::string>& error) {
    depth = 0;
    if (!error || !mark_changes()) {
        mark_clear();
        return std::nullopt;
    }
    return leave_mark_naming(*error);
}

} // namespace

void station_write(const std::function<void()>& work) {
    if (depth > 0) {
        work();
        return;
    }
    MarkResult result = mark_take(WRITE_MARK, program_name() + "\n", false);
    if (result.how == MarkTaken::Held) throw StationRefused("the station is in use by another program");
    if (result.how == MarkTaken::Left) throw StationRefused(interruption_text(result.left));
    // On a full disk the records are still rewritten in place, as they always could be, but unmarked.
    depth = 1;
    try {
        work();
    } catch (Fatal& failure) {
        // The cause names the file; the screen says what must now be done, as the next start would.
        if (auto left = end_write(error_of(failure))) failure.screen_line = interruption_text(*left);
        throw;
    } catch (const std::exception& e) {
        end_write(std::string("internal error: ") + e.what());
        throw;
    } catch (...) {
        end_write("ended before the write was complete");
        throw;
    }
    end_write(std::nullopt);
}

std::optional<std::string> mark_restore(const std::vector<std::string>& scratch) {
    std::string text = program_name() + "\n";
    for (const std::string& name : scratch) text += name + "\n";
    MarkResult result = mark_take(WRITE_MARK, text, true);
    if (result.how == MarkTaken::Held) throw StationRefused("the station is in use by another program");
    if (result.how == MarkTaken::Left) return result.left;
    return std::nullopt;
}

std::optional<std::string> restore_mark_in_the_way() { return mark_in_the_way(WRITE_MARK); }

void unmark_restore(RestoreEnd end, const std::optional<std::string>& taken_over, const std::string& error) {
    // A mark that cannot be rewritten (a full disk) still refuses the station, which is what counts.
    if (end == RestoreEnd::CutShort) {
        leave_mark_naming(error);  // its scratch files are gone
    } else if ((end == RestoreEnd::NothingReplaced || end == RestoreEnd::SomeRestored) && taken_over) {
        [[maybe_unused]] int failed = mark_rewrite(*taken_over);
        mark_leave();
    } else {
        mark_clear();
    }
}

std::vector<std::string> marked_scratch_files(const std::string& mark) {
    std::vector<std::string> lines = lines_of(mark), scratch;
    // What a restore removes: only its own scratch files, whatever else the text may say.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& name = lines[i];
        if (name.ends_with(SCRATCH_END) && archived_station_file(name.substr(0, name.size() - SCRATCH_END.size())))
            scratch.push_back(name);
    }
    return scratch;
}

} // namespace kad
