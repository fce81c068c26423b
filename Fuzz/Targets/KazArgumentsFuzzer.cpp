// Any words as kaz's command line (the input split at NUL bytes): the parser with every subcommand's
// options accepts or refuses them, and nothing is run.

#include "Commands.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    std::vector<std::string> Words = {"kaz"};
    std::string Word;
    for (size_t Index = 0; Index < Size && Words.size() < 64; ++Index)
    {
        if (Data[Index] == 0)
        {
            Words.push_back(Word);
            Word.clear();
        }
        else
        {
            Word.push_back(static_cast<char>(Data[Index]));
        }
    }
    Words.push_back(Word);
    std::vector<char*> Argv;
    for (std::string& Each : Words)
    {
        Argv.push_back(Each.data());
    }
    Argv.push_back(nullptr);

    CLI::App Program("kaz", "kaz");
    Program.require_subcommand(1);
    Command_Runner Chosen;
    Add_Advertise_Command(Program, Chosen);
    Add_Browse_Command(Program, Chosen);
    Add_Match_Command(Program, Chosen);
    Add_Host_Command(Program, Chosen);
    Add_Join_Command(Program, Chosen);
    try
    {
        Program.parse(static_cast<int>(Words.size()), Argv.data());
    }
    catch (const CLI::Error&)
    {
    }
    return 0;
}
