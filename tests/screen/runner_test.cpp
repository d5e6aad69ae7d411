#include <gtest/gtest.h>

#include "screen/runner.h"

namespace kad {
namespace {

using Kind = CommandRequest::Kind;

TEST(CommandStrings, FormsOfTheCommand) {
    struct Case {
        std::string_view command;
        CommandRequest request;
    } cases[] = {
        {"RUN VERANT", {Kind::Program, "VERANT", "", false}},
        {"MAIN 4", {Kind::Program, "MAIN", "4", true}},
        {"RUN MAIN 4", {Kind::Program, "MAIN", "", false}},  // a RUN command drops what follows the name
        {"RUN MAIN ", {Kind::Program, "MAIN", "", false}},
        {"RUNNER", {Kind::Program, "NER", "", false}},  // RUN is three letters, not a word
        {"   MAIN    4  ", {Kind::Program, "MAIN", "4", true}},
        {"  RUN   PADRIM", {Kind::Program, "PADRIM", "", false}},
        {"VOSKAT ###X", {Kind::Program, "VOSKAT", "###X", true}},
        {"PELMIX MAIN  X", {Kind::Program, "PELMIX", "MAIN X", true}},  // the rest is one argument
        {"@COPY A B", {Kind::Processor, "COPY", "A B", true}},
        {"NIBRO\t\x01", {Kind::Program, "NIBRO", "", false}},
        {"", {Kind::Program, "", "", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(run_parse(Command(c.command)), c.request) << c.command;
}

}  // namespace
}  // namespace kad
