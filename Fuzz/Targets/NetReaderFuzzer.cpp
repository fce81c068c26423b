// Any bytes through the message reader, value by value as the input's own bytes choose the kinds: every
// read is checked against the end, a failed one reads nothing more, and strings are capped.

#include "Net/NetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
    {
        return 0;
    }
    FNetRejectCounters Counters;
    FNetReader Reader(std::span<const uint8>(Data + 1, Size - 1), &Counters);
    Reader.SetMaxStringLength(1 + Data[0] * 64);
    for (int32 Step = 0; Step < 64 && Reader.IsOk(); ++Step)
    {
        uint8 Kind = 0;
        Reader.Read(Kind);
        switch (Kind % 10)
        {
        case 0:
        {
            bool Value = false;
            Reader.Read(Value);
            break;
        }
        case 1:
        {
            uint32 Value = 0;
            Reader.Read(Value);
            break;
        }
        case 2:
        {
            int32 Value = 0;
            Reader.Read(Value);
            break;
        }
        case 3:
        {
            float Value = 0.f;
            Reader.Read(Value);
            break;
        }
        case 4:
        {
            FString Value;
            Reader.Read(Value);
            break;
        }
        case 5:
        {
            FName Value;
            Reader.Read(Value);
            break;
        }
        case 6:
        {
            FVector Value;
            Reader.Read(Value);
            break;
        }
        case 7:
        {
            FRotator Value;
            Reader.Read(Value);
            break;
        }
        case 8:
        {
            FTransform Value;
            Reader.Read(Value);
            break;
        }
        default:
        {
            FNetObjectId Value;
            Reader.Read(Value);
            break;
        }
        }
    }
    return 0;
}
