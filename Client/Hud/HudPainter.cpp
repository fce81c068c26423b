/*
 * Draws an FHudFrame, the kill feed and the debug lines with ImGui's foreground draw list. Paint
 * makes no game decisions: flags and empty strings in the frame switch each part on or off, and
 * positions are pixels from the top left. Later calls draw over earlier ones, so the scoreboard
 * covers the flight readouts and the debug lines lie on top of everything. The helpers at the top
 * handle colours, outlined and centred text, and the scoreboard table.
 */
#include "Client/Hud/HudPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace
{
// The player's colour in ImGui's packed form. Boxes, markers and scoreboard swatches all take it
// from here, so one pilot looks the same in each.
ImU32 PlayerColor(int32 PlayerId, float Alpha = 1.f)
{
    const FColor4 Color = GetPlayerColor(PlayerId);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Color.R, Color.G, Color.B, Alpha));
}

// Text with a dark outline, readable over bright rocks and dark space alike.
void Outlined(ImDrawList* List, ImFont* Font, float Size, ImVec2 At, ImU32 Color, const char* Text)
{
    // The outline takes its alpha from the text colour, so both fade together; a solid outline
    // would stay behind as a fading feed line disappears.
    const ImU32 Shadow = IM_COL32(0, 0, 0, (Color >> IM_COL32_A_SHIFT) & 0xFF);
    // Four dark copies, each one pixel off to a side, go down first so that the real text lies on
    // top of them.
    for (const ImVec2 Offset : {ImVec2(-1, 0), ImVec2(1, 0), ImVec2(0, -1), ImVec2(0, 1)})
    {
        List->AddText(Font, Size, ImVec2(At.x + Offset.x, At.y + Offset.y), Shadow, Text);
    }
    List->AddText(Font, Size, At, Color, Text);
}

// Y is the top of the text, not its middle. The width is measured at the size drawn: text 200
// pixels wide centred on 960 starts at 860. A wrap width of 0 keeps it on one line.
void Centred(ImDrawList* List, float Size, float CentreX, float Y, ImU32 Color, const char* Text)
{
    ImFont* Font = ImGui::GetFont();
    const ImVec2 Extent = Font->CalcTextSizeA(Size, 10000.f, 0.f, Text);
    Outlined(List, Font, Size, ImVec2(CentreX - Extent.x * 0.5f, Y), Color, Text);
}

ImU32 DebugColor(EDebugColor Color)
{
    switch (Color)
    {
    case EDebugColor::Blue:
        return IM_COL32(90, 140, 255, 255);
    case EDebugColor::Cyan:
        return IM_COL32(60, 230, 230, 255);
    // Red is also the colour for any value without a case of its own.
    default:
        return IM_COL32(255, 70, 70, 255);
    }
}

// Draws the table from top to bottom with a running Y: title, headers, ranked rows, spectators,
// then the countdown. A new line of content needs both a step of Y and room in TableHeight.
void PaintScoreboard(ImDrawList* List, const FHudFrame& Frame, float Width, float Height)
{
    const auto& Rows = Frame.Scoreboard.GetRows();
    const float RowHeight = 26.f;
    const float TableWidth = 560.f;
    // The 96 is 50 above the headers, 26 for the header row and 20 of margin below; a finished
    // match adds 34 for the countdown. Four rows make 96 + 104 = 200, and the last one ends at
    // 180.
    const float TableHeight =
        (Frame.bMatchOver ? 130.f : 96.f) +
        RowHeight * static_cast<float>(Rows.Num() + Frame.Scoreboard.GetSpectators().Num());
    // Centred on the screen, but never higher than 40 pixels from the top. A table too tall for
    // the window therefore keeps its title in view and runs off the bottom.
    const ImVec2 Min(Width * 0.5f - TableWidth * 0.5f, std::max(40.f, Height * 0.5f - TableHeight * 0.5f));
    const ImVec2 Max(Min.x + TableWidth, Min.y + TableHeight);
    List->AddRectFilled(Min, Max, IM_COL32(8, 12, 24, 215), 8.f);
    List->AddRect(Min, Max, IM_COL32(90, 140, 220, 255), 8.f, 0, 2.f);
    ImFont* Font = ImGui::GetFont();
    const char* Title = Frame.bMatchOver ? "Match over" : "Scoreboard";
    Centred(List, 26.f, Width * 0.5f, Min.y + 10.f, IM_COL32(255, 255, 255, 255), Title);
    // Left edges of the five columns, in the same order as Headers; both arrays and the loop's
    // count must change together. Names start 20 pixels into the second column to leave room for
    // the colour swatch.
    const float Columns[] = {Min.x + 20.f, Min.x + 70.f, Min.x + 330.f, Min.x + 410.f, Min.x + 490.f};
    float Y = Min.y + 50.f;
    const char* Headers[] = {"#", "Pilot", "Kills", "Deaths", "Score"};
    for (int Column = 0; Column < 5; ++Column)
    {
        List->AddText(Font, 18.f, ImVec2(Columns[Column], Y), IM_COL32(150, 170, 200, 255), Headers[Column]);
    }
    Y += RowHeight;
    char Text[64];
    // Rows are drawn in the order FScoreboard gives them, with the rank it assigned; nothing is
    // sorted or numbered here.
    for (const FScoreboardRow& Row : Rows)
    {
        const ImU32 Color = PlayerColor(Row.Entry.PlayerId);
        std::snprintf(Text, sizeof(Text), "%d", Row.Rank);
        List->AddText(Font, 20.f, ImVec2(Columns[0], Y), IM_COL32(230, 230, 230, 255), Text);
        List->AddRectFilled(ImVec2(Columns[1], Y + 4.f), ImVec2(Columns[1] + 12.f, Y + 16.f), Color);
        List->AddText(Font, 20.f, ImVec2(Columns[1] + 20.f, Y), IM_COL32(240, 240, 240, 255),
                      Row.Entry.PlayerName.ToUtf8().c_str());
        std::snprintf(Text, sizeof(Text), "%d", Row.Entry.Kills);
        List->AddText(Font, 20.f, ImVec2(Columns[2], Y), IM_COL32(230, 230, 230, 255), Text);
        std::snprintf(Text, sizeof(Text), "%d", Row.Entry.Deaths);
        List->AddText(Font, 20.f, ImVec2(Columns[3], Y), IM_COL32(230, 230, 230, 255), Text);
        std::snprintf(Text, sizeof(Text), "%.0f", Row.Entry.Score);
        List->AddText(Font, 20.f, ImVec2(Columns[4], Y), IM_COL32(230, 230, 230, 255), Text);
        Y += RowHeight;
    }
    // Spectators share the name column and the row height, which is why they count in TableHeight,
    // but show no rank or figures.
    for (const FScoreboardEntry& Spectator : Frame.Scoreboard.GetSpectators())
    {
        std::snprintf(Text, sizeof(Text), "%s (spectator)", Spectator.PlayerName.ToUtf8().c_str());
        List->AddText(Font, 18.f, ImVec2(Columns[1] + 20.f, Y), IM_COL32(160, 160, 170, 255), Text);
        Y += RowHeight;
    }
    if (Frame.bMatchOver)
    {
        // Y already stands below the last row, so the countdown falls into the extra height
        // reserved for a finished match.
        std::snprintf(Text, sizeof(Text), "Next map in %d", Frame.NextMapSeconds);
        Centred(List, 20.f, Width * 0.5f, Y + 6.f, IM_COL32(255, 220, 120, 255), Text);
    }
}
} // namespace

// Now must run on the same clock as the arrival times in Feed, since a line's age is their
// difference. DebugLines is expected oldest first, as the merge in HudLayout leaves it.
void FHudPainter::Paint(const FHudFrame& Frame, const std::deque<FFeedLine>& Feed, double Now,
                        const std::vector<FShownDebugLine>& DebugLines, float Width, float Height)
{
    // The foreground list lies above all ImGui windows. It belongs to ImGui and lasts for the
    // current ImGui frame, so it is fetched anew on each call.
    ImDrawList* List = ImGui::GetForegroundDrawList();
    ImFont* Font = ImGui::GetFont();
    char Text[128];

    if (Frame.bFlying)
    {
        const ImVec2 Centre(Frame.ScreenCentre.X, Frame.ScreenCentre.Y);
        List->AddCircle(Centre, Frame.CrosshairRadius, IM_COL32(120, 255, 160, 200), 64, 2.f);
        List->AddLine(ImVec2(Centre.x - 8.f, Centre.y), ImVec2(Centre.x + 8.f, Centre.y),
                      IM_COL32(120, 255, 160, 230), 2.f);
        List->AddLine(ImVec2(Centre.x, Centre.y - 8.f), ImVec2(Centre.x, Centre.y + 8.f),
                      IM_COL32(120, 255, 160, 230), 2.f);
        for (const FHudBox& Box : Frame.Boxes)
        {
            const ImU32 Color = PlayerColor(Box.PlayerId);
            // Four pixels of padding keep the frame off the ship. A ship spanning 100 to 140 gets
            // a frame from 96 to 144, and the lock frame goes 6 further out, from 90 to 150.
            const ImVec2 Min(Box.Min.X - 4.f, Box.Min.Y - 4.f);
            const ImVec2 Max(Box.Max.X + 4.f, Box.Max.Y + 4.f);
            List->AddRect(Min, Max, Color, 0.f, 0, 2.f);
            if (Box.bPlasmaTarget)
            {
                List->AddRect(ImVec2(Min.x - 6.f, Min.y - 6.f), ImVec2(Max.x + 6.f, Max.y + 6.f),
                              IM_COL32(200, 110, 255, 255), 0.f, 0, 3.f);
                Outlined(List, Font, 16.f, ImVec2(Min.x, Max.y + 8.f), IM_COL32(200, 110, 255, 255), "LOCK");
            }
            // Distance is divided by 100 for display in metres, so 12345 shows as 123 m.
            std::snprintf(Text, sizeof(Text), "%s  %.0f m", Box.Name.c_str(), Box.Distance / 100.f);
            Outlined(List, Font, 16.f, ImVec2(Min.x, Min.y - 20.f), Color, Text);
        }

        // Flight readouts, bottom left.
        const float Left = 24.f;
        // The three readout rows start 130, 102 and 72 pixels above the bottom edge. At a height
        // of 1080 that is 950, 978 and 1008.
        float Y = Height - 130.f;
        // The laser shows no shot count. The temporary string behind c_str() lives until the whole
        // call ends, so the pointer is valid while snprintf reads it; storing that pointer for
        // later use would not work.
        std::snprintf(Text, sizeof(Text), "%s  %s", Frame.WeaponName.c_str(),
                      Frame.WeaponName == "laser" ? ""
                                                  : (std::to_string(Frame.ShotsLeft) + " shots").c_str());
        Outlined(List, Font, 22.f, ImVec2(Left, Y), IM_COL32(255, 255, 255, 255), Text);
        Y += 28.f;
        std::snprintf(Text, sizeof(Text), "Speed %.0f", Frame.Speed);
        Outlined(List, Font, 20.f, ImVec2(Left, Y), IM_COL32(220, 230, 255, 255), Text);
        // Shares the speed row, 150 pixels to the right, so the oxygen bar does not jump when a
        // boost starts or ends.
        if (Frame.BoostSeconds > 0.f)
        {
            std::snprintf(Text, sizeof(Text), "BOOST %.1f s", Frame.BoostSeconds);
            Outlined(List, Font, 20.f, ImVec2(Left + 150.f, Y), IM_COL32(160, 255, 90, 255), Text);
        }
        Y += 30.f;
        Outlined(List, Font, 18.f, ImVec2(Left, Y), IM_COL32(220, 230, 255, 255), "Oxygen");
        const ImVec2 BarMin(Left + 70.f, Y + 2.f);
        const ImVec2 BarMax(Left + 290.f, Y + 18.f);
        List->AddRectFilled(BarMin, BarMax, IM_COL32(20, 25, 40, 200));
        const ImU32 Fill = Frame.bOxygenLow ? IM_COL32(235, 50, 40, 255) : IM_COL32(70, 190, 255, 255);
        // The fill grows from the left over a bar 220 pixels wide: 0.25 fills 55. It relies on the
        // layout's clamp to 0..1, as a larger share would spill out of the border.
        List->AddRectFilled(BarMin, ImVec2(BarMin.x + (BarMax.x - BarMin.x) * Frame.Oxygen, BarMax.y), Fill);
        List->AddRect(BarMin, BarMax, IM_COL32(200, 210, 230, 255));
    }

    // Ships too small to see: a small arrow pointing down at each, its pilot's name above.
    for (const FHudMarker& Marker : Frame.Markers)
    {
        const ImU32 Color = PlayerColor(Marker.PlayerId);
        // The tip stops 3 pixels above the ship's place so that the arrow does not cover the ship.
        const ImVec2 Tip(Marker.At.X, Marker.At.Y - 3.f);
        List->AddTriangleFilled(ImVec2(Tip.x - 5.f, Tip.y - 9.f), ImVec2(Tip.x + 5.f, Tip.y - 9.f), Tip,
                                Color);
        const ImVec2 Extent = Font->CalcTextSizeA(14.f, 10000.f, 0.f, Marker.Name.c_str());
        Outlined(List, Font, 14.f, ImVec2(Tip.x - Extent.x * 0.5f, Tip.y - 26.f), Color, Marker.Name.c_str());
    }

    // The match clock, top centre.
    if (!Frame.Clock.empty())
    {
        // The space is added just when there is a label, so that a bare clock is still centred
        // exactly.
        std::snprintf(Text, sizeof(Text), "%s%s%s", Frame.ClockLabel.c_str(),
                      Frame.ClockLabel.empty() ? "" : " ", Frame.Clock.c_str());
        Centred(List, 26.f, Width * 0.5f, 14.f, IM_COL32(255, 255, 255, 255), Text);
    }
    // Shown whenever a name is set, whatever the other flags say; bSpectating changes just the
    // wording.
    if (!Frame.FollowedName.empty())
    {
        std::snprintf(Text, sizeof(Text), "%s %s", Frame.bSpectating ? "Spectating" : "Following",
                      Frame.FollowedName.c_str());
        Centred(List, 20.f, Width * 0.5f, Height - 40.f, IM_COL32(200, 220, 255, 255), Text);
    }
    if (Frame.bSpectating)
    {
        Centred(List, 30.f, Width * 0.5f, 56.f, IM_COL32(200, 220, 255, 255), "SPECTATOR");
    }

    // The kill feed, top right, the newest last; lines fade out.
    {
        int32 Shown = 0;
        float Y = 16.f;
        // Starts at the last FeedLines entries. With a limit of 5 and 8 lines in the feed, that is
        // index 3. The comparison is needed because the sizes are unsigned, and a shorter feed
        // would wrap around to a huge index.
        const size_t First = Feed.size() > static_cast<size_t>(FeedLines) ? Feed.size() - FeedLines : 0;
        for (size_t Index = First; Index < Feed.size(); ++Index)
        {
            const double Age = Now - Feed[Index].Arrived;
            if (Age > FeedSeconds)
            {
                // Skipping leaves Y alone, so an expired line leaves no gap. The line limit is
                // applied before the age test, so older lines do not move in to replace expired
                // ones.
                continue;
            }
            // Full strength until 2 seconds are left, then a straight fade to nothing: half a
            // second before the end Alpha is 0.25, drawn as 63 of 255.
            const float Alpha = static_cast<float>(std::clamp((FeedSeconds - Age) / 2.0, 0.0, 1.0));
            const ImVec2 Extent = Font->CalcTextSizeA(18.f, 10000.f, 0.f, Feed[Index].Text.c_str());
            // Aligned to the right by measuring the text, with a margin of 20 pixels.
            Outlined(List, Font, 18.f, ImVec2(Width - Extent.x - 20.f, Y),
                     IM_COL32(255, 235, 200, static_cast<int>(Alpha * 255.f)), Feed[Index].Text.c_str());
            Y += 22.f;
            ++Shown;
        }
        (void)Shown;
    }

    if (Frame.bOutOfBounds && Frame.bFlying)
    {
        Centred(List, 44.f, Width * 0.5f, Height * 0.28f, IM_COL32(255, 60, 40, 255), "OUT OF BOUNDS");
        std::snprintf(Text, sizeof(Text), "Return to the arena: %d", Frame.OutOfBoundsSeconds);
        Centred(List, 28.f, Width * 0.5f, Height * 0.28f + 52.f, IM_COL32(255, 200, 120, 255), Text);
        // An arrow on the crosshair's circle pointing the way back to the arena's centre.
        const FVector2D Way = Frame.WayBack;
        // A zero vector means the centre lies straight ahead (or no direction was set), so there
        // is nothing to point at.
        if (Way.X != 0.f || Way.Y != 0.f)
        {
            const ImVec2 Centre(Frame.ScreenCentre.X, Frame.ScreenCentre.Y);
            // The arrow's base sits 14 pixels outside the crosshair circle and its tip 26 beyond
            // that. With a radius of 100 and the way (1, 0), the base is 114 and the tip 140
            // pixels right of the centre.
            const float Rim = Frame.CrosshairRadius + 14.f;
            const ImVec2 Tip(Centre.x + Way.X * (Rim + 26.f), Centre.y + Way.Y * (Rim + 26.f));
            const ImVec2 Base(Centre.x + Way.X * Rim, Centre.y + Way.Y * Rim);
            // The way turned by a quarter and scaled to 14, which gives a base 28 pixels wide.
            // This needs Way to be a unit vector; otherwise the arrow would change size.
            const ImVec2 Side(-Way.Y * 14.f, Way.X * 14.f);
            List->AddTriangleFilled(Tip, ImVec2(Base.x + Side.x, Base.y + Side.y),
                                    ImVec2(Base.x - Side.x, Base.y - Side.y), IM_COL32(255, 60, 40, 255));
        }
    }
    if (Frame.bDead)
    {
        Centred(List, 48.f, Width * 0.5f, Height * 0.35f, IM_COL32(255, 80, 60, 255), "You died");
        std::snprintf(Text, sizeof(Text), "Respawn in %d", Frame.RespawnSeconds);
        Centred(List, 26.f, Width * 0.5f, Height * 0.35f + 58.f, IM_COL32(255, 230, 200, 255), Text);
    }
    // Painted after the flight, feed and death texts so that the board covers them where they
    // overlap.
    if (Frame.bScoreboard)
    {
        PaintScoreboard(List, Frame, Width, Height);
    }

    // Debug lines, top left, the newest on top, as the engine shows them; the newest few only, so that a
    // burst of them never hides the game.
    float Y = 50.f;
    int32 Shown = 0;
    // Walks backwards from the newest line and stops after MaxDebugLines, so older lines are the
    // ones left out.
    for (auto Line = DebugLines.rbegin(); Line != DebugLines.rend() && Shown < MaxDebugLines; ++Line, ++Shown)
    {
        if (Line->Repeats > 1)
        {
            std::snprintf(Text, sizeof(Text), "  (x%d)", Line->Repeats);
            // The line's own text is joined as a std::string rather than through the fixed buffer,
            // so a long message is not cut off.
            const std::string Counted = Line->Text + Text;
            Outlined(List, Font, 15.f, ImVec2(12.f, Y), DebugColor(Line->Color), Counted.c_str());
        }
        else
        {
            Outlined(List, Font, 15.f, ImVec2(12.f, Y), DebugColor(Line->Color), Line->Text.c_str());
        }
        Y += 17.f;
    }
}
