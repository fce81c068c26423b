#pragma once

#include <CLI/CLI.hpp>

// Accepts a finite number of seconds, 0 or more.
CLI::Validator Seconds_Validator();
