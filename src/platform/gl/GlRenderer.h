#pragma once

// The OpenGL ES 3.0 renderer (GLSL ES 3.00 only, so it also runs on WebGL2). Open builds the
// shaders, the six primitive meshes in one vertex buffer and the font bitmap texture once; each
// frame then draws from lists that keep their storage (SceneDrawList, InterfaceBatch), uploads
// the objects' instance data and the interface quads into buffers that only grow, and allocates
// nothing in steady frames.
//
// Opaque meshes draw first with depth test and back-face culling, then see-through ones far to
// near with blending and no depth writes, then the interface on top with blending and no depth.
// Meshes are drawn instanced: the opaque ones in one call per primitive and winding (mirrored
// objects turn their triangles the other way), keeping hierarchy order within a call; the
// see-through ones in one call per run of neighbours, far to near, that share both. A frame
// costs a handful of calls however many objects it shows.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/InterfaceBatch.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/SceneDrawList.h"

namespace sizeway {

class GlRenderer final : public Renderer {
  public:
    /// The clear colour and the colour distant things fade into.
    static constexpr Color kSky{0.55f, 0.78f, 0.95f, 1.0f};

    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the GL resources in the current context; false with `error` set when a shader
    /// fails. A font that cannot be read is not fatal: text is then left out and `FontProblem`
    /// says why.
    bool Open(const std::string& fontPath, std::string& error);
    /// As above with the font already read: `font` baked, or empty with `fontProblem` saying
    /// why. A front end bakes it on another thread while its window opens.
    bool Open(FontAtlas font, const std::string& fontProblem, std::string& error);
    /// Deletes the GL resources; call while the context is still current.
    void Close();
    /// Why text is not drawn ("" when the font loaded).
    const std::string& FontProblem() const { return fontProblem_; }

    void Begin(int width, int height) override;
    void DrawScene(const Scene& scene) override;
    void DrawInterface(const Scene& scene) override;
    void End() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    /// GL draw calls issued since the last Begin (the whole frame once it has been drawn).
    int DrawCalls() const { return drawCalls_; }
    /// GL uniform calls issued since the last Begin.
    int UniformCalls() const { return uniformCalls_; }

  private:
    struct MeshRange {
        int firstIndex = 0;
        int indexCount = 0;
    };
    struct MeshUniforms {
        int viewProjection;
        int toLight, lightColor, skyAmbient, groundAmbient, cameraPosition, fogColor, fogRange;
    };
    /// What the mesh shader reads per instance, as the instance buffer holds it.
    struct MeshInstance {
        float model[16];
        float normalMatrix[9];
        float color[4];
        float surface[2];  // emission, glossiness
        float unused = 0;  // keeps an instance at 128 bytes
    };
    /// Instances [first, first + count) of the instance buffer, all of one primitive and winding.
    struct MeshBatch {
        PrimitiveMesh mesh;
        bool mirrored;
        int first;
        int count;
    };

    // Close, then hands both programs to the compiler; FinishOpen waits for them last.
    void StartPrograms();
    bool FinishOpen(FontAtlas font, const std::string& fontProblem, std::string& error);
    void BuildMeshes();
    void BuildInterfaceBuffers();
    void UploadFont();
    /// Fills the instance list and the batches from the draw list.
    void BatchItems();
    /// Adds the instance of `item` at the end of the instance list.
    void AppendInstance(const DrawItem& item);
    /// The opaque items' batches, one per primitive and winding that has items.
    void BatchOpaque();
    /// The see-through items' batches, after the opaque ones.
    void BatchTransparent();
    /// The mesh shader's uniforms: the draw list's camera, the light and the fog.
    void SetMeshUniforms();
    /// Copies the instance list into the instance buffer, grown first when it is too small.
    void UploadInstances();
    void DrawBatches(std::size_t from, std::size_t to);
    void GrowInterfaceBuffers(std::size_t quads);

    GlProgram meshProgram_;
    GlProgram interfaceProgram_;
    MeshUniforms mesh_{};
    int screenUniform_ = -1;
    int fontUniform_ = -1;
    unsigned meshArray_ = 0, meshVertices_ = 0, meshIndices_ = 0, meshInstances_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned interfaceArray_ = 0, interfaceVertices_ = 0, interfaceIndices_ = 0;
    std::size_t interfaceQuadCapacity_ = 0;
    unsigned fontTexture_ = 0;
    std::array<MeshRange, 6> ranges_{};
    FontAtlas font_;
    std::string fontProblem_;
    SceneDrawList drawList_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> batches_;
    std::size_t opaqueBatches_ = 0;             // the first batches_; the see-through ones follow
    std::array<std::vector<int>, 12> buckets_;  // opaque items per primitive (6) and winding (2)
    InterfaceBatch interface_;
    int width_ = 0;
    int height_ = 0;
    int drawCalls_ = 0;
    int uniformCalls_ = 0;
    bool open_ = false;
};

}  // namespace sizeway
