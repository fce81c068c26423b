#pragma once
// Process-wide sink of the session finder's socket error reports. The workers write to it from their
// threads; the program drains it to show the reports, and tests read it. It keeps the most recent
// reports only, so a send that fails every two seconds for hours does not grow it without end.

#include "Core/Types.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

class Socket_Error_Log
{
public:
    static constexpr int32 Kept_Reports = 256;

    // The sink is never destroyed: workers stopped during static destruction may still report.
    static Socket_Error_Log& Get();

    void add(std::string Report);
    // Removes and returns every report kept so far, oldest first.
    std::vector<std::string> take_all();
    // Reports added since the process started, including those no longer kept.
    uint64 total_reported() const;

private:
    Socket_Error_Log() = default;

    mutable std::mutex Lock;
    std::deque<std::string> Reports;
    uint64 Total = 0;
};
