#pragma once
// FSceneRenderer: draws a frame's scene items with OpenGL 3.3 core: the starfield, the lit meshes, the
// glowing shots, the arena's boundary sphere (faint, strong near or outside it) and the translucent
// light cones and flashes, through the camera that the HUD projects with.

#include "Client/Render/GpuMesh.h"
#include "Client/Render/SceneItems.h"
#include "Client/Render/ShaderProgram.h"
#include "Client/Render/ViewCamera.h"

#include <array>
#include <memory>
#include <string>

class FSceneRenderer
{
public:
    // Builds the shaders and uploads the meshes; needs the window's GL context current.
    bool Initialise(std::string& OutError);
    void Draw(const FViewCamera& Camera, const FSceneItems& Items, int32 Width, int32 Height);

private:
    // Rocks drawn smaller than this radius on the screen, in pixels, use the coarse rock: at that size
    // its twenty faces look the same as the eighty of the near one, at a quarter of the triangles.
    static constexpr float FarRockPixels = 10.f;

    void DrawBatches(const FSceneItems& Items, EShading Shading);
    // The lit rocks, near ones with the detailed mesh and far ones with the coarse one.
    void DrawRocks(const FViewCamera& Camera, const std::vector<FMeshInstance>& Rocks);

    FShaderProgram Program;
    GLint ViewProjectionUniform = -1;
    GLint ShadingUniform = -1;
    GLint SunUniform = -1;
    GLint EyeUniform = -1;
    std::array<std::unique_ptr<FGpuMesh>, static_cast<size_t>(EMeshKind::Count)> Meshes;
    FGpuMesh FarRock;
    std::vector<FMeshInstance> NearRocks;
    std::vector<FMeshInstance> FarRocks;
    FGpuMesh Stars;
    FGpuMesh Boundary;
};
