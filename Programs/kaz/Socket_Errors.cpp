/*
 * Drains the session finder's error log and prints each report as one line on standard error. A
 * report is split into its parts and put together again with the message first; one that does not
 * split is flattened instead. A single flag, set before the command runs, decides whether the
 * source position is added.
 */
#include "Socket_Errors.h"

#include "Session_Finder/Socket/Socket_Error_Log.h"

#include <fmt/core.h>

#include <atomic>
#include <string_view>

namespace
{
std::atomic<bool> Show_Sources{false};

// The report is "Error #<code> - <text>\nFile \"<file>\" at line <line>"; a report of another shape
// is shown whole, its line breaks as spaces.
struct Report_Parts
{
    // Views into the report, valid only while its string lives.
    std::string_view Code, Text, File, Line;
};

bool Split(std::string_view Report, Report_Parts& Parts)
{
    constexpr std::string_view Head = "Error #", Dash = " - ", File_Mark = "\nFile \"",
                               Line_Mark = "\" at line ";
    if (!Report.starts_with(Head))
    {
        return false;
    }
    Report.remove_prefix(Head.size());
    // The first dash ends the code and the last marks delimit the file, so the message may itself
    // contain " - ". "Error #90 - Message too long" followed by a file mark gives 90 and "Message
    // too long".
    const size_t Dash_At = Report.find(Dash);
    const size_t File_At = Report.rfind(File_Mark);
    const size_t Line_At = Report.rfind(Line_Mark);
    if (Dash_At == std::string_view::npos || File_At == std::string_view::npos ||
        Line_At == std::string_view::npos || Dash_At > File_At || File_At > Line_At)
    {
        return false;
    }
    Parts.Code = Report.substr(0, Dash_At);
    Parts.Text = Report.substr(Dash_At + Dash.size(), File_At - Dash_At - Dash.size());
    Parts.File = Report.substr(File_At + File_Mark.size(), Line_At - File_At - File_Mark.size());
    Parts.Line = Report.substr(Line_At + Line_Mark.size());
    return true;
}

// Trailing breaks vanish with the trailing spaces: "Timed out\r\n" becomes "Timed out".
std::string On_One_Line(std::string_view Text)
{
    std::string Line(Text);
    for (char& Each : Line)
    {
        if (Each == '\n' || Each == '\r')
        {
            Each = ' ';
        }
    }
    while (!Line.empty() && Line.back() == ' ')
    {
        Line.pop_back();
    }
    return Line;
}
} // namespace

void Show_Socket_Error_Sources(bool bShow)
{
    Show_Sources.store(bShow);
}

std::string Socket_Error_Line(const std::string& Report, bool bWith_Source)
{
    Report_Parts Parts;
    if (!Split(Report, Parts))
    {
        return On_One_Line(Report);
    }
    std::string Line = fmt::format("{} (Error #{})", On_One_Line(Parts.Text), Parts.Code);
    if (bWith_Source)
    {
        Line += fmt::format(" at {}:{}", Parts.File, Parts.Line);
    }
    return Line;
}

void Show_Socket_Errors()
{
    // Read once, so all lines of one batch have the same form.
    const bool bWith_Source = Show_Sources.load();
    for (const std::string& Report : Socket_Error_Log::Get().take_all())
    {
        fmt::print(stderr, "kaz: socket error: {}\n", Socket_Error_Line(Report, bWith_Source));
    }
}
