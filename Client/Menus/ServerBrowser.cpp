/*
 * Turns the LAN servers known to USession_Manager into rows that can be sorted and selected. Open
 * starts the auditor, Tick rebuilds the rows at intervals while the browser is open, and Close,
 * which the destructor also calls, stops the auditor. Arrivals and the selection are kept by
 * integer address rather than by row, so they outlast each rebuild.
 */
#include "Client/Menus/ServerBrowser.h"

#include "Game/Lan/UntrustedText.h"
#include "Session_Finder/LAN/Server_List.h"
#include "Session_Finder/Session_Manager.h"

#include <algorithm>

namespace
{
int32 SortingModeOf(EServerColumn Column)
{
    switch (Column)
    {
    case EServerColumn::Address:
        return Server_List::Sort_By_Address;
    case EServerColumn::Players:
        return Server_List::Sort_By_Players;
    case EServerColumn::Name:
        break;
    }
    // Reached by Name, whose sorting mode is 0.
    return 0;
}
} // namespace

FServerBrowser::~FServerBrowser()
{
    Close();
}

void FServerBrowser::Open(double NowSeconds)
{
    USession_Manager::Initialize_Session_Manager();
    USession_Manager::Start_Auditor();
    bOpen = true;
    Rows.clear();
    Arrivals.clear();
    SelectedAddress.reset();
    // Counts as a refresh, so the list stays empty for RefreshSeconds unless a column is clicked
    // sooner. The sorting chosen earlier is kept.
    LastRefresh = NowSeconds;
}

void FServerBrowser::Tick(double NowSeconds)
{
    if (bOpen && NowSeconds - LastRefresh >= RefreshSeconds)
    {
        LastRefresh = NowSeconds;
        Refresh();
    }
}

void FServerBrowser::Close()
{
    // Makes a second call harmless: after an explicit Close, the destructor does not stop the
    // auditor again.
    if (bOpen)
    {
        USession_Manager::Stop_Auditor();
        bOpen = false;
    }
}

void FServerBrowser::ClickColumn(EServerColumn Column)
{
    if (Column != SortColumn)
    {
        SortColumn = Column;
        SortOrder = EServerOrder::Ascending;
    }
    else
    {
        // Repeated clicks on one column go from ascending to descending to unsorted and round
        // again.
        SortOrder = SortOrder == EServerOrder::Unsorted    ? EServerOrder::Ascending
                    : SortOrder == EServerOrder::Ascending ? EServerOrder::Descending
                                                           : EServerOrder::Unsorted;
    }
    Refresh();
}

void FServerBrowser::ApplySortingToFinder()
{
    USession_Manager::Set_Sorting_Mode(SortingModeOf(SortColumn));
    if (SortOrder == EServerOrder::Unsorted)
    {
        // The finder's order never goes back to unsorted; the view puts the rows back in the order
        // first heard instead.
        return;
    }
    const int32 Wanted =
        SortOrder == EServerOrder::Ascending ? Server_List::Ascending : Server_List::Descending;
    // The order is changed by switching, not by setting a value, so this steps until the wanted
    // one is reported.
    while (USession_Manager::Get_Sorting_Order() != Wanted)
    {
        USession_Manager::Switch_Sorting_Order();
    }
}

// Keeps the addresses in the order first heard. Those no longer listed are dropped first, so a
// server that returns goes to the end: with A, B noted and C, B listed, the result is B, C.
void FServerBrowser::NoteArrivals(const TArray<Server_Info>& Servers)
{
    std::erase_if(Arrivals,
                  [&](uint32 Address)
                  {
                      return std::none_of(Servers.begin(), Servers.end(),
                                          [Address](const Server_Info& Server)
                                          { return Server.Address_as_int == Address; });
                  });
    for (const Server_Info& Server : Servers)
    {
        if (std::find(Arrivals.begin(), Arrivals.end(), Server.Address_as_int) == Arrivals.end())
        {
            Arrivals.push_back(Server.Address_as_int);
        }
    }
}

void FServerBrowser::Refresh()
{
    // Set before the servers are fetched, so that the list comes back in the chosen order.
    ApplySortingToFinder();
    TArray<Server_Info> Servers = USession_Manager::Get_Servers();
    NoteArrivals(Servers);
    if (SortOrder == EServerOrder::Unsorted)
    {
        // NoteArrivals has just given every listed address a place, so each Rank is a real
        // position. Servers with equal addresses keep the finder's order.
        std::stable_sort(Servers.begin(), Servers.end(),
                         [this](const Server_Info& Left, const Server_Info& Right)
                         {
                             const auto Rank = [this](uint32 Address) {
                                 return std::find(Arrivals.begin(), Arrivals.end(), Address) -
                                        Arrivals.begin();
                             };
                             return Rank(Left.Address_as_int) < Rank(Right.Address_as_int);
                         });
    }
    Rows.clear();
    for (const Server_Info& Server : Servers)
    {
        // The name and address are escaped for display, while Info keeps the server's data as it
        // came.
        Rows.push_back({ShowName(Server.Name), EscapeUntrustedText(Server.Address),
                        std::to_string(Server.Players_count) + " / " + std::to_string(Server.Max_players),
                        Server});
    }
    // Has to follow the rebuild, because GetSelected searches Rows: a selection whose server is
    // gone is dropped.
    if (SelectedAddress && !GetSelected())
    {
        SelectedAddress.reset();
    }
}

void FServerBrowser::Select(int32 RowIndex)
{
    if (RowIndex >= 0 && RowIndex < static_cast<int32>(Rows.size()))
    {
        // The address is stored, not the index, so the selection follows its server when sorting
        // moves the row. An index outside the rows, such as -1, clears it.
        SelectedAddress = Rows[RowIndex].Info.Address_as_int;
    }
    else
    {
        SelectedAddress.reset();
    }
}

// The result points into Rows and is valid only until the next Refresh or Open clears them.
const FServerRow* FServerBrowser::GetSelected() const
{
    if (!SelectedAddress)
    {
        return nullptr;
    }
    const auto Found =
        std::find_if(Rows.begin(), Rows.end(),
                     [this](const FServerRow& Row) { return Row.Info.Address_as_int == *SelectedAddress; });
    return Found == Rows.end() ? nullptr : &*Found;
}

std::string FServerBrowser::ShowName(const FString& Name)
{
    if (Name.Len() <= MaxShownNameUnits)
    {
        return EscapeUntrustedText(Name);
    }
    // Cut before escaping, so the limit counts the name's own units and no escape sequence is
    // split; the text shown can be longer than the limit.
    return EscapeUntrustedText(Name.Left(MaxShownNameUnits)) + "...";
}
