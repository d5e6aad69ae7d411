#pragma once
// A line of a printed report, built by placing texts at their columns.

#include <string>
#include <string_view>

namespace kad {

/// A report line of 80 columns; a text placed at a column (from 1) never runs past its end.
struct PrintLine {
    std::string text = std::string(80, ' ');
    PrintLine& at(int column, std::string_view part) {
        for (std::size_t i = 0; i < part.size() && column - 1 + i < text.size(); ++i) text[column - 1 + i] = part[i];
        return *this;
    }
    std::string str() const { return text.substr(0, text.find_last_not_of(' ') + 1); }
};

}  // namespace kad
