#include "Core/Quat.h"

#include <cmath>

FQuat::FQuat(const FVector& Axis, float AngleRadians)
{
    const float Half = 0.5f * AngleRadians;
    const float S = FMath::Sin(Half);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = FMath::Cos(Half);
}

FQuat::FQuat(const FRotator& R)
{
    // Roll about the forward axis and pitch about the right axis turn the other way round from the
    // right-handed sense of the vector coordinates (pitch raises X toward Z; roll lowers Y toward -Z).
    const FQuat RollQuat(FVector::ForwardVector, -FMath::DegreesToRadians(R.Roll));
    const FQuat PitchQuat(FVector::RightVector, -FMath::DegreesToRadians(R.Pitch));
    const FQuat YawQuat(FVector::UpVector, FMath::DegreesToRadians(R.Yaw));
    *this = YawQuat * (PitchQuat * RollQuat);
}

bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
    // q and -q are the same rotation.
    const bool Same = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
                      FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
    const bool Opposite = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
                          FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
    return Same || Opposite;
}

void FQuat::Normalize()
{
    const float SquareSum = SizeSquared();
    if (SquareSum <= SMALL_NUMBER)
    {
        *this = Identity;
        return;
    }
    const float Scale = 1.f / FMath::Sqrt(SquareSum);
    X *= Scale;
    Y *= Scale;
    Z *= Scale;
    W *= Scale;
}

FQuat FQuat::GetNormalized() const
{
    FQuat Result = *this;
    Result.Normalize();
    return Result;
}

FRotator FQuat::Rotator() const
{
    // Away from straight up or down, the angles come straight from the components (written for any
    // length: every ratio below is the same for q and k q).
    const float SizeSq = SizeSquared();
    const float Singularity = SizeSq > 0.f ? (Z * X - W * Y) / SizeSq : 0.f;
    if (std::abs(Singularity) <= 0.4999f)
    {
        const float PitchRadians = std::asin(2.f * Singularity);
        const float YawRadians = FMath::Atan2(2.f * (W * Z + X * Y), W * W + X * X - Y * Y - Z * Z);
        const float RollRadians = FMath::Atan2(-2.f * (W * X + Y * Z), W * W - X * X - Y * Y + Z * Z);
        return FRotator(FMath::RadiansToDegrees(PitchRadians), FMath::RadiansToDegrees(YawRadians),
                        FMath::RadiansToDegrees(RollRadians))
            .GetNormalized();
    }
    // Near the poles the pitch is read from the forward axis, where it is precise (the axes of the unit
    // quaternion: rotating by another length would scale them).
    const FQuat Unit = SizeSq > 0.f ? GetNormalized() : *this;
    const FVector Forward = Unit.GetForwardVector();
    const FVector Right = Unit.GetRightVector();
    const float Horizontal = FMath::Sqrt(Forward.X * Forward.X + Forward.Y * Forward.Y);
    const float PitchRadians = FMath::Atan2(Forward.Z, Horizontal);
    float YawRadians = 0.f;
    float RollRadians = 0.f;
    if (Horizontal > 1.e-6f)
    {
        YawRadians = FMath::Atan2(Forward.Y, Forward.X);
        // Right and up axes of the same pitch and yaw without roll; the actual right axis is
        // cos(roll) * RightNoRoll - sin(roll) * UpNoRoll.
        const float SinYaw = FMath::Sin(YawRadians);
        const float CosYaw = FMath::Cos(YawRadians);
        const float SinPitch = FMath::Sin(PitchRadians);
        const float CosPitch = FMath::Cos(PitchRadians);
        const FVector RightNoRoll(-SinYaw, CosYaw, 0.f);
        const FVector UpNoRoll(-SinPitch * CosYaw, -SinPitch * SinYaw, CosPitch);
        RollRadians = FMath::Atan2(-(Right | UpNoRoll), Right | RightNoRoll);
    }
    else
    {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        YawRadians = FMath::Atan2(-Right.X, Right.Y);
    }
    return FRotator(FMath::RadiansToDegrees(PitchRadians), FMath::RadiansToDegrees(YawRadians),
                    FMath::RadiansToDegrees(RollRadians))
        .GetNormalized();
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& InB, float Alpha)
{
    FQuat B = InB;
    float Cosine = A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
    if (Cosine < 0.f)
    {
        // The shorter arc goes to -B, the same rotation.
        B = {-B.X, -B.Y, -B.Z, -B.W};
        Cosine = -Cosine;
    }
    float ScaleA = 1.f - Alpha;
    float ScaleB = Alpha;
    if (Cosine < 0.9999f)
    {
        const float Omega = std::acos(Cosine);
        const float InverseSin = 1.f / FMath::Sin(Omega);
        ScaleA = FMath::Sin((1.f - Alpha) * Omega) * InverseSin;
        ScaleB = FMath::Sin(Alpha * Omega) * InverseSin;
    }
    FQuat Result(ScaleA * A.X + ScaleB * B.X, ScaleA * A.Y + ScaleB * B.Y, ScaleA * A.Z + ScaleB * B.Z,
                 ScaleA * A.W + ScaleB * B.W);
    Result.Normalize();
    return Result;
}
