/*
 * Splits a command line into the kind of request, a name and an argument, told by a leading RUN or
 * @, on a squeezed copy that leaves the caller's command unchanged.
 */
#include "screen/runner.h"

#include "screen/text.h"

namespace kad {

CommandRequest run_parse(const Command& command) {
    Command text = command;
    txt_squeeze(text);
    bool run = text.view().starts_with("RUN");
    bool processor = false;
    if (run) {
        text[0] = text[1] = text[2] = ' ';
    } else if (text[0] == '@') {
        text[0] = ' ';
        processor = true;
    }
    txt_squeeze(text);
    std::string_view rest = text.trimmed();

    std::size_t cut = 0;
    while (cut < rest.size() && static_cast<unsigned char>(rest[cut]) > ' ') ++cut;
    CommandRequest request;
    request.kind = processor ? CommandRequest::Kind::Processor : CommandRequest::Kind::Program;
    request.name = std::string(rest.substr(0, cut));
    // After RUN, words behind the name are dropped. Otherwise one separator is skipped: "DIR A B"
    // gives name "DIR" and argument "A B".
    if (!run && cut < rest.size()) {
        request.argument = std::string(rest.substr(cut + 1));
        request.with_argument = true;
    }
    return request;
}

}  // namespace kad
