#pragma once
// Unscheduling: empties the positions of a range of days and hours, of all categories, of one, or of the
// categories of a pass and the passes after it. Every hour is written back through the hour update, newest
// hour first, so that the play histories, last plays and rotation lists follow.

#include "data/hour_update.h"
#include "data/records.h"
#include "screen/day_numbers.h"

namespace kad {

/// What to unschedule: from the start date and hour to the end date and hour, and which songs.
struct UnscheduleChoice {
    DayNumber start_day = 0;
    DayNumber end_day = 0;
    int start_hour = 1;  ///< 1..24
    int end_hour = 24;
    int pass = 0;        ///< 1 or more: the categories of this pass and later ones; 0 or less: by CAT
    char category = '*'; ///< '*' every category, else a category letter
};

/// The unscheduling screen; returns to the scheduling menu.
void UNSKED();

/// The play time of position 20 of HOUR on a date: HOUR x 20 + (35 - b) x 480, b the days from the date to
/// the history base date.
int LOGIDX(int year, int month, int day, int hour);

/// True when the choice can be carried out as it stands: both dates inside the window and in order, both
/// hours 1..24 with the end hour not below the start hour, and a pass that a category has or a category
/// that exists.
bool choice_is_whole(const UnscheduleChoice& choice, const LISTS& lists);

/// The carts of an hour that stay under the choice: a song of a category that the choice names is taken
/// out, anything else stays.
void keep_carts(const UnscheduleChoice& choice, const LISTS& lists, HourCarts& carts);

}  // namespace kad
