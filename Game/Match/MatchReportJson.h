#pragma once
// A bot match run as one JSON object (what kaz match --json prints), every key in snake_case. Integers are
// integers (a whole score too), times are seconds rounded to the millisecond, names are the real text. It
// holds the run (seed, frames, times), every match's standing with each player's kills by weapon, deaths by
// cause and shots fired, and the totals over the matches, players known there by name (a player's id changes
// with every restart of the map).

#include "Game/Match/MatchRunner.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json MatchReportToJson(const FMatchReport& Report, uint32 Seed, double WallSeconds);
