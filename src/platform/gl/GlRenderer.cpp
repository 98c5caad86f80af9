#include "platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "platform/gl/PrimitiveGeometry.h"
#include "platform/gl/Shaders.h"

namespace sizeway {

namespace {

constexpr PrimitiveMesh kMeshes[] = {PrimitiveMesh::Box,      PrimitiveMesh::Sphere,
                                     PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule,
                                     PrimitiveMesh::Cone,     PrimitiveMesh::Quad};

// A light from above, slightly from the left and behind the camera's usual place.
const Vector3 kToLight = Vector3{-0.35f, 0.85f, -0.4f}.Normalized();

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// An odd number of negative scale axes mirrors the mesh and turns its triangles the other way.
bool Mirrored(const Matrix4& m) {
    float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
    return det < 0;
}

}  // namespace

GlRenderer::~GlRenderer() {
    Close();
}

bool GlRenderer::Open(const std::string& fontPath, std::string& error) {
    Close();
    if (!meshProgram_.Build(shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!interfaceProgram_.Build(shaders::kInterfaceVertex, shaders::kInterfaceFragment, error)) {
        meshProgram_.Release();
        return false;
    }
    auto u = [&](const char* name) { return meshProgram_.Uniform(name); };
    mesh_ = {u("uViewProjection"), u("uModel"),         u("uNormalMatrix"),   u("uColor"),
             u("uEmission"),       u("uGlossiness"),    u("uToLight"),        u("uLightColor"),
             u("uSkyAmbient"),     u("uGroundAmbient"), u("uCameraPosition"), u("uFogColor"),
             u("uFogRange")};
    screenUniform_ = interfaceProgram_.Uniform("uScreen");
    fontUniform_ = interfaceProgram_.Uniform("uFont");
    BuildMeshes();
    BuildInterfaceBuffers();
    fontProblem_.clear();
    if (!font_.Load(fontPath, fontProblem_)) fontProblem_ = "text is not drawn: " + fontProblem_;
    UploadFont();
    open_ = true;
    return true;
}

void GlRenderer::Close() {
    if (!open_) return;
    meshProgram_.Release();
    interfaceProgram_.Release();
    const GLuint buffers[] = {meshVertices_, meshIndices_, interfaceVertices_, interfaceIndices_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {meshArray_, interfaceArray_};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &fontTexture_);
    meshArray_ = meshVertices_ = meshIndices_ = 0;
    interfaceArray_ = interfaceVertices_ = interfaceIndices_ = 0;
    fontTexture_ = 0;
    interfaceQuadCapacity_ = 0;
    open_ = false;
}

void GlRenderer::BuildMeshes() {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (PrimitiveMesh kind : kMeshes) {
        MeshData data = PrimitiveGeometry::Build(kind);
        const auto base = static_cast<uint16_t>(vertices.size());
        ranges_[static_cast<int>(kind)] = {static_cast<int>(indices.size()),
                                           static_cast<int>(data.indices.size())};
        vertices.insert(vertices.end(), data.vertices.begin(), data.vertices.end());
        for (uint16_t index : data.indices) indices.push_back(static_cast<uint16_t>(base + index));
    }
    glGenVertexArrays(1, &meshArray_);
    glBindVertexArray(meshArray_);
    glGenBuffers(1, &meshVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &meshIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
}

void GlRenderer::BuildInterfaceBuffers() {
    glGenVertexArrays(1, &interfaceArray_);
    glBindVertexArray(interfaceArray_);
    glGenBuffers(1, &interfaceVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices_);
    glGenBuffers(1, &interfaceIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, interfaceIndices_);
    const auto stride = static_cast<GLsizei>(sizeof(InterfaceVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(InterfaceVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(InterfaceVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(InterfaceVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(InterfaceVertex, textured)));
    glBindVertexArray(0);
    GrowInterfaceBuffers(1024);
}

void GlRenderer::GrowInterfaceBuffers(std::size_t quads) {
    if (quads <= interfaceQuadCapacity_) return;
    std::size_t capacity = interfaceQuadCapacity_ ? interfaceQuadCapacity_ : 1024;
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
        const uint32_t b = q * 4;
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindVertexArray(interfaceArray_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(InterfaceVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    interfaceQuadCapacity_ = capacity;
}

void GlRenderer::UploadFont() {
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t blank = 0;
    const bool loaded = font_.Loaded();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, loaded ? font_.Width() : 1, loaded ? font_.Height() : 1,
                 0, GL_RED, GL_UNSIGNED_BYTE, loaded ? font_.Pixels().data() : &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(kSky.r, kSky.g, kSky.b, kSky.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawScene(const Scene& scene) {
    if (!open_ || width_ <= 0 || height_ <= 0) return;
    float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    if (!drawList_.Collect(scene, aspect)) return;
    glUseProgram(meshProgram_.Id());
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, drawList_.ViewProjection().m);
    glUniform3f(mesh_.toLight, kToLight.x, kToLight.y, kToLight.z);
    glUniform3f(mesh_.lightColor, 0.75f, 0.72f, 0.68f);
    glUniform3f(mesh_.skyAmbient, 0.55f, 0.6f, 0.7f);
    glUniform3f(mesh_.groundAmbient, 0.35f, 0.32f, 0.3f);
    Vector3 eye = drawList_.CameraPosition();
    glUniform3f(mesh_.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(mesh_.fogColor, kSky.r, kSky.g, kSky.b);
    glUniform2f(mesh_.fogRange, drawList_.FogStart(), drawList_.FogEnd());
    glBindVertexArray(meshArray_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(drawList_.Opaque());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(drawList_.Transparent());
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        const MeshRange& range = ranges_[static_cast<int>(item.mesh)];
        glFrontFace(Mirrored(item.model) ? GL_CW : GL_CCW);
        glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, item.model.m);
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, item.normalMatrix);
        glUniform4f(mesh_.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1f(mesh_.emission, item.emission);
        glUniform1f(mesh_.glossiness, item.glossiness);
        glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_SHORT,
                       Offset(static_cast<std::size_t>(range.firstIndex) * sizeof(uint16_t)));
    }
}

void GlRenderer::DrawInterface(const Scene& scene) {
    if (!open_ || width_ <= 0 || height_ <= 0) return;
    interface_.Build(scene, {static_cast<float>(width_), static_cast<float>(height_)}, &font_);
    const std::size_t quads = interface_.QuadCount();
    if (quads == 0) return;
    GrowInterfaceBuffers(quads);
    glUseProgram(interfaceProgram_.Id());
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(fontUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(interfaceArray_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(interface_.Vertices().size() * sizeof(InterfaceVertex)),
                    interface_.Vertices().data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, Offset(0));
    glBindVertexArray(0);
}

void GlRenderer::End() {
    glDisable(GL_BLEND);
    glUseProgram(0);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!open_ || width_ <= 0 || height_ <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    width = width_;
    height = height_;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace sizeway
