// Field operations for screens that keep several windows open at once: work on a window that is not on
// top, colour the cells of a field one by one, and wait for a key on a field without editing it.

#include <cstring>

#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {

Action fms_edit_show(const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return Action::Missing;
    Byte type = f->type;
    f->type = DisplayOnly;
    KeyCode key = fms_edit_field(*f, fms_highlight);
    f->type = type;
    return key == 0 ? Action::Typed : fms_action(key);
}

Action fms_edit_in(std::string& text, const Text<6>& name, int index, std::string_view form) {
    Action action = Action::Missing;
    in_window(form, [&] { action = fms_edit(text, name, index); });
    return action;
}

void fms_set_cells(Byte* attrs, const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return;
    WINREC& w = top_window();
    if (_fms.monochrome) win_mono(attrs, f->length());
    std::memcpy(&w.attrs[w.cell(f->row, f->col)], attrs, static_cast<std::size_t>(f->length()));
    if (_fms.output) win_cursor(w.col_at + f->col, w.rows_at + f->row - 1);
    draw_window(w, f->col, f->row, f->length(), 1, false, true);
}

void fms_set_cells_in(Byte* attrs, const Text<6>& name, int index, std::string_view form) {
    in_window(form, [&] { fms_set_cells(attrs, name, index); });
}

std::vector<Byte> fms_get_cells(const Text<6>& name, int index) {
    FLDREC* f = fms_find_field(name, index);
    if (f == nullptr) return {};
    const WINREC& w = top_window();
    const Byte* first = &w.attrs[w.cell(f->row, f->col)];
    return std::vector<Byte>(first, first + f->length());
}

void fms_set_attr_in(Byte& attr, const Text<6>& name, int index, std::string_view form) {
    in_window(form, [&] { fms_set_attr(attr, name, index); });
}

int fms_get_text_in(const Text<6>& name, std::string& out, std::string_view form) {
    int found = 0;
    in_window(form, [&] { found = fms_get_text(name, out); });
    return found;
}

void txt_copy_words(Word* dest, const Word* source, int count) {
    if (count < 1) return;
    std::memmove(dest, source, static_cast<std::size_t>(count) * sizeof(Word));
}

}  // namespace kad
