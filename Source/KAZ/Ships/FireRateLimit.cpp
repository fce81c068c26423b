#include "Ships/FireRateLimit.h"

#include <algorithm>

bool FFireRateLimit::Admit(double Now, double IntervalSeconds)
{
    if (IntervalSeconds <= 0.0)
    {
        return true;
    }
    if (!bAnyShot || NextDue - Now <= JitterAllowanceSeconds)
    {
        // A ship that has not fired for a while starts again from now: idle time is not saved up.
        NextDue = (bAnyShot ? std::max(NextDue, Now) : Now) + IntervalSeconds;
        bAnyShot = true;
        return true;
    }
    ++RejectedShots;
    if (Now - WindowStart > FloodWindowSeconds)
    {
        WindowStart = Now;
        RejectedInWindow = 0;
    }
    if (++RejectedInWindow > FloodShots)
    {
        bFlooding = true;
    }
    return false;
}
