/*
 * Keeps one bit per fault: first sets it and reports the change, forget clears it and reports its
 * old value.
 */
#include "data/SaidOnce.h"

bool SaidOnce::first(Fault fault) {
    const auto bit = static_cast<std::size_t>(fault);
    if (said_.test(bit)) return false;
    said_.set(bit);
    return true;
}

bool SaidOnce::forget(Fault fault) {
    const auto bit = static_cast<std::size_t>(fault);
    const bool was = said_.test(bit);
    said_.reset(bit);
    return was;
}
