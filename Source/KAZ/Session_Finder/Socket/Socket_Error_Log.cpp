/*
 * Keeps a bounded queue of error reports behind one mutex, which adding, draining and counting all
 * take, so they may run on different threads.
 */
#include "Session_Finder/Socket/Socket_Error_Log.h"

Socket_Error_Log& Socket_Error_Log::Get()
{
    static Socket_Error_Log* const Log = new Socket_Error_Log();
    return *Log;
}

void Socket_Error_Log::add(std::string Report)
{
    std::lock_guard<std::mutex> Guard(Lock);
    ++Total;
    Reports.push_back(std::move(Report));
    // With 256 kept, adding report 257 drops the oldest; Total still counts it.
    while (static_cast<int32>(Reports.size()) > Kept_Reports)
    {
        Reports.pop_front();
    }
}

std::vector<std::string> Socket_Error_Log::take_all()
{
    std::lock_guard<std::mutex> Guard(Lock);
    std::vector<std::string> Taken(std::make_move_iterator(Reports.begin()),
                                   std::make_move_iterator(Reports.end()));
    Reports.clear();
    return Taken;
}

uint64 Socket_Error_Log::total_reported() const
{
    std::lock_guard<std::mutex> Guard(Lock);
    return Total;
}
