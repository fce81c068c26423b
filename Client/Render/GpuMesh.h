#pragma once
// FGpuMesh: a generated mesh on the GPU, drawn many times in one call: each instance brings its
// placement (a 4 x 4 matrix) and its colour through a per-instance buffer.

#include "Client/Render/MeshData.h"
#include "Client/Render/SceneItems.h"

#include <epoxy/gl.h>

#include <vector>

class FGpuMesh
{
public:
    FGpuMesh() = default;
    FGpuMesh(const FGpuMesh&) = delete;
    FGpuMesh& operator=(const FGpuMesh&) = delete;
    ~FGpuMesh();

    void Upload(const FMeshData& Mesh);
    // Draws every instance (GL_POINTS when asked, for the stars).
    void Draw(const std::vector<FMeshInstance>& Instances, bool bPoints = false);

private:
    GLuint VertexArray = 0;
    GLuint VertexBuffer = 0;
    GLuint IndexBuffer = 0;
    GLuint InstanceBuffer = 0;
    GLsizei IndexCount = 0;
    bool bLines = false;
};
