/*
 * Writes each HUD frame as one JSON object on its own line; opening truncates an earlier log, and
 * every line is flushed so that it can be read while the program still runs.
 */
#include "Client/App/HudLog.h"

#include <nlohmann/json.hpp>

bool FHudLog::Open(const std::string& Path)
{
    File.open(Path, std::ios::binary | std::ios::trunc);
    return File.is_open();
}

void FHudLog::Write(int64 Frame, const std::string& Screenshot, const FHudFrame& Hud)
{
    // The ordered kind keeps the keys in the order they are set here.
    nlohmann::ordered_json Line;
    Line["frame"] = Frame;
    Line["screenshot"] = Screenshot;
    Line["flying"] = Hud.bFlying;
    Line["centre"] = {Hud.ScreenCentre.X, Hud.ScreenCentre.Y};
    Line["radius"] = Hud.CrosshairRadius;
    nlohmann::ordered_json Boxes = nlohmann::ordered_json::array();
    for (const FHudBox& Box : Hud.Boxes)
    {
        // A braced list whose entries are all pairs starting with a string becomes an object; the
        // number pairs become arrays.
        Boxes.push_back({{"PlayerId", Box.PlayerId},
                         {"Name", Box.Name},
                         {"min", {Box.Min.X, Box.Min.Y}},
                         {"max", {Box.Max.X, Box.Max.Y}},
                         {"plasmaTarget", Box.bPlasmaTarget}});
    }
    Line["boxes"] = Boxes;
    Line["outOfBounds"] = Hud.bOutOfBounds;
    Line["dead"] = Hud.bDead;
    Line["spectating"] = Hud.bSpectating;
    Line["scoreboard"] = Hud.bScoreboard;
    Line["matchOver"] = Hud.bMatchOver;
    File << Line.dump() << "\n";
    File.flush();
}
