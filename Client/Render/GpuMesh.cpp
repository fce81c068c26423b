/*
 * Copies a mesh into OpenGL buffers, then draws many placed and coloured copies of it with one
 * instanced call. Upload records the buffers and the attribute layout in a vertex array; Draw
 * binds that array, refills the instance buffer and issues the call. Upload has to come first:
 * until then Draw and the destructor make no OpenGL calls. All three need the OpenGL context
 * current once there is a mesh.
 */
#include "Client/Render/GpuMesh.h"

#include <cstddef>

FGpuMesh::~FGpuMesh()
{
    if (VertexArray)
    {
        glDeleteVertexArrays(1, &VertexArray);
        const GLuint Buffers[] = {VertexBuffer, IndexBuffer, InstanceBuffer};
        glDeleteBuffers(3, Buffers);
    }
}

void FGpuMesh::Upload(const FMeshData& Mesh)
{
    bLines = Mesh.bLines;
    IndexCount = static_cast<GLsizei>(Mesh.Indices.size());
    glGenVertexArrays(1, &VertexArray);
    glBindVertexArray(VertexArray);

    glGenBuffers(1, &VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Mesh.Vertices.size() * sizeof(FMeshVertex)),
                 Mesh.Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FMeshVertex),
                          reinterpret_cast<void*>(offsetof(FMeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(FMeshVertex),
                          reinterpret_cast<void*>(offsetof(FMeshVertex, Normal)));

    glGenBuffers(1, &IndexBuffer);
    // The vertex array remembers this binding, so Draw finds the indices without binding them
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Mesh.Indices.size() * sizeof(uint32)),
                 Mesh.Indices.data(), GL_STATIC_DRAW);

    // Per instance: the placement's four columns (attributes 2 to 5), then the colour (6).
    glGenBuffers(1, &InstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    for (GLuint Column = 0; Column < 4; ++Column)
    {
        glEnableVertexAttribArray(2 + Column);
        // The pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, hence the bind
        // above. A matrix column is four floats, so column 2 starts 32 bytes into Placement.
        glVertexAttribPointer(
            2 + Column, 4, GL_FLOAT, GL_FALSE, sizeof(FMeshInstance),
            reinterpret_cast<void*>(offsetof(FMeshInstance, Placement) + Column * 4 * sizeof(float)));
        // Moves on once per instance; without it each vertex would read another instance's matrix.
        glVertexAttribDivisor(2 + Column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(FMeshInstance),
                          reinterpret_cast<void*>(offsetof(FMeshInstance, Color)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
}

void FGpuMesh::Draw(const std::vector<FMeshInstance>& Instances, bool bPoints)
{
    if (Instances.empty() || !VertexArray)
    {
        return;
    }
    glBindVertexArray(VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    // Gives the buffer new storage, so the instance count may differ between calls. The attribute
    // pointers name the buffer and stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Instances.size() * sizeof(FMeshInstance)),
                 Instances.data(), GL_STREAM_DRAW);
    const GLenum Mode = bPoints ? GL_POINTS : (bLines ? GL_LINES : GL_TRIANGLES);
    glDrawElementsInstanced(Mode, IndexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(Instances.size()));
    glBindVertexArray(0);
}
