#pragma once

// The OpenGL ES 3.0 renderer (GLSL ES 3.00 only, so it also runs on WebGL2). Open builds the
// shaders, the six primitive meshes in one vertex buffer and the font bitmap texture once; each
// frame then draws from lists that keep their storage (SceneDrawList, InterfaceBatch), uploads
// the interface quads into a buffer that only grows, and allocates nothing in steady frames.
//
// Opaque meshes draw first with depth test and back-face culling, then see-through ones far to
// near with blending and no depth writes, then the interface on top with blending and no depth.

#include <array>
#include <string>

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
    /// Deletes the GL resources; call while the context is still current.
    void Close();
    /// Why text is not drawn ("" when the font loaded).
    const std::string& FontProblem() const { return fontProblem_; }

    void Begin(int width, int height) override;
    void DrawScene(const Scene& scene) override;
    void DrawInterface(const Scene& scene) override;
    void End() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  private:
    struct MeshRange {
        int firstIndex = 0;
        int indexCount = 0;
    };
    struct MeshUniforms {
        int viewProjection, model, normalMatrix, color, emission, glossiness;
        int toLight, lightColor, skyAmbient, groundAmbient, cameraPosition, fogColor, fogRange;
    };

    void BuildMeshes();
    void BuildInterfaceBuffers();
    void UploadFont();
    void DrawItems(const std::vector<DrawItem>& items);
    void GrowInterfaceBuffers(std::size_t quads);

    GlProgram meshProgram_;
    GlProgram interfaceProgram_;
    MeshUniforms mesh_{};
    int screenUniform_ = -1;
    int fontUniform_ = -1;
    unsigned meshArray_ = 0, meshVertices_ = 0, meshIndices_ = 0;
    unsigned interfaceArray_ = 0, interfaceVertices_ = 0, interfaceIndices_ = 0;
    std::size_t interfaceQuadCapacity_ = 0;
    unsigned fontTexture_ = 0;
    std::array<MeshRange, 6> ranges_{};
    FontAtlas font_;
    std::string fontProblem_;
    SceneDrawList drawList_;
    InterfaceBatch interface_;
    int width_ = 0;
    int height_ = 0;
    bool open_ = false;
};

}  // namespace sizeway
