#pragma once
// FServerBrowser: what the "Find a LAN match" screen shows: the matches the session finder hears,
// read again every second, in the order the player chose by clicking a column.
//
// A column's first click sorts by it ascending, the second descending, the third leaves the list
// unsorted (in the order the matches were first heard); another column starts again at ascending.
// Sorting is the session finder's own. Names come off the network: each row holds the name escaped
// and cut for the table, never the raw text. An entry the finder lets expire leaves the list, and the
// selection with it.
//
//   FServerBrowser Browser;
//   Browser.Open(Now);               // starts listening
//   each frame: Browser.Tick(Now);   // refreshes once a second
//   Browser.ClickColumn(EServerColumn::Players);
//   Browser.Close();                 // stops listening

#include "Core/Array.h"
#include "Session_Finder/LAN/Server_Info.h"

#include <optional>
#include <string>
#include <vector>

enum class EServerColumn : uint8
{
    Name,
    Address,
    Players,
};

enum class EServerOrder : uint8
{
    Unsorted,
    Ascending,
    Descending,
};

struct FServerRow
{
    // The name as the table shows it: escaped, and cut with "..." past MaxShownNameUnits.
    std::string ShownName;
    std::string Address;
    // "count / max".
    std::string Players;
    Server_Info Info;
};

class FServerBrowser
{
public:
    FServerBrowser() = default;
    FServerBrowser(const FServerBrowser&) = delete;
    FServerBrowser& operator=(const FServerBrowser&) = delete;
    ~FServerBrowser();

    // Empties the list and starts listening; the first rows come at the first refresh.
    void Open(double NowSeconds);
    // Reads the list again when a second has passed since the last read.
    void Tick(double NowSeconds);
    // Reads the list now.
    void Refresh();
    // Stops listening; the rows stay as they were. Safe to call when closed.
    void Close();
    bool IsOpen() const { return bOpen; }

    void ClickColumn(EServerColumn Column);
    EServerColumn GetSortColumn() const { return SortColumn; }
    EServerOrder GetSortOrder() const { return SortOrder; }

    const std::vector<FServerRow>& GetRows() const { return Rows; }
    // Nothing heard at all: the screen says so and keeps listening.
    bool IsEmpty() const { return Rows.empty(); }

    // Selection by the match's address; it goes when the match leaves the list.
    void Select(int32 RowIndex);
    const FServerRow* GetSelected() const;

    static constexpr double RefreshSeconds = 1.0;
    static constexpr int32 MaxShownNameUnits = 32;

    // The name as a row shows it.
    static std::string ShowName(const FString& Name);

private:
    void ApplySortingToFinder();
    // Remembers the order the matches were first heard in, for the unsorted view.
    void NoteArrivals(const TArray<Server_Info>& Servers);

    bool bOpen = false;
    double LastRefresh = 0.0;
    EServerColumn SortColumn = EServerColumn::Name;
    EServerOrder SortOrder = EServerOrder::Unsorted;
    std::vector<FServerRow> Rows;
    // Addresses in the order first heard while open; an expired one is forgotten.
    std::vector<uint32> Arrivals;
    std::optional<uint32> SelectedAddress;
};
