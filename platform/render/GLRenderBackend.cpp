/*
 * Draws the world with OpenGL into an off-screen frame buffer, paints world texts and the ImGui
 * interface over it and copies the result to the window. Frame runs the cameras in depth order;
 * each refreshes its shadow maps, then draws opaque renderers, then sorted see-through ones.
 * Meshes, textures and skins are uploaded on demand and cached by id or owner with a version or
 * frame number. Those numbers, the bound program and the shared scratch vector link the steps, so
 * their order matters. A presented frame is shown, and its depth read back, only when the next one
 * starts.
 */
#include "platform/render/GLRenderBackend.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/render/Camera.h"
#include "platform/render/GLShaders.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlaySource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowCasterCache.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ViewFrustum.h"
#include "platform/render/Window.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// The one vertex layout used here: 12 floats, 48 bytes. SetupAttributes repeats the offsets as
// numbers, so a change of order or size must be made in both places.
struct GLVertex {
    float px, py, pz, nx, ny, nz, u, v, r, g, b, a;
};

// version is the mesh version last uploaded. 0 stands for nothing uploaded yet, so the scheme
// relies on mesh versions starting above 0. count is in indices, not triangles.
struct GLMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
};

// A skinned mesh deformed once a frame and shared by the shadow map and every camera. Its triangles are
// uploaded again only when the mesh changes.
struct GLSkin {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    // The frameNumber of the last deformation. It stops a second one in the same frame and tells
    // DropStaleSkins how long the skin has gone unused.
    uint64_t frame = 0;
    uint64_t meshId = 0, meshVersion = 0;
};

// The cached shadow map of a camera's still casters.
struct StillShadow {
    ShadowCasterCache casters;
    GLuint target = 0, tex = 0;
    Matrix4x4 viewProj;
    float depthRange = 1.0f;
    // The light direction the map was drawn for. DrawShadowMap compares the sun with it and
    // invalidates the casters when it has turned.
    Vector3 lightDir;
    uint64_t frame = 0;
};

// One variant of the world shader, with its own uniform locations.
struct GLProgram {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
};

struct GLTex {
    GLuint id = 0;
    uint64_t version = 0;
};

// A failed compile is logged and the shader is returned all the same, so the failure shows up
// again as a failed link. The log is cut to fit 2048 bytes.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("[render] shader does not compile: {}", log);
    }
    return s;
}

// Records the layout in the bound vertex array and ties it to the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound before the call. The byte offsets are 0, 12, 24 and 32.
void SetupAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GLVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                          reinterpret_cast<void*>(8 * sizeof(float)));
}

// Arrays shorter than the vertex list are allowed: a missing normal becomes up, a missing uv zero
// and a missing color white. out is overwritten but keeps its capacity, which is why callers pass
// scratch.
void ToVertices(const Mesh& m, const std::vector<Color>* colors, std::vector<GLVertex>& out) {
    out.resize(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        Vector3 p = m.vertices[i];
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
        Color c = colors && i < colors->size() ? (*colors)[i] : Color::white();
        out[i] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    }
}

// CPU time of the calling thread, not wall time: waiting and work done on other threads do not
// show in the frame's figures.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

ImU32 ToU32(Color c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace

// Holds the GL objects and the state of the frame being drawn. Init, Frame, Save and the
// destructor make the window's context current; the other methods count on that having been done.
struct GLRenderBackend::Impl {
    Window& window;
    ImGuiContext* imgui = nullptr;
    // Variants of the world shader by their key (see VariantKey), compiled when first used.
    std::array<GLProgram, 64> programs;
    // The variant bound now, or null when another program may be in use, which makes UseVariant
    // bind again. U reads it unchecked, so UseVariant has to come first.
    GLProgram* current = nullptr;
    // Raised for each camera drawn. Programs start with stamp 0 and the first camera has 1, so a
    // new program takes the camera's uniforms on its first use.
    uint64_t cameraStamp = 0;
    int shadowVariant = 0;
    struct {
        Matrix4x4 viewProj, lightViewProj, stillViewProj;
        float movingRange = 1, stillRange = 1;
        Vector3 eye, lightDir;
        Color lightColor;
    } cameraUniforms;
    // One set of buffers shared by lines, sprites and particles, refilled by DrawStream for each
    // of them.
    GLuint streamVao = 0, streamVbo = 0, streamEbo = 0;
    std::unordered_map<uint64_t, GLMesh> meshes;
    enum class Detail { Full, Low, Shadow };
    std::unordered_map<const Renderer*, GLSkin> skins, lowSkins, shadowSkins;
    std::vector<Vector3> skinPositions, skinNormals;
    std::unordered_map<uint64_t, std::pair<uint64_t, Bounds>> localBounds;  // mesh id -> (version, box)
    uint64_t frameNumber = 1;                                               // skins start at 0: never drawn
    std::unordered_map<uint64_t, GLTex> textures;
    GLuint whiteTex = 0, fontTex = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    GLuint shadowProgram = 0, shadowFbo = 0, shadowTex = 0;
    GLint shadowModelLoc = -1, shadowVpLoc = -1;
    static constexpr int kShadowSize = 1024;
    static constexpr int kStillShadowSize = 2048;
    static constexpr float kLowDetailPixels = 160.0f;
    // Written by DrawShadowMap and read by DrawCamera afterwards, to tell the shader how much
    // depth the moving casters' map covers.
    float movingDepthRange = 1.0f;
    std::unordered_map<const Camera*, StillShadow> stillShadows;
    // World texts are painted over the picture, so each frame reads the depth at their anchors once the
    // frame is done and hides next frame those behind something solid.
    struct TextProbe {
        const Renderer* text;
        int x, y;
        float depth;
    };
    std::vector<TextProbe> textProbes;
    std::unordered_set<const Renderer*> hiddenTexts;
    int fbW = 0, fbH = 0;
    bool drewFrame = false;
    bool pendingPresent = false;  // drawn and flushed, shown at the start of the next frame
    bool framePendingClear =
        false;  // the frame's clear, done with the first camera's or before the interface
    float frameClear[3] = {0, 0, 0};
    std::vector<GLVertex> scratch;
    TexturePtr particleTexture;
    // building is filled while a frame is drawn and copied to stats at its end, so lastFrameStats
    // gives the figures of a finished frame.
    GLRenderBackend::FrameStats stats, building;
    // Set only while moving casters are drawn, so redrawing the cached map does not count in
    // shadowDraws and shadowTriangles.
    bool inShadowPass = false;

    explicit Impl(Window& w) : window(w) {}

    // Looks the name up in the bound variant and remembers the answer. A uniform the variant does
    // not have gives -1, which is remembered too; glUniform calls ignore that location.
    GLint U(const char* name) {
        auto it = current->uniforms.find(name);
        if (it != current->uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(current->id, name);
        current->uniforms[name] = loc;
        return loc;
    }

    // Bits: 1 unlit, 2 dissolve, 4 and 8 the shadows (0 none, 1 hard, 2 soft), 16 rim, 32 glow.
    static int VariantKey(bool unlit, bool dissolve, int shadows, bool rim, bool glow) {
        // Unlit surfaces share one variant whatever else is asked for. Otherwise, dissolve with
        // soft shadows and a rim gives 2 | 2 << 2 | 16 = 26. The highest key is 2 + 8 + 16 + 32 =
        // 58, which fits the 64 programs.
        if (unlit) return 1;
        return (dissolve ? 2 : 0) | shadows << 2 | (rim ? 16 : 0) | (glow ? 32 : 0);
    }

    GLuint CompileVariant(int key) {
        auto flag = [&](const char* name, int value) {
            return "#define " + std::string(name) + " " + std::to_string(value) + "\n";
        };
        // GLSL wants #version before anything else, so the defines follow it and the shader
        // sources cannot carry a version line of their own. Key 26 unpacks to DISSOLVE 1, SHADOWS
        // 2, RIM 1 and GLOW 0.
        std::string defines = "#version 330 core\n" + flag("UNLIT", key & 1) +
                              flag("DISSOLVE", (key & 2) >> 1) + flag("SHADOWS", (key >> 2) & 3) +
                              flag("RIM", (key & 16) >> 4) + flag("GLOW", (key & 32) >> 5);
        GLuint vs = Compile(GL_VERTEX_SHADER, (defines + GLShaders::kVertex).c_str());
        GLuint fs = Compile(GL_FRAGMENT_SHADER, (defines + GLShaders::kFragment).c_str());
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) Log::Error("[render] the world shader (variant {}) does not link", key);
        // While attached, the shaders are only marked for deletion; they go when the program does.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return id;
    }

    // Binds the variant, compiling it if needed. Uniforms belong to a program, so each variant
    // must be given the camera's values itself, once per camera; the stamp skips the upload for
    // later materials.
    void UseVariant(int key) {
        GLProgram& p = programs[static_cast<size_t>(key)];
        if (!p.id) p.id = CompileVariant(key);
        if (current != &p) {
            glUseProgram(p.id);
            current = &p;
        }
        if (p.cameraStamp == cameraStamp) return;
        p.cameraStamp = cameraStamp;
        const auto& c = cameraUniforms;
        glUniformMatrix4fv(U("uViewProj"), 1, GL_FALSE, c.viewProj.m);
        glUniform3f(U("uEye"), c.eye.x, c.eye.y, c.eye.z);
        glUniform3f(U("uLightDir"), c.lightDir.x, c.lightDir.y, c.lightDir.z);
        glUniform3f(U("uLightColor"), c.lightColor.r, c.lightColor.g, c.lightColor.b);
        glUniform3f(U("uAmbient"), 0.28f, 0.28f, 0.32f);
        // Texture units: 0 is the material's picture, 1 the map of moving casters, 2 the cached
        // map. ApplyMaterial binds unit 0 and DrawCamera the other two.
        glUniform1i(U("_MainTex"), 0);
        glUniform1i(U("uShadowMap"), 1);
        glUniformMatrix4fv(U("uLightViewProj"), 1, GL_FALSE, c.lightViewProj.m);
        glUniformMatrix4fv(U("uStillViewProj"), 1, GL_FALSE, c.stillViewProj.m);
        glUniform1i(U("uStillMap"), 2);
        glUniform1f(U("uMovingDepthRange"), c.movingRange);
        glUniform1f(U("uStillDepthRange"), c.stillRange);
    }

    void Init() {
        window.MakeCurrent();
        GLuint svs = Compile(GL_VERTEX_SHADER, GLShaders::kShadowVertex);
        GLuint sfs = Compile(GL_FRAGMENT_SHADER, GLShaders::kShadowFragment);
        shadowProgram = glCreateProgram();
        glAttachShader(shadowProgram, svs);
        glAttachShader(shadowProgram, sfs);
        glLinkProgram(shadowProgram);
        glDeleteShader(svs);
        glDeleteShader(sfs);
        shadowModelLoc = glGetUniformLocation(shadowProgram, "uModel");
        shadowVpLoc = glGetUniformLocation(shadowProgram, "uLightViewProj");

        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glGenBuffers(1, &streamEbo);
        // The vertex array keeps the element buffer and the attribute pointers, so DrawStream
        // binds only the array and, for its upload, the vertex buffer.
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo);
        SetupAttributes();
        glBindVertexArray(0);

        unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTex);
        glBindTexture(GL_TEXTURE_2D, whiteTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; without them the texture would count as
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        particleTexture = Texture2D::FromSprite(*SpriteLibrary::Get("Circle"), 32, 32);

        IMGUI_CHECKVERSION();
        // The caller may be using an ImGui context of its own, so it is remembered here and put
        // back at the end.
        ImGuiContext* previous = ImGui::GetCurrentContext();
        imgui = ImGui::CreateContext();
        ImGui::SetCurrentContext(imgui);
        ImGuiIO& io = ImGui::GetIO();
        // Null names keep ImGui from writing its settings and log files.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        LoadFont(io);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        // The backend uploads the atlas as RGBA; with every Chinese glyph that is large, so upload it as
        // one channel and free the CPU copies.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        glGenTextures(1, &fontTex);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        // Rows of one-byte pixels need not be a multiple of 4 bytes long, which GL assumes by
        // default; the glyphs would come out skewed. The default is restored after the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Samples as white with the stored value in alpha, the same as the RGBA atlas this texture
        // replaces.
        GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTex)));
        // Drops only the pixels in main memory. The glyph measures stay, and text layout needs
        // them.
        io.Fonts->ClearTexData();
        ImGui::SetCurrentContext(previous ? previous : imgui);
    }

    void LoadFont(ImGuiIO& io) {
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = false;
        // Lets the atlas end at the height it needs instead of the next power of two; with this
        // many glyphs the unused rows would cost much memory.
        io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
        io.Fonts->TexDesiredWidth = 4096;
        ImFont* font = nullptr;
        // ImGui asserts on a font file it cannot open, so the path is tested first. font stays
        // null for a missing file as for one that cannot be read, and the built-in font serves for
        // both.
        if (std::filesystem::exists(kFontPath))
            font =
                io.Fonts->AddFontFromFileTTF(kFontPath, 32.0f, &cfg, io.Fonts->GetGlyphRangesChineseFull());
        if (!font) {
            Log::Error("[render] interface font missing: {}; Chinese texts will not show", kFontPath);
            io.Fonts->AddFontDefault();
        }
    }

    // Gives the buffers new storage only when the size changes, and the old picture is lost then.
    // Frame therefore calls this after ShowPendingFrame, which still reads the last frame's depth.
    void EnsureFramebuffer(int w, int h) {
        if (fbo && w == fbW && h == fbH) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorRb);
            glGenRenderbuffers(1, &depthRb);
        }
        fbW = w;
        fbH = h;
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        // The cameras and the text probes use the depth, the interface's masks the stencil.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("[render] the frame buffer is incomplete");
    }

    // Uploads the picture when its version differs from the cached one; filter and wrap are read
    // only then as well. The null case returns whiteTex without binding it, so the caller binds
    // the result itself.
    GLuint TextureOf(const TexturePtr& t) {
        if (!t) return whiteTex;
        GLTex& e = textures[t->id()];
        if (!e.id) glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        if (e.version != t->version()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->pixels().data());
            GLint filter = t->filterPoint ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            e.version = t->version();
        }
        return e.id;
    }

    // Uploads the mesh when its version has changed. The early return binds nothing, so callers
    // must bind the vertex array before drawing, unlike with SkinOf. Entries stay until the
    // backend is destroyed.
    GLMesh& MeshOf(const Mesh& m) {
        GLMesh& e = meshes[m.id()];
        if (e.version == m.version()) return e;
        if (!e.vao) {
            glGenVertexArrays(1, &e.vao);
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ebo);
            glBindVertexArray(e.vao);
            glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
            SetupAttributes();
        }
        // Must be bound before the indices are uploaded: the element buffer binding belongs to the
        // vertex array, so they would otherwise overwrite those of whichever array was bound last.
        glBindVertexArray(e.vao);
        ToVertices(m, nullptr, scratch);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(GLVertex)),
                     scratch.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)),
                     m.triangles.data(), GL_STATIC_DRAW);
        e.count = static_cast<GLsizei>(m.triangles.size());
        e.version = m.version();
        return e;
    }

    // Culling and shadows ask for boxes many times a frame, so bounds() runs again only for a new
    // version. The reference stays valid when other meshes are added, since unordered_map does not
    // move its elements.
    const Bounds& LocalBounds(const Mesh& m) {
        auto& e = localBounds[m.id()];
        if (e.first != m.version()) e = {m.version(), m.bounds()};
        return e.second;
    }

    // The body deformed this frame from src, sr's sharedMesh or one of its coarser meshes.
    GLSkin& SkinOf(const SkinnedMeshRenderer& sr, const Mesh& src, Detail detail) {
        // One list per level, because a body may be drawn in full for a camera and coarse for the
        // shadow map in the same frame.
        auto& list = detail == Detail::Full ? skins : detail == Detail::Low ? lowSkins : shadowSkins;
        GLSkin& e = list[&sr];
        if (!e.vao) {
            glGenVertexArrays(1, &e.vao);
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ebo);
            glBindVertexArray(e.vao);
            glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
            SetupAttributes();
        }
        // Bound before the early return too, since callers draw right after this call without
        // binding anything.
        glBindVertexArray(e.vao);
        // Whoever asks first in a frame pays for the deformation; the shadow pass and later
        // cameras get the same buffers back.
        if (e.frame == frameNumber) return e;
        double start = ThreadMs();
        sr.Deform(src, skinPositions, skinNormals);
        scratch.resize(skinPositions.size());
        for (size_t i = 0; i < skinPositions.size(); ++i) {
            Vector3 p = skinPositions[i], n = skinNormals[i];
            Vector2 uv = i < src.uv.size() ? src.uv[i] : Vector2{};
            scratch[i] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, 1, 1, 1, 1};
        }
        // A new store each frame: the software renderer may still be reading last frame's.
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(GLVertex)),
                     scratch.data(), GL_STREAM_DRAW);
        // The id is compared as well as the version, because the entry belongs to the renderer and
        // lives on when it is given another mesh.
        if (e.meshId != src.id() || e.meshVersion != src.version()) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(src.triangles.size() * sizeof(uint32_t)),
                         src.triangles.data(), GL_STATIC_DRAW);
            e.count = static_cast<GLsizei>(src.triangles.size());
            e.meshId = src.id();
            e.meshVersion = src.version();
        }
        e.frame = frameNumber;
        // DrawCamera subtracts this from its shadow and camera times, so skinning is not counted
        // twice.
        building.skinMs += ThreadMs() - start;
        return e;
    }

    // Skins of renderers not drawn for a while (gone, or hidden) give their buffers back.
    void DropStaleSkins() {
        for (auto* list : {&skins, &lowSkins, &shadowSkins})
            for (auto it = list->begin(); it != list->end();) {
                // Runs before frameNumber is raised: a skin last used in frame 10 outlasts frames
                // 11 and 12 and is freed at the end of frame 13. The key may point to a renderer
                // that is gone, so it is not read.
                if (frameNumber - it->second.frame > 2) {
                    glDeleteVertexArrays(1, &it->second.vao);
                    glDeleteBuffers(1, &it->second.vbo);
                    glDeleteBuffers(1, &it->second.ebo);
                    it = list->erase(it);
                } else {
                    ++it;
                }
            }
    }

    // A skinned body's sphere: around its root bone, wide enough for flung limbs and a ragdoll that has
    // left the renderer's own place.
    void SkinSphere(SkinnedMeshRenderer& sr, Vector3& center, float& radius) {
        // sharedMesh must be set. The box is that of the undeformed mesh, so its extents are
        // doubled to leave room: 0.3, 0.9 and 0.2 have a length of 0.97, which gives a radius of
        // 1.94. Without a root bone the middle of the box is used.
        Bounds b = ViewFrustum::ToWorld(LocalBounds(*sr.sharedMesh), sr.transform()->localToWorldMatrix());
        Transform* root = sr.rootBone.get();
        center = root ? root->position() : b.center;
        radius = b.extents.magnitude() * 2.0f;
    }

    // Whether a body is drawn small enough for its low-detail mesh not to show: how many pixels of the
    // picture's height one unit of its mesh (a metre of a body) spans where it stands.
    bool SmallOnScreen(SkinnedMeshRenderer& sr, const Camera& cam) {
        Vector3 center;
        float radius = 0;
        SkinSphere(sr, center, radius);
        float pixelsPerUnit = 0;
        if (cam.orthographic) {
            // The lower bound keeps an orthographic size of 0 from dividing by zero.
            pixelsPerUnit = fbH / (2 * std::max(cam.orthographicSize, 1e-4f));
        } else {
            float depth = Vector3::Dot(center - cam.transform()->position(), cam.transform()->forward());
            // At or behind the camera's plane the formula has no meaning, so the body keeps full
            // detail.
            if (depth <= 1e-3f) return false;
            // With 1080 rows, a 60 degree view and a depth of 6 this is 1080 / (2 * 0.577 * 6) =
            // 156 pixels. At scale 1 that is under the limit of 160, so the low-detail mesh is
            // taken.
            pixelsPerUnit = fbH / (2 * std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f) * depth);
        }
        Vector3 scale = sr.transform()->lossyScale();
        // The largest axis decides, so a body stretched one way keeps its detail.
        float px = pixelsPerUnit * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        return px < kLowDetailPixels;
    }

    // Meshes by their box; a skinned body by its sphere.
    bool InView(Renderer* r, const ViewFrustum& view) {
        if (r->kind() == Renderer::Kind::Mesh) {
            auto* mr = static_cast<MeshRenderer*>(r);
            // A renderer without a mesh counts as out of view, which spares it the box test below,
            // where the mesh is dereferenced.
            if (!mr->mesh) return false;
            return view.Intersects(
                ViewFrustum::ToWorld(LocalBounds(*mr->mesh), r->transform()->localToWorldMatrix()));
        }
        if (r->kind() == Renderer::Kind::SkinnedMesh) {
            auto* sr = static_cast<SkinnedMeshRenderer*>(r);
            if (!sr->sharedMesh) return false;
            Vector3 center;
            float radius = 0;
            SkinSphere(*sr, center, radius);
            return view.Intersects(center, radius);
        }
        // The other kinds are not tested against the view and count as visible wherever they are.
        return true;
    }

    // Whether a caster's shadow may fall into the camera's view: its sphere swept along the light far
    // enough for the shadow of something standing on the ground (twice its size down to the floor), so a
    // crowd far from the view is not drawn into the map just because the map is wide.
    bool ShadowMayShow(Renderer* r, const ViewFrustum& view, Vector3 lightDir) {
        // Call this only for a mesh or skinned renderer that has its mesh: both branches
        // dereference it unchecked. DrawShadowMap makes sure of that while collecting casters.
        Vector3 center;
        float radius = 0;
        if (r->kind() == Renderer::Kind::Mesh) {
            Bounds b = ViewFrustum::ToWorld(LocalBounds(*static_cast<MeshRenderer*>(r)->mesh),
                                            r->transform()->localToWorldMatrix());
            center = b.center;
            radius = b.extents.magnitude();
        } else {
            SkinSphere(*static_cast<SkinnedMeshRenderer*>(r), center, radius);
        }
        // Radius 1 under a light with y = -0.5 is swept 2 / 0.5 = 4 units. The floor of 0.25
        // limits the sweep to 8 radii and keeps a level light from dividing by zero.
        float down = std::max(0.25f, -lightDir.y);  // a low sun throws long shadows
        return view.IntersectsSwept(center, radius, lightDir * (2.0f * radius / down));
    }

    // solid: a mesh with an outside (lines, sprites and particles are flat and face any way).
    void ApplyMaterial(const Material& mat, bool solid = false) {
        bool dissolve = mat.HasProperty("_DissolveAmount") && mat.GetFloat("_DissolveAmount") > 0.0f;
        // Back faces of solid lit meshes are hidden anyway; a dissolving one shows its inside through the
        // holes, and flat unlit pictures may be seen from behind.
        if (solid && mat.shader == ShaderKind::Toon && !dissolve && !mat.transparent)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        auto colorOf = [&](const char* n, Color fallback) {
            return mat.HasProperty(n) ? mat.GetColor(n) : fallback;
        };
        auto numberOf = [&](const char* n, float fallback) {
            return mat.HasProperty(n) ? mat.GetFloat(n) : fallback;
        };
        bool rim = colorOf("_RimColor", Color::clear()).a > 0.0f;
        // A size of 5 or more means no glow, and 5 is also the fallback, so a material that sets
        // only the color gets none.
        bool glow = colorOf("_IridescenceColor", Color::clear()).a > 0.0f &&
                    numberOf("_IridescenceSize", 5.0f) < 5.0f;
        // Has to come before the uniforms below: they are looked up in, and written to, the
        // program bound here.
        UseVariant(VariantKey(mat.shader != ShaderKind::Toon, dissolve, shadowVariant, rim, glow));
        auto color = [&](const char* n, Color fallback) {
            Color c = colorOf(n, fallback);
            glUniform4f(U(n), c.r, c.g, c.b, c.a);
        };
        auto number = [&](const char* n, float fallback) {
            glUniform1f(U(n), mat.HasProperty(n) ? mat.GetFloat(n) : fallback);
        };
        // Values the material does not set are written as well. A program keeps its uniforms
        // between draws, so one left out would carry over from the last material drawn with the
        // same variant.
        color("_Color", Color::white());
        color("_ShadeColor", Color(0.62f, 0.58f, 0.72f, 1));
        color("_RimColor", Color::clear());
        number("_RimSize", 1.0f);
        color("_IridescenceColor", Color::clear());
        number("_IridescenceSize", 5.0f);
        number("_DissolveAmount", 0.0f);
        color("_DissolveEdgeColor", Color(1, 0.55f, 0.1f, 1));
        TexturePtr tex = mat.mainTexture();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(tex));
        glUniform1i(U("uHasTex"), tex ? 1 : 0);
        // See-through surfaces are tested against the depth but do not write it, so they do not
        // cut off what is drawn after them, nor hide a world text, whose probe reads that depth.
        if (mat.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, mat.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    // Writes into the bound variant, so ApplyMaterial must have run. Normals use the inverse
    // transpose, which keeps them at right angles to the surface when the scale differs between
    // axes.
    void SetModel(const Matrix4x4& model) {
        glUniformMatrix4fv(U("uModel"), 1, GL_FALSE, model.m);
        Matrix4x4 n = model.inverse().transpose();
        // The matrix is stored by columns of four; indices 3, 7 and 11 are left out to keep the
        // upper 3x3 part.
        float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
        glUniformMatrix3fv(U("uNormalMatrix"), 1, GL_FALSE, m3);
    }

    void DrawStream(const std::vector<GLVertex>& verts, const std::vector<uint32_t>& idx) {
        if (idx.empty()) return;
        ++building.otherDraws;
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        // Fresh storage on each call lets draws already queued keep reading the old contents while
        // this one is filled.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GLVertex)), verts.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    }

    void DrawRenderer(Renderer* r, const Camera& cam) {
        Transform* t = r->transform();
        const auto& mats = r->sharedMaterials();
        // One default shared by renderers without a material, made on first use. Only the first
        // material of a renderer's list is drawn.
        static const MaterialPtr fallback = Material::Toon();
        const Material& mat = mats.empty() || !mats[0] ? *fallback : *mats[0];
        switch (r->kind()) {
            case Renderer::Kind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(r);
                if (!mr->mesh || mr->mesh->triangles.empty()) return;
                // ApplyMaterial chooses the program and SetModel writes into it, so the cases
                // below keep this order too.
                ApplyMaterial(mat, true);
                SetModel(t->localToWorldMatrix());
                GLMesh& g = MeshOf(*mr->mesh);
                glBindVertexArray(g.vao);
                glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
                ++building.meshDraws;
                building.meshTriangles += g.count / 3;
                break;
            }
            case Renderer::Kind::SkinnedMesh: {
                auto* sr = static_cast<SkinnedMeshRenderer*>(r);
                if (!sr->sharedMesh) return;
                ApplyMaterial(mat, true);
                SetModel(t->localToWorldMatrix());
                // A body that is small on screen but has no low-detail mesh is drawn in full.
                // Where the shadow pass has already deformed the chosen mesh in this frame, SkinOf
                // only binds it.
                MeshPtr low = SmallOnScreen(*sr, cam) ? sr->lowDetailMesh() : nullptr;
                GLSkin& skin =
                    low ? SkinOf(*sr, *low, Detail::Low) : SkinOf(*sr, *sr->sharedMesh, Detail::Full);
                glDrawElements(GL_TRIANGLES, skin.count, GL_UNSIGNED_INT, nullptr);
                ++building.skinnedDraws;
                building.skinnedTriangles += skin.count / 3;
                break;
            }
            case Renderer::Kind::Line: {
                auto* lr = static_cast<LineRenderer*>(r);
                Mesh ribbon;
                std::vector<Color> colors;
                // Built from this camera's position, so another camera gets a ribbon of its own.
                // The points are in world space already, hence the identity model matrix.
                lr->BuildRibbon(cam.transform()->position(), ribbon, colors);
                ApplyMaterial(mat);
                SetModel(Matrix4x4::identity());
                ToVertices(ribbon, &colors, scratch);
                DrawStream(scratch, ribbon.triangles);
                break;
            }
            case Renderer::Kind::Sprite: {
                auto* sp = static_cast<SpriteRenderer*>(r);
                if (!sp->sprite) return;
                // A local copy takes the sprite's picture and tint, so the shared material keeps
                // its own for other renderers.
                Material m = mat;
                m.SetMainTexture(SpriteRenderer::TextureFor(sp->sprite));
                m.SetColor(mat.color() * sp->color);
                ApplyMaterial(m);
                SetModel(t->localToWorldMatrix());
                Vector2 s = sp->size() * 0.5f;
                // A flip swaps the two ends of the range: with flipX, u0 is 1 and u1 is 0, while
                // the corners stay where they are.
                float u0 = sp->flipX ? 1.f : 0.f, u1 = 1 - u0, v0 = sp->flipY ? 1.f : 0.f, v1 = 1 - v0;
                scratch = {{-s.x, -s.y, 0, 0, 0, -1, u0, v0, 1, 1, 1, 1},
                           {-s.x, s.y, 0, 0, 0, -1, u0, v1, 1, 1, 1, 1},
                           {s.x, s.y, 0, 0, 0, -1, u1, v1, 1, 1, 1, 1},
                           {s.x, -s.y, 0, 0, 0, -1, u1, v0, 1, 1, 1, 1}};
                DrawStream(scratch, {0, 1, 2, 0, 2, 3});
                break;
            }
            case Renderer::Kind::Particles: {
                auto* ps = static_cast<ParticleSystem*>(r);
                if (ps->particles().empty()) return;
                Material m = mat;
                if (!m.mainTexture()) m.SetMainTexture(particleTexture);
                ApplyMaterial(m);
                SetModel(Matrix4x4::identity());
                // The camera's own axes span each square, so particles face this camera whatever
                // way their system is turned. Their positions are used as world positions.
                Vector3 right = cam.transform()->right(), up = cam.transform()->up();
                scratch.clear();
                std::vector<uint32_t> idx;
                for (const Particle& p : ps->particles()) {
                    Vector3 a = right * (p.size * 0.5f), b = up * (p.size * 0.5f);
                    Vector3 c[4] = {p.position - a - b, p.position - a + b, p.position + a + b,
                                    p.position + a - b};
                    Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                    // Indices count from this particle's first vertex: the third particle starts
                    // at 8 and uses 8, 9, 10 and 8, 10, 11.
                    auto base = static_cast<uint32_t>(scratch.size());
                    for (int k = 0; k < 4; ++k)
                        scratch.push_back({c[k].x, c[k].y, c[k].z, 0, 0, -1, uv[k].x, uv[k].y, p.color.r,
                                           p.color.g, p.color.b, p.color.a});
                    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                }
                DrawStream(scratch, idx);
                break;
            }
            case Renderer::Kind::Text:
                break;  // drawn with the overlay
        }
    }

    // Makes a square depth texture and a frame buffer around it. The caller owns both names, the
    // texture's being returned through tex, and the new frame buffer is left bound.
    static GLuint MakeDepthTarget(int size, GLuint& tex) {
        GLuint target = 0;
        glGenFramebuffers(1, &target);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups give the result of comparing a depth with the map, not the stored depth, so the
        // shader has to read it through a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        // There is no color attachment; a draw or read buffer still naming one would make the
        // frame buffer incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        return target;
    }

    void BeginDepthPass(GLuint target, int size, const Matrix4x4& viewProj) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Replaces the bound program without touching current, so DrawCamera sets current to null
        // once the maps are done.
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowVpLoc, 1, GL_FALSE, viewProj.m);
    }

    void DrawCaster(Renderer* r) {
        glUniformMatrix4fv(shadowModelLoc, 1, GL_FALSE, r->transform()->localToWorldMatrix().m);
        GLsizei count = 0;
        if (r->kind() == Renderer::Kind::Mesh) {
            GLMesh& g = MeshOf(*static_cast<MeshRenderer*>(r)->mesh);
            glBindVertexArray(g.vao);
            count = g.count;
            glDisable(GL_CULL_FACE);
        } else {
            // The shadow of a body reads the same from its coarse mesh, which is closed: only its faces
            // turned away from the light need drawing.
            auto* sr = static_cast<SkinnedMeshRenderer*>(r);
            MeshPtr coarse = sr->shadowMesh();
            // When the low-detail mesh is the shadow's too, the camera reuses this frame's deformation.
            Detail detail = coarse == sr->lowDetailMesh() ? Detail::Low : Detail::Shadow;
            // SkinOf leaves the skin's vertex array bound for the draw below. Without a coarse
            // mesh the full one is deformed, and a camera that draws the body in full reuses it.
            count = coarse ? SkinOf(*sr, *coarse, detail).count
                           : SkinOf(*sr, *sr->sharedMesh, Detail::Full).count;
            if (coarse)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        if (inShadowPass) {
            ++building.shadowDraws;
            building.shadowTriangles += count / 3;
        }
    }

    // The cached map of the still casters: one box along the light around all of them, so it does not follow
    // the camera and is drawn again only when they change.
    void DrawStillCasters(StillShadow& still, const std::vector<Renderer*>& casters, Quaternion rot) {
        if (!still.target) still.target = MakeDepthTarget(kStillShadowSize, still.tex);
        Matrix4x4 toLight = Matrix4x4::Rotate(rot).inverse();
        // Starts inside out, so the first corner sets both ends.
        Vector3 mn{1e30f, 1e30f, 1e30f}, mx = mn * -1.0f;
        for (Renderer* r : casters) {
            Bounds b = ViewFrustum::ToWorld(LocalBounds(*static_cast<MeshRenderer*>(r)->mesh),
                                            r->transform()->localToWorldMatrix());
            // The bits of k pick a side for each axis: k = 5 is the corner at max x, min y and max
            // z. The corners are measured in the light's axes, since a box square to the world is
            // not square to the light.
            for (int k = 0; k < 8; ++k) {
                Vector3 c{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                          k & 4 ? b.max().z : b.min().z};
                Vector3 l = toLight.MultiplyPoint3x4(c);
                mn = Vector3::Min(mn, l);
                mx = Vector3::Max(mx, l);
            }
        }
        // With no still caster left, the map is still cleared below, which removes the old
        // shadows.
        if (casters.empty()) mn = mx = Vector3::zero();
        // Square texels; a margin so a caster on the edge keeps its shadow.
        float half = std::max(mx.x - mn.x, mx.y - mn.y) * 0.5f + 50.0f;
        Vector3 center = (mn + mx) * 0.5f;
        // center was measured in the light's axes, so rot turns the point back into the world. The
        // eye stands 100 units in front of the nearest caster.
        Vector3 eye = rot * Vector3{center.x, center.y, mn.z - 100.0f};
        Matrix4x4 view = Matrix4x4::TRS(eye, rot, Vector3::one()).inverse();
        // For casters between 10 and 50 along the light, the eye is at -90, they lie 100 to 140
        // away and the range is 240, which leaves 100 units behind the last one.
        still.depthRange = mx.z - mn.z + 200.0f;
        still.viewProj = Matrix4x4::Ortho(-half, half, -half, half, 1.0f, still.depthRange) * view;
        BeginDepthPass(still.target, kStillShadowSize, still.viewProj);
        for (Renderer* r : casters)
            DrawCaster(r);
    }

    // The shadow maps of the sun for this camera; false when no light asks for shadows. Moving casters go
    // into a map that follows the camera, drawn every frame; still ones into the cached map.
    bool DrawShadowMap(Camera& cam, RenderSystem& rs, Light* sun, Matrix4x4& lightViewProj,
                       StillShadow*& out) {
        // On false nothing has been touched: out stays null, the picture's frame buffer stays
        // bound and no map is allocated.
        if (!sun || sun->shadows == Light::Shadows::None) return false;
        if (!shadowFbo) shadowFbo = MakeDepthTarget(kShadowSize, shadowTex);
        // Adds the entry on a camera's first shadowed frame. Marking the frame keeps
        // DropStaleStillShadows from freeing a map that is in use, even when it was not redrawn.
        StillShadow& still = stillShadows[&cam];
        still.frame = frameNumber;
        out = &still;
        Vector3 dir = sun->transform()->forward();
        // Differences up to about 0.00001 are ignored. The comparison is with the direction last
        // accepted, not last frame's, so a slowly turning sun still gets a new map once its small
        // steps add up.
        if ((dir - still.lightDir).sqrMagnitude() > 1e-10f) {
            still.lightDir = dir;
            still.casters.Invalidate();
        }
        // A light pointing almost straight up or down runs along the up vector, which would leave
        // the rotation about it undefined, so forward takes its place.
        Quaternion rot =
            Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
        std::vector<Renderer*> stillOnes, moving;
        // Classify is called for the mesh casters between BeginFrame and EndFrame, so the loop
        // must finish before EndFrame is asked whether the cached map has to be drawn again.
        still.casters.BeginFrame();
        for (Renderer* r : rs.renderers()) {
            if (!r->isActiveAndEnabled() || !r->castShadows) continue;
            if (!cam.cullingMask.Contains(r->gameObject()->layer())) continue;
            auto mat = r->sharedMaterial();
            if (mat && mat->transparent) continue;
            if (r->kind() == Renderer::Kind::Mesh) {
                auto* mr = static_cast<MeshRenderer*>(r);
                if (!mr->mesh || mr->mesh->triangles.empty()) continue;
                // A caster the cache does not count as still goes into the moving map, so each one
                // accepted here lands in exactly one of the two lists. Skinned bodies are treated
                // as moving from the start.
                bool member = still.casters.Classify(r, r->transform()->localToWorldMatrix(), mr->mesh->id(),
                                                     mr->mesh->version());
                (member ? stillOnes : moving).push_back(r);
            } else if (r->kind() == Renderer::Kind::SkinnedMesh) {
                if (static_cast<SkinnedMeshRenderer*>(r)->sharedMesh) moving.push_back(r);
            }
        }
        if (still.casters.EndFrame()) DrawStillCasters(still, stillOnes, rot);

        // An orthographic box along the light, around the part of the view nearest the camera.
        float reach = std::max(1.0f, sun->shadowDistance);
        // With a shadowDistance of 40, the focus is 20 units ahead of the camera, the eye 80 back
        // along the light, the box 24 to each side and the range 160, which puts the focus in the
        // middle of it.
        Vector3 focus = cam.transform()->position() + cam.transform()->forward() * (reach * 0.5f);
        Vector3 eye = focus - dir * (reach * 2.0f);
        Matrix4x4 view = Matrix4x4::TRS(eye, rot, Vector3::one()).inverse();
        float half = reach * 0.6f;
        movingDepthRange = reach * 4.0f;
        lightViewProj = Matrix4x4::Ortho(-half, half, -half, half, 0.1f, movingDepthRange) * view;
        BeginDepthPass(shadowFbo, kShadowSize, lightViewProj);
        ViewFrustum lightBox(lightViewProj);
        ViewFrustum camView(cam.projectionMatrix() * cam.worldToCameraMatrix());
        inShadowPass = true;
        // Coarse bodies are culled in this pass. With clockwise fronts dropped, the map holds
        // their far sides, whose depth lies behind the lit surface, so that surface does not shade
        // itself.
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);  // faces towards the light
        for (Renderer* r : moving)
            if (InView(r, lightBox) && ShadowMayShow(r, camView, dir)) DrawCaster(r);
        inShadowPass = false;
        glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glBindVertexArray(0);
        // The depth passes bound targets of their own; DrawCamera goes on to clear and draw the
        // picture, so its frame buffer has to be back.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return true;
    }

    // Cached maps of cameras no longer drawn give their memory back.
    void DropStaleStillShadows() {
        for (auto it = stillShadows.begin(); it != stillShadows.end();) {
            if (frameNumber - it->second.frame > 2) {
                // An entry exists from a camera's first shadowed frame but gets its target only
                // when its still casters are first drawn, so it may have none.
                if (it->second.target) {
                    glDeleteFramebuffers(1, &it->second.target);
                    glDeleteTextures(1, &it->second.tex);
                }
                it = stillShadows.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DrawCamera(Camera& cam, RenderSystem& rs) {
        // The brightest enabled directional light is the sun, and on a tie the first in the list
        // stays. It alone lights the scene and casts shadows.
        Light* sun = nullptr;
        for (Light* l : rs.lights())
            if (l->isActiveAndEnabled() && l->type == Light::Type::Directional &&
                (!sun || l->intensity > sun->intensity))
                sun = l;
        Matrix4x4 lightViewProj;
        StillShadow* still = nullptr;
        double start = ThreadMs(), skinBefore = building.skinMs;
        bool shadows = DrawShadowMap(cam, rs, sun, lightViewProj, still);
        double shadowDone = ThreadMs();
        // SkinOf has already counted its own time: a pass of 5 ms with 2 ms of skinning in it adds
        // 3 ms here.
        building.shadowMs += shadowDone - start - (building.skinMs - skinBefore);
        skinBefore = building.skinMs;
        // The shadow passes may have left the viewport at the size of their maps.
        glViewport(0, 0, fbW, fbH);
        // The frame's own clear is folded into the first camera's: the software renderer would otherwise
        // carry out a clear of the whole picture that the camera's clear covers again.
        GLbitfield clear = 0;
        Color fill{frameClear[0], frameClear[1], frameClear[2], 1};
        // A first camera that clears nothing, or only depth, still gets the whole picture cleared
        // to the frame's color. SolidColor replaces that color with its own.
        if (framePendingClear) clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (cam.clearFlags == Camera::ClearFlags::SolidColor) {
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            fill = cam.backgroundColor;
        } else if (cam.clearFlags == Camera::ClearFlags::Depth) {
            clear |= GL_DEPTH_BUFFER_BIT;
        }
        ClearFrame(clear, fill);
        Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
        Vector3 eye = cam.transform()->position();
        cameraUniforms.viewProj = vp;
        cameraUniforms.lightViewProj = lightViewProj;
        cameraUniforms.movingRange = movingDepthRange;
        if (still) {
            cameraUniforms.stillViewProj = still->viewProj;
            cameraUniforms.stillRange = still->depthRange;
        }
        cameraUniforms.eye = eye;
        // Without a sun, the scene is lit by a fixed slanting white light.
        cameraUniforms.lightDir = sun ? sun->transform()->forward() : Vector3{0.3f, -1.0f, 0.4f}.normalized();
        cameraUniforms.lightColor = sun ? sun->color * sun->intensity : Color::white();
        // 1: one tap (hard edges), 2: a 3x3 filter (soft edges).
        shadowVariant = !shadows ? 0 : sun->shadows == Light::Shadows::Soft ? 2 : 1;
        // Marks the uniforms in the programs as out of date, so cameraUniforms and shadowVariant
        // have to be complete before the first material is applied.
        ++cameraStamp;
        current = nullptr;  // the shadow map and the interface use programs of their own
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex : 0);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadows && still ? still->tex : 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // meshes are clockwise seen from the front
        glDisable(GL_STENCIL_TEST);
        glVertexAttrib4f(3, 1, 1, 1, 1);

        std::vector<std::pair<float, Renderer*>> transparent;
        ViewFrustum view(vp);
        for (Renderer* r : rs.renderers()) {
            if (!r->isActiveAndEnabled() || !cam.cullingMask.Contains(r->gameObject()->layer())) continue;
            if (r->kind() == Renderer::Kind::Text) continue;
            if (!InView(r, view)) continue;
            auto mat = r->sharedMaterial();
            bool isTransparent = (mat && mat->transparent) || r->kind() == Renderer::Kind::Sprite ||
                                 r->kind() == Renderer::Kind::Particles || r->kind() == Renderer::Kind::Line;
            // Opaque renderers are drawn at once, in list order, so their depth is in place before
            // the see-through ones collected here are tested against it.
            if (isTransparent) {
                float d = (r->transform()->position() - eye).sqrMagnitude();
                // Sorted from large to small, so far ones come first and a higher sortingOrder
                // comes later. At 30 units, order 0 has 900 and order 1 has 900 - 1000000. One
                // step outweighs distance up to 1000 units, as the distance is squared.
                transparent.push_back({d - static_cast<float>(r->sortingOrder) * 1e6f, r});
            } else {
                DrawRenderer(r, cam);
            }
        }
        std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [d, r] : transparent)
            DrawRenderer(r, cam);
        // glClear obeys the depth mask, which a see-through material leaves off; without this the
        // next camera's shadow maps would not be cleared.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
        building.cameraMs += ThreadMs() - shadowDone - (building.skinMs - skinBefore);
    }

    // The frame's clear still pending is done along with these bits.
    void ClearFrame(GLbitfield bits, Color fill) {
        if (framePendingClear) bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        framePendingClear = false;
        if (!bits) return;
        glClearColor(fill.r, fill.g, fill.b, 1);
        // glClear obeys the write masks and the scissor box, so one left over from earlier drawing
        // would spare part of the picture.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glDisable(GL_SCISSOR_TEST);
        glClear(bits);
    }

    void DrawWorldTexts(World& world, RenderSystem& rs, ImDrawList& list) {
        // Texts are placed for the main camera only, since they are painted once over the finished
        // picture. Without a main camera none are drawn.
        Camera* cam = Camera::MainOf(world);
        if (!cam) return;
        ImFont* font = ImGui::GetFont();
        Matrix4x4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        textProbes.clear();
        for (Renderer* r : rs.renderers()) {
            if (r->kind() != Renderer::Kind::Text || !r->isActiveAndEnabled()) continue;
            if (!cam->cullingMask.Contains(r->gameObject()->layer())) continue;
            auto* wt = static_cast<WorldText*>(r);
            if (wt->text.empty()) continue;
            Vector3 s = cam->WorldToScreenPoint(wt->transform()->position());
            if (s.z <= cam->nearClipPlane) continue;
            // The text's height in pixels: fontSize 0.5 at a distance of 10, with 1080 rows and a
            // 60 degree view, gives 540 / 11.55 = 47. Below 2 pixels it is skipped as unreadable.
            float px = cam->orthographic ? wt->fontSize * fbH / (2 * cam->orthographicSize)
                                         : wt->fontSize * fbH /
                                               (2 * std::tan(cam->fieldOfView * Mathf::Deg2Rad * 0.5f) * s.z);
            if (px < 2) continue;
            // The anchor moved one text height towards the camera, so the board a sign is painted on
            // does not hide it.
            Vector3 anchor = wt->transform()->position();
            Vector3 toCamera = cam->transform()->position() - anchor;
            float distance = toCamera.magnitude();
            // A camera nearer than one text height leaves the anchor in place, as the move would
            // carry it past the camera.
            if (distance > wt->fontSize) anchor = anchor + toCamera * (wt->fontSize / distance);
            Vector4 clip = viewProj * Vector4(anchor.x, anchor.y, anchor.z, 1.0f);
            int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
            // The probe is taken for a text hidden now as well; otherwise nothing would find out
            // that it has come free. The formula turns the -1 to 1 of clip space into the 0 to 1
            // of the depth buffer.
            if (clip.w > 0 && x >= 0 && y >= 0 && x < fbW && y < fbH)
                textProbes.push_back({r, x, y, clip.z / clip.w * 0.5f + 0.5f});
            if (hiddenTexts.count(r)) continue;
            ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0, wt->text.c_str());
            // Screen points count y from the bottom and ImGui from the top, hence the flip. The
            // probe above keeps the unflipped y, as glReadPixels counts from the bottom too.
            ImVec2 pos{s.x - size.x * 0.5f, fbH - s.y - size.y * 0.5f};
            if (wt->outline) {
                // The outline is the same text painted four times, shifted by o: at 47 pixels o is
                // 2.8. The text itself is painted last, on top.
                float o = std::max(1.0f, px * 0.06f);
                ImU32 oc = ToU32(Color(0, 0, 0, 0.8f * wt->color.a));
                for (ImVec2 d : {ImVec2{-o, 0}, ImVec2{o, 0}, ImVec2{0, -o}, ImVec2{0, o}})
                    list.AddText(font, px, {pos.x + d.x, pos.y + d.y}, oc, wt->text.c_str());
            }
            list.AddText(font, px, pos, ToU32(wt->color), wt->text.c_str());
        }
    }

    void Frame(World& world, RenderSystem& rs, bool presentIt) {
        window.MakeCurrent();
        double shownStart = ThreadMs();
        // Comes first because the text probes read the last frame's depth, which would be gone
        // once the buffers below are resized or cleared.
        ShowPendingFrame();
        double shownMs = ThreadMs() - shownStart;
        int w = std::max(1, window.drawableWidth()), h = std::max(1, window.drawableHeight());
        if (w != rs.screenWidth() || h != rs.screenHeight()) rs.SetScreenSize(w, h);
        EnsureFramebuffer(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        framePendingClear = true;
        std::copy_n(rs.clearColor, 3, frameClear);
        building = {};
        std::vector<Camera*> cams;
        for (Camera* c : rs.cameras())
            if (c->isActiveAndEnabled()) cams.push_back(c);
        // Cameras with a higher depth draw later, over the earlier ones; those of equal depth keep
        // the order of the list.
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        for (Camera* c : cams)
            world.Guard(c->gameObject(), "camera", [&] { DrawCamera(*c, rs); });

        double interfaceStart = ThreadMs();
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(imgui);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {static_cast<float>(w), static_cast<float>(h)};
        io.DisplayFramebufferScale = {1, 1};
        // ImGui does not accept a time step of 0 after its first frame, so there is a floor.
        io.DeltaTime = std::max(1e-4f, world.time.unscaledDeltaTime);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // Goes into the same list before the overlay, so the interface covers the world texts.
        DrawWorldTexts(world, rs, *list);
        if (auto* overlay = world.GetSystem<OverlaySource>())
            world.Guard(nullptr, "interface", [&] { overlay->BuildOverlay(world, *list, w, h); });
        building.interfaceBuildMs = ThreadMs() - interfaceStart;
        ImGui::Render();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        // The stencil (the interface's masks) was cleared with the frame; cameras leave it alone.
        ClearFrame(0, {frameClear[0], frameClear[1], frameClear[2], 1});
        ImDrawData* drawData = ImGui::GetDrawData();
        ImGui_ImplOpenGL3_RenderDrawData(drawData);
        for (int i = 0; i < drawData->CmdListsCount; ++i) {
            building.interfaceDraws += drawData->CmdLists[i]->CmdBuffer.Size;
            building.interfaceTriangles += drawData->CmdLists[i]->IdxBuffer.Size / 3;
        }
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ImGui::SetCurrentContext(previous && previous != imgui ? previous : imgui);
        double presentStart = ThreadMs();
        building.interfaceMs = presentStart - interfaceStart;

        // Copies the picture and leaves it in fbo, where Save and ReadTextProbes can still read it
        // after the window has moved on.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        DropStaleSkins();
        DropStaleStillShadows();
        // Raised once the frame's drawing and the stale checks are done. From here on each skin
        // counts as old and is deformed again when next drawn.
        ++frameNumber;
        drewFrame = true;
        if (presentIt) {
            // Shown at the start of the next frame: the software renderer rasterises this one on its
            // threads while the game steps the next.
            glFlush();
            pendingPresent = true;
        } else {
            // No later call will present this frame, so its depth is read now and the next
            // DrawFrame already knows the hidden texts.
            ReadTextProbes();
        }
        // The time spent showing the previous frame at the start is added here, so that it is not
        // lost from the figures.
        building.presentMs = ThreadMs() - presentStart + shownMs;
        stats = building;
    }

    // The frame drawn last, presented, and its depth read for the world texts.
    void ShowPendingFrame() {
        if (!pendingPresent) return;
        pendingPresent = false;
        window.Present();
        // glReadPixels has to wait until the frame is fully drawn. Asking one frame later, after
        // it has been presented, keeps that wait short.
        ReadTextProbes();
    }

    void ReadTextProbes() {
        // Built anew from the latest probes, so a text that had none, for instance off the screen,
        // does not stay hidden.
        hiddenTexts.clear();
        if (textProbes.empty()) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        for (const TextProbe& p : textProbes) {
            float depth = 1.0f;
            glReadPixels(p.x, p.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
            // A smaller depth is nearer: a surface at 0.95 hides a text whose anchor is at 0.97. A
            // pixel where nothing was drawn holds 1 and hides no anchor within the far plane.
            if (depth < p.depth) hiddenTexts.insert(p.text);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        textProbes.clear();
    }

    bool Save(const std::filesystem::path& file) {
        // Reads the off-screen buffer, not the window, so it works for a hidden window and for
        // frames not presented, but needs one drawn frame.
        if (!drewFrame || !fbo) {
            Log::Warning("[render] no frame drawn yet to save to {}", file.string());
            return false;
        }
        window.MakeCurrent();
        std::vector<unsigned char> px(static_cast<size_t>(fbW) * fbH * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbW, fbH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL rows run bottom to top; PNG rows top to bottom. The picture is opaque.
        std::vector<unsigned char> flipped(px.size());
        size_t row = static_cast<size_t>(fbW) * 4;
        // With three rows, picture row 0 comes from GL row 2, row 1 from 1 and row 2 from 0.
        for (int y = 0; y < fbH; ++y)
            std::copy_n(px.data() + row * (fbH - 1 - y), row, flipped.data() + row * y);
        for (size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
        // A folder that cannot be made is not reported here; the write below then fails and is
        // logged.
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        if (!stbi_write_png(file.string().c_str(), fbW, fbH, 4, flipped.data(), static_cast<int>(row))) {
            Log::Error("[render] cannot write the screenshot {}", file.string());
            return false;
        }
        Log::Debug("[render] screenshot saved to {}", file.string());
        return true;
    }

    // GL objects can be deleted only while their context is current, so the window, held by
    // reference, has to outlive the backend.
    ~Impl() {
        window.MakeCurrent();
        if (imgui) {
            // The ImGui backend shuts down on the current context, so this one is made current
            // first. The caller's context is put back, unless it is the one just destroyed.
            ImGuiContext* previous = ImGui::GetCurrentContext();
            ImGui::SetCurrentContext(imgui);
            ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext(imgui);
            ImGui::SetCurrentContext(previous != imgui ? previous : nullptr);
        }
        for (auto& [c, st] : stillShadows)
            if (st.target) {
                glDeleteFramebuffers(1, &st.target);
                glDeleteTextures(1, &st.tex);
            }
        for (auto* list : {&skins, &lowSkins, &shadowSkins})
            for (auto& [r, k] : *list) {
                glDeleteVertexArrays(1, &k.vao);
                glDeleteBuffers(1, &k.vbo);
                glDeleteBuffers(1, &k.ebo);
            }
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.id);
        // glDelete calls ignore the name 0, so objects that were never made need no test here.
        glDeleteTextures(1, &whiteTex);
        glDeleteTextures(1, &fontTex);
        glDeleteVertexArrays(1, &streamVao);
        glDeleteBuffers(1, &streamVbo);
        glDeleteBuffers(1, &streamEbo);
        if (fbo) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &colorRb);
            glDeleteRenderbuffers(1, &depthRb);
        }
        for (GLProgram& p : programs)
            if (p.id) glDeleteProgram(p.id);
        glDeleteProgram(shadowProgram);
        if (shadowFbo) {
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowTex);
        }
    }
};

// World shader variants are not compiled here but when a material first needs them, so the frame
// that brings in a new combination takes longer.
GLRenderBackend::GLRenderBackend(Window& window) : impl(std::make_unique<Impl>(window)) {
    impl->Init();
}

// Stands here, where Impl is complete, because unique_ptr needs the full type to destroy it.
GLRenderBackend::~GLRenderBackend() = default;

// With present off, the picture is still drawn and copied to the window's back buffer, but not
// shown.
void GLRenderBackend::DrawFrame(World& world, RenderSystem& system) {
    impl->Frame(world, system, present);
}

bool GLRenderBackend::SaveScreenshot(const std::filesystem::path& file) {
    return impl->Save(file);
}

// The reference is to a struct the next DrawFrame overwrites; copy it to compare frames.
const GLRenderBackend::FrameStats& GLRenderBackend::lastFrameStats() const {
    return impl->stats;
}

// Draws into a hidden window of its own and gives false when that window cannot be made or the
// file cannot be written. The world's render system keeps the new screen size afterwards.
bool RenderWorldToPng(World& world, const std::filesystem::path& file, int width, int height) {
    Window::Options o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    o.fpsCap = 0;
    o.title = "snapshot";
    auto window = Window::Create(o);
    if (!window) return false;
    RenderSystem* rs = RenderSystem::Of(world);
    rs->SetScreenSize(width, height);
    bool ok = false;
    {
        // Declared after the window and in a scope of its own, so it is destroyed first, while the
        // context its destructor needs still exists.
        GLRenderBackend backend(*window);
        backend.present = false;
        backend.DrawFrame(world, *rs);
        backend.DrawFrame(world, *rs);  // the second sees which world texts the first found hidden
        ok = backend.SaveScreenshot(file);
    }
    return ok;
}
