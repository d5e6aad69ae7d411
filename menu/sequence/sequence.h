#pragma once
// The category sequence list: prints the rotation of a category and level in its present order, and lets
// the operator give it a new order by number.
//
// The elements of a list (lone songs and packets) are numbered 1, 2, ... from its head, as printed. The
// operator then types, for each new position from the first, the number of the element that is to stand
// there. A save relinks the elements in that order; a packet moves whole, its own chain untouched.

#include <string>

#include "data/records.h"
#include "platform/table.h"
#include "platform/text_field.h"
#include "screen/fms.h"

namespace kad {

/// Most elements of a list that can be numbered anew.
constexpr int MOST_SEQUENCE_ELEMENTS = 200;

/// The list being reordered: its elements as walked, and the new order typed so far.
struct SequenceTables {
    Table1<Cart, MOST_SEQUENCE_ELEMENTS> elements{};  ///< cart or packet pointer, in list order from the head
    int count = 0;                                    ///< elements walked, stored or not
    Table1<Word, MOST_SEQUENCE_ELEMENTS> order{};     ///< for new position i, the printed number; 0 = none yet
    int category = 0;  ///< the list the elements were walked from; 0 = no list walked
    int level = 0;
    bool whole = false;  ///< the walk reached the list's recorded tail with 2..200 elements
};

/// How the walk of a list ended.
enum class ListWalk {
    Ready = 0,    ///< 2..200 elements, from head to tail
    TooFew = 1,   ///< none or one
    TooMany = 2,  ///< more than 200
    Broken = 3,   ///< the chain ended before the list's recorded tail
};

/// The print state of the list: lines on the page and the page number.
struct SequencePrint {
    int line = 99;  ///< 99 before the first page
    int page = 0;
};

/// The category sequence screen, inside the menu; returns to the scheduling menu.
void SEQLST();

/// Opens form SEQUEN as a pop-up, opens 11LP.DAT, runs the common start-up, clears both tables and reads
/// the list directory.
void SEQINI(SequenceTables& tables, LISTS& lists);

/// Category and level entry. Enter leaves with Action::Enter (and no category when it was the category
/// that Enter left); otherwise the category number, level and the action that ended the level.
void SEQCAT(const LISTS& lists, int& category, int& level, Action& action);

/// Walks and prints the list of a category and level, filling the element table.
ListWalk SEQPRT(SequenceTables& tables, const LISTS& lists, int category, int level);

/// Prints the line of one element, shown through the song CART; the song's forward link comes back.
void SEQLIN(int number, Cart cart, Word& forward, SequencePrint& print);

/// Shows new positions FIRST to FIRST + 35 with the numbers given to them and their titles.
void SEQPAG(const SequenceTables& tables, int first);

/// Relinks the list of the tables in their new order and writes the list directory.
void SEQSAV(const SequenceTables& tables, LISTS& lists);

/// True when the tables hold a whole list of that category and level, every position numbered.
bool sequence_complete(const SequenceTables& tables, int category, int level);

/// The title of an element: of the song itself, or of a packet's first song; blanks when there is none.
Text<24> element_title(Cart element);

}  // namespace kad
