/*
 * Keeps one byte of hour bits per cart: NRPSET adds the current hour's mask, and NRPTST answers
 * 'F' when the cart already holds a bit of it; NRPALC has to size the map before either can use
 * it.
 */
#include "data/records.h"
#include "engine/rules/stages.h"

namespace kad {

bool NRPALC(Pass& pass) {
    try {
        pass.NRPMAP.assign(static_cast<std::size_t>(std::max<int>(SETUP.MAXCRT, 0) + 1), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void NRPSET(Engine& e) {
    if (!e.pass.no_repeat) return;
    const auto cart = static_cast<std::size_t>(e.song.cart);
    if (e.song.cart >= 0 && cart < e.pass.NRPMAP.size())
        e.pass.NRPMAP[cart] = static_cast<Byte>(e.pass.NRPMAP[cart] | e.pass.NRPHRM.get(e.hour.hour));
}

char NRPTST(const Engine& e) {
    const auto cart = static_cast<std::size_t>(e.song.cart);
    // A cart outside the map passes.
    if (e.song.cart < 0 || cart >= e.pass.NRPMAP.size()) return 'P';
    return (e.pass.NRPMAP[cart] & e.pass.NRPHRM.get(e.hour.hour)) != 0 ? 'F' : 'P';
}

} // namespace kad
