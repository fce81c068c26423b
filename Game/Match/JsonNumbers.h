#pragma once
// Numbers as the match's JSON shows them. A float goes through the shortest decimal that reads back as
// the same float, so 0.1f shows as 0.1 and not as the double nearest to it; a value that is not finite
// (JSON has none) shows as 0.

namespace MatchJson
{
double FloatNumber(float Value);
double DoubleNumber(double Value);
} // namespace MatchJson
