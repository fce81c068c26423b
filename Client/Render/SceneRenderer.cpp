/*
 * Turns a frame's instance lists into OpenGL draw calls, with one shader program whose uShading
 * value picks the lighting. Initialise must succeed first, as it builds that program and uploads
 * the meshes that every Draw reuses. Draw then works from back to front in kind: stars without
 * depth, solid meshes that fill the depth buffer, and last the blended boundary and glows, which
 * test against that depth but do not write it. Each pass relies on the GL state and uniforms left
 * by the one before, so moving a pass means moving its state too.
 */
#include "Client/Render/SceneRenderer.h"

#include "Client/Render/MeshBuilder.h"
#include "Client/Render/SceneCollector.h"

namespace
{
// The four columns rebuild an instance's placement, and aColor is its colour. The point size
// counts only while GL_PROGRAM_POINT_SIZE is on: a star of brightness 1 is 2.5 pixels wide, one of
// brightness 0 a single pixel.
const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColumn0;
layout(location = 3) in vec4 aColumn1;
layout(location = 4) in vec4 aColumn2;
layout(location = 5) in vec4 aColumn3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform int uShading;
uniform vec3 uEye;
out vec3 vNormal;
out vec3 vToEye;
out vec4 vColor;
void main()
{
    mat4 Placement = mat4(aColumn0, aColumn1, aColumn2, aColumn3);
    vNormal = mat3(Placement) * aNormal;
    // Stars carry their brightness in the normal.
    vColor = uShading == 3 ? vec4(aColor.rgb * aNormal.x, aColor.a) : aColor;
    vec4 World = Placement * vec4(aPosition, 1.0);
    vToEye = uEye - World.xyz;
    gl_Position = uViewProjection * World;
    gl_PointSize = 1.0 + aNormal.x * 1.5;
}
)";

// In the lit branch a face pointing straight down gets only the base 0.22, while one pointing
// straight up gets 0.22 + 0.18 + 0.85 * 0.82, about 1.1. In the glow branch a surface turned 60
// degrees from the eye has Facing 0.5 and keeps a quarter of its alpha.
const char* const FragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vToEye;
in vec4 vColor;
uniform int uShading;
uniform vec3 uSun;
out vec4 FragColor;
void main()
{
    if (uShading == 0)
    {
        // Lit on the side the eye sees: the wings and the fin are single sheets seen from either side
        // (a closed mesh only ever shows faces turned to the eye).
        vec3 Normal = normalize(vNormal);
        Normal = dot(Normal, vToEye) < 0.0 ? -Normal : Normal;
        float Sun = max(dot(Normal, uSun), 0.0);
        float Sky = 0.5 + 0.5 * Normal.z;
        FragColor = vec4(vColor.rgb * (0.22 + 0.18 * Sky + 0.85 * Sun), vColor.a);
    }
    else if (uShading == 2)
    {
        // A glow: full where the surface faces the eye, fading to nothing at its rim, so a sphere
        // reads as a soft ball of light rather than a flat disc.
        float Facing = abs(dot(normalize(vNormal), normalize(vToEye)));
        FragColor = vec4(vColor.rgb, vColor.a * Facing * Facing);
    }
    else
    {
        FragColor = vColor;
    }
}
)";

// Shading modes of the shader.
constexpr GLint ShadeLit = 0;
// These values must match the numbers compared in the shader sources; 1 and 3 both reach the
// fragment shader's last branch, which writes the colour unshaded.
constexpr GLint ShadeFlat = 1;
constexpr GLint ShadeGlow = 2;
constexpr GLint ShadeStars = 3;
} // namespace

bool FSceneRenderer::Initialise(std::string& OutError)
{
    if (!Program.Build(VertexShader, FragmentShader, OutError))
    {
        return false;
    }
    ViewProjectionUniform = Program.Uniform("uViewProjection");
    ShadingUniform = Program.Uniform("uShading");
    SunUniform = Program.Uniform("uSun");
    EyeUniform = Program.Uniform("uEye");
    // The order must follow EMeshKind, since the index here becomes the kind. The loop runs to
    // EMeshKind::Count, so a new kind needs its entry here or the loop reads past the array.
    const FMeshData Data[] = {MeshBuilder::ShipHull(), MeshBuilder::Rock(),   MeshBuilder::Sphere(2),
                              MeshBuilder::Box(),      MeshBuilder::Cone(20), MeshBuilder::Octahedron()};
    for (size_t Kind = 0; Kind < Meshes.size(); ++Kind)
    {
        Meshes[Kind] = std::make_unique<FGpuMesh>();
        Meshes[Kind]->Upload(Data[Kind]);
    }
    FarRock.Upload(MeshBuilder::Rock(0));
    Stars.Upload(MeshBuilder::StarField(2500));
    Boundary.Upload(MeshBuilder::WireSphere(18, 18, 96));
    return true;
}

void FSceneRenderer::DrawBatches(const FSceneItems& Items, EShading Shading)
{
    for (size_t Kind = 0; Kind < Meshes.size(); ++Kind)
    {
        // Lit rocks are left to DrawRocks, which picks a mesh by size; drawing them here as well
        // would draw them twice.
        if (Shading == EShading::Lit && static_cast<EMeshKind>(Kind) == EMeshKind::Rock)
        {
            continue;
        }
        Meshes[Kind]->Draw(Items.Get(Shading, static_cast<EMeshKind>(Kind)));
    }
}

void FSceneRenderer::DrawRocks(const FViewCamera& Camera, const std::vector<FMeshInstance>& Rocks)
{
    // The two lists are members so that their memory lasts from frame to frame.
    NearRocks.clear();
    FarRocks.clear();
    const FScreenProjection& View = Camera.GetProjection();
    for (const FMeshInstance& Rock : Rocks)
    {
        // A rock's placement is scaled evenly by its radius: its first column's length.
        const float RadiusSquared = Rock.Placement.At(0, 0) * Rock.Placement.At(0, 0) +
                                    Rock.Placement.At(1, 0) * Rock.Placement.At(1, 0) +
                                    Rock.Placement.At(2, 0) * Rock.Placement.At(2, 0);
        const FVector Location(Rock.Placement.At(0, 3), Rock.Placement.At(1, 3), Rock.Placement.At(2, 3));
        const float DistanceSquared = (Location - View.ViewLocation).SizeSquared();
        // Example: with a Scale of 1000 this is 0.01, so a rock of radius 100 turns coarse beyond
        // a distance of 10,000. At 12,000 the test reads 10,000 < 0.0001 * 144,000,000 = 14,400,
        // and the rock goes to FarRocks. Comparing squares spares a square root for each rock.
        const float Pixels = FarRockPixels / View.Scale;
        // Radius / distance below FarRockPixels / Scale, compared squared.
        (RadiusSquared < Pixels * Pixels * DistanceSquared ? FarRocks : NearRocks).push_back(Rock);
    }
    Meshes[static_cast<size_t>(EMeshKind::Rock)]->Draw(NearRocks);
    FarRock.Draw(FarRocks);
}

void FSceneRenderer::Draw(const FViewCamera& Camera, const FSceneItems& Items, int32 Width, int32 Height)
{
    glViewport(0, 0, Width, Height);
    glClearColor(0.01f, 0.012f, 0.03f, 1.f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glUniform calls act on the program in use, so this comes before all of them.
    Program.Use();
    // The shader does not normalise uSun, so the direction has to be about one unit long, as this
    // one is; a longer one would brighten every lit mesh.
    const float Sun[3] = {0.48f, 0.3f, 0.82f};
    glUniform3fv(SunUniform, 1, Sun);

    // The stars travel with the camera: only its turning moves them.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_PROGRAM_POINT_SIZE);
    const FVector& Eye = Camera.GetProjection().ViewLocation;
    const float EyeAt[3] = {Eye.X, Eye.Y, Eye.Z};
    // Set once for the whole frame: the star shading ignores it, but the lit and glow passes need
    // the real eye position.
    glUniform3fv(EyeUniform, 1, EyeAt);
    glUniformMatrix4fv(ViewProjectionUniform, 1, GL_FALSE, Camera.GetRotationOnly().M.data());
    glUniform1i(ShadingUniform, ShadeStars);
    // Clipping still applies with the depth test off, so this scale stays below
    // FViewCamera::FarPlane, 400,000.
    const float Sky = 300000.f;
    Stars.Draw({{FMatrix4::Placement(FVector::ZeroVector, FQuat::Identity, FVector(Sky, Sky, Sky)),
                 {0.9f, 0.92f, 1.f, 1.f}}},
               true);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces are drawn: the wings and the fin are single sheets.
    glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(ViewProjectionUniform, 1, GL_FALSE, Camera.GetViewProjection().M.data());
    glUniform1i(ShadingUniform, ShadeLit);
    DrawBatches(Items, EShading::Lit);
    DrawRocks(Camera, Items.Get(EShading::Lit, EMeshKind::Rock));
    glUniform1i(ShadingUniform, ShadeFlat);
    DrawBatches(Items, EShading::Glowing);

    glEnable(GL_BLEND);
    // Additive blending gives the same sum in any order, so the translucent instances need no
    // sorting by distance.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    const float Radius = FSceneCollector::BoundaryRadius;
    // Still in flat shading from the pass above, so BoundaryStrength, as the alpha, directly
    // scales how much light the sphere adds.
    Boundary.Draw(
        {{FMatrix4::Placement(FVector::ZeroVector, FQuat::Identity, FVector(Radius, Radius, Radius)),
          {0.3f, 0.6f, 1.f, Items.BoundaryStrength}}});
    glUniform1i(ShadingUniform, ShadeGlow);
    DrawBatches(Items, EShading::Translucent);
    // glClear obeys the depth mask, so writing must be on again before the next frame clears its
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
