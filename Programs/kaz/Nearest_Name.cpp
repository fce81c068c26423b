#include "Nearest_Name.h"

#include <algorithm>

namespace
{
// Optimal string alignment distance: insertions, deletions, substitutions and swaps of neighbours.
size_t Edit_Distance(std::string_view A, std::string_view B)
{
    std::vector<std::vector<size_t>> D(A.size() + 1, std::vector<size_t>(B.size() + 1));
    for (size_t I = 0; I <= A.size(); ++I)
    {
        D[I][0] = I;
    }
    for (size_t J = 0; J <= B.size(); ++J)
    {
        D[0][J] = J;
    }
    for (size_t I = 1; I <= A.size(); ++I)
    {
        for (size_t J = 1; J <= B.size(); ++J)
        {
            const size_t Cost = A[I - 1] == B[J - 1] ? 0 : 1;
            D[I][J] = std::min({D[I - 1][J] + 1, D[I][J - 1] + 1, D[I - 1][J - 1] + Cost});
            if (I > 1 && J > 1 && A[I - 1] == B[J - 2] && A[I - 2] == B[J - 1])
            {
                D[I][J] = std::min(D[I][J], D[I - 2][J - 2] + 1);
            }
        }
    }
    return D[A.size()][B.size()];
}

// Leading dashes do not count as letters of an option's name.
std::string_view Without_Dashes(std::string_view Word)
{
    while (!Word.empty() && Word.front() == '-')
    {
        Word.remove_prefix(1);
    }
    return Word;
}
} // namespace

std::optional<std::string> Nearest_Name(std::string_view Word, const std::vector<std::string>& Names)
{
    const std::string_view Bare = Without_Dashes(Word);
    if (Bare.empty())
    {
        return std::nullopt;
    }
    // A slip changes about one letter in three at most, and never the whole of a short word.
    const size_t Allowed = std::max<size_t>(1, std::min<size_t>(2, Bare.size() / 3));
    std::optional<std::string> Best;
    size_t Best_Distance = Allowed + 1;
    std::vector<std::string> Begun;
    for (const std::string& Name : Names)
    {
        const std::string_view Bare_Name = Without_Dashes(Name);
        const size_t Distance = Edit_Distance(Bare, Bare_Name);
        if (Distance < Best_Distance)
        {
            Best = Name;
            Best_Distance = Distance;
        }
        if (Bare.size() >= 2 && Bare_Name.starts_with(Bare))
        {
            Begun.push_back(Name);
        }
    }
    if (Best)
    {
        return Best;
    }
    if (Begun.size() == 1)
    {
        return Begun.front();
    }
    return std::nullopt;
}
