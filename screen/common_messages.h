#pragma once
// Texts in the station's language: weekday names and the operator messages every program shows.
//
// Messages are stored with their closing full stop; the message line shows a text up to its first full stop,
// so the stop itself is never seen. Accented letters are code page 437.

#include <cstddef>
#include <string>
#include <string_view>

namespace kad {

/// The common operator messages.
enum class CommonMessage { InvalidAction, InvalidSong, InvalidCategory, InvalidLevel, Done, Thanks };

/// The message's text in a language (1..5; any other value is English).
std::string_view common_message(CommonMessage message, int language);

/// The weekday name (1 Monday .. 7 Sunday) in a language, blank-padded or cut to the width; a language
/// outside 1..5 is English, a weekday outside 1..7 gives "Error in day of week".
std::string day_name(int weekday, int language, std::size_t width);

/// Shows the weekday name in the station's language, 14 places, on the message line.
void SHWDAY(int weekday);

/// "INVALID ACTION CODE", in the station's language, on the message line.
void ERRACT();
/// "SONG NUMBER INVALID", in the station's language.
void ERRSNG();
/// "CATEGORY INVALID", in the station's language.
void ERRCAT();
/// "LEVEL  1 TO 3", in the station's language.
void ERRLVL();
/// "TRANSACTION COMPLETE, THANK YOU", in the station's language.
void MSGDON();
/// "THANK YOU", in the station's language (Spanish for languages 3 and 4).
void THANKS();

}  // namespace kad
