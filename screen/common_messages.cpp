/*
 * Looks up weekday names and operator messages in constant tables by language number and puts them
 * on the message line. The lookups take the language as a parameter; the show functions read it
 * from SCRSET.LANG at each call, so a changed setting counts from the next message on.
 */
#include "screen/common_messages.h"

#include <array>

#include "screen/fms.h"
#include "screen/settings.h"

namespace kad {
namespace {

using Names = std::array<std::string_view, 7>;

// Weekday names by language 1..5.
constexpr std::array<Names, 5> weekday_names{{
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"},
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"Lunedi'", "Martedi'", "Mercoledi'", "Giovedi'", "Venerdi'", "Sabato", "Domenica"},
    {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},
}};

// Holds just three wordings; languages 3 and 4 have none here and get the English one.
struct Wordings {
    std::string_view english, french, german;
};

// In the order of CommonMessage, without the thanks; code page 437: 0x90 is É, 0x8E is Ä.
constexpr std::array<Wordings, 5> wordings{{
    {"INVALID ACTION CODE.", "ACTION: NON VALIDE.", "BEFEHL IST FALSCH."},
    {"SONG NUMBER INVALID.", "NUMERO DE MORCEAU NON VALIDE.", "TITELNUMMER IST FALSCH."},
    {"CATEGORY INVALID.", "CATEGORIE NON VALIDE.", "KATEGORIE IST FALSCH."},
    {"LEVEL  1 TO 3.", "NIVEAU DE 1 A 3.", "STUFE  1 BIS 3."},
    {"TRANSACTION COMPLETE, THANK YOU.", "OP\x90RATION TERMIN\x90" "E, MERCI.",
     "VER\x8E" "NDERUNGEN FERTIG, DANKE ."},
}};

std::string_view thanks(int language) {
    switch (language) {
    case 2: return "MERCI.";
    case 3:
    case 4: return "GRACIAS.";
    case 5: return "DANKE SCH\x99N.";  // 0x99 is Ö
    default: return "THANK YOU.";
    }
}

}  // namespace

// Thanks must be answered before the table is indexed: its enum value is 5, one past the last of
// the five rows. The views returned point at literals and stay valid for the whole run.
std::string_view common_message(CommonMessage message, int language) {
    if (message == CommonMessage::Thanks) return thanks(language);
    const Wordings& w = wordings[static_cast<std::size_t>(message)];
    switch (language) {
    case 2: return w.french;
    case 5: return w.german;
    default: return w.english;
    }
}

// The language is forced into 1..5 before it becomes a subscript; a wrong weekday never reaches
// the table.
std::string day_name(int weekday, int language, std::size_t width) {
    if (language < 1 || language > 5) language = 1;
    std::string name = weekday >= 1 && weekday <= 7
                           ? std::string(weekday_names[static_cast<std::size_t>(language - 1)]
                                                      [static_cast<std::size_t>(weekday - 1)])
                           : std::string("Error in day of week");
    // Pads short names and cuts long ones: at width 14 the error text comes out as "Error in day
    // o".
    name.resize(width, ' ');
    return name;
}

// The longest weekday names have 10 letters, so 14 places cut none of them.
void SHWDAY(int weekday) { msg_show(day_name(weekday, SCRSET.LANG, 14)); }

void ERRACT() { msg_show(common_message(CommonMessage::InvalidAction, SCRSET.LANG)); }
void ERRSNG() { msg_show(common_message(CommonMessage::InvalidSong, SCRSET.LANG)); }
void ERRCAT() { msg_show(common_message(CommonMessage::InvalidCategory, SCRSET.LANG)); }
void ERRLVL() { msg_show(common_message(CommonMessage::InvalidLevel, SCRSET.LANG)); }
void MSGDON() { msg_show(common_message(CommonMessage::Done, SCRSET.LANG)); }
void THANKS() { msg_show(common_message(CommonMessage::Thanks, SCRSET.LANG)); }

}  // namespace kad
