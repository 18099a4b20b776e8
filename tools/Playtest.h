#pragma once
#include <cstdio>
#include <optional>

#include "Autoplay.h"
#include "Monkey.h"

class GameSession;

// What --monkey and --autoplay ask of a headless run, played on the launched game after the
// script: the monkey's events first, then the bot's play with the books audited beside it.
// Each booking is said on stderr as it becomes durable ("grillvane: booked 34 on 2026-03-10"),
// and so is each collection the bot makes, then a summary; one dump line closes the run.
struct Playtest {
    std::optional<Monkey::Options> monkey;
    std::optional<double> autoplaySeconds;
    Autoplay::Options autoplay;

    bool any() const { return monkey || autoplaySeconds; }
    // 0, or 1 when the monkey or the bot found the books wrong.
    int run(GameSession& session, std::FILE* dumps) const;
};
