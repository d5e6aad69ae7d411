#pragma once
// One line of a printed report, built by column: a text placed at a print column can never run past the
// line's end, and the line is handed over without its trailing blanks.

#include <string>
#include <string_view>

namespace kad {

/// A report line of a fixed width, columns counted from 1.
class ReportLine {
  public:
    explicit ReportLine(std::size_t width = 132) : text_(width, ' ') {}
    /// Places `text` at `column`; what would pass the line's end is dropped.
    ReportLine& at(int column, std::string_view text) {
        if (column < 1) return *this;
        std::size_t from = static_cast<std::size_t>(column - 1);
        for (std::size_t i = 0; i < text.size() && from + i < text_.size(); ++i) text_[from + i] = text[i];
        return *this;
    }
    /// The number right-aligned in `width` columns at `column`.
    ReportLine& number(int column, long value, int width) {
        std::string digits = std::to_string(value);
        if (digits.size() < static_cast<std::size_t>(width))
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
        return at(column, digits);
    }
    /// The line without its trailing blanks.
    std::string str() const {
        std::size_t end = text_.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
    }

  private:
    std::string text_;
};

/// The number right-aligned and blank-filled in `width` characters (more digits are kept whole).
inline std::string right(long value, int width) {
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

/// The number as two digits with a leading zero.
inline std::string two_digits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace kad
