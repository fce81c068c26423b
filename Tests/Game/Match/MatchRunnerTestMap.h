#pragma once
// A bare deathmatch map for the match runner's tests: the sixteen numbered starts PS_01 to PS_16 on a
// ring and sixteen respawn starts on a smaller one, nothing else; the deathmatch game mode by default.
// Small and empty, so short matches of bots fight at once and run fast.

namespace MatchRunnerTestMap
{
// "/Test/Maps/MatchRunner".
extern const char* const Url;
} // namespace MatchRunnerTestMap
