/*
 * Checks how a failed socket call becomes a text in the error log. The reporting function reads
 * errno, leaves out the would-block codes, and stores the composed code, system text and source
 * location in a log shared by the whole process. The tests therefore empty that log before they
 * count reports, and set errno directly before a call that is to read it.
 */
#include "Session_Finder/Socket/Report_Socket_Error.h"

#include "Session_Finder/Socket/Async_Socket.h"
#include "Session_Finder/Socket/Socket_Error_Log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>

TEST(Report_Socket_ErrorTest, ComposesCodeTextAndSourceLocation)
{
    EXPECT_EQ(Compose_Socket_Error(ENOENT, "Source/Socket.cpp", 42),
              "Error #2 - No such file or directory\nFile \"Source/Socket.cpp\" at line 42");
    // A code the system has no text for still gives one line of text and the location.
    const std::string Unknown = Compose_Socket_Error(99999, "x.cpp", 1);
    // rfind with position 0 tests for a prefix. The system's wording for an unknown code varies,
    // so it is not compared.
    EXPECT_EQ(Unknown.rfind("Error #99999 - ", 0), 0u) << Unknown;
    EXPECT_NE(Unknown.find("\nFile \"x.cpp\" at line 1"), std::string::npos) << Unknown;
}

TEST(Report_Socket_ErrorTest, WouldBlockIsNoError)
{
    Socket_Error_Log::Get().take_all();
    // The two codes are equal on Linux but may differ on other systems.
    for (const int Code : {EAGAIN, EWOULDBLOCK})
    {
        errno = Code;
        Report_Socket_Error();
    }
    EXPECT_TRUE(Socket_Error_Log::Get().take_all().empty());

    errno = EBADF;
    Report_Socket_Error("here.cpp", 7);
    const auto Reports = Socket_Error_Log::Get().take_all();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], Compose_Socket_Error(EBADF, "here.cpp", 7));
}

TEST(Report_Socket_ErrorTest, AFailingCallIsReportedWithItsLocationAndTheOperationCarriesOn)
{
    // Binding a second socket to a taken address fails; nothing is sent.
    Socket_Error_Log::Get().take_all();
    Async_Socket First(Socket_Type::UDP, Socket_Event::Read, true);
    First.bind(Socket_Address("127.0.0.1", 0));
    sockaddr_in Bound{};
    // getsockname reads this as the room available, so it must be set beforehand.
    socklen_t Length = sizeof(Bound);
    ASSERT_EQ(getsockname(First.handle(), reinterpret_cast<sockaddr*>(&Bound), &Length), 0);

    Async_Socket Second(Socket_Type::UDP, Socket_Event::Read, true);
    // The system chose the first port, and sin_port holds it in network byte order, hence ntohs.
    // First stays alive to the end of the test and keeps the address taken.
    Second.bind(Socket_Address("127.0.0.1", ntohs(Bound.sin_port)));
    const auto Reports = Socket_Error_Log::Get().take_all();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].rfind("Error #" + std::to_string(EADDRINUSE) + " - ", 0), 0u) << Reports[0];
    EXPECT_NE(Reports[0].find("Async_Socket.cpp\" at line "), std::string::npos) << Reports[0];

    // The socket is still there and a pass on it just finds nothing.
    Second.poll(0);
    EXPECT_TRUE(Socket_Error_Log::Get().take_all().empty());
}

TEST(Report_Socket_ErrorTest, TheLogKeepsOnlyTheLatestReports)
{
    Socket_Error_Log& Log = Socket_Error_Log::Get();
    Log.take_all();
    // The total covers the whole process and is not reset by take_all, so only the difference
    // counts.
    const uint64 Before = Log.total_reported();
    for (int32 Index = 0; Index < Socket_Error_Log::Kept_Reports + 10; ++Index)
    {
        errno = EBADF;
        Report_Socket_Error("loop.cpp", static_cast<uint32>(Index));
    }
    const auto Reports = Log.take_all();
    ASSERT_EQ(static_cast<int32>(Reports.size()), Socket_Error_Log::Kept_Reports);
    EXPECT_EQ(Reports.back(), Compose_Socket_Error(EBADF, "loop.cpp", Socket_Error_Log::Kept_Reports + 9));
    // With ten reports more than the log keeps, indices 0 to 9 have been pushed out and 10 is the
    // oldest left.
    EXPECT_EQ(Reports.front(), Compose_Socket_Error(EBADF, "loop.cpp", 10));
    EXPECT_EQ(Log.total_reported() - Before, static_cast<uint64>(Socket_Error_Log::Kept_Reports + 10));
}
