/*
 * Stores a bot's settings in its machine's context, where GetBotSettings finds them once that
 * machine is the current one.
 */
#include "Content/Bots/BotSettings.h"

FBotSettings& GetBotSettings()
{
    return FMachineContext::Current().GetLocal<FBotSettings>();
}

void EnableBotPilot(FMachineContext& Machine, int32 PlayerIndex, uint32 RunSeed)
{
    static constexpr EBotTemperament Temperaments[] = {EBotTemperament::Careful, EBotTemperament::Forgetful,
                                                       EBotTemperament::Reckless, EBotTemperament::Careful};
    const uint32 Index = static_cast<uint32>(PlayerIndex < 0 ? 0 : PlayerIndex);
    FBotSettings& Settings = Machine.GetLocal<FBotSettings>();
    Settings.bEnabled = true;
    Settings.Temperament = Temperaments[Index % 4];
    // Index + 1 keeps the first player's product from being zero, and the odd factor gives each
    // index a different one.
    Settings.Seed = (static_cast<uint64>(RunSeed) << 32) ^ (0x5851F42D4C957F2Dull * (Index + 1));
}
