#pragma once
// Each subcommand registers itself and its options on the program's parser. When the arguments name
// it, parsing leaves in Chosen what runs it; the runner returns the exit status.

#include <CLI/CLI.hpp>

#include <functional>

using Command_Runner = std::function<int()>;

void Add_Advertise_Command(CLI::App& Program, Command_Runner& Chosen);
void Add_Browse_Command(CLI::App& Program, Command_Runner& Chosen);
void Add_Match_Command(CLI::App& Program, Command_Runner& Chosen);
void Add_Host_Command(CLI::App& Program, Command_Runner& Chosen);
void Add_Join_Command(CLI::App& Program, Command_Runner& Chosen);
