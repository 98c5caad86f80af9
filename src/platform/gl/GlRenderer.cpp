/*
 * Draws a scene's primitive meshes and then its interface quads with OpenGL ES 3. Opening starts
 * the shaders, uploads shared meshes and the font, and only then waits for the programs. Each
 * frame, Begin sets the size that the later calls use and clears; DrawScene turns the collected
 * draw list into instanced batches, opaque before see-through; DrawInterface lays its quads over
 * the result, and End resets state. The GL calls need the context current, and ReadPixels must
 * come while the drawn frame is still in the framebuffer.
 */
#include "platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/gl/PrimitiveGeometry.h"
#include "platform/gl/Shaders.h"

namespace sizeway {

namespace {

// Every primitive that BuildMeshes uploads. The length also sets the number of buckets, and since
// a bucket is computed from the enum's value, those values must stay below this length.
constexpr PrimitiveMesh kMeshes[] = {PrimitiveMesh::Box,      PrimitiveMesh::Sphere,
                                     PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule,
                                     PrimitiveMesh::Cone,     PrimitiveMesh::Quad};

// A light from above, slightly from the left and behind the camera's usual place.
const Vector3 kToLight = Vector3{-0.35f, 0.85f, -0.4f}.Normalized();

// The attribute locations the mesh shader reads per instance: four for the world matrix's
// columns, three for the normal matrix's, the colour, and emission with glossiness.
constexpr unsigned kInstanceFirst = 2;
// One past the last location: 2 + 4 + 3 + 1 + 1 = 11.
constexpr unsigned kInstanceEnd = 11;

// Opaque items go to one bucket per primitive and winding.
constexpr std::size_t kBuckets = std::size(kMeshes) * 2;

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// An odd number of negative scale axes mirrors the mesh and turns its triangles the other way.
bool Mirrored(const Matrix4& m) {
    // The determinant of the upper 3x3 part; translation plays no role. Scale (-1, 1, 1) gives -1
    // and is mirrored, (-1, -1, 1) gives 1 and is not, and a zero scale gives 0, which counts as
    // not mirrored.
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
    // The shaders compile while the font is baked.
    StartPrograms();
    FontAtlas font;
    std::string fontProblem;
    // The result is not checked because a missing font does not stop the renderer: FinishOpen asks
    // the atlas whether it is loaded and keeps the message as a warning.
    font.Load(fontPath, fontProblem);
    return FinishOpen(std::move(font), fontProblem, error);
}

bool GlRenderer::Open(FontAtlas font, const std::string& fontProblem, std::string& error) {
    StartPrograms();
    return FinishOpen(std::move(font), fontProblem, error);
}

void GlRenderer::StartPrograms() {
    // Opening again first frees what the previous opening made; on a closed renderer this does
    // nothing.
    Close();
    meshProgram_.Start(shaders::kMeshVertex, shaders::kMeshFragment);
    interfaceProgram_.Start(shaders::kInterfaceVertex, shaders::kInterfaceFragment);
}

bool GlRenderer::FinishOpen(FontAtlas font, const std::string& fontProblem, std::string& error) {
    // The meshes, the buffers and the font go to the driver before the first wait for the
    // compiler, which meanwhile works on the shaders.
    BuildMeshes();
    BuildInterfaceBuffers();
    font_ = std::move(font);
    fontProblem_.clear();
    if (!font_.Loaded()) fontProblem_ = "text is not drawn: " + fontProblem;
    UploadFont();
    // Set before the programs are checked, because Close returns at once while this is false and
    // would otherwise leave the buffers just made behind.
    open_ = true;
    // If the mesh program fails, the interface program is not waited for; Close releases both.
    if (!meshProgram_.Finish(error) || !interfaceProgram_.Finish(error)) {
        Close();
        return false;
    }
    // Locations exist only after a successful link. They fill mesh_ by position, so this order
    // must follow the order of its fields.
    auto u = [&](const char* name) { return meshProgram_.Uniform(name); };
    mesh_ = {u("uViewProjection"), u("uToLight"),        u("uLightColor"), u("uSkyAmbient"),
             u("uGroundAmbient"),  u("uCameraPosition"), u("uFogColor"),   u("uFogRange")};
    screenUniform_ = interfaceProgram_.Uniform("uScreen");
    fontUniform_ = interfaceProgram_.Uniform("uFont");
    return true;
}

void GlRenderer::Close() {
    if (!open_) return;
    meshProgram_.Release();
    interfaceProgram_.Release();
    const GLuint buffers[] = {meshVertices_, meshIndices_, meshInstances_, interfaceVertices_,
                              interfaceIndices_};
    // GL skips names that are 0 in these delete calls.
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {meshArray_, interfaceArray_};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &fontTexture_);
    meshArray_ = meshVertices_ = meshIndices_ = meshInstances_ = 0;
    instanceCapacity_ = 0;
    interfaceArray_ = interfaceVertices_ = interfaceIndices_ = 0;
    fontTexture_ = 0;
    // The capacities must go back to 0 with their buffers: with 1024 left here, the next opening's
    // GrowInterfaceBuffers(1024) would return early and leave the new buffers without storage.
    interfaceQuadCapacity_ = 0;
    open_ = false;
}

// Joins all primitives into one vertex and one index buffer, so that a single vertex array serves
// every batch and only the index range changes between draws.
void GlRenderer::BuildMeshes() {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    for (PrimitiveMesh kind : kMeshes) {
        MeshData data = PrimitiveGeometry::Build(kind);
        // Each primitive's indices count from its own first vertex, so they are shifted by the
        // vertices already present: after 24 vertices, index 3 becomes 27. The indices are 16-bit,
        // which limits the joined meshes to 65536 vertices.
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
    // The per-instance attributes advance once per instance; DrawBatches points them at each
    // batch's first instance.
    glGenBuffers(1, &meshInstances_);
    for (GLuint location = kInstanceFirst; location < kInstanceEnd; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

// The attribute pointers are set only once. They refer to the buffer's name, not its storage, so
// they stay valid when GrowInterfaceBuffers gives the same buffer a larger store.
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
    // Reads four floats starting at `textured`, so the fields after it belong to this attribute
    // and their order in InterfaceVertex matters to the shader.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(InterfaceVertex, textured)));
    glBindVertexArray(0);
    GrowInterfaceBuffers(1024);
}

void GlRenderer::GrowInterfaceBuffers(std::size_t quads) {
    if (quads <= interfaceQuadCapacity_) return;
    // Doubling keeps reallocation rare: from 1024, a need for 3000 quads gives 4096, with 16384
    // vertices and 24576 indices.
    std::size_t capacity = interfaceQuadCapacity_ ? interfaceQuadCapacity_ : 1024;
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
        const uint32_t b = q * 4;
        // Two triangles share the quad's diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6
        // and 4, 6, 7. The pattern never depends on the content, so the indices are written only
        // when the capacity grows.
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // The vertex array brings its index buffer with it, but the GL_ARRAY_BUFFER binding is not
    // part of its state and has to be set separately.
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
    // Rows are one byte per pixel without padding, while GL by default expects each row to start
    // on a multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t blank = 0;
    const bool loaded = font_.Loaded();
    // Without a font, a single pixel of zero coverage stands in, so the interface shader still has
    // a complete texture to sample.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, loaded ? font_.Width() : 1, loaded ? font_.Height() : 1,
                 0, GL_RED, GL_UNSIGNED_BYTE, loaded ? font_.Pixels().data() : &blank);
    // The default minifying filter uses mipmaps; none are made here, and the texture would be
    // incomplete with it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    uniformCalls_ = 0;
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so the depth buffer would keep its old values if writing were
    // off.
    glDepthMask(GL_TRUE);
    glClearColor(kSky.r, kSky.g, kSky.b, kSky.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawScene(const Scene& scene) {
    // An empty drawable is refused before the aspect ratio divides by its height.
    if (!open_ || width_ <= 0 || height_ <= 0) return;
    float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    if (!drawList_.Collect(scene, aspect)) return;
    BatchItems();
    glUseProgram(meshProgram_.Id());
    SetMeshUniforms();
    glBindVertexArray(meshArray_);
    // Both UploadInstances and the attribute pointers in DrawBatches act on whatever is bound
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, meshInstances_);
    UploadInstances();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(0, opaqueBatches_);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque background stays opaque: 0.5 over 1 gives 0.5 +
    // 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through items are still tested against the opaque depth, but do not write their own, so
    // they cannot hide one another.
    glDepthMask(GL_FALSE);
    DrawBatches(opaqueBatches_, batches_.size());
    glDepthMask(GL_TRUE);
    // DrawBatches leaves the winding of its last batch set.
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlRenderer::SetMeshUniforms() {
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, drawList_.ViewProjection().m);
    glUniform3f(mesh_.toLight, kToLight.x, kToLight.y, kToLight.z);
    glUniform3f(mesh_.lightColor, 0.75f, 0.72f, 0.68f);
    glUniform3f(mesh_.skyAmbient, 0.55f, 0.6f, 0.7f);
    glUniform3f(mesh_.groundAmbient, 0.35f, 0.32f, 0.3f);
    Vector3 eye = drawList_.CameraPosition();
    glUniform3f(mesh_.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(mesh_.fogColor, kSky.r, kSky.g, kSky.b);
    glUniform2f(mesh_.fogRange, drawList_.FogStart(), drawList_.FogEnd());
    uniformCalls_ += 8;
}

void GlRenderer::UploadInstances() {
    if (instances_.size() > instanceCapacity_) {
        // Grows to at least double: with room for 100, 120 instances make it 200, and 250 make it
        // 250. The old contents need not survive, as the whole list is written again below.
        instanceCapacity_ = std::max<std::size_t>(instances_.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!instances_.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                        instances_.data());
    }
}

// Opaque batches must come first: their count is the border at which DrawScene switches to
// blending, and BatchTransparent reads it to know where its own batches begin.
void GlRenderer::BatchItems() {
    instances_.clear();
    batches_.clear();
    BatchOpaque();
    opaqueBatches_ = batches_.size();
    BatchTransparent();
}

// Instances are only ever appended, so a batch is a contiguous run described by its first index
// and count.
void GlRenderer::AppendInstance(const DrawItem& item) {
    MeshInstance& instance = instances_.emplace_back();
    std::copy(std::begin(item.model.m), std::end(item.model.m), instance.model);
    std::copy(std::begin(item.normalMatrix), std::end(item.normalMatrix), instance.normalMatrix);
    instance.color[0] = item.color.r;
    instance.color[1] = item.color.g;
    instance.color[2] = item.color.b;
    instance.color[3] = item.color.a;
    instance.surface[0] = item.emission;
    instance.surface[1] = item.glossiness;
}

// The depth test makes the opaque items' order free but for ties, so each primitive and winding
// becomes one batch, in the list's order (near to far) within it.
void GlRenderer::BatchOpaque() {
    const std::vector<DrawItem>& opaque = drawList_.Opaque();
    static_assert(std::tuple_size_v<decltype(buckets_)> == kBuckets);
    for (auto& bucket : buckets_) bucket.clear();
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const DrawItem& item = opaque[i];
        // Even buckets hold the unmirrored items and odd ones the mirrored: a mesh of value 2,
        // mirrored, goes to bucket 5, and below 5 / 2 = 2 and 5 % 2 = 1 give both back.
        const std::size_t bucket =
            static_cast<std::size_t>(item.mesh) * 2 + (Mirrored(item.model) ? 1 : 0);
        buckets_[bucket].push_back(static_cast<int>(i));
    }
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        if (buckets_[bucket].empty()) continue;
        // Recorded before the bucket's items are appended, while the size of instances_ is still
        // the index of the first one.
        batches_.push_back({static_cast<PrimitiveMesh>(bucket / 2), bucket % 2 == 1,
                            static_cast<int>(instances_.size()),
                            static_cast<int>(buckets_[bucket].size())});
        for (int index : buckets_[bucket]) AppendInstance(opaque[static_cast<std::size_t>(index)]);
    }
}

// See-through items blend over what is behind them: their far-to-near order stays, and only
// neighbours of one primitive and winding share a batch.
void GlRenderer::BatchTransparent() {
    for (const DrawItem& item : drawList_.Transparent()) {
        const bool mirrored = Mirrored(item.model);
        // The size test keeps the first see-through item from joining the last opaque batch, which
        // is drawn without blending. Box, Box, Sphere, Box makes three batches of 2, 1 and 1,
        // since merging the last Box would change the blending order.
        if (batches_.size() > opaqueBatches_ && batches_.back().mesh == item.mesh &&
            batches_.back().mirrored == mirrored) {
            ++batches_.back().count;
        } else {
            batches_.push_back({item.mesh, mirrored, static_cast<int>(instances_.size()), 1});
        }
        AppendInstance(item);
    }
}

// Draws batches `from` up to but not including `to`. GLES 3.0 has no first-instance argument, so
// the per-instance pointers are moved to each batch's start instead.
void GlRenderer::DrawBatches(std::size_t from, std::size_t to) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (std::size_t b = from; b < to; ++b) {
        const MeshBatch& batch = batches_[b];
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(MeshInstance);
        for (unsigned column = 0; column < 4; ++column) {
            // A matrix attribute takes one location per column: column 2 of the world matrix is
            // location 4 and starts 32 bytes into `model`.
            glVertexAttribPointer(
                kInstanceFirst + column, 4, GL_FLOAT, GL_FALSE, stride,
                Offset(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
        }
        for (unsigned column = 0; column < 3; ++column) {
            glVertexAttribPointer(
                kInstanceFirst + 4 + column, 3, GL_FLOAT, GL_FALSE, stride,
                Offset(base + offsetof(MeshInstance, normalMatrix) + column * 3 * sizeof(float)));
        }
        glVertexAttribPointer(kInstanceFirst + 7, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(kInstanceFirst + 8, 2, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, surface)));
        const MeshRange& range = ranges_[static_cast<int>(batch.mesh)];
        // Mirrored triangles wind clockwise on screen; without the switch, culling would remove
        // their front faces and show the inside.
        glFrontFace(batch.mirrored ? GL_CW : GL_CCW);
        glDrawElementsInstanced(
            GL_TRIANGLES, range.indexCount, GL_UNSIGNED_SHORT,
            Offset(static_cast<std::size_t>(range.firstIndex) * sizeof(uint16_t)), batch.count);
        ++drawCalls_;
    }
}

void GlRenderer::DrawInterface(const Scene& scene) {
    if (!open_ || width_ <= 0 || height_ <= 0) return;
    interface_.Build(scene, {static_cast<float>(width_), static_cast<float>(height_)}, &font_);
    const std::size_t quads = interface_.QuadCount();
    if (quads == 0) return;
    // Has to come before the binds below, because growing ends with no vertex array bound.
    GrowInterfaceBuffers(quads);
    glUseProgram(interfaceProgram_.Id());
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    // The sampler takes the number of a texture unit, matching GL_TEXTURE0 below, not the
    // texture's name.
    glUniform1i(fontUniform_, 0);
    uniformCalls_ += 2;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(interfaceArray_);
    glBindBuffer(GL_ARRAY_BUFFER, interfaceVertices_);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(interface_.Vertices().size() * sizeof(InterfaceVertex)),
                    interface_.Vertices().data());
    // Quads cover each other purely in the order they were built, and are drawn whichever way they
    // wind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, Offset(0));
    ++drawCalls_;
    glBindVertexArray(0);
}

void GlRenderer::End() {
    glDisable(GL_BLEND);
    glUseProgram(0);
}

// Copies the frame as RGBA, four bytes per pixel. GL returns the bottom row first, so a user that
// wants rows from the top has to flip them. When closed or without a size, it returns false and
// leaves the outputs untouched.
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
