/*
 * Builds a check that returns an empty string to accept the text, or else the error message.
 */
#include "Seconds_Option.h"

#include <cmath>

CLI::Validator Seconds_Validator()
{
    return CLI::Validator(
        [](std::string& Text)
        {
            double Value = 0;
            // NaN needs isfinite, as it passes the comparison with 0.
            if (!CLI::detail::lexical_cast(Text, Value) || !std::isfinite(Value) || Value < 0)
            {
                return std::string("must be a number of seconds, 0 or more: " + Text);
            }
            return std::string();
        },
        "SECONDS");
}
